// The Direct3D 8 back end's factory of primitive renderers, textures and texture targets.
#include "display/render/d3d8/DXGraphicFactory.h"

#include <algorithm>

#include "display/render/d3d8/DXPrimitiveRenderer.h"
#include "display/render/d3d8/DXRenderTargets.h"
#include "display/render/d3d8/DXRenderer.h"
#include "display/render/d3d8/DXTexture.h"

namespace vux::impl {

void DXGraphicFactory::CreatePrimitiveRenderer(int capacity, int stride, std::int32_t vertexFormat,
                                               RefCounterPtr<PrimitiveRenderer>& primitiveRenderer) {
    // The new renderer registers itself for the device events of m_renderer in its constructor,
    // and throws if its vertex buffer cannot be created.
    primitiveRenderer = new DXPrimitiveRenderer(&m_renderer, capacity, stride, vertexFormat);
}

int DXGraphicFactory::GetMaxTextureSize() {
    const D3DCAPS8& caps = m_renderer.GetCaps();
    // The smallest of the device's width and height limits and 1024, the ceiling LayoutOptions
    // documents.
    return static_cast<int>(std::min<DWORD>({caps.MaxTextureWidth, caps.MaxTextureHeight, 1024}));
}

void DXGraphicFactory::GetScreenSize(int& width, int& height) {
    // The window's video mode; CreateSnapshotImage bounds its tiles by it.
    const VideoMode mode = m_renderer.GetWindow().GetMode();
    width = mode.Width;
    height = mode.Height;
}

void DXGraphicFactory::CreateTextureFromRect(std::int32_t options, const RefCounterPtr<Image>& image, const RectI& rect,
                                             RefCounterPtr<Texture>& texture) {
    // One frame cut from `rect` of the image.
    texture = new DXTexture(&m_renderer, options, image, rect);
}

void DXGraphicFactory::CreateTexture(std::int32_t options, const RefCounterPtr<Image>& image, int frameCount,
                                     RefCounterPtr<Texture>& texture) {
    // An image strip of frameCount frames side by side.
    texture = new DXTexture(&m_renderer, options, image, frameCount);
}

void DXGraphicFactory::CreateTextureRenderTarget(int width, int height, RefCounterPtr<TextureRenderTarget>& target) {
    // The target's texture is sized width × height; the renderer is passed last here, unlike the
    // texture constructors.
    target = new DXTextureRenderTarget(width, height, &m_renderer);
}

} // namespace vux::impl

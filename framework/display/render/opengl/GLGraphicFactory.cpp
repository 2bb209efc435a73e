// The OpenGL back end's graphic factory.

#include "display/render/opengl/GLGraphicFactory.h"

#include <algorithm>

#include "display/render/opengl/GLPrimitiveRenderer.h"
#include "display/render/opengl/GLRenderTargets.h"
#include "display/render/opengl/GLRenderer.h"
#include "display/render/opengl/GLTexture.h"

namespace vux::impl {

void GLGraphicFactory::CreatePrimitiveRenderer(int capacity, int stride, std::int32_t vertexFormat,
                                               RefCounterPtr<PrimitiveRenderer>& primitiveRenderer) {
    // Negative capacity or stride are clamped to zero by the primitive renderer itself, so any
    // values can be passed through.
    primitiveRenderer = new GLPrimitiveRenderer(&m_renderer, capacity, stride, vertexFormat);
}

// The driver's limit is capped at 1024: a driver that allows 4096 gives 1024, one that allows 512
// gives 512.
int GLGraphicFactory::GetMaxTextureSize() { return std::min(m_renderer.QueryMaxTextureSize(), 1024); }

void GLGraphicFactory::GetScreenSize(int& width, int& height) {
    // The size is the one in the window's video mode.
    const VideoMode mode = m_renderer.GetWindow().GetMode();
    width = mode.Width;
    height = mode.Height;
}

void GLGraphicFactory::CreateTextureFromRect(std::int32_t options, const RefCounterPtr<Image>& image, const RectI& rect,
                                             RefCounterPtr<Texture>& texture) {
    // Every object this factory makes holds a pointer to the same renderer the factory was built
    // with.
    texture = new GLTexture(&m_renderer, options, image, rect);
}

void GLGraphicFactory::CreateTexture(std::int32_t options, const RefCounterPtr<Image>& image, int frameCount,
                                     RefCounterPtr<Texture>& texture) {
    texture = new GLTexture(&m_renderer, options, image, frameCount);
}

void GLGraphicFactory::CreateTextureRenderTarget(int width, int height, RefCounterPtr<TextureRenderTarget>& target) {
    target = new GLTextureRenderTarget(&m_renderer, width, height);
}

} // namespace vux::impl

// vux::impl::DXGraphicFactory: the device objects of the Direct3D 8 back end.
#pragma once

#include "display/render/GraphicFactory.h"

namespace vux::impl {

// Only a reference is held, so the declaration suffices here.
class DXRenderer;

// Embedded in its renderer.
class DXGraphicFactory : public GraphicFactory {
public:
    // Holds a reference, not ownership: the renderer must outlive the factory and every object it
    // hands it to.
    explicit DXGraphicFactory(DXRenderer& renderer) : m_renderer(renderer) {}

    void CreatePrimitiveRenderer(int capacity, int stride, std::int32_t vertexFormat,
                                 RefCounterPtr<PrimitiveRenderer>& primitiveRenderer) override;
    // Capped at 1024 whatever the device allows.
    int GetMaxTextureSize() override;
    // Width and height of the window's video mode.
    void GetScreenSize(int& width, int& height) override;
    void CreateTextureFromRect(std::int32_t options, const RefCounterPtr<Image>& image, const RectI& rect,
                               RefCounterPtr<Texture>& texture) override;
    void CreateTexture(std::int32_t options, const RefCounterPtr<Image>& image, int frameCount,
                       RefCounterPtr<Texture>& texture) override;
    void CreateTextureRenderTarget(int width, int height, RefCounterPtr<TextureRenderTarget>& target) override;

private:
    // Supplies the device, caps and window to every object made.
    DXRenderer& m_renderer;
};

} // namespace vux::impl

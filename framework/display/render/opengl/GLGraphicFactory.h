/*
 * Builds the OpenGL back end's primitive renderers, textures and texture render targets for the
 * abstract graphic factory. Each object is made around the one renderer that the factory holds by
 * reference. The factory also answers two queries: the maximum texture size, capped at 1024 below
 * the driver's own limit, and the screen size, taken from the window's video mode.
 */
#pragma once
// vux::impl::GLGraphicFactory: textures, primitive renderers and render targets of the OpenGL back end.

#include "display/render/GraphicFactory.h"

namespace vux::impl {

class GLRenderer;

class GLGraphicFactory : public GraphicFactory {
public:
    // Only a reference is kept, so the renderer must outlive the factory.
    explicit GLGraphicFactory(GLRenderer& renderer) : m_renderer(renderer) {}

    void CreatePrimitiveRenderer(int capacity, int stride, std::int32_t vertexFormat,
                                 RefCounterPtr<PrimitiveRenderer>& primitiveRenderer) override;
    int GetMaxTextureSize() override;
    void GetScreenSize(int& width, int& height) override;
    void CreateTextureFromRect(std::int32_t options, const RefCounterPtr<Image>& image, const RectI& rect,
                               RefCounterPtr<Texture>& texture) override;
    void CreateTexture(std::int32_t options, const RefCounterPtr<Image>& image, int frameCount,
                       RefCounterPtr<Texture>& texture) override;
    void CreateTextureRenderTarget(int width, int height, RefCounterPtr<TextureRenderTarget>& target) override;

private:
    // Embedded in the renderer.
    GLRenderer& m_renderer;
};

} // namespace vux::impl

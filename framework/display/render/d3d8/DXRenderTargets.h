// The render targets of the Direct3D 8 back end: the window, and textures filled from the back buffer.
#pragma once

#include "display/render/RenderTarget.h"

namespace vux::impl {

class DXRenderer;
class DXTexture;

// What Present does with the current target.
class DXRenderTarget {
public:
    virtual ~DXRenderTarget() = default;
    virtual void PresentTarget() = 0;
};

class DXWindowRenderTarget : public RenderTarget, public DXRenderTarget {
public:
    // The renderer owns this target.
    explicit DXWindowRenderTarget(DXRenderer& renderer) : m_renderer(renderer) {}
    void GetSize(int& width, int& height) override;
    void PresentTarget() override;

private:
    DXRenderer& m_renderer;
};

class DXTextureRenderTarget : public TextureRenderTarget, public DXRenderTarget {
public:
    // Throws when the back buffer or the texture cannot be had.
    DXTextureRenderTarget(int width, int height, DXRenderer* renderer);
    ~DXTextureRenderTarget() override;

    void GetSize(int& width, int& height) override;
    bool IsContentValid() override { return m_contentValid; }
    ImagePixelType GetPixelType() override { return m_pixelType; }
    RefCounterPtr<Texture> GetTexture() override;
    float GetTexelOffset() override { return 0.0f; }
    // Copies the top-left area of the back buffer into the texture.
    void PresentTarget() override;

private:
    // A texture of the back buffer's pixel type, made again when that changes.
    void EnsureTexture();

    RefCounterPtr<DXRenderer> m_renderer;
    int m_width;
    int m_height;
    ImagePixelType m_pixelType = PixelRGBX;
    RefCounterPtr<DXTexture> m_texture;
    bool m_contentValid = false;
};

} // namespace vux::impl

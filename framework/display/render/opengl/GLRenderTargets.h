#pragma once
// The render targets of the OpenGL back end: the window's back buffer, and textures copied from it.

#include "core/RefCounter.h"
#include "display/render/RenderTarget.h"

namespace vux::impl {

class GLRenderer;
class GLTexture;

// This back end's own side of its targets.
class GLRenderTarget {
public:
    virtual ~GLRenderTarget() = default;
    virtual bool IsTextureTarget() = 0;
    // The picture drawn for this target goes where it belongs.
    virtual void PresentTarget() = 0;
};

// Swaps the window's buffers.
class GLWindowRenderTarget : public RenderTarget, public GLRenderTarget {
public:
    // The renderer owns this target.
    explicit GLWindowRenderTarget(GLRenderer& renderer) : m_renderer(renderer) {}

    void GetSize(int& width, int& height) override;
    bool IsTextureTarget() override { return false; }
    void PresentTarget() override;

private:
    GLRenderer& m_renderer;
};

// Drawn upside down in the bottom-left of the back buffer, then copied into
// its texture by Present.
class GLTextureRenderTarget : public TextureRenderTarget, public GLRenderTarget {
public:
    GLTextureRenderTarget(GLRenderer* renderer, int width, int height);
    ~GLTextureRenderTarget() override;

    void GetSize(int& width, int& height) override;
    // The texture always holds a picture, if only an undefined one.
    bool IsContentValid() override { return true; }
    ImagePixelType GetPixelType() override { return PixelRGBX; }
    RefCounterPtr<Texture> GetTexture() override;
    float GetTexelOffset() override { return 0.5f; }
    bool IsTextureTarget() override { return true; }
    void PresentTarget() override;

private:
    RefCounterPtr<GLRenderer> m_renderer;
    RefCounterPtr<GLTexture> m_texture;
};

} // namespace vux::impl

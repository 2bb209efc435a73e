#pragma once
// vux::RenderTarget and vux::TextureRenderTarget: what the renderer draws into.

#include "core/RefCounter.h"
#include "display/image/Image.h"

namespace vux {

class Texture;

class RenderTarget : public virtual RefCounter {
public:
    // The window target: the window's video mode; a texture target: its
    // texture's frame 0.
    virtual void GetSize(int& width, int& height) = 0;
};

// Drawn in the window's back buffer, top-left, and copied into the texture
// by Present.
class TextureRenderTarget : public RenderTarget {
public:
    // True once the texture holds a presented picture.
    virtual bool IsContentValid() = 0;
    virtual ImagePixelType GetPixelType() = 0;
    virtual RefCounterPtr<Texture> GetTexture() = 0;
    // 0.5 (OpenGL) or 0 (Direct3D).
    virtual float GetTexelOffset() = 0;
};

} // namespace vux

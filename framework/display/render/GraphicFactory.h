#pragma once
// vux::GraphicFactory: creates the device objects of one renderer.

#include <cstdint>

#include "core/Rect.h"
#include "core/RefCounter.h"

namespace vux {

class Image;
class PrimitiveRenderer;
class Texture;
class TextureRenderTarget;

// Embedded in its renderer and living as long as it; not counted itself.
class GraphicFactory {
public:
    virtual ~GraphicFactory() = default;

    // A store of `capacity` vertices of `stride` bytes in a VertexFormat.
    virtual void CreatePrimitiveRenderer(int capacity, int stride, std::int32_t vertexFormat,
                                         RefCounterPtr<PrimitiveRenderer>& primitiveRenderer) = 0;
    // The largest texture side the device takes, never above 1024.
    virtual int GetMaxTextureSize() = 0;
    // The window's video mode.
    virtual void GetScreenSize(int& width, int& height) = 0;
    // One frame from a rectangle of the image; options: TextureOptions bits.
    virtual void CreateTextureFromRect(std::int32_t options, const RefCounterPtr<Image>& image, const RectI& rect,
                                       RefCounterPtr<Texture>& texture) = 0;
    // frameCount frames cut from an image strip.
    virtual void CreateTexture(std::int32_t options, const RefCounterPtr<Image>& image, int frameCount,
                               RefCounterPtr<Texture>& texture) = 0;
    virtual void CreateTextureRenderTarget(int width, int height, RefCounterPtr<TextureRenderTarget>& target) = 0;
};

} // namespace vux

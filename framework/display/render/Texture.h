#pragma once
// vux::Texture: image data on the device, in frames on texture pages; with
// its memory report and the priority rule both back ends share.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/image/Image.h"

namespace vux {

struct TextureMemoryInfo {
    std::int32_t Bytes = 0;         // device memory of all pages
    std::int32_t BytesPerTexel = 0; // of the device format; 0 for compressed pages
    std::uint8_t Compressed = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> PageSizes; // width, height per page
    std::int32_t SourceBytesPerPixel = 0;

    // 4 for PixelRGBA and PixelRGBX, 3 for PixelRGB, 1 for PixelL, else 2.
    static std::int32_t SourceBytesFor(ImagePixelType pixelType);
};

class Texture : public virtual RefCounter {
public:
    virtual int GetFrameCount() = 0;
    // Width and height of the frame's stored (trimmed) content.
    virtual void GetFrameSize(int& width, int& height, int frame) = 0;
    // The full frame relative to the content's top-left: left and top <= 0.
    virtual void GetFrameRect(RectI& rect, int frame) = 0;
    virtual void GetName(std::wstring& name) = 0;
    virtual void GetMemoryInfo(TextureMemoryInfo& info) = 0;
    virtual void SetPriority(int priority, bool raiseOnly) = 0;
    virtual int GetPriority() = 0;
    // The image must have the texture's pixel type and exactly the frame
    // size; false and nothing changed otherwise.
    virtual bool UpdateFrameImage(int frame, const Image& image) = 0;
    virtual bool ReadFrameImage(int frame, RefCounterPtr<Image>& image, const RectI& rect) = 0;
    virtual bool GetPixelType(ImagePixelType& pixelType) = 0;
    virtual void GetPageSize(int& width, int& height, int frame) = 0;
};

// The residency priority of one texture: with raise-only, a request can
// only raise a priority that was set explicitly before; the value is kept
// within 16 bits. The creation value 0 does not count as explicit.
class TexturePriority {
public:
    void Set(int priority, bool raiseOnly);
    int Get() const { return m_value; }

private:
    int m_value = 0;
    bool m_explicit = false;
};

} // namespace vux

// TextureMemoryInfo's source sizes and the shared texture priority rule.

#include "display/render/Texture.h"

#include <algorithm>

namespace vux {

std::int32_t TextureMemoryInfo::SourceBytesFor(ImagePixelType pixelType) {
    switch (pixelType) {
    case PixelRGBA:
    case PixelRGBX:
        return 4;
    case PixelRGB:
        return 3;
    case PixelL:
        return 1;
    default:
        return 2;
    }
}

void TexturePriority::Set(int priority, bool raiseOnly) {
    // Example: after Set(10, false), Set(5, true) keeps 10 and Set(5, false) gives 5; a request of
    // 40000 is stored as 32767.
    const int wanted = (raiseOnly && m_explicit) ? std::max(m_value, priority) : priority;
    m_value = std::clamp(wanted, -32768, 32767);
    m_explicit = true;
}

} // namespace vux

// Text forms of video modes, as the window-mode log lines write them.
#include "display/window/VideoMode.h"

namespace vux {

std::wstring ToWString(const VideoMode& mode) {
    return std::to_wstring(mode.Width) + L"x" + std::to_wstring(mode.Height) + L"x" + std::to_wstring(mode.ColorBits);
}

std::wstring ToWString(const std::vector<VideoMode>& modes) {
    std::wstring text;
    for (const VideoMode& mode : modes) {
        if (!text.empty()) text += L", ";
        text += ToWString(mode);
    }
    return text;
}

} // namespace vux

#pragma once
// vux::FormatVideoMode: the size and aspect-ratio labels of a video mode.

#include <string>

#include "display/window/VideoMode.h"

namespace vux {

// "800x600" and "4:3". The ratio is the nearest of n:3, n:9 and n:10, an
// earlier denominator winning ties. The all-zero mode writes nothing, so both
// texts keep what they held.
void FormatVideoMode(const VideoMode& mode, std::wstring& size, std::wstring& ratio);

} // namespace vux

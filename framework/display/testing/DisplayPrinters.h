/*
 * Gives video modes, limits, draw stamps and rectangles readable PrintTo output. The overloads sit
 * in the types' own namespace, where argument-dependent lookup finds them.
 */
#pragma once
// Readable assertion output for video modes, draw stamps and rectangles.

#include <ostream>

#include "core/Rect.h"
#include "display/window/DrawStamp.h"
#include "display/window/VideoMode.h"
#include "display/window/WindowModeController.h"

namespace vux {

// For example "1024x768x32".
inline void PrintTo(const VideoMode& mode, std::ostream* out) {
    *out << mode.Width << "x" << mode.Height << "x" << mode.ColorBits;
}

inline void PrintTo(const DrawStamp& stamp, std::ostream* out) {
    *out << "(" << stamp.Frame << ", " << stamp.Pass << ", " << stamp.Order << ")";
}

// For example "640-1280 x 480-1024 @32": width range, height range, then colour depth.
inline void PrintTo(const VideoModeLimits& limits, std::ostream* out) {
    *out << limits.MinWidth << "-" << limits.MaxWidth << " x " << limits.MinHeight << "-" << limits.MaxHeight << " @"
         << limits.ColorBits;
}

// The edges are printed as left, top, right, bottom, not as a width and height.
template <class T>
void PrintTo(const RectT<T>& rect, std::ostream* out) {
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

} // namespace vux

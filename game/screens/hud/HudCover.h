#pragma once
// What the head-up display's panels cover of the window, and the margins the map needs to come out from under them.

#include <vector>

#include "core/Rect.h"

namespace vux {
class TImage;
class TObject;
class TScreen;
class Window;
} // namespace vux

namespace Tidewell {

// The window pixels under the panel's pictures (its enabled top-level images but `skip`, and the images it draws
// itself, `own`) where the panel rests, whatever its slide; empty when it shows none.
vux::RectF PanelCover(vux::TScreen& panel, vux::Window& window, const vux::TObject* skip = nullptr,
                      const std::vector<vux::TImage*>& own = {});

// The smallest margins (left, top, right, bottom; their sum the least) such that every rectangle lies wholly in the
// strip of one side of a window of that size; empty rectangles need none.
vux::RectF CoverMargins(const std::vector<vux::RectF>& covers, float width, float height);

} // namespace Tidewell

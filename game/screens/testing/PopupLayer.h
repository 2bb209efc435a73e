#pragma once
// What the popup layer of a screen manager holds: the screen of each of its entries, and which of them are the
// tutorial's own.

#include <string>
#include <vector>

#include "core/ScreenRefCounterPtr.h"

namespace vux {
class Screen;
class ScreenManager;
} // namespace vux

namespace Tidewell::test {

// The current screen of every entry of the popup layer, bottom to top, shown or not, active or not.
std::vector<vux::ScreenRefCounterPtr<vux::Screen>> PopupLayerScreens(vux::ScreenManager& manager);

// The tutorial's guard, panel and arrows lie in the popup layer while lessons run; they are not popups of play.
bool IsTutorialLayer(const vux::Screen& screen);

// The layout path of a screen as UTF-8, "(no layout)" for a screen without one.
std::string LayoutName(const vux::Screen& screen);

} // namespace Tidewell::test

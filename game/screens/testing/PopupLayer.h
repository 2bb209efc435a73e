#pragma once
// What the popup layer of a screen manager holds: every entry with the screen of its newest step, the screens open
// in it, and which of them are the tutorial's own.

#include <string>
#include <vector>

#include "core/ScreenRefCounterPtr.h"

namespace vux {
class Screen;
class ScreenManager;
} // namespace vux

namespace Tidewell::test {

// One entry of the popup layer as it stands: the screen of its newest step, whether that step opens the screen or
// closes it, and whether it may run (a step held back by a trigger that has not fired may not).
struct PopupEntry {
    vux::ScreenRefCounterPtr<vux::Screen> screen;
    bool opening = false;
    bool canStart = false;
};

// Every entry of the popup layer, bottom to top, whatever its newest step: one added and never opened, one held back
// by its trigger, one closing.
std::vector<PopupEntry> PopupLayerEntries(vux::ScreenManager& manager);

// The entry's layout and how it stands: "project/Popups/GameExit (closing, hidden)".
std::string DescribeEntry(const PopupEntry& entry);

// The screen of every entry of the popup layer that is opening or open, bottom to top, shown or not, active or not.
std::vector<vux::ScreenRefCounterPtr<vux::Screen>> PopupLayerScreens(vux::ScreenManager& manager);

// The tutorial's guard, panel and arrows lie in the popup layer while lessons run; they are not popups of play.
bool IsTutorialLayer(const vux::Screen& screen);

// Every entry of the popup layer that may not stay there once play is left, described; empty when none. The
// tutorial's own screens may (they lie there as long as its lessons last); any other entry may not, whether it is open,
// closing, or added and never opened.
std::vector<std::string> EntriesLeft(vux::ScreenManager& manager);

// The layout path of a screen as UTF-8, "(no layout)" for a screen without one.
std::string LayoutName(const vux::Screen& screen);

} // namespace Tidewell::test

#pragma once
// vux::SelectCursor: picks the mouse cursor by kind, falling back to the standard one.

#include <string>

namespace vux {

class GameContext;

enum CursorKind : int {
    CursorKindStandard = 0, // "CursorStd"
    CursorKindActive = 1,   // "CursorAni", else "CursorStd"
    CursorKindNamed = 2,    // the given name, else "CursorStd"
};

// Any other kind hides the cursor. Nothing happens without a cursor manager.
void SelectCursor(GameContext& context, int kind, const std::wstring& name = std::wstring());

} // namespace vux

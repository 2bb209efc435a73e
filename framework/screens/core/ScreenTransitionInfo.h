#pragma once
// The description of a screen's opening or closing transition as its layout gives it.

#include <cstdint>
#include <string>

#include "core/RefCounter.h"
#include "core/SettingsNode.h"

namespace vux {

enum ScreenTransitionType : std::int32_t {
    TransitionUnset = 0,
    TransitionNone = 1,
    TransitionCustom = 2,
    TransitionFadeBlack = 3,
    TransitionFadeWhite = 4,
    TransitionFade = 5,
    TransitionMoveLeft = 6,
    TransitionMoveRight = 7,
    TransitionMoveTop = 8,
    TransitionMoveBottom = 9,
};

struct ScreenTransitionInfo {
    ScreenTransitionType Type = TransitionUnset;
    // The factory name of a custom transition, as written.
    std::wstring TypeName;
    float Duration = 0.0f;
    // The custom transition's own element, for its further keys.
    RefCounterPtr<SettingsNode> Element;
};

} // namespace vux

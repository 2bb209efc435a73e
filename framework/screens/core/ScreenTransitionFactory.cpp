// Reading a screen's transition descriptions from its layout and building transitions from them.
#include "screens/core/ScreenTransitionFactory.h"

#include "core/Conversions.h"
#include "core/SettingValue.h"
#include "screens/core/CustomTransitionRegistry.h"
#include "screens/core/ScreenTransitions.h"

namespace vux {

// Empty text gives the unset type. Any other text that matches none of the built-in names, a
// misspelling included, becomes the custom type and is later looked up by that name.
ScreenTransitionType GetScreenTransitionType(const std::wstring& typeName) {
    const std::wstring name = ToLowerWide(typeName);
    if (name.empty()) return TransitionUnset;
    if (name == L"none") return TransitionNone;
    if (name == L"fadeblack") return TransitionFadeBlack;
    if (name == L"fadewhite") return TransitionFadeWhite;
    if (name == L"fade") return TransitionFade;
    if (name == L"moveleft") return TransitionMoveLeft;
    if (name == L"moveright") return TransitionMoveRight;
    if (name == L"movetop") return TransitionMoveTop;
    if (name == L"movebottom") return TransitionMoveBottom;
    return TransitionCustom;
}

void ReadScreenTransitionInfo(const SettingsNode& node, ScreenTransitionInfo& info, int index) {
    RefCounterPtr<SettingsNode> element;
    if (!node.GetChild(index == 1 ? L"CloseTransition" : L"OpenTransition", true, element) &&
        !node.GetChild(L"Transition", true, element))
        return;
    // The element is cleared first, so a description read again as a built-in kind drops the
    // element kept from an earlier custom read.
    info.Element.Reset();
    info.TypeName = element->GetValue(L"Type", std::wstring());
    info.Type = GetScreenTransitionType(info.TypeName);
    // A missing "Duration" gives 0, and a transition of duration 0 counts as finished at once.
    info.Duration = ReadSettingValue<float>(*element, L"Duration", 0.0f);
    // Only custom kinds keep their element, which carries the extra keys their factory reads.
    if (info.Type == TransitionCustom) info.Element = element;
}

// Built-in kinds are built directly. The unset, none and failed custom cases all fall through to
// the instant transition below, so `out` is never left empty.
void CreateScreenTransition(Screen* screen, bool opening, const ScreenTransitionInfo& info, ScreenTransition* previous,
                            RefCounterPtr<ScreenTransition>& out) {
    out.Reset();
    const float duration = info.Duration;
    switch (info.Type) {
    case TransitionFadeBlack:
        out = new ScreenTransitionColorFade(screen, opening, Color(0, 0, 0, 255), duration);
        return;
    case TransitionFadeWhite:
        out = new ScreenTransitionColorFade(screen, opening, Color(255, 255, 255, 255), duration);
        return;
    case TransitionFade:
        out = new ScreenTransitionFade(screen, opening, duration);
        return;
    // The slide's offset is (progress − 1) × dx. For move left, dx is −1, so at progress 0 the
    // screen sits one viewport to the right and reaches its place at progress 1.
    case TransitionMoveLeft:
        out = new ScreenTransitionMove(screen, opening, duration, -1.0f, 0.0f);
        return;
    case TransitionMoveRight:
        out = new ScreenTransitionMove(screen, opening, duration, 1.0f, 0.0f);
        return;
    case TransitionMoveTop:
        out = new ScreenTransitionMove(screen, opening, duration, 0.0f, -1.0f);
        return;
    case TransitionMoveBottom:
        out = new ScreenTransitionMove(screen, opening, duration, 0.0f, 1.0f);
        return;
    case TransitionCustom:
        // The registry is searched with the type name as written, not lowercased. Only custom
        // kinds receive the previous transition.
        if (RefCounterPtr<CustomTransitionFactory> factory = CustomTransitionRegistry::Instance().Find(info.TypeName)) {
            try {
                factory->CreateTransition(screen, opening, previous, duration, info.Element.Get(), out);
            } catch (...) {
                // A failing custom kind falls back to the instant transition.
                out.Reset();
            }
        }
        break;
    case TransitionUnset:
    case TransitionNone:
        break;
    }
    if (!out) out = new ScreenTransition(screen, opening);
}

} // namespace vux

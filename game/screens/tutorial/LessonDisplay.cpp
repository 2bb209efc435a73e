// The shared steps that show a lesson: its text, its arrows and the input it leaves the player.
#include "game/screens/tutorial/LessonDisplay.h"

#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "display/window/Window.h"
#include "game/cityview/TutorBalloonScreen.h"
#include "game/cityview/TutorScreen.h"
#include "game/screens/tutorial/TutorArrowsScreen.h"
#include "game/screens/tutorial/TutorLesson.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "model/city/TutorMode.h"
#include "model/play/PlayCity.h"

namespace Tidewell {

bool ShowLessonText(const TutorLesson& lesson, TutorialGuardScreen& guard) {
    const std::wstring textId = L"Tutorial/" + lesson.GetId();
    // `Node()` is dereferenced here and in every step below, so a lesson must carry a node. A
    // lesson without "Time" passes 0 seconds.
    const float seconds = vux::ReadSettingValue<float>(*lesson.Node(), L"Time", 0.0f);
    // A lesson started again (after the pause menu or a popup) does not repeat what the player has read.
    return guard.GetTutorScreen().ShowTextOnce(textId, MakeTutorMessage(textId), seconds, lesson.IsSkippable());
}

void ShowLesson(const TutorLesson& lesson, TutorialGuardScreen& guard) {
    // The result of ShowLessonText is dropped, so the arrows and input rules still apply when the
    // text was read before and nothing new appears.
    ShowLessonText(lesson, guard);
    ShowLessonWithoutText(lesson, guard);
}

void ShowLessonWithoutText(const TutorLesson& lesson, TutorialGuardScreen& guard) {
    // The flag defaults to false and is written on every call, so a lesson without
    // "BlinkSkipButton" does not inherit the blinking of the one before.
    guard.SetSkipButtonBlink(vux::ReadSettingValue<bool>(*lesson.Node(), L"BlinkSkipButton", false));
    ShowLessonArrows(lesson, guard, 0);
    // Input rules come last, after the text and arrows are up.
    ApplyLessonInputRules(guard, lesson);
}

void ShowLessonArrows(const TutorLesson& lesson, TutorialGuardScreen& guard, int stage, vux::Vec2F offset) {
    TutorArrowsScreen& arrows = guard.GetArrowsScreen();
    // Clearing first means a stage with no arrows leaves no control arrows at all, rather than
    // keeping the previous stage's ones.
    arrows.ClearControlArrows();
    for (const TutorLessonArrow& arrow : ReadLessonArrows(*lesson.Node(), stage)) {
        const vux::GraphicPlacement& place = arrow.Placement;
        // The point handed on is Position + Translation + offset, anchored as the placement says.
        // Position (100,50), Translation (10,-5) and offset (20,0) give (130,45).
        const vux::Vec2F position(place.Position.x + place.Translation.x + offset.x,
                                  place.Position.y + place.Translation.y + offset.y);
        arrows.AddControlArrow(place.HorizontalAnchor, place.VerticalAnchor, arrow.Kind, arrow.Direction, position);
    }
}

void ApplyLessonInputRules(TutorialGuardScreen& guard, const TutorLesson& lesson) {
    vux::Window& window = guard.GetContext().GetWindow();
    // Without "BlockKeyboard" the current exclusive receiver is left as it is, whoever set it.
    if (vux::ReadSettingValue<bool>(*lesson.Node(), L"BlockKeyboard", false))
        window.GetKeyboardInput().SetExclusiveReceiver(&guard.GetKeyboardBlock());
    vux::AllowedControlsFilter& allowed = guard.GetContext().GetAllowedControls();
    // The allowed names are replaced, not merged, so only this lesson's list counts from here on.
    allowed.Names = GetLessonAllowedControls(lesson);
    allowed.Enabled = true;
    // The guard's mouse filter replaces any filter already on the relay. Restore only removes it
    // while it is still the guard's.
    window.GetMouseInput().GetRelay().SetFilter(&guard.GetMouseFilter());
    // GetTutorMode() is dereferenced, so the game must have a tutor mode while a lesson runs.
    guard.GetGame().GetTutorMode()->SetClicksUnrestricted(false);
}

void RestoreLessonInputRules(TutorialGuardScreen& guard) {
    vux::Window& window = guard.GetContext().GetWindow();
    vux::KeyboardInput& keys = window.GetKeyboardInput();
    // Pointer comparison keeps a receiver installed by someone else since Apply, instead of
    // clearing it.
    if (keys.GetExclusiveReceiver() == &guard.GetKeyboardBlock()) keys.SetExclusiveReceiver(nullptr);
    vux::AllowedControlsFilter& allowed = guard.GetContext().GetAllowedControls();
    // The allowed-controls filter is switched off and emptied unconditionally, whether or not
    // Apply ran.
    allowed.Enabled = false;
    allowed.Names.clear();
    vux::MouseInputEventRelay& relay = window.GetMouseInput().GetRelay();
    if (relay.GetFilter() == &guard.GetMouseFilter()) relay.SetFilter(nullptr);
    guard.GetGame().GetTutorMode()->SetClicksUnrestricted(true);
}

} // namespace Tidewell

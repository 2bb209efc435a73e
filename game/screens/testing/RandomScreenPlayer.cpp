// Random clicks and keys on the screens of a headless run, from a seed, with the side-path checks.
#include "game/screens/testing/RandomScreenPlayer.h"

#include <algorithm>
#include <sstream>

#include "core/Conversions.h"
#include "display/context/GameContext.h"
#include "display/image/WorldProjection.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "game/screens/TidewellGame.h"
#include "game/screens/testing/PopupLayer.h"
#include "game/screens/testing/ShownObjects.h"
#include "game/screens/testing/SidePathPlayer.h"
#include "game/screens/testing/WindowPoints.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "model/city/CityClock.h"
#include "model/play/PlayCity.h"
#include "runtime/testing/HeadlessPlatform.h"
#include "screens/core/CompositeScreen.h"
#include "screens/core/ScreenList.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/TScreen.h"
#include "screens/core/TransitionSequence.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TButtonCore.h"
#include "screens/tobjects/TButtonTheme.h"
#include "screens/tobjects/TObjectList.h"

namespace Tidewell::test {

namespace {

// The keys the screens answer, and some they do not.
constexpr int kRandomKeys[] = {vux::KeyCodeEscape, vux::KeyCodeEnterMain, vux::KeyCodeEnterKeypad, vux::KeyCodeSpace,
                               vux::KeyCodeLeft,   vux::KeyCodeRight,     vux::KeyCodeUp,          vux::KeyCodeDown,
                               vux::KeyCodeW,      vux::KeyCodeA,         vux::KeyCodeS,           vux::KeyCodeD,
                               vux::KeyCodeN,      vux::KeyCodeM,         vux::KeyCodeF5,          vux::KeyCodeShift};
// Actions kept for the report of a fault.
constexpr std::size_t kKeptActions = 40;

// The visible, clickable buttons of a screen and of the screens it is made of.
void CollectScreenButtons(vux::Screen& screen, std::vector<vux::RefCounterPtr<vux::TButton>>& out) {
    // The screen's own layout buttons come first. Then each child that is both shown and active is
    // searched depth first, so buttons in nested composites are collected as well.
    if (auto* layout = dynamic_cast<vux::TScreen*>(&screen)) CollectShownButtons(layout->GetTObjectList(), out);
    vux::ScreenList* children = nullptr;
    if (auto* composite = dynamic_cast<vux::CompositeScreen*>(&screen)) children = &composite->GetScreenList();
    // When both casts succeed, the TCompositeScreen's list replaces the one taken from
    // CompositeScreen.
    if (auto* composite = dynamic_cast<vux::TCompositeScreen*>(&screen)) children = &composite->GetScreenList();
    if (children == nullptr) return;
    std::vector<vux::ScreenRefCounterPtr<vux::Screen>> screens;
    children->GetScreens(screens);
    for (const auto& child : screens)
        if (child && child->IsShown() && child->IsActive()) CollectScreenButtons(*child, out);
}

// "-" stands for no top screen, or a screen without a layout, in the notes and in the list of seen
// layouts.
std::string LayoutOf(vux::Screen* screen) {
    auto* layout = dynamic_cast<vux::TScreen*>(screen);
    return layout != nullptr ? vux::WideToUtf8(layout->GetLayoutPath()) : std::string("-");
}

} // namespace

// The seed is kept apart from the generator so that DescribeLastActions can print it at the head
// of each report.
RandomScreenPlayer::RandomScreenPlayer(vux::test::HeadlessPlatform& platform, SidePathPlayer& checks,
                                       std::uint32_t seed)
    : m_platform(&platform), m_checks(checks), m_seed(seed), m_random(seed) {}

// Switches to another platform and drops the state tied to the old one: a pending press or drag,
// the popup awaited after Alt+Enter, and the clock watch. Setting m_lastYearTime to -1 makes the
// next CheckClock see a move. The step count, seed, random stream, seen layouts and action log
// carry over.
void RandomScreenPlayer::Use(vux::test::HeadlessPlatform& platform) {
    m_platform = &platform;
    m_dragging = false;
    m_pressed.Reset();
    m_altEnterPopup.Reset();
    m_standing = 0.0;
    m_lastYearTime = -1.0f;
}

// Uniform over 0 to n - 1, so n must be at least 1; Below(100) gives 0 to 99.
int RandomScreenPlayer::Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

void RandomScreenPlayer::Note(const std::string& action) {
    std::ostringstream line;
    line << "step " << m_steps << " (frame " << m_platform->Frames() << "): " << action;
    m_actions.push_back(line.str());
    // Only the newest 40 notes are kept. Each note over that limit drops the oldest one.
    if (m_actions.size() > kKeptActions) m_actions.erase(m_actions.begin());
}

std::string RandomScreenPlayer::DescribeLastActions() const {
    std::string text = "seed " + std::to_string(m_seed) + ", last actions:\n";
    for (const std::string& line : m_actions) text += "  " + line + "\n";
    return text;
}

// Runs at the start of every turn, before any release or new action is chosen.
void RandomScreenPlayer::Watch() {
    m_checks.CheckModel();
    CheckClock();
}

// The turn after a button press only releases it. If the popup that was on top at the press still
// is, and the button is not in its pressed state, the press counts as lost and is reported. The
// release then carries 2 + Below(12), from 2 to 13, as its third member.
SidePathPlayer::Turn RandomScreenPlayer::Next(int steps) {
    Watch();
    CheckAltEnterKeptPopup();
    vux::test::HeadlessPlatform& platform = *m_platform;
    if (m_pressed) {
        const bool stillOnTop = m_pressedPopup != nullptr && m_checks.TopPopup() == m_pressedPopup;
        if (stillOnTop && m_pressed->GetCore().GetState() != vux::impl::TButtonStatePressed)
            m_checks.Problem("random play, " + DescribeLastActions() + m_pressedName +
                             " did not take the press of the mouse");
        m_pressed.Reset();
        return {false, [&platform] { platform.MouseUp(vux::MouseButtonLeft); }, 2 + Below(12)};
    }
    // A drag is finished by a mouse-up on the very next turn, with 1 as its third member.
    if (m_dragging) {
        m_dragging = false;
        return {false, [&platform] { platform.MouseUp(vux::MouseButtonLeft); }, 1};
    }
    // Pending releases are handled before the step limit is checked, so a last press or drag is
    // still released when the steps run out.
    if (m_steps >= steps) return SidePathPlayer::Turn::Over();
    ++m_steps;
    return {false, Act(), 2 + Below(12)};
}

// Runs one turn after an Alt+Enter. The popup that was on top then must still be in the popup
// layer and shown, or a problem is reported. The record is cleared first, so each Alt+Enter is
// checked once.
void RandomScreenPlayer::CheckAltEnterKeptPopup() {
    if (!m_altEnterPopup) return;
    const vux::ScreenRefCounterPtr<vux::Screen> popup = m_altEnterPopup;
    m_altEnterPopup.Reset();
    vux::ScreenManager* manager = m_platform->Manager();
    if (manager == nullptr) return;
    for (const vux::ScreenRefCounterPtr<vux::Screen>& screen : PopupLayerScreens(*manager))
        if (screen.Get() == popup.Get() && screen->IsShown()) return;
    m_checks.Problem("random play, " + DescribeLastActions() + "Alt+Enter closed the popup " + m_altEnterName);
}

void RandomScreenPlayer::CheckClock() {
    CityCore::PlayCity* game = m_checks.Game();
    TidewellGame* program = m_checks.Program();
    if (game == nullptr || program == nullptr) return;
    const TutorialGuardScreen* guard = program->GetTutorialGuard();
    const bool lesson = guard != nullptr && guard->GetRunner() != nullptr;
    const float yearTime = game->GetClock()->GetYearTime();
    // A level change counts as movement even when the year time value repeats, e.g. a new level
    // starting at the same time.
    const bool moved = yearTime != m_lastYearTime || game->GetLevelIndex() != m_lastLevel;
    m_lastYearTime = yearTime;
    m_lastLevel = game->GetLevelIndex();
    // A lesson may hold the clock until the player does what it asks; a popup takes the mouse.
    if (moved || lesson || !m_checks.IsPlaying() || m_checks.TopPopup() != nullptr) {
        m_standing = 0.0;
        return;
    }
    // Stand time adds up frame seconds only in play, with no lesson and no popup on top. Any move,
    // or any of those states, resets it to zero.
    m_standing += m_platform->GetFrameSeconds();
    if (m_standing < SidePathPlayer::kClockSeconds) return;
    m_checks.Problem("random play, " + DescribeLastActions() + "the clock stood for 30 s of game time in play with " +
                     "no popup on top");
    // A large negative value keeps the same stall from being reported again on the following
    // frames. A later move still resets it to zero.
    m_standing = -1.0e9;
}

std::function<void()> RandomScreenPlayer::Act() {
    vux::test::HeadlessPlatform& platform = *m_platform;
    vux::GameContext* context = platform.Context();
    if (context == nullptr) return {};
    vux::Screen* top = m_checks.TopPopup();
    // With no popup on top, the current screen of the main screen sequence is the one searched for
    // buttons and named in notes.
    if (top == nullptr && platform.Manager() != nullptr && platform.Manager()->GetScreenSequence() != nullptr) {
        vux::ScreenRefCounterPtr<vux::Screen> current;
        if (platform.Manager()->GetScreenSequence()->GetCurrentScreen(current)) top = current.Get();
    }
    const std::string layout = LayoutOf(top);
    // m_seen gathers each distinct layout reached, in the order first seen.
    if (std::find(m_seen.begin(), m_seen.end(), layout) == m_seen.end()) m_seen.push_back(layout);

    const vux::ProjectionMapping mapping =
        vux::WorldProjection::GetMapping(context->GetWindow(), *context->GetWorldProjection());
    // The size of the projected screen area, floored at 1 so that Below never gets zero.
    const int width = std::max(1, static_cast<int>(mapping.Screen.right - mapping.Screen.left));
    const int height = std::max(1, static_cast<int>(mapping.Screen.bottom - mapping.Screen.top));
    // One roll from 0 to 99 picks the action. Below 35 presses a button of the top screen if it
    // has any; otherwise below 70 is a left click at a random point. Then 70–73 is a right click,
    // 74–77 a drag, 78–79 Alt+Enter, 80–93 a key from kRandomKeys, and 94–99 a typed letter.
    const int roll = Below(100);
    if (roll < 35 && top != nullptr) {
        std::vector<vux::RefCounterPtr<vux::TButton>> buttons;
        CollectScreenButtons(*top, buttons);
        // The buttons that end the program are left to chance: ending is the side paths' own way, and each new
        // start costs the run seconds.
        buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                     [](const auto& button) {
                                         return button->GetName() == L"Exit" || button->GetName() == L"CloseProgram";
                                     }),
                      buttons.end());
        if (!buttons.empty()) {
            // Only the press is sent here. The next call to Next checks that the button took the
            // press and then sends the mouse-up.
            vux::TButton& button = *buttons[static_cast<std::size_t>(Below(static_cast<int>(buttons.size())))];
            const vux::MousePoint point = CentreOf(button, *context);
            m_pressedName = layout + "/" + vux::WideToUtf8(button.GetName());
            Note("click on " + m_pressedName);
            m_pressed = &button;
            // The popup on top at the moment of the press is kept. The check in Next fires only if
            // that same popup is still on top, and a null one never fires.
            m_pressedPopup = m_checks.TopPopup();
            return [&platform, point] {
                platform.MoveMouse(point.X, point.Y);
                platform.MouseDown(vux::MouseButtonLeft);
            };
        }
    }
    // x runs from 0 to width - 1 and y from 0 to height - 1.
    const int x = Below(width);
    const int y = Below(height);
    if (roll < 70) {
        Note("click at " + std::to_string(x) + "," + std::to_string(y) + " on " + layout);
        return [&platform, x, y] { platform.Click(x, y, vux::MouseButtonLeft); };
    }
    if (roll < 74) {
        Note("right click at " + std::to_string(x) + "," + std::to_string(y) + " on " + layout);
        return [&platform, x, y] { platform.Click(x, y, vux::MouseButtonRight); };
    }
    if (roll < 78) {
        const int toX = Below(width);
        const int toY = Below(height);
        Note("drag from " + std::to_string(x) + "," + std::to_string(y) + " to " + std::to_string(toX) + "," +
             std::to_string(toY) + " on " + layout);
        // The mouse stays down after this action, and Next sends the mouse-up on the following
        // turn.
        m_dragging = true;
        return [&platform, x, y, toX, toY] {
            platform.MoveMouse(x, y);
            platform.MouseDown(vux::MouseButtonLeft);
            platform.MoveMouse(toX, toY);
        };
    }
    if (roll < 80) {
        Note("Alt+Enter on " + layout);
        // May be null when no popup is on top. In that case CheckAltEnterKeptPopup checks nothing
        // on the next turn.
        m_altEnterPopup = m_checks.TopPopup();
        m_altEnterName = layout;
        return [&platform] { platform.PressKeys({vux::KeyCodeAlt, vux::KeyCodeEnterMain}); };
    }
    if (roll < 94) {
        // The note logs the key as its numeric code.
        const int key = kRandomKeys[Below(static_cast<int>(std::size(kRandomKeys)))];
        Note("key " + std::to_string(key) + " on " + layout);
        return [&platform, key] { platform.PressKey(key); };
    }
    // A lower-case letter from a to z. Casting it to char for the note is exact for these ASCII
    // letters.
    const wchar_t letter = static_cast<wchar_t>(L'a' + Below(26));
    Note(std::string("typed ") + static_cast<char>(letter) + " on " + layout);
    return [&platform, letter] { platform.Type(std::wstring(1, letter)); };
}

} // namespace Tidewell::test

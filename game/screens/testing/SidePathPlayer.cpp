// Leaving a headless run at any point and coming back, with the checks of what comes back.
#include "game/screens/testing/SidePathPlayer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "core/Conversions.h"
#include "display/context/GameContext.h"
#include "display/image/WorldProjection.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "display/window/Window.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/TidewellGame.h"
#include "game/screens/testing/PopupLayer.h"
#include "game/screens/testing/ScreenPaths.h"
#include "game/screens/testing/ShownObjects.h"
#include "game/screens/testing/TutorialPlayer.h"
#include "game/screens/testing/WindowPoints.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingList.h"
#include "model/city/BankAccount.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/city/TutorMode.h"
#include "model/content/BuildingInfo.h"
#include "model/level/Level.h"
#include "model/play/GameState.h"
#include "model/testing/simulation/InvariantChecker.h"
#include "runtime/standard/HighScoresDescription.h"
#include "runtime/testing/HeadlessPlatform.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/TScreen.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TButtonAnimation.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell::test {

namespace {

// Each key or click shows its effect before the next one.
constexpr int kSideQuietFrames = 20;
// The game time of a frame while the clock is watched: 30 s of it in 300 frames.
constexpr double kSideWatchFrameSeconds = 0.1;
// Sixty frames to a game second. CheckReturn puts the frame length back to this once its clock
// watch ends.
constexpr double kSideNormalFrameSeconds = 1.0 / 60.0;
// Presses and escapes before the way back to the menu counts as lost.
constexpr int kSideMostEscapes = 12;
// Frames in the menu before its popup layer is looked at, and the most waited for closing popups to leave it (a
// closing popup's trail dies out over a few seconds).
constexpr int kSideMenuSettleFrames = 30;
// BackToMenu waits for closing popups only until its settle counter reaches this. After that it
// reads the popup layer whether or not a closing transition is still running.
constexpr int kSideMostClosingFrames = 900;
constexpr int kSideKeyTab = 23;

// The keys a person may press on a popup in the hope that one of them answers it. Enter may take the answer that
// the popup shows as chosen; the others answer nothing.
struct SideKey {
    const char* name;
    // Passed to HeadlessPlatform::PressKey as it stands.
    int code;
    // When set, CheckKeys skips this key over a popup that ShowsAChoice, because answering it
    // there is allowed.
    bool takesTheShownChoice;
};
// CheckKeys walks these in order and spends one turn per key, so its turn budget is this count
// plus two. The two Enters sit last, so skipping them ends the walk.
constexpr SideKey kSideKeys[] = {{"Space", vux::KeyCodeSpace, false},
                                 {"Tab", kSideKeyTab, false},
                                 {"Enter", vux::KeyCodeEnterMain, true},
                                 {"the keypad Enter", vux::KeyCodeEnterKeypad, true}};

// Whether a popup with these buttons shows an answer that a key may take: a highlighted button, or its only one.
bool ShowsAChoice(const std::vector<vux::RefCounterPtr<vux::TButton>>& buttons) {
    // A lone button counts as a shown choice even if it isn't highlighted. {OK} gives true; {Yes,
    // No} with neither highlighted gives false, so both Enters are pressed too and must answer
    // nothing.
    return buttons.size() == 1 || std::any_of(buttons.begin(), buttons.end(),
                                              [](const auto& button) { return button->GetCore().Highlighted; });
}

// Turns wide text into UTF-8 for problem lines, CityStand fields and records.
std::string SideText(const std::wstring& text) { return vux::WideToUtf8(text); }

// The buttons by name, each pressed down marked: "Upload, Cancel" or "Upload (down), Cancel".
std::string DescribeButtons(const std::vector<vux::RefCounterPtr<vux::TButton>>& buttons) {
    // CheckKeys compares this text before and after each key. A button that changes its "(down)"
    // mark therefore counts as a change, just like one that appears or goes away.
    std::string text;
    for (const auto& button : buttons)
        text +=
            (text.empty() ? "" : ", ") + SideText(button->GetName()) + (button->GetCore().Depressed ? " (down)" : "");
    // No buttons gives "none", never an empty string.
    return text.empty() ? "none" : text;
}

// A window pixel inside the popup that no button claims: a press released there clicks nothing.
bool FindQuietPoint(vux::TScreen& popup, const std::vector<vux::RefCounterPtr<vux::TButton>>& buttons,
                    vux::GameContext& context, vux::MousePoint& out) {
    // The popup's rectangle in world units; the corners tried below come from it.
    vux::RectF rect;
    popup.GetRect(rect);
    // Maps world units to window pixels, so the corner points can be given to the mouse.
    const vux::ProjectionMapping mapping =
        vux::WorldProjection::GetMapping(context.GetWindow(), *context.GetWorldProjection());
    vux::MouseInput& mouse = context.GetWindow().GetMouseInput();
    // Each corner is moved this many world units inward, so the point lands inside the popup and
    // not on its edge.
    const float inset = 6.0f;
    const std::pair<float, float> corners[] = {{rect.left + inset, rect.top + inset},
                                               {rect.right - inset, rect.top + inset},
                                               {rect.left + inset, rect.bottom - inset},
                                               {rect.right - inset, rect.bottom - inset}};
    // Tries top-left, top-right, bottom-left, bottom-right in that order and takes the first
    // corner that no button covers.
    for (const auto& [x, y] : corners) {
        const vux::MousePoint point = WorldToWindow(x, y, mapping);
        // The draw stamp of whatever the mouse would be over at that pixel. It is matched against
        // each button's own stamp.
        const vux::DrawStamp over = mouse.QueryMouseOver(point);
        const bool onAButton = std::any_of(buttons.begin(), buttons.end(),
                                           [&over](const auto& button) { return button->GetDrawStamp() == over; });
        if (!onAButton) {
            out = point;
            return true;
        }
    }
    // Every corner lies on a button. `out` is left as the caller set it; CheckPopupTakesClicks
    // sets it to (1, 1) first.
    return false;
}

// The click on "Continue" of "Which game?" while it is up; none otherwise.
std::function<void()> ClickContinueOfSelectGame(vux::test::HeadlessPlatform& platform) {
    // Returns an empty function when the popup isn't active or has no "Continue" button. Callers
    // test the function itself to choose between clicking and doing something else.
    auto* select = dynamic_cast<vux::TScreen*>(platform.Trace().GetActive(kSelectGamePath));
    vux::RefCounterPtr<vux::TButton> button;
    if (select == nullptr || !vux::FindTObjectRecursive(select->GetTObjectList(), std::wstring(L"Continue"), button))
        return {};
    // The point is worked out now, when the turn is chosen, and held by value. The click lands
    // where the button was at that moment; the platform is captured by reference.
    const vux::MousePoint point = CentreOf(*button, *platform.Context());
    return [&platform, point] { platform.Click(point.X, point.Y, vux::MouseButtonLeft); };
}

} // namespace

CityStand CityStand::Of(const CityCore::PlayCity& city) {
    // A snapshot of the city in plain values, so two stands can be compared after the city has
    // been saved, reloaded or replaced.
    CityStand stand;
    stand.level = city.GetLevelIndex();
    const CityCore::CityClock& clock = *city.GetClock();
    stand.year = clock.GetYear();
    // The whole days of the year so far. A year time of 95 with a day of 10 gives day 9. A day
    // length of zero or less gives day 0 instead of dividing by it.
    stand.day = clock.GetDayDuration() > 0.0f ? static_cast<int>(clock.GetYearTime() / clock.GetDayDuration()) : 0;
    stand.balance = city.GetBankAccount()->GetBalance();
    for (const auto& building : city.GetCityModel()->GetBuildings()->GetItems()) {
        const CityCore::IntPair cell = building->GetPosition();
        // Each building becomes "name@x,y". Two buildings of one kind on different cells stay
        // distinct.
        stand.buildings.push_back(SideText(building->GetInfo()->GetDisplayName()) + "@" + std::to_string(cell.first) +
                                  "," + std::to_string(cell.second));
    }
    // Sorted, so comparing two stands ignores the order of the building list.
    std::sort(stand.buildings.begin(), stand.buildings.end());
    stand.lesson = SideText(city.GetTutorMode()->GetLessonId());
    // Booked: the level's end was handled and the level was solved. Ending, below: the level is
    // over but its end isn't handled yet. A stand can't have both.
    stand.yearBooked = city.IsLevelEndHandled() && city.GetLevel()->IsSolved();
    stand.yearEnding = city.GetLevel()->IsOver() && !city.IsLevelEndHandled();
    return stand;
}

CityStand CityStand::Saved() {
    // A separate city that starts with no states, so reading the save leaves the running game
    // alone.
    CityCore::PlayCity saved(false, CityCore::PlayCity::StartMode::WithoutStates);
    // Without a saved game, this is the stand of a city that loaded nothing.
    if (CityCore::PlayCity::HasGameState(CityCore::GameStateId::kGame))
        saved.LoadGameState(CityCore::GameStateId::kGame);
    return Of(saved);
}

CityStand CityStand::SavedLevelStart(const CityStand& left) {
    CityCore::PlayCity start(false, CityCore::PlayCity::StartMode::WithoutStates);
    // Loads the level-start state without testing that it exists, unlike Saved.
    start.LoadGameState(CityCore::GameStateId::kLevel);
    CityStand stand = Of(start);
    const std::string over = SideText(CityCore::TutorMode::kTutorOverMarker);
    // If the run left with the tutorial over, the returned level start is expected with it over
    // too, whatever lesson that state saved.
    if (left.lesson == over) stand.lesson = over;
    return stand;
}

CityStand CityStand::NextLevelStart(const CityStand& won) {
    // Balance, buildings and lesson carry over from the won stand unchanged. Level 2, year 3, day
    // 40, booked becomes level 3, year 4, day 0, neither booked nor ending.
    CityStand next = won;
    ++next.level;
    ++next.year;
    next.day = 0;
    next.yearBooked = false;
    next.yearEnding = false;
    return next;
}

std::string CityStand::Describe() const {
    std::ostringstream text;
    // A line for people to read, used inside problem reports. Record is the form that can be read
    // back.
    text << "level " << level << ", year " << year << " day " << day << ", $" << balance << ", " << buildings.size()
         << " buildings, lesson \"" << lesson << "\"" << (yearBooked ? ", year booked" : "")
         << (yearEnding ? ", year ending" : "");
    return text.str();
}

std::string CityStand::Record() const {
    std::ostringstream text;
    // Tab-separated, in the order FromRecord reads: level, year, day, balance, booked, ending,
    // lesson, then each building. The bools stream as 0 or 1. The lesson and the building texts
    // must hold no tab, or the fields shift on reading.
    text << level << '\t' << year << '\t' << day << '\t' << balance << '\t' << yearBooked << '\t' << yearEnding << '\t'
         << lesson;
    for (const std::string& building : buildings) text << '\t' << building;
    return text.str();
}

CityStand CityStand::FromRecord(const std::string& line) {
    CityStand stand;
    // Every field, the empty ones too (an empty lesson, no buildings).
    std::vector<std::string> fields;
    // The split keeps empty fields. "a\t\tb" gives "a", "", "b", and a trailing tab gives a final
    // empty field.
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find('\t', start);
        fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // A line of fewer than seven fields gives a default stand rather than failing. A bad number in
    // the first four fields makes std::stoi or std::stoll throw.
    if (fields.size() < 7) return stand;
    stand.level = std::stoi(fields[0]);
    stand.year = std::stoi(fields[1]);
    stand.day = std::stoi(fields[2]);
    stand.balance = std::stoll(fields[3]);
    // Only "1" reads as true, matching the way Record streams the bools.
    stand.yearBooked = fields[4] == "1";
    stand.yearEnding = fields[5] == "1";
    stand.lesson = fields[6];
    // Every field after the seventh is a building. A record with no buildings has exactly seven
    // fields, and its lesson field may be empty.
    stand.buildings.assign(fields.begin() + 7, fields.end());
    return stand;
}

std::string CityStand::Differences(const CityStand& expected, int days, const std::string& got,
                                   const std::string& wanted) const {
    std::string text;
    // Returns an empty string when the stands agree. Otherwise it names each differing part, then
    // both descriptions.
    if (level != expected.level || year != expected.year) text += "the level or year; ";
    // The day may lie anywhere from the expected day to that day plus `days`. Expected day 10 with
    // days 3 accepts 10 to 13 and rejects 14. CheckReturn passes 0, which demands the same day.
    if (day < expected.day || day > expected.day + days) text += "the date; ";
    // A year that was ending may have been booked in the first frames back; its popup is watched for after.
    const bool bookedOnReturn = expected.yearEnding && yearBooked;
    // The bank is compared only when no time was allowed, or when the date didn't move, since days
    // of play change the balance. A year booked on return also moves it, so that case is left out
    // too.
    if (balance != expected.balance && (days == 0 || day == expected.day) && !bookedOnReturn) text += "the bank; ";
    if (buildings != expected.buildings) text += "the buildings; ";
    if (lesson != expected.lesson) text += "the lesson; ";
    // A year must not come back already booked, unless it was ending when the run left and got
    // booked in the first frames back.
    if (yearBooked && !bookedOnReturn) text += "a booked year came back stopped; ";
    if (text.empty()) return text;
    return text + got + " " + Describe() + ", " + wanted + " " + expected.Describe();
}

// The program is asked for on each use rather than held. Each run of the program may bring a new
// TidewellGame.
SidePathPlayer::SidePathPlayer(std::function<TidewellGame*()> program) : m_program(std::move(program)) {}

// Unregisters the event sink, so the city never calls back into a destroyed player.
SidePathPlayer::~SidePathPlayer() { Detach(); }

void SidePathPlayer::Use(vux::test::HeadlessPlatform& platform) {
    // Lets go of the previous run's city before switching platforms. The next Attach then finds
    // the new run's city.
    Detach();
    m_platform = &platform;
}

void SidePathPlayer::Attach() {
    CityCore::PlayCity* game = Game();
    // Nothing to do with no game yet, or with the same city already attached. A new city replaces
    // the old one, with a fresh checker.
    if (game == nullptr || game == m_attached.Get()) return;
    Detach();
    m_attached = game;
    m_attached->AddEventSink(this);
    m_checker = std::make_unique<CityCore::sim::InvariantChecker>(*m_attached);
    // The new checker's broken list starts empty, so reading it starts from its first entry again.
    m_brokenSeen = 0;
}

void SidePathPlayer::Detach() {
    // The checker is dropped before the sink is removed and the city pointer released, so nothing
    // checks a city it no longer watches.
    m_checker.reset();
    if (m_attached) m_attached->RemoveEventSink(this);
    m_attached.Reset();
}

void SidePathPlayer::CheckModel() {
    Attach();
    // No game, so no checker: nothing is checked this frame.
    if (!m_checker) return;
    m_checker->Check(++m_checkedFrames);
    const std::vector<CityCore::sim::BrokenInvariant>& broken = m_checker->GetBroken();
    // Reads only the entries added since the last call. Each rule is reported once per checker:
    // broken entries A, B, A report A and B, and the second A is skipped.
    for (; m_brokenSeen < broken.size(); ++m_brokenSeen) {
        const CityCore::sim::BrokenInvariant& rule = broken[m_brokenSeen];
        const bool known = std::any_of(broken.begin(), broken.begin() + static_cast<std::ptrdiff_t>(m_brokenSeen),
                                       [&rule](const auto& earlier) { return earlier.rule == rule.rule; });
        if (!known) Problem("the model: " + CityCore::sim::ToText(rule));
    }
}

CityCore::PlayCity* SidePathPlayer::Game() const {
    TidewellGame* program = m_program();
    // Null before the program exists or while it has no main game. Callers that get it from Attach
    // test the checker instead.
    return program != nullptr ? program->GetMainGame() : nullptr;
}

// Problems are only collected; the run goes on after each one.
void SidePathPlayer::Problem(const std::string& line) { m_problems.push_back(line); }

void SidePathPlayer::LevelOver(CityCore::PlayCity* city) {
    // Only a solved level books its year's bonus and tax. A lost level isn't counted.
    if (!city->GetLevel()->IsSolved()) return;
    const int level = city->GetLevelIndex();
    // Counts per level index. The second booking of level 4 reports "booked 2 times", and each
    // later one reports again with the new count.
    if (++m_bookings[level] > 1)
        Problem("level " + std::to_string(level) + ": its year's bonus and tax were booked " +
                std::to_string(m_bookings[level]) + " times");
}

void SidePathPlayer::StateChanged(CityCore::PlayCity* city, int flags) {
    // New components or a new level: the invariants' ledger and clock start again from here.
    if (m_checker) m_checker->Restart();
    // A state loaded in place (a restarted level, a decade) takes back what was booked from its level on.
    if ((flags & kStateReplaced) == 0) return;
    // Forgets the bookings of this level and every later one, which can be booked again now.
    // Bookings for levels 1, 2 and 3, with level 2 reloaded, keep only level 1.
    m_bookings.erase(m_bookings.lower_bound(city->GetLevelIndex()), m_bookings.end());
}

bool SidePathPlayer::IsPlaying() const {
    TidewellGame* program = m_program();
    GameScreen* screen = program != nullptr ? program->GetGameScreen() : nullptr;
    // Needs the game screen shown and active, the game layout active in the trace, and
    // IsLevelStarted false. Use must have set the platform first.
    return screen != nullptr && screen->IsShown() && screen->IsActive() && !screen->IsLevelStarted() &&
           m_platform->Trace().IsActive(kGamePath);
}

vux::TScreen* SidePathPlayer::TopPopup() const {
    vux::ScreenManager* manager = m_platform->Manager();
    if (manager == nullptr) return nullptr;
    const std::vector<vux::ScreenRefCounterPtr<vux::Screen>> screens = PopupLayerScreens(*manager);
    // The popup layer is walked from its last entry back, so the first match is the top one.
    // Tutorial layers, hidden or inactive screens, and screens that aren't TScreens are passed
    // over.
    for (auto entry = screens.rbegin(); entry != screens.rend(); ++entry) {
        auto* screen = dynamic_cast<vux::TScreen*>(entry->Get());
        if (screen == nullptr || IsTutorialLayer(*screen) || !screen->IsShown() || !screen->IsActive()) continue;
        return screen;
    }
    return nullptr;
}

std::vector<std::string> SidePathPlayer::PopupsLeft() const {
    vux::ScreenManager* manager = m_platform->Manager();
    return manager != nullptr ? EntriesLeft(*manager) : std::vector<std::string>();
}

bool SidePathPlayer::PopupsClosing() const {
    vux::ScreenManager* manager = m_platform->Manager();
    if (manager == nullptr) return false;
    const std::vector<PopupEntry> entries = PopupLayerEntries(*manager);
    // True while any entry is closing (not opening) and can still start. BackToMenu waits on this
    // before it reads the layer.
    return std::any_of(entries.begin(), entries.end(),
                       [](const PopupEntry& entry) { return !entry.opening && entry.canStart; });
}

void SidePathPlayer::Click(const char* layout, const wchar_t* button, int frameBudget) {
    const std::string path = layout;
    const std::wstring name = button;
    // Queued, not done now. The step waits until the layout is active, for up to `frameBudget`
    // frames.
    m_platform->Then({"a click on " + SideText(name) + " in " + path,
                      [this, path] { return m_platform->Trace().IsActive(path); },
                      [this, path, name] {
                          // The button is looked up when the click happens, so it is the one on
                          // the screen at that frame. A missing button is reported and nothing is
                          // clicked.
                          auto* screen = dynamic_cast<vux::TScreen*>(m_platform->Trace().GetActive(path));
                          vux::RefCounterPtr<vux::TButton> found;
                          if (screen == nullptr || !vux::FindTObjectRecursive(screen->GetTObjectList(), name, found)) {
                              Problem("no button " + SideText(name) + " in " + path);
                              return;
                          }
                          const vux::MousePoint point = CentreOf(*found, *m_platform->Context());
                          m_platform->Click(point.X, point.Y, vux::MouseButtonLeft);
                      },
                      frameBudget});
}

void SidePathPlayer::ClickOnTopPopup(const wchar_t* button) {
    const std::wstring name = button;
    // The condition makes sure a popup is on top in the frame where the action dereferences
    // TopPopup.
    m_platform->Then({"a click on " + SideText(name) + " in the popup on top", [this] { return TopPopup() != nullptr; },
                      [this, name] {
                          vux::TScreen& popup = *TopPopup();
                          vux::RefCounterPtr<vux::TButton> found;
                          if (!vux::FindTObjectRecursive(popup.GetTObjectList(), name, found)) {
                              Problem("no button " + SideText(name) + " in " + SideText(popup.GetLayoutPath()));
                              return;
                          }
                          const vux::MousePoint point = CentreOf(*found, *m_platform->Context());
                          m_platform->Click(point.X, point.Y, vux::MouseButtonLeft);
                      }});
}

void SidePathPlayer::ClickMenu(const wchar_t* name) {
    // The step has no action. It only holds the click back until the menu's board has slid into
    // place, for up to 3000 frames.
    m_platform->Then({"the menu's board in place for " + SideText(name),
                      [this] {
                          auto* menu = dynamic_cast<MainMenuScreen*>(m_platform->Trace().GetActive(kMainMenuPath));
                          return menu != nullptr && menu->IsSlideOver();
                      },
                      {},
                      3000});
    Click(kMainMenuPath, name);
}

vux::test::ScriptStep SidePathPlayer::TurnStep(const std::string& what, int turns, std::function<Turn()> turn,
                                               std::function<void()> everyFrame, int quiet) {
    // The quiet frames are counted down in a counter that the condition's copies share.
    auto wait = std::make_shared<int>(quiet);
    vux::test::HeadlessPlatform* platform = m_platform;
    return {what,
            [wait, everyFrame] {
                if (everyFrame) everyFrame();
                // Calls everyFrame on every frame, the waiting ones included. Quiet 0 lets the
                // turn run in the first frame; quiet 20 runs it in the 21st.
                return (*wait)-- <= 0;
            },
            [this, platform, what, turns, turn, everyFrame] {
                // The budget counts the steps still allowed. Turns 3 with a turn that never ends
                // plays three turns, then reports and closes the window.
                if (turns <= 0) {
                    Problem(what + ": no end in sight");
                    platform->CloseWindow();
                    return;
                }
                Turn next = turn();
                // A finished turn may still carry a last input, and that input is applied.
                if (next.done) {
                    if (next.input) next.input();
                    return;
                }
                // The next step goes to the front of the queue, ahead of steps the script queued
                // after Repeat. Those steps wait until the repeat is over.
                platform->ThenFirst(TurnStep(what, turns - 1, turn, everyFrame, next.quiet));
                if (next.input) next.input();
            },
            quiet + 600};
}

void SidePathPlayer::Repeat(const std::string& what, int turns, std::function<Turn()> turn,
                            std::function<void()> everyFrame) {
    // Quiet 0: the first turn comes in the first frame the step runs.
    m_platform->Then(TurnStep(what, turns, std::move(turn), std::move(everyFrame), 0));
}

void SidePathPlayer::ContinueFromMenu() {
    ClickMenu(L"Play");
    Repeat("play continued", 1200, [this]() -> Turn {
        // Attaches as soon as a city exists, so the model checks cover the game from its first
        // frames.
        Attach();
        TidewellGame* program = m_program();
        GameScreen* screen = program != nullptr ? program->GetGameScreen() : nullptr;
        if (screen != nullptr && screen->IsShown()) return Turn::Over();
        vux::test::HeadlessPlatform& platform = *m_platform;
        // Dismisses "Which game?" by Continue, and skips the story intro with Escape. Otherwise
        // the turn only waits.
        if (std::function<void()> click = ClickContinueOfSelectGame(platform)) return {false, click, kSideQuietFrames};
        if (platform.Trace().IsActive(kStoryIntroPath))
            return {false, [&platform] { platform.PressKey(vux::KeyCodeEscape); }, kSideQuietFrames};
        return {};
    });
}

void SidePathPlayer::CheckPopupTakesClicks(const std::string& where) {
    // Per button: the mouse moves onto it, the button shows it is under the mouse, the left button goes down and
    // the button shows it pressed, the mouse moves off onto a quiet point of the popup and the button goes up.
    struct Walk {
        // Held across turns, so the popup can't go away mid-walk unnoticed.
        vux::RefCounterPtr<vux::TScreen> popup;
        std::vector<vux::RefCounterPtr<vux::TButton>> buttons;
        std::size_t at = 0;
        int stage = 0;
        bool started = false;
    };
    // The walk's position lives in shared state, because each turn is a new call of the lambda.
    auto walk = std::make_shared<Walk>();
    Repeat("the buttons of the top popup take their press at " + where, 400, [this, walk, where]() -> Turn {
        vux::test::HeadlessPlatform& platform = *m_platform;
        if (!walk->started) {
            walk->started = true;
            // The popup and its clickable buttons are fixed at the first turn. No popup on top
            // ends the check at once.
            walk->popup = TopPopup();
            if (!walk->popup) return Turn::Over();
            CollectShownButtons(walk->popup->GetTObjectList(), walk->buttons);
        }
        // Before each stage, the popup must still be on top; if another took its place, the check
        // ends.
        if (walk->popup.Get() != TopPopup()) {
            Problem(where + ": the popup " + SideText(walk->popup->GetLayoutPath()) +
                    " left the top while its buttons were pressed");
            return Turn::Over();
        }
        // Each button takes four one-frame turns, so the budget of 400 covers about 100 buttons.
        if (walk->at >= walk->buttons.size()) return Turn::Over();
        vux::TButton& button = *walk->buttons[walk->at];
        const std::string name = SideText(walk->popup->GetLayoutPath()) + "/" + SideText(button.GetName());
        switch (walk->stage++) {
        case 0: {
            const vux::MousePoint point = CentreOf(button, *platform.Context());
            return {false, [&platform, point] { platform.MoveMouse(point.X, point.Y); }, 1};
        }
        case 1:
            // Checked one frame after the mouse moved onto the button.
            if (button.GetCore().GetState() != vux::impl::TButtonStateMouseOver)
                Problem(where + ": " + name + " is not under the mouse that points at it");
            return {false, [&platform] { platform.MouseDown(vux::MouseButtonLeft); }, 1};
        case 2: {
            if (button.GetCore().GetState() != vux::impl::TButtonStatePressed)
                Problem(where + ": " + name + " does not take the press of the mouse");
            // Used when FindQuietPoint finds no free corner.
            vux::MousePoint quiet{1, 1};
            // The mouse leaves the button before the release, so letting go clicks nothing and the
            // same popup stays up for the next button.
            FindQuietPoint(*walk->popup, walk->buttons, *platform.Context(), quiet);
            return {false, [&platform, quiet] { platform.MoveMouse(quiet.X, quiet.Y); }, 1};
        }
        default:
            // Last stage: releases the button and moves on to the next one.
            walk->stage = 0;
            ++walk->at;
            return {false, [&platform] { platform.MouseUp(vux::MouseButtonLeft); }, 1};
        }
    });
}

void SidePathPlayer::CheckAltEnterKeepsPopup(const std::string& where) {
    struct Switch {
        vux::ScreenRefCounterPtr<vux::Screen> popup;
        std::string name;
        bool fullScreen = false;
        int presses = 0;
    };
    auto state = std::make_shared<Switch>();
    // Three turns: press, check and press again, check. A budget of 4 leaves one spare turn.
    Repeat("Alt+Enter over the top popup at " + where, 4, [this, state, where]() -> Turn {
        vux::test::HeadlessPlatform& platform = *m_platform;
        vux::Window& window = platform.Context()->GetWindow();
        if (state->presses == 0) {
            vux::TScreen* top = TopPopup();
            // With no popup on top there is nothing to keep; the check ends at once.
            if (top == nullptr) return Turn::Over();
            state->popup = top;
            state->name = LayoutName(*top);
        } else {
            // Each press must leave the same popup on top and must flip the window's mode.
            // Windowed goes to full screen, then back to windowed.
            if (TopPopup() == nullptr || TopPopup() != state->popup.Get()) {
                Problem(where + ": Alt+Enter closed the popup " + state->name + " (on top now: " +
                        (TopPopup() != nullptr ? LayoutName(*TopPopup()) : std::string("none")) + ")");
                return Turn::Over();
            }
            if (window.IsFullScreen() == state->fullScreen)
                Problem(where + ": Alt+Enter over " + state->name + " left the window's mode as it was");
            // After two presses the window is back in its first mode, and the check ends.
            if (state->presses == 2) return Turn::Over();
        }
        // The mode before each press is recorded, to compare after it.
        state->fullScreen = window.IsFullScreen();
        ++state->presses;
        return {false, [&platform] { platform.PressKeys({vux::KeyCodeAlt, vux::KeyCodeEnterMain}); }, kSideQuietFrames};
    });
}

void SidePathPlayer::CheckKeysChooseOnlyTheShownChoice(const std::string& where) {
    CheckKeys(
        "the top popup", where, [this] { return TopPopup(); }, false);
}

void SidePathPlayer::CheckKeysChooseOnlyTheShownChoiceOn(const char* layout, const std::string& where) {
    const std::string path = layout;
    // No condition: the check runs in the step's first frame and only reports. The keys are tried
    // either way.
    m_platform->Then({"the screen " + path + " for its keys at " + where, {}, [this, path, where] {
                          if (!m_platform->Trace().IsActive(path)) Problem(where + ": " + path + " is not active");
                      }});
    CheckKeys(
        path, where, [this, path] { return dynamic_cast<vux::TScreen*>(m_platform->Trace().GetActive(path)); }, true);
}

void SidePathPlayer::CheckKeys(const std::string& subject, const std::string& where,
                               std::function<vux::TScreen*()> asked, bool watchButtons) {
    struct Keys {
        vux::ScreenRefCounterPtr<vux::Screen> popup;
        std::string name;
        std::string buttons;
        bool showsAChoice = false;
        std::size_t next = 0;
    };
    auto state = std::make_shared<Keys>();
    Repeat("keys over " + subject + " at " + where, static_cast<int>(std::size(kSideKeys)) + 2,
           [this, state, where, asked, watchButtons]() -> Turn {
               vux::test::HeadlessPlatform& platform = *m_platform;
               // The subject screen is asked for again each turn, so a screen that closed or was
               // replaced shows up as a change.
               vux::TScreen* top = asked();
               std::vector<vux::RefCounterPtr<vux::TButton>> buttons;
               if (top != nullptr) CollectShownButtons(top->GetTObjectList(), buttons);
               if (state->next == 0) {
                   // A popup without buttons asks nothing (the year's opening closes by itself).
                   if (buttons.empty()) return Turn::Over();
                   state->popup = top;
                   state->name = LayoutName(*top);
                   state->buttons = DescribeButtons(buttons);
                   state->showsAChoice = ShowsAChoice(buttons);
               } else if (top != state->popup.Get() || (watchButtons && DescribeButtons(buttons) != state->buttons)) {
                   Problem(where + ": " + kSideKeys[state->next - 1].name + " answered " + state->name +
                           (state->showsAChoice ? std::string() : ", which shows no answer as chosen") +
                           (top == state->popup.Get()
                                ? " (its buttons were " + state->buttons + ", now " + DescribeButtons(buttons) + ")"
                                : std::string()));
                   return Turn::Over();
               }
               // Enter over a popup that shows its answer chosen would take it, as it may: the way on is the script's.
               while (state->next < std::size(kSideKeys) && state->showsAChoice &&
                      kSideKeys[state->next].takesTheShownChoice)
                   ++state->next;
               if (state->next == std::size(kSideKeys)) return Turn::Over();
               const int code = kSideKeys[state->next++].code;
               return {false, [&platform, code] { platform.PressKey(code); }, kSideQuietFrames};
           });
}

void SidePathPlayer::BackToMenu(const std::string& where) {
    // Shared counters: frames waited in the menu, and presses made on the way to it.
    auto settled = std::make_shared<int>(0);
    auto inputs = std::make_shared<int>(0);
    Repeat("Escape and Back to the menu from " + where, 3000, [this, settled, inputs, where]() -> Turn {
        vux::test::HeadlessPlatform& platform = *m_platform;
        Attach();
        if (platform.Trace().IsActive(kMainMenuPath)) {
            // The popups' closing transitions, their trails included, end before the layer is looked at; then it
            // holds nothing but the tutorial's own screens: no popup open, closing, or added and never opened.
            ++*settled;
            // The settle counter goes up once per turn spent in the menu. The popups are judged
            // only after at least 30 turns, and while something is still closing, only after 900.
            if (*settled < kSideMenuSettleFrames) return {};
            if (*settled < kSideMostClosingFrames && PopupsClosing()) return {};
            // Each entry still left in the layer is reported by name.
            for (const std::string& left : PopupsLeft())
                Problem(where + ": back in the menu with " + left + " left in the popup layer");
            return Turn::Over();
        }
        *settled = 0;
        if (++*inputs > kSideMostEscapes) {
            Problem(where + ": Escape and Back do not lead to the menu (top popup: " +
                    (TopPopup() ? SideText(TopPopup()->GetLayoutPath()) : std::string("none")) + ")");
            // After 12 presses it reports, and the run ends by closing the window.
            return {true, [&platform] { platform.CloseWindow(); }, 0};
        }
        // Exit on the pause menu, then Menu on the exit popup, lead back to the menu. Each is
        // clicked only when that popup is the one on top.
        const std::pair<const char*, const wchar_t*> backs[] = {{kPauseMenuPath, L"Exit"}, {kGameExitPath, L"Menu"}};
        for (const auto& [layout, name] : backs) {
            auto* screen = dynamic_cast<vux::TScreen*>(platform.Trace().GetActive(layout));
            if (screen == nullptr || TopPopup() != screen) continue;
            vux::RefCounterPtr<vux::TButton> button;
            if (!vux::FindTObjectRecursive(screen->GetTObjectList(), std::wstring(name), button)) continue;
            const vux::MousePoint point = CentreOf(*button, *platform.Context());
            return {false, [&platform, point] { platform.Click(point.X, point.Y, vux::MouseButtonLeft); },
                    kSideQuietFrames};
        }
        // Any other screen gets Escape.
        return {false, [&platform] { platform.PressKey(vux::KeyCodeEscape); }, kSideQuietFrames};
    });
}

bool SidePathPlayer::ResumesAfterSolvedLesson(const std::string& saved, const std::string& back) const {
    // A year's "solved" lesson is over once the game has gone past its level: a next level's start saved while it
    // ran resumes the tutorial at the lesson after it.
    const TidewellGame* program = m_program();
    const TutorialGuardScreen* guard = program != nullptr ? program->GetTutorialGuard() : nullptr;
    // rfind at position 0 is a prefix test: only lessons whose id starts with "solved" qualify.
    if (guard == nullptr || saved.rfind("solved", 0) != 0) return false;
    const auto& lessons = guard->GetLessons();
    // Finds the saved lesson and accepts only the lesson right after it. The last lesson has none
    // after it, so it gives false.
    for (std::size_t i = 0; i + 1 < lessons.size(); ++i)
        if (SideText(lessons[i]->GetId()) == saved) return SideText(lessons[i + 1]->GetId()) == back;
    return false;
}

void SidePathPlayer::CheckReturn(const std::string& where, std::function<CityStand()> expected) {
    struct Watch {
        std::unique_ptr<TutorialPlayer> tutor;
        float yearTime = 0.0f;
        int level = 0;
        int frames = 0;
    };
    auto watch = std::make_shared<Watch>();
    m_platform->Then({"back in play after " + where,
                      [this] {
                          Attach();
                          TidewellGame* program = m_program();
                          GameScreen* screen = program != nullptr ? program->GetGameScreen() : nullptr;
                          // Waits up to 1800 frames for the game screen, attaching the moment a
                          // city exists.
                          return screen != nullptr && screen->IsShown();
                      },
                      [this, watch, where, expected] {
                          CityCore::PlayCity* game = Game();
                          const CityStand back = CityStand::Of(*game);
                          CityStand saved = expected();
                          // A finished "solved" lesson may come back as the lesson after it; that
                          // is accepted as matching.
                          if (ResumesAfterSolvedLesson(saved.lesson, back.lesson)) saved.lesson = back.lesson;
                          // Zero days: the date, the bank and everything else must match exactly.
                          const std::string differences = back.Differences(saved, 0);
                          if (!differences.empty()) Problem(where + ": " + differences);
                          watch->yearTime = game->GetClock()->GetYearTime();
                          watch->level = game->GetLevelIndex();
                          // Longer frames make the game time run faster, and this step ends by
                          // resetting them.
                          m_platform->SetFrameSeconds(kSideWatchFrameSeconds);
                      },
                      1800});
    // The watch's budget in frames: kClockSeconds at 0.1 s a frame. 30 s gives 300 frames.
    const int budget = static_cast<int>(kClockSeconds / kSideWatchFrameSeconds);
    // The tutorial's player acts inside the frame (as its own tests run it): its clicks open no popup.
    m_platform->Then({"the clock runs or a popup takes the mouse after " + where,
                      [this, watch, where, budget] {
                          CityCore::PlayCity* game = Game();
                          CheckModel();
                          // The watch ends once a popup is on top, the level changes, or the year
                          // time goes past its value on return.
                          if (TopPopup() != nullptr) return true;
                          if (game->GetLevelIndex() != watch->level ||
                              game->GetClock()->GetYearTime() > watch->yearTime)
                              return true;
                          TidewellGame& program = *m_program();
                          const TutorialGuardScreen* guard = program.GetTutorialGuard();
                          // While the tutorial runs and play is on, its player answers the lesson
                          // inside each frame. Otherwise a lesson waiting for input would hold the
                          // clock.
                          if (guard != nullptr && guard->GetRunner() != nullptr && IsPlaying()) {
                              if (!watch->tutor) watch->tutor = std::make_unique<TutorialPlayer>(*m_platform, program);
                              watch->tutor->Play();
                          }
                          // One frame of game time less per call; a problem is reported only when
                          // the budget runs out.
                          if (++watch->frames < budget) return false;
                          Problem(where + ": in " + std::to_string(static_cast<int>(kClockSeconds)) +
                                  " s of game time the clock stood still and no popup took the mouse (" +
                                  CityStand::Of(*game).Describe() + ")" +
                                  (watch->tutor && !watch->tutor->GetFailure().empty()
                                       ? "; the tutorial: " + watch->tutor->GetFailure()
                                       : std::string()));
                          return true;
                      },
                      [this, watch] {
                          // Runs whichever way the watch ended, so the frame length always goes
                          // back to normal.
                          watch->tutor.reset();
                          m_platform->SetFrameSeconds(kSideNormalFrameSeconds);
                      },
                      budget + 60});
    // These are queued in this order after the watch. Each check finds whatever popup is on top
    // when its turn comes, and the last step leads back to the menu.
    CheckPopupTakesClicks("the return after " + where);
    CheckAltEnterKeepsPopup("the return after " + where);
    CheckKeysChooseOnlyTheShownChoice("the return after " + where);
    BackToMenu("the return after " + where);
}

void SidePathPlayer::ExitFromMenu() { ClickMenu(L"Exit"); }

void SidePathPlayer::ContinueToTheEnding(const std::string& where, std::function<CityStand()> expected) {
    struct Seen {
        bool started = false;
        int outros = 0;
        int scores = 0;
    };
    auto seen = std::make_shared<Seen>();
    // The trace entries that show the outro and the high scores were opened. They are counted
    // before and after the ending plays.
    const std::string outro = std::string("open ") + kStoryOutroPath;
    const std::string scores = std::string("open ") + kHighScoresPath;
    ClickMenu(L"Play");
    Repeat("Continue of the won game to its ending at " + where, 1200,
           [this, seen, outro, scores, where, expected]() -> Turn {
               Attach();
               vux::test::HeadlessPlatform& platform = *m_platform;
               if (!seen->started) {
                   // The counts are taken on the first turn, so the openings of earlier runs don't
                   // count.
                   seen->started = true;
                   seen->outros = platform.Trace().Count(outro);
                   seen->scores = platform.Trace().Count(scores);
               }
               TidewellGame* program = m_program();
               GameScreen* screen = program != nullptr ? program->GetGameScreen() : nullptr;
               // A won whole game must go to its ending; the game screen showing is reported.
               if (screen != nullptr && screen->IsShown()) {
                   Problem(where + ": Continue of the won whole game plays its year again (" +
                           CityStand::Of(*Game()).Describe() + ")");
                   return Turn::Over();
               }
               if (std::function<void()> click = ClickContinueOfSelectGame(platform))
                   return {false, click, kSideQuietFrames};
               // Escape skips the outro and the high scores. The check ends only once both were
               // opened and the menu is up again.
               if (platform.Trace().IsActive(kStoryOutroPath) || platform.Trace().IsActive(kHighScoresPath))
                   return {false, [&platform] { platform.PressKey(vux::KeyCodeEscape); }, kSideQuietFrames};
               const bool ended =
                   platform.Trace().Count(outro) > seen->outros && platform.Trace().Count(scores) > seen->scores;
               if (!ended || !platform.Trace().IsActive(kMainMenuPath)) return {};
               const CityStand wanted = expected();
               // The saved game must match the won stand exactly.
               const std::string saved = CityStand::Saved().Differences(wanted, 0, "saved", "won");
               if (!saved.empty()) Problem(where + ": after the ending: " + saved);
               CityStand inMemory = CityStand::Of(*Game());
               // At its end: its year stands booked there, and is never played again.
               inMemory.yearBooked = false;
               const std::string kept = inMemory.Differences(wanted, 0, "in memory", "won");
               if (!kept.empty()) Problem(where + ": after the ending: " + kept);
               return Turn::Over();
           });
}

std::vector<std::int64_t> SidePathPlayer::StoredRecordBalances() {
    vux::RefCounterPtr<vux::HighScoresTable> table;
    // Reads the table from the high scores layout's description, as it stands when the step runs.
    vux::HighScoresDescription(L"framework/Screens/HighScores").CreateTable(table);
    std::vector<std::int64_t> balances;
    for (const vux::HighScoreRecord& record : table->GetRecords())
        balances.push_back(record.Values.empty() ? 0 : record.Values.front());
    return balances;
}

void SidePathPlayer::CheckOneRecord(const std::string& where, std::function<std::int64_t()> balance) {
    m_platform->Then({"one record of the game at " + where, {}, [this, where, balance] {
                          const std::vector<std::int64_t> records = StoredRecordBalances();
                          // The wanted balance is asked for when the step runs, not when it is
                          // queued. Any record count other than one is reported, along with every
                          // balance found.
                          const std::int64_t wanted = balance();
                          if (records.size() != 1 || records.front() != wanted) {
                              std::string text = where + ": the high scores hold " + std::to_string(records.size()) +
                                                 " records (balances";
                              for (const std::int64_t record : records) text += " " + std::to_string(record);
                              Problem(text + "), not one of $" + std::to_string(wanted));
                          }
                      }});
}

} // namespace Tidewell::test

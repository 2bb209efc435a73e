#pragma once
// Tidewell::test::SidePathPlayer: leaves a headless run of the game and comes back as a person does off the main
// road, and checks what comes back: the city, the bank and the date saved, the year's ledger, a clock that runs or
// a popup that takes the mouse, and a way back to the menu that leaves no popup behind.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "model/play/PlayCity.h"

namespace CityCore::sim {
class InvariantChecker;
} // namespace CityCore::sim

namespace vux {
class TScreen;
} // namespace vux

namespace vux::test {
class HeadlessPlatform;
struct ScriptStep;
} // namespace vux::test

namespace Tidewell {
class TidewellGame;
} // namespace Tidewell

namespace Tidewell::test {

// Where the city of a running game stands: what leaving and coming back must keep.
struct CityStand {
    int level = 0;
    int year = 0;
    int day = 0;
    std::int64_t balance = 0;
    // The display name and cell of every building, sorted.
    std::vector<std::string> buildings;
    std::string lesson;
    // The year's end is booked (bonus and tax paid) and the game has not gone on from it.
    bool yearBooked = false;
    // The year is over (its goals met or its time run out) and its end not yet booked: it is booked on the return.
    bool yearEnding = false;

    static CityStand Of(const CityCore::PlayCity& city);
    // The active player's saved "game", loaded by a game of its own that writes nothing (the start of a new game
    // when there is none).
    static CityStand Saved();
    // The start of the level after `won`, as its popup's Next button leads to it.
    static CityStand NextLevelStart(const CityStand& won);
    // The active player's saved level start, read while the program runs, as the level starts again from `left`:
    // a tutorial that was over stays over.
    static CityStand SavedLevelStart(const CityStand& left);
    std::string Describe() const;
    // What differs from `expected`; empty when nothing does. The day may be up to `days` later, and the bank is
    // then compared only on the same day (a day passed pays and charges); with no day allowed, date and bank must
    // be the same.
    // `got` and `wanted` name the two stands in the text.
    std::string Differences(const CityStand& expected, int days, const std::string& got = "came back",
                            const std::string& wanted = "saved") const;
    // The stand on one line of text (for a child process to tell its parent), and back.
    std::string Record() const;
    static CityStand FromRecord(const std::string& line);
};

class SidePathPlayer : public CityCore::PlayCityEventSink {
public:
    // Game time within which, after a return, the clock runs or a popup that takes the mouse is on top.
    static constexpr double kClockSeconds = 30.0;

    // `program` gives the game under test while it exists.
    explicit SidePathPlayer(std::function<TidewellGame*()> program);
    ~SidePathPlayer() override;
    SidePathPlayer(const SidePathPlayer&) = delete;
    SidePathPlayer& operator=(const SidePathPlayer&) = delete;

    // One turn of a repeated step: over, or the input to send (none: look again next frame) and the frames to wait
    // after it.
    struct Turn {
        bool done = false;
        std::function<void()> input;
        int quiet = 0;
        static Turn Over() { return {true, {}, 0}; }
    };
    // A step taken again and again, each turn as an action of its own (input that opens a popup runs the popup's
    // frames inside it, so the next turn is queued before the input is sent), at most `turns` times; `everyFrame`
    // runs in every frame of the wait between turns.
    void Repeat(const std::string& what, int turns, std::function<Turn()> turn, std::function<void()> everyFrame = {});

    // The run that the next steps are queued on: each run of the program has a platform of its own.
    void Use(vux::test::HeadlessPlatform& platform);

    // Steps, queued on the platform in use.
    // A mouse click on the button once the screen of `layout` is active.
    void Click(const char* layout, const wchar_t* button, int frameBudget = 600);
    // A mouse click on the button of the popup on top.
    void ClickOnTopPopup(const wchar_t* button);
    // A mouse click on the main menu's button once its board has slid in.
    void ClickMenu(const wchar_t* name);
    // Escape, Back and the pause menu's Leave → Main menu, pressed and clicked until the main menu is active; then
    // no popup may be left.
    void BackToMenu(const std::string& where);
    // "Play" in the main menu and "Continue" in the game selection (a player without a saved game sees the story
    // again, which is skipped).
    void ContinueFromMenu();
    // The top popup, when one is up: each visible button takes a press of the mouse (released off it).
    void CheckPopupTakesClicks(const std::string& where);
    // The top popup, when one is up: Alt+Enter, pressed twice, switches the window's mode each time and leaves the
    // popup on top.
    void CheckAltEnterKeepsPopup(const std::string& where);
    // The top popup, when one with buttons is up: Space and Tab, pressed in turn, answer nothing, and Enter and the
    // keypad Enter answer nothing either unless the popup shows an answer as chosen (a highlighted button, or its only
    // button; they are not pressed then, as they would take it). Escape, which leaves a popup, is pressed on the way
    // back to the menu.
    void CheckKeysChooseOnlyTheShownChoice(const std::string& where);
    // The same keys on the active screen of `layout`, a screen of the main sequence that asks a question (the crash
    // report at start): there a key also answers when it changes the buttons shown or presses one down (another
    // panel, an upload begun). The screen must be active.
    void CheckKeysChooseOnlyTheShownChoiceOn(const char* layout, const std::string& where);
    // After coming back: the city stands as `expected` says as soon as the game screen shows; the clock runs or a
    // popup that takes the mouse is on top within 30 s of game time (the tutorial played meanwhile as its lessons
    // ask); that popup's buttons take their press, Alt+Enter leaves it up and no key answers what it does not show
    // as chosen; Escape and Back lead to the menu with no popup left.
    void CheckReturn(const std::string& where, std::function<CityStand()> expected);
    // "Exit" in the main menu.
    void ExitFromMenu();
    // "Play" and "Continue" of a won whole game: its ending and the high scores come (each skipped with Escape) and
    // lead back to the menu; the year is not played again, and the game, saved and in memory, stands as `expected`
    // says: nothing booked.
    void ContinueToTheEnding(const std::string& where, std::function<CityStand()> expected);
    // The high-score table holds one record, made with the balance `expected` gives: one record per game.
    void CheckOneRecord(const std::string& where, std::function<std::int64_t()> balance);
    // The records of the high-score table, as stored.
    static std::vector<std::int64_t> StoredRecordBalances();

    // The game screen is active and its level-start popup is over.
    bool IsPlaying() const;
    // The topmost popup that is shown and active, the tutorial's own screens aside; null when none.
    vux::TScreen* TopPopup() const;
    // Every entry of the popup layer but the tutorial's own screens, described: a popup open, closing, or added and
    // never opened, shown or not, active or not.
    std::vector<std::string> PopupsLeft() const;
    // Some popup of the layer is closing, its closing under way.
    bool PopupsClosing() const;
    CityCore::PlayCity* Game() const;
    TidewellGame* Program() const { return m_program(); }

    // The model's invariants, checked once (a frame of play was made); the first break of each rule is a problem.
    void CheckModel();

    // Lets go of the running game: before the program that owns it ends.
    void Release() { Detach(); }

    // What went wrong, one line each; empty when nothing did.
    const std::vector<std::string>& GetProblems() const { return m_problems; }
    void Problem(const std::string& line);

    void LevelOver(CityCore::PlayCity* city) override;
    void StateChanged(CityCore::PlayCity* city, int flags) override;

private:
    // Whether the tutorial, saved at the "solved" lesson `saved`, rightly comes back at the lesson after it, `back`.
    bool ResumesAfterSolvedLesson(const std::string& saved, const std::string& back) const;
    // Subscribes to the running game of the program, once per game.
    void Attach();
    void Detach();
    // The keys over the screen `asked` gives (null: none to try), named `subject`; `watchButtons` counts a change of
    // its shown buttons or of their pressed look as an answer too.
    void CheckKeys(const std::string& subject, const std::string& where, std::function<vux::TScreen*()> asked,
                   bool watchButtons);
    vux::test::ScriptStep TurnStep(const std::string& what, int turns, std::function<Turn()> turn,
                                   std::function<void()> everyFrame, int quiet);

    std::function<TidewellGame*()> m_program;
    vux::test::HeadlessPlatform* m_platform = nullptr;
    vux::RefCounterPtr<CityCore::PlayCity> m_attached;
    std::unique_ptr<CityCore::sim::InvariantChecker> m_checker;
    std::int64_t m_checkedFrames = 0;
    std::size_t m_brokenSeen = 0;
    std::map<int, int> m_bookings;
    std::vector<std::string> m_problems;
};

} // namespace Tidewell::test

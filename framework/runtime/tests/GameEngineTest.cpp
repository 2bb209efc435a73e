// One game run under the engine: configuration errors, logging, the window's requests, F5 and Alt+Enter.
#include <gtest/gtest.h>

#include <vector>

#include "core/Conversions.h"
#include "core/Debug.h"
#include "core/Log.h"
#include "core/PlayerDataFile.h"
#include "core/ResourceLoader.h"
#include "core/ScreenRefCounterPtr.h"
#include "display/context/PlayerDisplaySettings.h"
#include "display/window/KeyboardInput.h"
#include "runtime/engine/GameEngine.h"
#include "runtime/engine/ProgramStart.h"
#include "runtime/testing/HeadlessPlatform.h"
#include "runtime/testing/ProgramFixture.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/TModalScreen.h"

namespace vux {
namespace {

constexpr const char* kMainLayout = "project/Screens/Main";

// Shows one layout screen until it closes or the window does.
class LayoutGame : public Game {
public:
    // The version 2.5.9 set here is the "Build: 2.5.9" that every log file's banner line must end
    // with.
    void GetVersion(int& major, int& minor, int& build) override {
        major = 2;
        minor = 5;
        build = 9;
    }
    // Runs counts the calls, so a run that fails while reading its configuration (0) can be told
    // from one that reaches the game (1); the pointer only lives until ShowScreen returns.
    void Run(ScreenManager& manager) override {
        ++Runs;
        ScreenRefCounterPtr<TModalScreen> main(new TModalScreen(TScreenDescription(L"project/Screens/Main", 0),
                                                                manager.GetRootScreen()->GetContext(), LoadProgress()));
        manager.ShowScreen(main.Get(), true, 0.0);
    }
    int Runs = 0;
};

// Wraps the tested settings in the fixed window, world and language settings; Fullscreen is false,
// so each run starts windowed, which is the first false the full-screen tests record.
// FrameworkXml("<Project>Bay</Project>") gives a framework node with no Company child.
std::string FrameworkXml(const std::string& inner) {
    return "<framework><Window><Fullscreen>false</Fullscreen></Window>"
           "<GameWorld><Width>800</Width><Height>600</Height></GameWorld>"
           "<Screens><Language><StandardLanguage>EN</StandardLanguage><Languages>EN</Languages></Language></Screens>" +
           inner + "</framework>";
}

class GameEngineTest : public test::ProgramFixture {
protected:
    // Writes the two data files every run reads; framework.xml is left to Run, since each test or
    // case writes its own.
    GameEngineTest() {
        StartFramework();
        WriteData("xml/text_framework.xml", "<framework><ApplicationTitle>Bay</ApplicationTitle></framework>");
        WriteData("xml/project.xml",
                  "<project><Screens><Main><BackgroundColor>204060</BackgroundColor></Main>"
                  "</Screens></project>");
    }

    // Runs the game on the headless platform with the given "framework" settings.
    void Run(const std::string& frameworkInner) {
        // The cache is cleared after the write, so a second Run in the same test, as in the
        // configuration cases' loop, reads the new framework.xml and not the one loaded before.
        WriteData("xml/framework.xml", FrameworkXml(frameworkInner));
        ResourceLoader::Instance().ClearCache();
        GameEngine engine(headless.Platform());
        engine.Run(game);
        // Once Run returns, the engine must have dropped its context, screen manager and game.
        EXPECT_EQ(engine.GetContext(), nullptr) << "the context outlives the run";
        EXPECT_EQ(engine.GetScreenManager(), nullptr) << "the screen manager outlives the run";
        EXPECT_EQ(engine.GetGame(), nullptr);
    }

    // The window's full-screen state through the fake system.
    bool FullScreen() { return headless.Context()->GetWindow().IsFullScreen(); }

    // Shared by Run and FullScreen; the F5 test builds a platform of its own for each of its runs.
    test::HeadlessPlatform headless;
    LayoutGame game;
};

// Both required names; the banner shows them joined as "Harbour Works Bay", and other settings are
// appended after them.
const char* kNames = "<Company>Harbour Works</Company><Project>Bay</Project>";

// Each case leaves out or empties one required name; the run must show exactly one box naming that
// child and end before the game's Run is called.
TEST_F(GameEngineTest, MissingOrEmptyCompanyOrProjectIsShownAndTheRunEnds) {
    const struct {
        const char* settings;
        const char* key;
    } cases[] = {
        {"<Project>Bay</Project>", "Company"},
        {"<Company></Company><Project>Bay</Project>", "Company"},
        {"<Company>Harbour Works</Company>", "Project"},
        {"<Company>Harbour Works</Company><Project/>", "Project"},
    };
    for (const auto& c : cases) {
        // Boxes and game are shared by all cases, so Boxes is emptied per case and Runs must still
        // be 0 after the last one.
        Boxes.clear();
        Run(c.settings);
        ASSERT_EQ(Boxes.size(), 1u) << c.settings;
        EXPECT_EQ(Boxes[0],
                  L"VUX1 Exception: XML node error: framework. Missing or invalid child: " + Utf8ToWide(c.key))
            << c.settings;
        EXPECT_EQ(game.Runs, 0);
    }
}

TEST_F(GameEngineTest, EveryLogFileOpensWithTheBanner) {
    // The extra channel makes a second log file; Escape then closes the screen so the run ends.
    headless.WhenActive(kMainLayout, [&] {
        GetLogChannel("sound-debug", LogInfo) << L"a second channel";
        headless.PressKey(KeyCodeEscape);
    });
    Run(std::string(kNames) + "<DebugLog>true</DebugLog>");
    // On failure the message shows the first box, the usual sign that the configuration was
    // rejected.
    EXPECT_EQ(game.Runs, 1) << (Boxes.empty() ? std::string() : WideToUtf8(Boxes.front()));
    const auto files = CurrentLogFiles();
    ASSERT_GE(files.size(), 2u);
    for (const auto& file : files) {
        const std::string text = test::ReadFileBytes(file);
        // Only the first line is checked; a trailing carriage return is dropped so files with CRLF
        // line ends compare the same.
        std::string first = text.substr(0, text.find('\n'));
        if (first.ends_with('\r')) first.pop_back();
        EXPECT_TRUE(first.ends_with(" (Info) Product: Harbour Works Bay Build: 2.5.9 Framework: 1.0.15 Resources: 0"))
            << file << ":\n"
            << first;
    }
}

TEST_F(GameEngineTest, WithoutLoggingAndCrashHandlingNoLogFileIsWritten) {
    headless.WhenActive(kMainLayout, [&] { headless.PressKey(KeyCodeEscape); });
    Run(std::string(kNames) + "<DebugLog>false</DebugLog><CrashHandling><Enable>false</Enable></CrashHandling>");
    EXPECT_EQ(game.Runs, 1);
    EXPECT_TRUE(CurrentLogFiles().empty());
}

// DebugLog is absent here, yet the system lines must be in the debug log, because crash handling
// being enabled turns logging on.
TEST_F(GameEngineTest, CrashHandlingAloneSwitchesLoggingOn) {
    headless.WhenActive(kMainLayout, [&] { headless.PressKey(KeyCodeEscape); });
    Run(std::string(kNames) + "<CrashHandling><Enable>true</Enable></CrashHandling>");
    const auto lines = DebugLogLines();
    EXPECT_GE(test::FindLine(lines, "Player data compression changed: 0"), 0);
    EXPECT_GE(test::FindLine(lines, "Operation System: "), 0);
    EXPECT_GE(test::FindLine(lines, "Application directory: "), 0);
    EXPECT_GE(test::FindLine(lines, "Hardware: "), 0);
}

TEST_F(GameEngineTest, CloseRequestEndsTheGameAndTheDisplayChoicesAreSaved) {
    // A close request from the window, not Escape, ends this run.
    headless.WhenActive(kMainLayout, [&] { headless.CloseWindow(); });
    Run(std::string(kNames) + "<DebugLog>true</DebugLog>");
    EXPECT_EQ(game.Runs, 1);
    EXPECT_GE(test::FindLine(DebugLogLines(), "Game loop will be stopped."), 0);
    std::unique_ptr<PlayerDataFile> data = GetActivePlayerFrameworkData();
    // Each display and sound choice must have been saved as a child of the active player's
    // framework data.
    for (const wchar_t* key : {L"MonitorId", L"Fullscreen", L"VideoMode", L"SoundVolume"}) {
        RefCounterPtr<XmlNode> child;
        EXPECT_TRUE(data->GetRoot()->GetChild(key, child)) << WideToUtf8(key);
    }
}

// Starts windowed (false); Alt with main Enter goes full screen (true), Alt with keypad Enter back
// (false), Maximize full again (true), and a plain Enter changes nothing (true).
TEST_F(GameEngineTest, AltEnterAndMaximizeEachToggleFullScreenOnce) {
    std::vector<bool> states;
    headless.WhenActive(kMainLayout, [&] {
        states.push_back(FullScreen());
        headless.PressKeys({KeyCodeAlt, KeyCodeEnterMain});
        states.push_back(FullScreen());
        headless.PressKeys({KeyCodeAlt, KeyCodeEnterKeypad});
        states.push_back(FullScreen());
        headless.Maximize();
        states.push_back(FullScreen());
        headless.PressKey(KeyCodeEnterMain);
        states.push_back(FullScreen());
        headless.PressKey(KeyCodeEscape);
    });
    Run(kNames);
    EXPECT_EQ(states, (std::vector<bool>{false, true, false, true, true}));
}

// The Enter of Alt+Enter is the window-mode switch's: the screens, which hear keys through the window's relay, hear
// Alt only, so that no popup takes it for its Enter; a plain Enter still reaches them.
TEST_F(GameEngineTest, TheEnterOfAltEnterReachesNoScreen) {
    // Records every key code the relay passes on, in order, for downs and ups separately.
    struct Heard : KeyboardInputEventSink {
        std::vector<int> Downs;
        std::vector<int> Ups;
        void KeyDown(KeyboardInput&, int code) override { Downs.push_back(code); }
        void KeyUp(KeyboardInput&, int code) override { Ups.push_back(code); }
    } heard;
    std::vector<bool> states;
    headless.WhenActive(kMainLayout, [&] {
        KeyboardInputEventRelay& relay = headless.Context()->GetWindow().GetKeyboardInput().GetRelay();
        relay.AddEventSink(&heard);
        headless.PressKeys({KeyCodeAlt, KeyCodeEnterMain});
        states.push_back(FullScreen());
        headless.PressKeys({KeyCodeAlt, KeyCodeEnterKeypad});
        states.push_back(FullScreen());
        EXPECT_EQ(heard.Downs, (std::vector<int>{KeyCodeAlt, KeyCodeAlt}));
        EXPECT_EQ(heard.Ups, (std::vector<int>{KeyCodeAlt, KeyCodeAlt}));
        heard.Downs.clear();
        headless.PressKey(KeyCodeEnterMain);
        states.push_back(FullScreen());
        // A plain main Enter is heard twice on the way down, as its own code and then as the
        // generic Enter; only Downs was cleared, so Ups is not checked again.
        EXPECT_EQ(heard.Downs, (std::vector<int>{KeyCodeEnterMain, KeyCodeEnter}));
        relay.RemoveEventSink(&heard);
        headless.PressKey(KeyCodeEscape);
    });
    Run(kNames);
    // The windowed start turns to true, the second switch back to false, and the plain Enter
    // leaves it false.
    EXPECT_EQ(states, (std::vector<bool>{true, false, false})) << "switched twice, then not by Enter alone";
}

// Each pass gets a fresh platform and restores the previous debug mode after its run, so the test
// leaves the global setting as it found it.
TEST_F(GameEngineTest, F5ReloadsOnlyInDebugMode) {
    int before = 0;
    for (bool debug : {false, true}) {
        const bool previous = IsDebugMode();
        SetDebugMode(debug);
        int reloads = 0;
        test::HeadlessPlatform platform;
        platform.WhenActive(kMainLayout, [&] {
            platform.PressKey(KeyCodeF5);
            platform.PressKeys({KeyCodeCtrl, KeyCodeF5});
        });
        // A reloaded screen is rebuilt from its layout: the window's close ends the run.
        platform.AfterFrames(2, [&] { platform.CloseWindow(); });
        WriteData("xml/framework.xml", FrameworkXml(std::string(kNames) + "<DebugLog>true</DebugLog>"));
        GameEngine engine(platform.Platform());
        engine.Run(game);
        SetDebugMode(previous);
        const auto lines = DebugLogLines();
        // Every configuration load logs this line once, so counting its occurrences counts loads:
        // with the log running on, for example, the first pass counts 1 and the second 4, and 4 -
        // 1 = 3.
        for (int at = test::FindLine(lines, "Player data compression changed"); at >= 0;
             at = test::FindLine(lines, "Player data compression changed", at + 1))
            ++reloads;
        // One configuration load at the start, one per F5 in debug mode; the log goes on from run to run.
        EXPECT_EQ(reloads - before, debug ? 3 : 1) << "debug " << debug;
        before = reloads;
    }
}

// Deactivating twice and then activating once must leave the clock running: paused after the two
// falls (true), running again after one rise (false), so the second deactivation did not stack.
TEST_F(GameEngineTest, InactiveWindowPausesTheContextOnce) {
    std::vector<bool> paused;
    RefCounterPtr<RendererClock> clock;
    headless.WhenActive(kMainLayout, [&] {
        // The clock comes from the running context's renderer, so it sees the pauses the window's
        // activity causes.
        headless.Context()->GetRenderer()->CreateClock(clock);
        headless.SetActive(true);
        headless.SetActive(false);
        headless.SetActive(false);
        paused.push_back(clock->IsPaused());
        headless.SetActive(true);
        paused.push_back(clock->IsPaused());
        headless.PressKey(KeyCodeEscape);
    });
    Run(kNames);
    EXPECT_EQ(paused, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace vux

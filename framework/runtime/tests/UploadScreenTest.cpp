// The crash report and balance upload screens against a server on the loopback address: consent, panels, replies,
// the progress bar, the fall-backs and the log lines.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/BalanceTrackingRecord.h"
#include "core/BalanceTrackingStorage.h"
#include "core/Conversions.h"
#include "core/DebugLog.h"
#include "core/testing/DataFixture.h"
#include "core/testing/LogRecorder.h"
#include "display/graphics/Sprite.h"
#include "display/testing/ImageFixtures.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "runtime/testing/FakeDesktopTool.h"
#include "runtime/testing/LocalHttpServer.h"
#include "runtime/upload/BalanceTrackingSreen.h"
#include "runtime/upload/CrashHandlingScreen.h"
#include "screens/core/MessageScreen.h"
#include "screens/core/ScreenList.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/TransitionSequence.h"
#include "screens/testing/ActiveMessageBox.h"
#include "screens/testing/FrameHarness.h"
#include "screens/testing/LayoutFixture.h"
#include "screens/testing/WorldMouse.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TText.h"
#include "testing/AwaitTrue.h"
#include "testing/TempFolder.h"

namespace vux {
namespace {

using namespace std::chrono_literals;

// One panel set of the upload screens; `upload` leaves the "Upload" button out when false.
std::string UploadLayout(bool upload) {
    // Every button uses this one image source; the fixture's constructor writes the image.
    const std::string button = "<Source>gfx/button</Source>";
    // Three panels of 800 by 600. Wait holds the empty and done bar images at one position and,
    // optionally, Upload; Fail holds the Reason text and the four fall-back buttons; Success holds
    // OK. These button names are the ones Click looks up.
    return std::string(
               "<TPanel>"
               " <Wait><Width>800</Width><Height>600</Height>"
               "  <TImage><ProgressEmpty><Source>pics/empty.png</Source><Position>100,300</Position>"
               "   </ProgressEmpty>"
               "   <ProgressDone><Source>pics/done.png</Source><Position>100,300</Position></ProgressDone>"
               "  </TImage>") +
           (upload ? "<TButton><Upload>" + button + "<Position>100,400</Position></Upload></TButton>" : "") +
           " </Wait>"
           " <Fail><Width>800</Width><Height>600</Height>"
           "  <TText><Reason><Source>fixed</Source><Width>700</Width><Height>100</Height></Reason></TText>"
           "  <TButton><TryAgain>" +
           button +
           "<Position>100,200</Position></TryAgain>"
           "   <UseWeb>" +
           button +
           "<Position>200,200</Position></UseWeb>"
           "   <SendMail>" +
           button +
           "<Position>300,200</Position></SendMail>"
           "   <Cancel>" +
           button +
           "<Position>400,200</Position></Cancel></TButton>"
           " </Fail>"
           " <Success><Width>800</Width><Height>600</Height>"
           "  <TButton><OK>" +
           button +
           "<Position>500,500</Position></OK></TButton>"
           " </Success>"
           "</TPanel>";
}

// A Message popup with an OK button, so the screens can show message boxes, which NextFrame
// answers with Enter.
const char* const kMessageBox =
    "<Popups><Message><SourceTop>gfx/top</SourceTop><SourceBottom>gfx/bottom</SourceBottom>"
    "<TText><Message><Source>fixed</Source><Text>M</Text><Width>300</Width><Height>100</Height></Message></TText>"
    "<TButton><OK><Source>gfx/button</Source></OK></TButton></Message></Popups>";

// Puts a factory of the standard message box in place for one scope.
class MessageBoxFactoryScope {
public:
    MessageBoxFactoryScope() {
        // SetFactory returns the factory it replaces. That factory is kept so the destructor can
        // put it back and later tests see the registry as before.
        m_previous = StandardScreens::SetFactory(
            StandardScreenMessage, [](ScreenManager& manager, const std::wstring& path, LoadProgress progress) {
                return RefCounterPtr<Screen>(new MessageScreen(manager.GetContext(), path, nullptr, progress));
            });
    }
    // Restores the saved factory; copying is deleted, so the factory is restored exactly once.
    ~MessageBoxFactoryScope() { StandardScreens::SetFactory(StandardScreenMessage, std::move(m_previous)); }
    MessageBoxFactoryScope(const MessageBoxFactoryScope&) = delete;
    MessageBoxFactoryScope& operator=(const MessageBoxFactoryScope&) = delete;

private:
    StandardScreens::Factory m_previous;
};

// The settings of one test: the addresses of both kinds of data.
struct UploadSettings {
    // The defaults give both fall-back addresses. The helpers below clear them to check that
    // UseWeb and SendMail are then marked depressed.
    std::string manualUrl = "https://example.invalid/manual";
    std::string sendTo = "crash@example.invalid";
    // When false, the Wait panel has no Upload button and the transfer starts as the screen opens.
    bool uploadButton = true;
};

class UploadScreenTest : public test::LayoutFixture {
protected:
    UploadScreenTest() {
        m_program.Write("data/gfx/button_s.png", test::EncodePng(*test::MakePatternImage(40, 20, PixelRGB)));
        m_program.Write("data/gfx/top.png", test::EncodePng(*test::MakePatternImage(300, 200, PixelRGB)));
        m_program.Write("data/gfx/bottom.png", test::EncodePng(*test::MakePatternImage(300, 10, PixelRGB)));
        // The bar images: the empty one is 200 wide and the done one 50 wide, which the bar test
        // takes as the width of the moving part.
        m_program.Write("data/Resources/pics/empty.png", test::EncodePng(*test::MakePatternImage(200, 20, PixelRGBA)));
        m_program.Write("data/Resources/pics/done.png", test::EncodePng(*test::MakePatternImage(50, 20, PixelRGBA)));
        WriteXml("text_framework.xml", "<framework><Common><Attention><EN>Note</EN></Attention></Common></framework>");
        m_manager = new ScreenManager(*m_context, m_harness.Pump());
        // Every harness frame runs NextFrame, which drives the step script while a screen is
        // shown.
        m_harness.FrameProbe = [this](int) { NextFrame(); };
        // The debug log installs its own provider when it is made: made first, it leaves the recorder in place.
        DebugLog::Instance();
        // Made after the debug log so that it captures its lines; the tests read them through Log.
        m_log = std::make_unique<test::LogRecorder>();
    }
    ~UploadScreenTest() override {
        // The recorder goes first. The probe, which captures this, is cleared before the manager
        // shuts down, so no step runs during Shutdown.
        m_log.reset();
        m_harness.FrameProbe = nullptr;
        m_manager->Shutdown();
        m_manager = nullptr;
    }

    // The framework settings and layouts; before the first screen is built.
    void WriteSettings(const UploadSettings& settings = UploadSettings()) {
        // Both kinds of data go to the local server: the crash report to its address, the balance
        // data to that address plus /balance, which the server sees as the target /upload/balance.
        // Broken has Wait and Fail but no Success panel, for the construction test.
        const std::string url = server.Url();
        WriteXml("framework.xml",
                 "<framework>"
                 "<CrashHandling><AutoURL>" +
                     url + "</AutoURL><ManualURL>" + settings.manualUrl + "</ManualURL><SendTo>" + settings.sendTo +
                     "</SendTo></CrashHandling>"
                     "<BalanceTracking><AutoURL>" +
                     url + "/balance</AutoURL><ManualURL>" + settings.manualUrl + "</ManualURL><SendTo>" +
                     settings.sendTo +
                     "</SendTo></BalanceTracking>"
                     "<Screens><CrashHandling>" +
                     UploadLayout(settings.uploadButton) +
                     "</CrashHandling>"
                     "<BalanceTracking>" +
                     UploadLayout(settings.uploadButton) +
                     "</BalanceTracking>"
                     "<Broken><TPanel><Wait/><Fail/></TPanel></Broken></Screens>" +
                     kMessageBox + "</framework>");
    }

    // Writes a file of the previous run's log folder; its path.
    std::wstring WritePreviousLog(const std::string& name, const std::string& bytes) {
        // Index 1 is the previous run's folder, whose files the crash screen loads and sends. The
        // wide path returned is what the log lines and mail attachments name.
        const std::filesystem::path folder = WideToUtf8(DebugLog::Instance().GetProgramLogFolder(1));
        test::WriteFileBytes(folder / name, bytes);
        return Utf8ToWide((folder / name).string());
    }

    // A step waits (in frames, up to ten seconds of real time) until `ready` holds in a frame in which the upload
    // screen is active and drawn, then acts.
    void Then(std::function<bool()> ready, std::function<void()> action) {
        // Steps run first in, first out, at most one per frame.
        m_script.push_back({std::move(ready), std::move(action)});
    }
    void Then(std::function<void()> action) {
        // A step with no condition runs in the first frame in which the screen is active and
        // drawn.
        Then([] { return true; }, std::move(action));
    }

    // Shows the crash screen until it closes; every step must have run.
    void RunCrashScreen() {
        // Returns only once the crash screen has closed, driven by the frames in between.
        ShowCrashHandlingScreen(*m_manager);
        FinishScript();
    }
    void FinishScript() {
        // A step left over means its condition never held before the screen closed; clearing it
        // keeps it from running under a later screen.
        EXPECT_TRUE(m_script.empty()) << m_script.size() << " steps never ran";
        m_script.clear();
    }

    // Valid only inside a step, because NextFrame sets m_current just before it calls the step's
    // condition or action.
    impl::UploadScreen& Screen() const { return *m_current; }
    void Press(int code) {
        KeyboardInput& keys = m_context->GetWindow().GetKeyboardInput();
        keys.OnKeyDown(code);
        keys.OnKeyUp(code);
    }
    // Moves the pointer to the middle of the named button, found anywhere in the screen's object
    // tree, then presses and releases the left button there. The test fails if no such button
    // exists.
    void Click(const std::wstring& name) {
        RefCounterPtr<TButton> button;
        ASSERT_TRUE(FindTObjectRecursive(Screen().GetTObjectList(), name, button));
        RectF rect;
        button->GetRect(rect, true);
        test::MoveMouseTo(*m_context, (rect.left + rect.right) * 0.5f, (rect.top + rect.bottom) * 0.5f);
        MouseInput& mouse = m_context->GetWindow().GetMouseInput();
        mouse.OnButtonDown(MouseButtonLeft);
        mouse.OnButtonUp(MouseButtonLeft);
    }
    // The text of the Fail panel's Reason object.
    std::wstring Reason() const { return Screen().GetReasonText().GetText()->GetText(); }
    // The tests expect this flag set on Upload while a transfer runs, and on UseWeb or SendMail
    // when their address is empty.
    bool Depressed(TButton& button) const { return button.GetCore().Depressed; }
    const test::LogRecorder& Log() const { return *m_log; }

    test::LocalHttpServer server;
    RefCounterPtr<ScreenManager> m_manager;
    // The text of each message box shown, in order.
    std::vector<std::wstring> m_messages;
    std::unique_ptr<test::LogRecorder> m_log;
    // Frames the upload screen was active.
    int m_frames = 0;

private:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> action;
    };

    void NextFrame() {
        // When a message box is in front, its text is kept and Enter confirms it; the script waits
        // during that frame.
        if (MessageScreen* box = test::ActiveMessageBox(*m_manager)) {
            m_messages.push_back(box->GetMessage().Message);
            Press(KeyCodeEnterMain);
            return;
        }
        ScreenRefCounterPtr<vux::Screen> current;
        m_manager->GetScreenSequence()->GetCurrentScreen(current);
        // When the front screen is not an upload screen, the cast gives null and the frame is
        // ignored.
        m_current = dynamic_cast<impl::UploadScreen*>(current.Get());
        // Frames before the screen is active, or before it is drawn (draw frame below zero), don't
        // count, so clicks land on buttons that have been laid out.
        if (m_current == nullptr || !m_current->IsActive() || m_current->GetDrawFrame() < 0) return;
        ++m_frames;
        if (m_script.empty()) {
            // Nothing left to do: the screen must not stay open.
            if (m_current->IsShown()) {
                ADD_FAILURE() << "the screen is still open after the script";
                // Escape closes the screen so the show call can return.
                Press(KeyCodeEscape);
            }
            return;
        }
        // The time at which a step begins waiting; the default value marks that no step is
        // waiting.
        if (m_stepStart == std::chrono::steady_clock::time_point()) m_stepStart = std::chrono::steady_clock::now();
        Step& step = m_script.front();
        if (!step.ready()) {
            // A step that never becomes ready fails the test, drops the rest of the script and
            // closes the screen with Escape.
            if (std::chrono::steady_clock::now() - m_stepStart > bayvane::test::kHangGuard) {
                ADD_FAILURE() << "a step waited too long";
                m_script.clear();
                Press(KeyCodeEscape);
            }
            // The server works in real time while the frames are fake: the harness's budget of frames at this
            // pause each gives it a minute at least however busy the machine, as the step's own guard does.
            std::this_thread::sleep_for(3ms);
            return;
        }
        // The action is moved out, the step popped and the wait clock reset before the action
        // runs, so the next step times its wait from its own start.
        const std::function<void()> action = std::move(step.action);
        m_script.pop_front();
        m_stepStart = std::chrono::steady_clock::time_point();
        action();
    }

    // Object factories for the layout's TButton, TText, TPanel and TImage elements, kept in place
    // while the fixture lives.
    std::unique_ptr<test::ScopedTObjectFactory> m_buttons = test::InstallProbe<TButton>(L"TButton");
    test::ScopedTObjectFactory m_texts{std::make_unique<impl::TTextFactory>()};
    test::ScopedTObjectFactory m_panels{std::make_unique<impl::TPanelFactory>()};
    test::ScopedTObjectFactory m_images{std::make_unique<impl::TImageFactory>()};
    // While the fixture lives, the Message standard screen is built as a real MessageScreen.
    MessageBoxFactoryScope m_messageBoxes;

protected:
    // The harness advances 0.01 seconds of screen time per frame unless a test sets another step.
    test::FrameHarness m_harness{*m_context, 0.01};

private:
    std::deque<Step> m_script;
    std::chrono::steady_clock::time_point m_stepStart;
    // Set anew on each frame; null when the upload screen is not in front.
    impl::UploadScreen* m_current = nullptr;
};

// The whole text of an info-level log line as the recorder keeps it; lines are compared exactly.
std::string Line(const std::string& text) { return "(Info) " + text; }

TEST_F(UploadScreenTest, NothingIsSentUntilUploadThenTheLogsGoAsPartsAndSuccessShows) {
    WriteSettings();
    const std::wstring first = WritePreviousLog("vux1-debug.log", "before the crash\r\n");
    const std::wstring second = WritePreviousLog("crash.dmp", "registers");
    // The server answers with code 200 and the body SUCCESS, without delay.
    server.SetAnswer({200, "SUCCESS", 0ms, false});
    // Thirty drawn frames with no input must leave the server untouched, with only the Wait panel
    // shown and the bar hidden.
    Then([&] { return m_frames > 30; },
         [&] {
             EXPECT_EQ(server.Connections(), 0) << "nothing goes out before the player agrees";
             EXPECT_TRUE(Screen().IsWaitShown());
             EXPECT_FALSE(Screen().IsFailShown());
             EXPECT_FALSE(Screen().IsSuccessShown());
             EXPECT_FALSE(Screen().GetProgressDone().GetOwnEnabled()) << "no bar before the upload";
             ASSERT_NE(Screen().GetUploadButton(), nullptr);
             EXPECT_FALSE(Depressed(*Screen().GetUploadButton()));
             Click(L"Upload");
         });
    Then([&] { return Screen().IsSuccessShown(); },
         [&] {
             EXPECT_FALSE(Screen().IsWaitShown());
             Press(KeyCodeEnterMain);
         });
    RunCrashScreen();

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // One request carries both files of the previous run's log folder as separate parts.
    ASSERT_EQ(requests[0].Parts.size(), 2u);
    // Listing order is name order.
    EXPECT_EQ(requests[0].Parts[0].Name, "dataFile1");
    EXPECT_EQ(requests[0].Parts[0].FileName, "crash.dmp");
    EXPECT_EQ(requests[0].Parts[0].Content, "registers");
    EXPECT_EQ(requests[0].Parts[1].Name, "dataFile2");
    EXPECT_EQ(requests[0].Parts[1].FileName, "vux1-debug.log");
    EXPECT_EQ(requests[0].Parts[1].Content, "before the crash\r\n");

    const std::vector<std::string> lines = Log().Lines();
    // Sizes are byte counts: "registers" is 9, and "before the crash\r\n" is 16 characters plus CR
    // and LF, so 18.
    const std::vector<std::string> expected = {
        Line("Crash log loaded and ready to send. Size: 9 Path: " + WideToUtf8(second)),
        Line("Crash log loaded and ready to send. Size: 18 Path: " + WideToUtf8(first)),
        Line("Crash log start uploading. URL: " + server.Url()),
        Line("Crash log uploaded successfully."),
    };
    // Walks the log once and advances through expected on each match, so the four lines must
    // appear in this order while other lines may come between them.
    std::size_t at = 0;
    for (const std::string& line : lines) {
        if (at < expected.size() && line == expected[at]) ++at;
    }
    // On failure, names the first expected line not found in order.
    EXPECT_EQ(at, expected.size()) << "missing in order: " << (at < expected.size() ? expected[at] : "");
    EXPECT_FALSE(Log().Contains("transition aborted")) << "a finished transfer is not aborted";
}

TEST_F(UploadScreenTest, UploadStartsOnceAndEnterClosesTheSuccessPanel) {
    WriteSettings();
    WritePreviousLog("a.log", "a");
    // The 200 ms delay keeps the transfer running while the next steps act.
    server.SetAnswer({200, "SUCCESS", 200ms, false});
    // Right after the click, the Upload button is depressed and the done bar is enabled.
    Then([&] {
        Click(L"Upload");
        EXPECT_TRUE(Depressed(*Screen().GetUploadButton()));
        EXPECT_TRUE(Screen().GetProgressDone().GetOwnEnabled());
    });
    // A repeated click while it runs starts nothing new.
    Then([&] { Click(L"Upload"); });
    // The success panel's one button is the answer it shows: Enter takes it.
    Then([&] { return Screen().IsSuccessShown(); }, [&] { Press(KeyCodeEnterKeypad); });
    RunCrashScreen();
    // One connection and one request show that the second click started nothing.
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(server.Requests().size(), 1u);
}

// Balance tracking on for one scope; its table is closed at the end.
class BalanceTrackingScope {
public:
    BalanceTrackingScope() { BalanceTrackingStorage::Instance().SetEnabled(true); }
    ~BalanceTrackingScope() {
        // The table file is closed before tracking is turned off.
        BalanceTrackingStorage::Instance().CloseFile();
        BalanceTrackingStorage::Instance().SetEnabled(false);
    }
    BalanceTrackingScope(const BalanceTrackingScope&) = delete;
    BalanceTrackingScope& operator=(const BalanceTrackingScope&) = delete;
};

// Raw codes for the Tab and Y cases below.
constexpr int kKeyTab = 23;
constexpr int kKeyY = 29;

struct WaitKey {
    const char* label;
    int code;
    // Escape closes; every other key leaves the screen waiting.
    bool closes;
};

// Lets gtest print a case by its label.
void PrintTo(const WaitKey& key, std::ostream* out) { *out << key.label; }

// Each key runs against both the crash screen and the balance screen.
class UploadScreenKeyTest : public UploadScreenTest, public ::testing::WithParamInterface<std::tuple<WaitKey, bool>> {};

// The waiting panel, with an address set and the data at hand, shows neither Upload nor Cancel as chosen: no key sends
// the data, either Enter included. Escape closes. The same for the crash report and the balance data.
TEST_P(UploadScreenKeyTest, NoKeyOnTheWaitingPanelSendsAndEscapeCloses) {
    const auto& [key, balance] = GetParam();
    // Tracking is turned on only for the balance case, before the screen is shown, and turned off
    // when the test ends.
    std::optional<BalanceTrackingScope> tracking;
    if (balance) tracking.emplace();
    WriteSettings();
    WritePreviousLog("vux1-debug.log", "the player Ann");
    // Gives the balance screen data at the path it reads.
    if (balance) test::WriteFileBytes(WideToUtf8(GetBalancingDataPath()), "Year;Money\n1;100\n");
    server.SetAnswer({200, "SUCCESS", 0ms, false});
    // The key goes in after ten drawn frames of the waiting panel.
    Then([&] { return m_frames > 10; }, [&] { Press(key.code); });
    if (!key.closes) {
        // For a key that does not close, more frames pass before the screen is checked: still
        // waiting, no sender, Upload not depressed and no bar. Escape then closes it.
        Then([&] { return m_frames > 40; },
             [&] {
                 EXPECT_TRUE(Screen().IsWaitShown());
                 EXPECT_FALSE(Screen().IsTransferring()) << "a sender was made";
                 EXPECT_FALSE(Depressed(*Screen().GetUploadButton()));
                 EXPECT_FALSE(Screen().GetProgressDone().GetOwnEnabled());
                 Press(KeyCodeEscape);
             });
    }
    if (balance) {
        // Like the crash screen, the balance screen returns only once it closes; FinishScript then
        // checks that every step ran.
        ShowBalanceTrackingScreen(*m_manager);
        FinishScript();
    } else {
        RunCrashScreen();
    }
    // No key reached the server, and no log line tells of a transfer.
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_FALSE(Log().Contains("start uploading")) << "a transfer began";
}

// Six keys by two screens give twelve tests, each named by its label plus _Balance or _Crash.
INSTANTIATE_TEST_SUITE_P(
    Keys, UploadScreenKeyTest,
    ::testing::Combine(::testing::Values(WaitKey{"Return", KeyCodeEnterMain, false},
                                         WaitKey{"KeypadEnter", KeyCodeEnterKeypad, false},
                                         WaitKey{"Space", KeyCodeSpace, false}, WaitKey{"Tab", kKeyTab, false},
                                         WaitKey{"Y", kKeyY, false}, WaitKey{"Escape", KeyCodeEscape, true}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<WaitKey, bool>>& param) {
        return std::string(std::get<0>(param.param).label) + (std::get<1>(param.param) ? "_Balance" : "_Crash");
    });

TEST_F(UploadScreenTest, WithoutAnUploadButtonTheTransferStartsWhenTheScreenOpens) {
    UploadSettings settings;
    settings.uploadButton = false;
    WriteSettings(settings);
    WritePreviousLog("a.log", "a");
    server.SetAnswer({200, "SUCCESS", 0ms, false});
    // There is no click: the only step waits for the Success panel, which appears only if the
    // transfer began on its own.
    Then([&] { return Screen().IsSuccessShown(); }, [&] { Press(KeyCodeEnterMain); });
    RunCrashScreen();
    EXPECT_EQ(server.Requests().size(), 1u);
}

// A server answer that fails the upload, the addresses to use, and the Reason text it must
// produce.
struct FailCase {
    const char* label;
    test::ServerAnswer answer;
    UploadSettings settings;
    // "<url>" stands for the server's address.
    std::wstring reason;
};

void PrintTo(const FailCase& c, std::ostream* out) { *out << c.label; }

class UploadScreenFailTest : public UploadScreenTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(UploadScreenFailTest, TheFailPanelShowsTheReasonAndTheFallBacksThatCanRun) {
    const FailCase& c = GetParam();
    WriteSettings(c.settings);
    WritePreviousLog("a.log", "a");
    server.SetAnswer(c.answer);
    Then([&] { Click(L"Upload"); });
    Then([&] { return Screen().IsFailShown(); },
         [&] {
             std::wstring reason = c.reason;
             // "<url>" is five characters long; it is replaced once, with the server's address,
             // before the comparison.
             if (const std::size_t at = reason.find(L"<url>"); at != std::wstring::npos)
                 reason.replace(at, 5, Utf8ToWide(server.Url()));
             EXPECT_EQ(Reason(), reason);
             EXPECT_FALSE(Screen().IsWaitShown());
             // A fall-back button is depressed exactly when its address is empty: UseWeb for the
             // manual page, SendMail for the mail address.
             EXPECT_EQ(Depressed(Screen().GetUseWebButton()), c.settings.manualUrl.empty());
             EXPECT_EQ(Depressed(Screen().GetSendMailButton()), c.settings.sendTo.empty());
             Press(KeyCodeEscape);
         });
    RunCrashScreen();
    // Every case reaches the server exactly once.
    EXPECT_EQ(server.Requests().size(), 1u);
}

UploadSettings NoManualUrl() {
    UploadSettings settings;
    settings.manualUrl.clear();
    return settings;
}

UploadSettings NoAddresses() {
    UploadSettings settings;
    settings.manualUrl.clear();
    settings.sendTo.clear();
    return settings;
}

INSTANTIATE_TEST_SUITE_P(
    Replies, UploadScreenFailTest,
    ::testing::Values(FailCase{"LowerCase", {200, "success", 0ms, false}, UploadSettings(), L"Server error: success"},
                      FailCase{
                          "LineBreakAfter", {200, "SUCCESS\n", 0ms, false}, NoManualUrl(), L"Server error: SUCCESS\\n"},
                      FailCase{"Empty", {200, "", 0ms, false}, NoAddresses(), L"Server error: "},
                      FailCase{"MarkupStaysText",
                               {200, "<b>no</b><br>\r\x1b[2J", 0ms, false},
                               UploadSettings(),
                               L"Server error: <b>no</b>\\x3C"
                               L"br>\\r\\x1B[2J"},
                      FailCase{"LongReplyCut",
                               {200, std::string(250, 'x'), 0ms, false},
                               UploadSettings(),
                               L"Server error: " + std::wstring(200, L'x') + L"..."},
                      FailCase{"NotFound",
                               {404, "SUCCESS", 0ms, false},
                               UploadSettings(),
                               L"Server send invalid response. Code: 404. URL: <url>."}),
    [](const ::testing::TestParamInfo<FailCase>& param) { return std::string(param.param.label); });

TEST_F(UploadScreenTest, TryAgainWaitsForUploadAgainAndSendsANewRequest) {
    WriteSettings();
    WritePreviousLog("a.log", "a");
    // Code 500 with an empty body makes the first upload fail.
    server.SetAnswer({500, "", 0ms, false});
    Then([&] { Click(L"Upload"); });
    // The failure panel shows none of its four answers as chosen: Enter takes none.
    Then([&] { return Screen().IsFailShown(); }, [&] { Press(KeyCodeEnterMain); });
    // Sixty frames in, the failure panel is still shown despite the Enter.
    Then([&] { return m_frames > 60; },
         [&] {
             EXPECT_TRUE(Screen().IsFailShown());
             // TryAgain goes back to the Wait panel without sending.
             Click(L"TryAgain");
         });
    Then([&] { return m_frames > 90; },
         [&] {
             // The failed attempt is not polled again: the panel waits for the player.
             EXPECT_TRUE(Screen().IsWaitShown());
             EXPECT_FALSE(Depressed(*Screen().GetUploadButton()));
             EXPECT_EQ(server.Requests().size(), 1u);
             // The next answer succeeds, so the second Upload reaches the Success panel with a new
             // request.
             server.SetAnswer({200, "SUCCESS", 0ms, false});
             Click(L"Upload");
         });
    Then([&] { return Screen().IsSuccessShown(); }, [&] { Press(KeyCodeEnterMain); });
    RunCrashScreen();
    // Two requests: the failed one and the retry.
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(UploadScreenTest, ClosingLogsTheAbortOnlyWhenSomethingWasSent) {
    WriteSettings();
    WritePreviousLog("a.log", "a");
    // The server keeps its answer for a minute: an Escape that waited for it would end after the answer.
    server.SetAnswer({200, "SUCCESS", 60s, false});
    // A sender made but never polled: closing it is no abort.
    Then([&] {
        // BeginTransfer and AbortTransfer are reached through the crash screen's own class, with
        // no frame passing between them.
        auto& screen = dynamic_cast<impl::CrashHandlingScreen&>(Screen());
        screen.BeginTransfer();
        EXPECT_TRUE(screen.IsTransferring());
        screen.AbortTransfer();
        EXPECT_FALSE(screen.IsTransferring());
        EXPECT_FALSE(Log().Contains("Crash log transition aborted."));
        Click(L"Upload");
    });
    // Escape comes once the server holds the request, long before its answer.
    Then([&] { return !server.Requests().empty(); }, [&] { Press(KeyCodeEscape); });
    RunCrashScreen();
    EXPECT_EQ(server.Closed(), 0) << "Escape does not wait for the server";
    // The transfer that had sent its request is logged as aborted.
    EXPECT_TRUE(Log().Contains("Crash log transition aborted."));
}

TEST_F(UploadScreenTest, TheBarSlidesToAndFroWithinTheMargins) {
    WriteSettings();
    WritePreviousLog("a.log", "a");
    // The server keeps its answer for a minute: the bar runs through all its frames, however slowly they come.
    server.SetAnswer({200, "SUCCESS", 60s, false});
    // A quarter second of screen time per frame.
    m_harness.SetFrameStep(0.25);
    std::vector<float> lefts;
    float emptyLeft = 0.0f;
    float emptyRight = 0.0f;
    // Returns the image's whole scaled rectangle; most uses read its left edge.
    const auto left = [&](TImage& image) {
        RectF rect;
        image.GetSprite()->GetScaledRect(rect, true);
        return rect;
    };
    Then([&] { Click(L"Upload"); });
    // Each drawn frame records the done bar's left edge until more than 40 edges are kept.
    Then(
        [&] {
            lefts.push_back(left(Screen().GetProgressDone()).left);
            return lefts.size() > 40;
        },
        [&] {
            emptyLeft = left(Screen().GetProgressEmpty()).left;
            emptyRight = left(Screen().GetProgressEmpty()).right;
            Press(KeyCodeEscape);
        });
    RunCrashScreen();
    ASSERT_GT(lefts.size(), 40u);
    // 65 units a second at a quarter of a second a frame: 16.25 a frame, turning at the margins of 5.
    const float lowest = emptyLeft + 5.0f;
    const float highest = emptyRight - 5.0f - 50.0f;
    bool turnedAtRight = false;
    bool turnedAtLeft = false;
    for (std::size_t i = 0; i < lefts.size(); ++i) {
        EXPECT_GE(lefts[i], lowest) << i;
        EXPECT_LE(lefts[i], highest) << i;
        // Reaching a bound exactly shows that the bar turned there; the first sample is left out
        // at the left end because the bar may start there.
        turnedAtRight = turnedAtRight || lefts[i] == highest;
        turnedAtLeft = turnedAtLeft || (i > 0 && lefts[i] == lowest);
        if (i > 0) {
            // Whole-pixel placement rounds each step.
            EXPECT_LE(std::abs(lefts[i] - lefts[i - 1]), 17.0f) << i;
        }
    }
    EXPECT_TRUE(turnedAtRight);
    EXPECT_TRUE(turnedAtLeft);
}

TEST_F(UploadScreenTest, UseWebOpensTheManualPageAndAFailureShowsAMessageBox) {
    bayvane::test::TempFolder tools("bayvane-opener");
    // A fake xdg-open in a temporary folder records the arguments it is run with and exits with
    // the code it is given.
    test::FakeDesktopTool opener(tools.Path(), "xdg-open");
    WriteSettings();
    WritePreviousLog("a.log", "a");
    server.SetAnswer({404, "", 0ms, false});
    Then([&] { Click(L"Upload"); });
    Then([&] { return Screen().IsFailShown(); },
         [&] {
             const test::ScopedToolVerdicts verdicts;
             // UseWeb runs the opener with the manual address and logs it; with the opener
             // succeeding, no message box appears.
             Click(L"UseWeb");
             const auto arguments = opener.Arguments();
             ASSERT_TRUE(arguments.has_value());
             EXPECT_EQ(*arguments, std::vector<std::string>{"https://example.invalid/manual"});
             EXPECT_TRUE(Log().Contains("Crash log uploaded manually. URL: https://example.invalid/manual"));
             EXPECT_TRUE(m_messages.empty());
             // An exit code of 1 makes the second UseWeb fail. That shows a message box, which
             // NextFrame confirms and records.
             opener.SetExitCode(1);
             Click(L"UseWeb");
         });
    // Back from the message box, the screen waits again.
    Then([&] { return !m_messages.empty() && Screen().IsWaitShown(); }, [&] { Press(KeyCodeEscape); });
    RunCrashScreen();
    // Exactly one message box, from the failed opener.
    ASSERT_EQ(m_messages.size(), 1u);
}

TEST_F(UploadScreenTest, SendMailHandsTheLogsToTheMailProgram) {
    bayvane::test::TempFolder tools("bayvane-composer");
    // A fake xdg-email records the mail program's arguments.
    test::FakeDesktopTool composer(tools.Path(), "xdg-email");
    WriteSettings();
    const std::wstring first = WritePreviousLog("a.log", "a");
    const std::wstring second = WritePreviousLog("b.log", "b");
    // ShowFail brings up the failure panel without any transfer, so the server is never contacted.
    Then([&] { Screen().ShowFail(L"Just a test"); });
    Then([&] {
        Click(L"SendMail");
        EXPECT_TRUE(m_messages.empty());
        Press(KeyCodeEscape);
    });
    RunCrashScreen();
    // UTF-8 mode, the subject, each log of the previous run attached in name order, and the
    // address last.
    EXPECT_EQ(composer.Arguments(),
              (std::vector<std::string>{"--utf8", "--subject", "Game crash log", "--attach", WideToUtf8(first),
                                        "--attach", WideToUtf8(second), "crash@example.invalid"}));
    EXPECT_TRUE(Log().Contains("Crash log sent by mail. Address: crash@example.invalid"));
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(UploadScreenTest, TheFailPanelsTestButtonsAndTryAgain) {
    WriteSettings();
    WritePreviousLog("a.log", "a");
    Then([&] {
        // ShowFail puts its text into Reason as given.
        Screen().ShowFail(L"Just a test");
        EXPECT_EQ(Reason(), L"Just a test");
    });
    // Buttons take clicks once they have been drawn.
    Then([&] {
        // TryAgain goes back to the Wait panel at once; ShowFail then brings the failure panel
        // back for Cancel.
        Click(L"TryAgain");
        EXPECT_TRUE(Screen().IsWaitShown());
        Screen().ShowFail(L"Just a test");
    });
    // Cancel closes the screen, which ends the script.
    Then([&] { Click(L"Cancel"); });
    RunCrashScreen();
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(UploadScreenTest, AMissingRequiredObjectFailsTheConstruction) {
    WriteSettings();
    const std::wstring message = test::ThrownMessage([&] {
        // Broken uses the layout whose panel set lacks Success, so constructing it must throw.
        struct Broken : impl::SenderUploadScreen {
            Broken(ScreenManager& manager)
                : SenderUploadScreen(manager, L"framework/Screens/Broken", LoadProgress(), Texts()) {}
            static const impl::UploadScreenTexts& Texts() {
                // Eight empty texts; only the object lookup is under test.
                static const impl::UploadScreenTexts texts{L"", L"", L"", L"", L"", L"", L"", L""};
                return texts;
            }
            RefCounterPtr<impl::UploadDataSender> CreateSender() override { return nullptr; }
            void AddMailAttachments(Mail&) override {}
        };
        RefCounterPtr<impl::UploadScreen> screen(new Broken(*m_manager));
    });
    // The message names the missing object and its class.
    EXPECT_EQ(message,
              L"T-object was not found: check the object name and type. ObjectName = Success (class vux::TPanel).");
}

// Balance tracking is on for every test of this fixture.
class BalanceUploadTest : public UploadScreenTest {
    BalanceTrackingScope m_tracking;
};

TEST_F(BalanceUploadTest, RunsWithTheRunningFlagSetAndSendsTheTable) {
    WriteSettings();
    test::WriteFileBytes(WideToUtf8(GetBalancingDataPath()), "Year;Money\n1;100\n");
    server.SetAnswer({200, "SUCCESS", 0ms, false});
    // The running flag is off before the screen shows, to see the screen turn it on and then back
    // off.
    m_context->SetRunning(false);
    bool runningMeanwhile = false;
    Then([&] {
        // Read while the screen is up.
        runningMeanwhile = m_context->IsRunning();
        Click(L"Upload");
    });
    Then([&] { return Screen().IsSuccessShown(); }, [&] { Press(KeyCodeEnterMain); });
    ShowBalanceTrackingScreen(*m_manager);
    FinishScript();
    EXPECT_TRUE(runningMeanwhile);
    EXPECT_FALSE(m_context->IsRunning()) << "restored";
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The balance address is the server's address plus /balance.
    EXPECT_EQ(requests[0].Target, "/upload/balance");
    // One part: the table under its file name.
    ASSERT_EQ(requests[0].Parts.size(), 1u);
    EXPECT_EQ(requests[0].Parts[0].Name, "dataFile");
    EXPECT_EQ(requests[0].Parts[0].FileName, "BalancingData.csv");
    EXPECT_EQ(requests[0].Parts[0].Content, "Year;Money\n1;100\n");
    // 17 bytes: "Year;Money" and "1;100", each followed by a line feed.
    EXPECT_TRUE(Log().Contains("Balancing data loaded and ready to send. Size: 17 Path: "));
    EXPECT_TRUE(Log().Contains("Balancing data start uploading. URL: " + server.Url() + "/balance"));
    EXPECT_TRUE(Log().Contains("Balancing data uploaded successfully."));
}

TEST_F(BalanceUploadTest, SendMailClosesTheTableFirstAndAttachesIt) {
    bayvane::test::TempFolder tools("bayvane-composer");
    test::FakeDesktopTool composer(tools.Path(), "xdg-email");
    WriteSettings();
    vux::BalanceTrackingRecord record(L"level");
    // A record is added to the open table file.
    BalanceTrackingStorage::Instance().AddRecord(record);
    Then([&] { Screen().ShowFail(L"Just a test"); });
    Then([&] {
        // SendMail closes the table before it hands the file to the mail program.
        Click(L"SendMail");
        Press(KeyCodeEscape);
    });
    ShowBalanceTrackingScreen(*m_manager);
    FinishScript();
    // The balance data's subject, and its single table as the attachment.
    EXPECT_EQ(composer.Arguments(),
              (std::vector<std::string>{"--utf8", "--subject", "Balance tracking data", "--attach",
                                        WideToUtf8(GetBalancingDataPath()), "crash@example.invalid"}));
    EXPECT_TRUE(Log().Contains("Balancing data sent by mail. Address: crash@example.invalid"));
    // Closed: the next record starts the table anew.
    const std::string before = test::ReadFileBytes(WideToUtf8(GetBalancingDataPath()));
    BalanceTrackingStorage::Instance().AddRecord(record);
    EXPECT_EQ(test::ReadFileBytes(WideToUtf8(GetBalancingDataPath())), before);
}

TEST_F(BalanceUploadTest, ARunningFlagAlreadySetStaysSetAndDisabledTrackingShowsNothing) {
    WriteSettings();
    test::WriteFileBytes(WideToUtf8(GetBalancingDataPath()), "x");
    // The flag is already set, and the screen leaves it set after closing.
    m_context->SetRunning(true);
    Then([&] { Press(KeyCodeEscape); });
    ShowBalanceTrackingScreen(*m_manager);
    FinishScript();
    EXPECT_TRUE(m_context->IsRunning());

    // With tracking off, the show call returns without any frame of an upload screen, and nothing
    // reaches the server.
    BalanceTrackingStorage::Instance().SetEnabled(false);
    // Reset so that any frame of the second call would show up in the count.
    m_frames = 0;
    ShowBalanceTrackingScreen(*m_manager);
    EXPECT_EQ(m_frames, 0);
    EXPECT_EQ(server.Connections(), 0);
}

// MakeReplyPrintable writes tabs, CR and LF as escapes, control characters as \x escapes and
// U+2028 as \x{2028}. It writes the < of br tags as \x3C but leaves <b> alone and keeps ü. It cuts
// a reply past 200 characters to 200 plus "...", while exactly 200 stays whole.
TEST(UploadReplyText, ControlCharactersAndLineBreakTagsAreWrittenOut) {
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"SUCCESS", L"SUCCESS"},
        {L"a\tb\r\nc", L"a\\tb\\r\\nc"},
        {L"<br>x</br><b>",
         L"\\x3C"
         L"br>x\\x3C/br><b>"},
        {L"\x7f\x85\u2028 \u00fc", L"\\x7F\\x85\\x{2028} \u00fc"},
        {std::wstring(201, L'y'), std::wstring(200, L'y') + L"..."},
        {std::wstring(200, L'y'), std::wstring(200, L'y')},
    };
    // Each failing case prints its reply in UTF-8.
    for (const auto& [reply, shown] : cases) EXPECT_EQ(impl::MakeReplyPrintable(reply), shown) << WideToUtf8(reply);
}

} // namespace
} // namespace vux

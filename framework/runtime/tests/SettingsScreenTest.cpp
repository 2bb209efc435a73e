// The settings popup, its resolution list and the video-mode confirmation: labels, rows, countdown, undoing changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/Locale.h"
#include "core/PersistLocale.h"
#include "core/ResourceLoader.h"
#include "display/graphics/Text.h"
#include "display/sound/Sound.h"
#include "display/sound/SoundEventSink.h"
#include "display/testing/FakeDisplaySystem.h"
#include "display/window/Window.h"
#include "display/window/WindowModeController.h"
#include "runtime/standard/ConfirmVideoModeScreen.h"
#include "runtime/standard/ResolutionDropdown.h"
#include "runtime/standard/SettingsScreen.h"
#include "runtime/standard/VideoModeText.h"
#include "runtime/testing/StandardScreenFixture.h"
#include "screens/tobjects/TButtonCore.h"
#include "screens/tobjects/TCheckBox.h"
#include "screens/tobjects/TSlider.h"
#include "screens/tobjects/TText.h"

namespace vux {
namespace {

// Exercises the settings popup, its resolution dropdown and the video-mode confirmation. The
// fixture writes pictures and layout XML, then clears the resource cache, and only then builds a
// screen, so every screen reads the layout in force at its construction. Each test queues input
// and checks with Then and runs the screen with RunModal or RunModalScreen. It then compares the
// returned ModalResult and the screen's accessors. Frame probes installed on the harness watch
// every frame, and most of them call the probe they replace so the fixture's own per-frame work
// goes on.
constexpr const wchar_t* kSettingsPath = L"framework/Popups/Settings";

// The confirmation popup's layout: displayTime is the countdown in seconds, and {time} in the
// message is replaced by the whole seconds left (10 down to 0 in the countdown test). The message
// is 200 wide at y 20, and the buttons' y of 10 is measured below the text, so longer messages
// push them down.
std::string ConfirmLayout(const std::string& displayTime, const std::string& message) {
    return "<ConfirmVideoMode><DisplayTime>" + displayTime +
           "</DisplayTime><SourceTop>gfx/top</SourceTop><SourceBottom>gfx/bottom</SourceBottom>"
           " <TText><Message><Source>fixed</Source><Text>" +
           message +
           "</Text><Width>200</Width><Position>center,20</Position><HAlignment>center</HAlignment></Message></TText>"
           " <TButton><Yes><Source>gfx/button</Source><Position>40,10</Position></Yes>"
           "  <No><Source>gfx/button</Source><Position>160,10</Position></No></TButton>"
           "</ConfirmVideoMode>";
}

// Names the tests look objects up by: the Fullscreen box, the MusicVolume slider, the two
// resolution labels, the OK, Cancel, Language and Resolution buttons, and a dropdown panel 200
// high at y 50. Its rows use the gfx/row pictures that the fixture writes.
constexpr const char* kSettingsLayout =
    "<Settings><Width>500</Width><Height>400</Height>"
    " <TCheckBox><Fullscreen><Source>gfx/check</Source><Position>10,10</Position></Fullscreen></TCheckBox>"
    " <TSlider><MusicVolume><Source>gfx/button</Source><Width>200</Width><Height>20</Height>"
    "  <Position>10,50</Position></MusicVolume></TSlider>"
    " <TText><ResolutionLabel><Source>fixed</Source><Width>100</Width><Position>10,90</Position></ResolutionLabel>"
    "  <ResolutionRatioLabel><Source>fixed</Source><Width>100</Width><Position>120,90</Position>"
    "  </ResolutionRatioLabel></TText>"
    " <TButton><OK><Source>gfx/button</Source><Position>10,300</Position></OK>"
    "  <Cancel><Source>gfx/button</Source><Position>100,300</Position></Cancel>"
    "  <Language><Source>gfx/button</Source><Position>200,300</Position></Language>"
    "  <Resolution><Source>gfx/button</Source><Position>300,300</Position></Resolution></TButton>"
    " <ResolutionDropdown><Width>400</Width><Height>300</Height>"
    "  <TPanel><Resolution><Width>300</Width><Height>200</Height><Position>50,50</Position>"
    "   <Dropdown><Source>gfx/row</Source></Dropdown>"
    "   <TText><Dropdown><Source>fixed</Source><Width>100</Width><Position>30,8</Position></Dropdown>"
    "    <RatioDropdown><Source>fixed</Source><Width>60</Width><Position>160,8</Position></RatioDropdown></TText>"
    "   <TCheckBox><Dropdown><Source>gfx/check</Source><Position>4,4</Position></Dropdown></TCheckBox>"
    "  </Resolution></TPanel>"
    " </ResolutionDropdown>"
    "</Settings>";

// The languages the locale offers, without settings files.
class FixedLanguages : public impl::PersistLocale {
public:
    explicit FixedLanguages(std::vector<std::string> languages) : m_languages(std::move(languages)) {}
    // Returns the fixed list with EN as the standard language and languages enabled, so the count
    // of languages is the only thing the tests vary.
    void ReadConfiguration(std::vector<std::string>& languages, std::string& standard, bool& enabled) override {
        languages = m_languages;
        standard = "EN";
        enabled = true;
    }
    // Reports that no language was stored, so Restore has no saved choice to apply.
    bool ReadStoredLanguage(std::string&) override { return false; }

private:
    std::vector<std::string> m_languages;
};

class SettingsScreenTest : public test::StandardScreenFixture {
protected:
    // Light and dark rows are 30 high and the bottom row 36, which sets the row spacing and the
    // count of rows that fit the dropdown. The default display time of 0.5 s lets a confirmation
    // left unanswered run out quickly.
    SettingsScreenTest() {
        WritePicture("gfx/row_light.png", 300, 30);
        WritePicture("gfx/row_dark.png", 300, 30);
        WritePicture("gfx/row_bottom.png", 300, 36);
        WriteXml("text_framework.xml",
                 "<framework><Common><Attention><EN>Note</EN></Attention></Common>"
                 "<Errors><FullScreenSwitch><EN>No full screen</EN></FullScreenSwitch></Errors></framework>");
        Layouts("0.5", "Keep? {time}");
        // The context opens in full screen; every case starts in a window.
        Controller().ApplyMode(false);
    }
    // Rewrites the message box, confirmation and settings layouts together. ClearCache makes a
    // screen built after a second call read the new XML; without it, a test that changes the
    // message between two popups would see the old one.
    void Layouts(const std::string& displayTime, const std::string& message) {
        WriteXml("framework.xml", std::string("<framework><Popups>") + test::kMessageBoxLayout +
                                      ConfirmLayout(displayTime, message) + kSettingsLayout + "</Popups></framework>");
        ResourceLoader::Instance().ClearCache();
    }
    // Passes the list through Restore so that the settings screen built next offers exactly these
    // languages.
    void OfferLanguages(std::vector<std::string> languages) {
        FixedLanguages persistence(std::move(languages));
        Locale::Instance().Restore(persistence);
    }
    WindowModeController& Controller() { return *m_context->GetWindowModeController(); }
    bool FullScreen() { return m_context->GetWindow().IsFullScreen(); }
    template <class T>
    T& Object(TScreen& screen, const std::wstring& name) {
        RefCounterPtr<T> found;
        EXPECT_TRUE(FindTObjectRecursive(screen.GetTObjectList(), name, found));
        return *found;
    }
    std::wstring Label(TScreen& screen, const std::wstring& name) {
        // Reads the string that the named TText currently shows.
        return Object<TText>(screen, name).GetText()->GetText();
    }
};

// FormatVideoMode writes the size as WxH and the ratio it falls nearest to. For example, 1366x768
// is about 1.78 and gives 16:9, and 1280x1024 is 1.25 and gives 4:3, the nearest of the ratios
// seen here. A mode with no size leaves both outputs untouched, and a zero height leaves only the
// ratio untouched.
TEST(VideoModeTextTest, SizesAndNearestRatios) {
    struct Case {
        VideoMode mode;
        const wchar_t* size;
        const wchar_t* ratio;
    };
    const Case cases[] = {
        {{800, 600, 32}, L"800x600", L"4:3"},       {{1280, 720, 32}, L"1280x720", L"16:9"},
        {{1366, 768, 32}, L"1366x768", L"16:9"},    {{1280, 800, 32}, L"1280x800", L"16:10"},
        {{1920, 1200, 32}, L"1920x1200", L"16:10"}, {{1280, 1024, 32}, L"1280x1024", L"4:3"},
        {{12000, 9000, 16}, L"12000x9000", L"4:3"}, {{0, 0, 0}, L"kept", L"kept"},
        {{640, 0, 32}, L"640x0", L"kept"},
    };
    for (const Case& c : cases) {
        // Filling both outputs with "kept" first is how the zero-sized cases show that nothing was
        // written.
        std::wstring size = L"kept";
        std::wstring ratio = L"kept";
        FormatVideoMode(c.mode, size, ratio);
        // The size is streamed into the failure message so that a failing case can be told apart.
        EXPECT_EQ(size, c.size) << WideToUtf8(c.size);
        EXPECT_EQ(ratio, c.ratio) << WideToUtf8(c.size);
    }
}

// The countdown runs for 10 s at 20 ms a frame, so the popup should be shown for 10 / 0.02 = 500
// frames. Its text should step through eleven values, from 10 to 0, before it answers cancelled
// with an empty string.
TEST_F(SettingsScreenTest, TheConfirmationCountsDownFromTenAndAnswersNoWhenTheTimeIsUp) {
    Layouts("10", "Keep? {time}");
    // The harness's clock counts whole milliseconds: 20 ms frames keep the count exact.
    m_harness.SetFrameStep(0.02);
    ScreenRefCounterPtr<impl::ConfirmVideoModeScreen> popup(new impl::ConfirmVideoModeScreen(*m_context, {}));
    std::vector<std::wstring> shown;
    int frames = 0;
    // Records only frames on which the popup is shown, and keeps a text only when it differs from
    // the last one, so each count appears once.
    m_harness.FrameProbe = [&](int) {
        if (!popup->IsShown()) return;
        ++frames;
        const std::wstring text = popup->GetMessage().GetText()->GetText();
        if (shown.empty() || shown.back() != text) shown.push_back(text);
    };
    // The 30 s limit lies well past the 10 s countdown, so the popup must close by itself.
    m_manager->RunModalScreen(popup.Get(), false, 30.0);
    ModalResult result;
    popup->GetResult(result);
    EXPECT_EQ(result, ModalResult(ModalCancelled, std::wstring()));
    std::vector<std::wstring> expected;
    for (int n = 10; n >= 0; --n) expected.push_back(L"Keep? " + std::to_wstring(n));
    // The first frame may still show the layout's own text.
    if (!shown.empty() && shown.front() == L"Keep? {time}") shown.erase(shown.begin());
    EXPECT_EQ(shown, expected);
    // A tolerance of 2 frames allows for the first and last frames around the 500 expected.
    EXPECT_NEAR(frames, 500, 2);
}

// With a display time of 0, the popup answers cancelled within a few frames and never replaces
// {time}.
TEST_F(SettingsScreenTest, ADisplayTimeOfZeroClosesAtTheFirstUpdate) {
    Layouts("0", "Keep? {time}");
    ScreenRefCounterPtr<impl::ConfirmVideoModeScreen> popup(new impl::ConfirmVideoModeScreen(*m_context, {}));
    int frames = 0;
    m_harness.FrameProbe = [&](int) { ++frames; };
    m_manager->RunModalScreen(popup.Get(), false, 5.0);
    ModalResult result;
    popup->GetResult(result);
    EXPECT_EQ(result.Code, ModalCancelled);
    EXPECT_LT(frames, 5);
    EXPECT_EQ(popup->GetMessage().GetText()->GetText(), L"Keep? {time}");
}

// Yes closes the popup with code 2. No, and Escape on a fresh popup, both give ModalCancelled.
TEST_F(SettingsScreenTest, YesGivesTwoAndEveryOtherWayZero) {
    for (const wchar_t* button : {L"Yes", L"No"}) {
        ScreenRefCounterPtr<impl::ConfirmVideoModeScreen> popup(new impl::ConfirmVideoModeScreen(*m_context, {}));
        Then([&] { ClickObject(button == std::wstring(L"Yes") ? popup->GetYes() : popup->GetNo()); });
        EXPECT_EQ(RunModal(*popup).Code, button == std::wstring(L"Yes") ? 2 : ModalCancelled);
    }
    ScreenRefCounterPtr<impl::ConfirmVideoModeScreen> popup(new impl::ConfirmVideoModeScreen(*m_context, {}));
    Then([&] { Press(KeyCodeEscape); });
    EXPECT_EQ(RunModal(*popup).Code, ModalCancelled);
}

TEST_F(SettingsScreenTest, ALongerMessagePushesTheButtonsTheCutAndTheHeightDown) {
    Layouts("10", "Short");
    // Built before the layout is rewritten, so this popup keeps the one-line message.
    ScreenRefCounterPtr<impl::ConfirmVideoModeScreen> one(new impl::ConfirmVideoModeScreen(*m_context, {}));
    // 200 wide holds 20 glyphs a line: three lines.
    Layouts("10", "Keep this mode Keep this mode Keep this mode");
    ScreenRefCounterPtr<impl::ConfirmVideoModeScreen> three(new impl::ConfirmVideoModeScreen(*m_context, {}));
    const float extra = 2.0f * 16.0f;
    // A layout y of 10 counts from the bottom of the text (top 20, one line 16).
    EXPECT_FLOAT_EQ(one->GetYes().GetPlacement().Position.y, 10.0f + 20.0f + 16.0f);
    EXPECT_FLOAT_EQ(three->GetYes().GetPlacement().Position.y - one->GetYes().GetPlacement().Position.y, extra);
    EXPECT_FLOAT_EQ(three->GetNo().GetPlacement().Position.y - one->GetNo().GetPlacement().Position.y, extra);
    EXPECT_EQ(three->GetTopImage().GetVisibleRect().bottom - one->GetTopImage().GetVisibleRect().bottom, 32);
    EXPECT_FLOAT_EQ(three->GetBottomImage().GetPlacement().Position.y - one->GetBottomImage().GetPlacement().Position.y,
                    extra);
    RectF a;
    RectF b;
    one->GetRect(a);
    three->GetRect(b);
    EXPECT_FLOAT_EQ(b.Height() - a.Height(), extra);
    EXPECT_FLOAT_EQ(a.Height(), 10.0f + 20.0f + 16.0f + 20.0f + 10.0f);
}

TEST_F(SettingsScreenTest, TickingFullScreenAndLettingTheConfirmationRunOutGoesBackToAWindow) {
    ScreenRefCounterPtr<SettingsScreen> settings(new SettingsScreen(*m_manager, kSettingsPath, {}));
    ASSERT_FALSE(FullScreen());
    TCheckBox& box = Object<TCheckBox>(*settings, L"Fullscreen");
    bool sawFullScreen = false;
    // Full screen is sampled only while the confirmation is up, which is the one time it is
    // expected.
    m_harness.FrameProbe = [&, previous = m_harness.FrameProbe](int frame) {
        if (settings->GetConfirmation().IsShown()) sawFullScreen = sawFullScreen || FullScreen();
        previous(frame);
    };
    Then([&] { ClickObject(box); });
    // By this step the confirmation has run out, so the mode and the box must both be back to
    // windowed.
    Then([&] {
        EXPECT_FALSE(FullScreen());
        EXPECT_FALSE(box.Checked);
        Press(KeyCodeEnterMain);
    });
    EXPECT_EQ(RunModal(*settings).Code, ModalAccepted);
    EXPECT_TRUE(sawFullScreen);
}

// Alt+Enter switches the window's mode while the popup is open: the box follows it, without asking, and OK keeps the
// mode as it is.
TEST_F(SettingsScreenTest, TheFullScreenBoxFollowsTheWindowsModeWhileOpen) {
    ScreenRefCounterPtr<SettingsScreen> settings(new SettingsScreen(*m_manager, kSettingsPath, {}));
    ASSERT_FALSE(FullScreen());
    TCheckBox& box = Object<TCheckBox>(*settings, L"Fullscreen");
    bool asked = false;
    // Any frame with the confirmation shown marks the test as having asked.
    m_harness.FrameProbe = [&, previous = m_harness.FrameProbe](int frame) {
        asked = asked || settings->GetConfirmation().IsShown();
        previous(frame);
    };
    std::vector<bool> ticked;
    // As Alt+Enter switches it.
    const auto switchMode = [this] { Controller().ApplyMode(!FullScreen()); };
    // Each switch is followed by an empty step before the box is read, so the screen has a step to
    // see the change. Three switches from windowed give full, windowed, full, hence true, false,
    // true.
    Then(switchMode);
    Then([] {});
    Then([&] {
        ticked.push_back(box.Checked);
        switchMode();
    });
    Then([] {});
    Then([&] {
        ticked.push_back(box.Checked);
        switchMode();
    });
    Then([] {});
    Then([&] {
        ticked.push_back(box.Checked);
        Press(KeyCodeEnterMain);
    });
    EXPECT_EQ(RunModal(*settings).Code, ModalAccepted);
    // After Enter, the OK button is left highlighted.
    EXPECT_TRUE(Object<TButton>(*settings, L"OK").GetCore().Highlighted) << "Enter answers as OK, shown as chosen";
    EXPECT_EQ(ticked, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(asked) << "a switch by Alt+Enter asks nothing";
    EXPECT_TRUE(FullScreen());
}

// Cancel restores all three volumes, the preferred mode and the full-screen state as they were
// when the popup opened. This holds even for changes made straight on Sound and the controller,
// not through the screen. The music slider, by contrast, changes the volume live.
TEST_F(SettingsScreenTest, CancelPutsBackTheModeTheFullScreenStateAndAllThreeVolumes) {
    Sound& sound = m_context->GetSound();
    sound.SetVolume(SoundChannelSfx, 0.3f);
    sound.SetVolume(SoundChannelEnvironments, 0.4f);
    sound.SetVolume(SoundChannelMusic, 0.5f);
    const VideoMode before = Controller().GetPreferredMode();
    const std::vector<VideoMode> modes = Controller().GetAvailableModes();
    ASSERT_GE(modes.size(), 2u);
    // Picks a mode other than the current one from either end of the list; this is why at least
    // two modes are needed.
    const VideoMode other = modes.front() == before ? modes.back() : modes.front();
    ScreenRefCounterPtr<SettingsScreen> settings(new SettingsScreen(*m_manager, kSettingsPath, {}));
    Then([&] {
        EXPECT_NEAR(Object<TSlider>(*settings, L"MusicVolume").Value, 0.5f, 1e-6f);
        Object<TSlider>(*settings, L"MusicVolume").SetValue(0.9f);
        EXPECT_NEAR(sound.GetVolume(SoundChannelMusic), 0.9f, 1e-6f);
        sound.SetVolume(SoundChannelSfx, 0.1f);
        sound.SetVolume(SoundChannelEnvironments, 0.1f);
        Controller().SetPreferredMode(other, true);
        Press(KeyCodeEscape);
    });
    EXPECT_EQ(RunModal(*settings), ModalResult(ModalCancelled, std::wstring()));
    EXPECT_NEAR(sound.GetVolume(SoundChannelSfx), 0.3f, 1e-6f);
    EXPECT_NEAR(sound.GetVolume(SoundChannelEnvironments), 0.4f, 1e-6f);
    EXPECT_NEAR(sound.GetVolume(SoundChannelMusic), 0.5f, 1e-6f);
    EXPECT_EQ(Controller().GetPreferredMode(), before);
    EXPECT_FALSE(FullScreen());
}

// With one language, the Language button is disabled and drawn depressed. With two, it is enabled,
// and a click closes the popup with the result "Language".
TEST_F(SettingsScreenTest, TheLanguageButtonIsOfferedOnlyWithAChoiceOfLanguages) {
    for (const bool two : {false, true}) {
        OfferLanguages(two ? std::vector<std::string>{"EN", "DE"} : std::vector<std::string>{"EN"});
        ScreenRefCounterPtr<SettingsScreen> settings(new SettingsScreen(*m_manager, kSettingsPath, {}));
        TButton& language = Object<TButton>(*settings, L"Language");
        EXPECT_EQ(language.GetOwnEnabled(), two);
        EXPECT_EQ(language.GetCore().Depressed, !two);
        if (two) {
            Then([&] { ClickObject(language); });
            EXPECT_EQ(RunModal(*settings), ModalResult(L"Language"));
        }
    }
}

TEST_F(SettingsScreenTest, TheLabelsShowThePreferredMode) {
    ScreenRefCounterPtr<SettingsScreen> settings(new SettingsScreen(*m_manager, kSettingsPath, {}));
    std::wstring size;
    std::wstring ratio;
    // The labels must match the formatter's output for the preferred mode. Asserting a non-empty
    // size keeps a blank label from matching a blank expectation.
    FormatVideoMode(Controller().GetPreferredMode(), size, ratio);
    ASSERT_FALSE(size.empty());
    EXPECT_EQ(Label(*settings, L"ResolutionLabel"), size);
    EXPECT_EQ(Label(*settings, L"ResolutionRatioLabel"), ratio);
}

// The bottom picture always ends the list, with a dark row directly above it and light and dark
// alternating upwards. For example, three rows give L, D, B.
TEST_F(SettingsScreenTest, TheListsRowsEndWithTheBottomImageWithADarkRowAboveIt) {
    ScreenRefCounterPtr<SettingsScreen> settings(new SettingsScreen(*m_manager, kSettingsPath, {}));
    impl::ResolutionDropdown& list = *settings->GetResolutionList();
    const std::vector<VideoMode> all = Controller().GetAvailableModes();
    ASSERT_GE(all.size(), 4u);
    // Rows from the lightest: L light, D dark, B bottom.
    const std::vector<std::string> patterns = {"B", "DB", "LDB", "DLDB"};
    for (std::size_t rows = 1; rows <= 4; ++rows) {
        SCOPED_TRACE(rows);
        const VideoMode& last = all[rows - 1];
        // The limits run from the first mode to the rows-th mode, so only the first `rows` modes
        // stay available, as the ASSERT checks.
        Controller().SetModeLimits(
            VideoModeLimits(all.front().Width, last.Width, all.front().Height, last.Height, all.front().ColorBits));
        ASSERT_EQ(Controller().GetAvailableModes().size(), rows);
        Then([&] {
            std::string pattern;
            for (const auto& background : list.GetRowBackgrounds()) {
                Texture* image = background->GetTexture().Get();
                pattern += image == list.GetBottomImage() ? "B" : (image == list.GetDarkImage() ? "D" : "L");
            }
            EXPECT_EQ(pattern, patterns[rows - 1]);
            ASSERT_EQ(list.GetRowSizes().size(), rows);
            std::wstring size;
            std::wstring ratio;
            FormatVideoMode(all[0], size, ratio);
            // The top row shows the first available mode.
            EXPECT_EQ(list.GetRowSizes()[0]->GetText()->GetText(), size);
            // Each row lies one image height below the one above it.
            if (rows > 1) {
                // Rows step by 30, the height of the light and dark pictures.
                EXPECT_FLOAT_EQ(list.GetRowChecks()[1]->GetPlacement().Position.y -
                                    list.GetRowChecks()[0]->GetPlacement().Position.y,
                                30.0f);
            }
            Press(KeyCodeEscape);
        });
        // RunModal here runs the dropdown itself; the queued Escape closes it cancelled.
        EXPECT_EQ(RunModal(list).Code, ModalCancelled);
    }
}

// A real screen lists two dozen sizes: more rows than the panel's 200 pixels and the 600 world hold.
TEST_F(SettingsScreenTest, ALongListScrollsInsideItsFrameAndAShownRowIsChosenByItsClick) {
    std::vector<impl::DisplaySettings> listed;
    for (int i = 0; i < 24; ++i) listed.push_back(test::Setting(1024 + 10 * i, 768 + 10 * i, 32));
    // Replaces the modes the fake display reports, so the controller offers all 24, from 1024x768
    // up in steps of 10.
    m_fixture.system.Display(0).Listed = listed;
    const std::vector<VideoMode> modes = Controller().GetAvailableModes();
    ASSERT_EQ(modes.size(), 24u);
    ScreenRefCounterPtr<SettingsScreen> settings(new SettingsScreen(*m_manager, kSettingsPath, {}));
    impl::ResolutionDropdown& list = *settings->GetResolutionList();
    const auto within = [](const RectF& inner, const RectF& outer) {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    };
    // Every row drawn lies inside the frame, the frame inside the world and the panel's height; the others are off.
    const auto expectFramed = [&](const char* when) {
        SCOPED_TRACE(when);
        const RectF& frame = list.GetFrame().GetOuterRect();
        EXPECT_TRUE(within(frame, RectF(0.0f, 0.0f, 800.0f, 600.0f)));
        // The frame stays within the panel, whose top is 50 and height 200, so its bottom is at
        // most 250.
        EXPECT_LE(frame.bottom, 250.0f);
        int shown = 0;
        for (int i = 0; i < list.GetRowCount(); ++i) {
            TCheckBox& check = *list.GetRowChecks()[static_cast<std::size_t>(i)];
            const bool inView =
                i >= list.GetFirstVisibleRow() && i < list.GetFirstVisibleRow() + list.GetVisibleRowCount();
            // Rows outside the view are disabled as well as not drawn, so they can't take a click.
            EXPECT_EQ(check.IsEnabled(), inView) << i;
            EXPECT_EQ(list.GetRowSizes()[static_cast<std::size_t>(i)]->IsEnabled(), inView) << i;
            if (!inView) continue;
            ++shown;
            RectF rect;
            check.GetRect(rect, true);
            EXPECT_TRUE(within(rect, frame)) << i;
        }
        EXPECT_EQ(shown, list.GetVisibleRowCount());
        for (const auto& background : list.GetRowBackgrounds()) {
            RectF rect;
            background->GetRect(rect, true);
            EXPECT_TRUE(within(rect, frame));
        }
    };
    int chosen = -1;
    Then([&] {
        // Six rows of 30 and 36 fit the panel with the frame: 5 × 30 + 36 + 2 ≤ 200.
        EXPECT_EQ(list.GetVisibleRowCount(), 6);
        EXPECT_EQ(list.GetFirstVisibleRow(), 0);
        EXPECT_TRUE(list.GetFrame().HasScrollBar());
        expectFramed("shown");
        // Key 71 jumps to the last row: the view starts at 24 − 6 = 18 and row 23 is ticked. Key
        // 70 returns to the top.
        Press(71);
        EXPECT_EQ(list.GetFirstVisibleRow(), 18);
        EXPECT_TRUE(list.GetRowChecks()[23]->Checked);
        expectFramed("at the end");
        Press(70);
        EXPECT_EQ(list.GetFirstVisibleRow(), 0);
        // A click on the bar below its thumb shows the next page, keeping one row of this one; the list stays open.
        const RectF bar = list.GetFrame().GetBarRect();
        ClickAt((bar.left + bar.right) * 0.5f, bar.bottom - 2.0f);
        EXPECT_TRUE(list.IsShown());
        // A page of 6 rows, minus the one kept row, moves the first visible row from 0 to 5.
        EXPECT_EQ(list.GetFirstVisibleRow(), 5);
        expectFramed("a page down");
    });
    Then([&] {
        // Clicks the third shown row: 5 + 2 = 7, which should select modes[7] and accept.
        chosen = list.GetFirstVisibleRow() + 2;
        ClickObject(*list.GetRowChecks()[static_cast<std::size_t>(chosen)]);
    });
    EXPECT_EQ(RunModal(list).Code, ModalAccepted);
    EXPECT_EQ(chosen, 7);
    EXPECT_EQ(list.GetSelectedMode(), modes[7]);
}

// With the preferred mode not listed, nothing is selected. Enter alone then cancels. Down from no
// selection goes to the last row, key 70 goes to row 0, key 71 goes back to the last row, and
// Enter then accepts that mode.
TEST_F(SettingsScreenTest, TheListsKeysAndEnterWithoutASelection) {
    ScreenRefCounterPtr<SettingsScreen> settings(new SettingsScreen(*m_manager, kSettingsPath, {}));
    impl::ResolutionDropdown& list = *settings->GetResolutionList();
    const VideoMode preferred = Controller().GetPreferredMode();
    std::vector<VideoMode> all = Controller().GetAvailableModes();
    // Keep the preferred mode out of the list.
    std::vector<VideoMode> others;
    for (const VideoMode& mode : all)
        if (!(mode == preferred)) others.push_back(mode);
    ASSERT_GE(others.size(), 2u);
    // Limits spanning the first two non-preferred modes shrink the list. The test then checks that
    // the preferred mode is not in it.
    Controller().SetModeLimits(VideoModeLimits(others.front().Width, others[1].Width, others.front().Height,
                                               others[1].Height, others.front().ColorBits));
    const auto rows = static_cast<int>(Controller().GetAvailableModes().size());
    ASSERT_GE(rows, 1);
    Then([&] {
        if (std::find(list.GetModes().begin(), list.GetModes().end(), preferred) != list.GetModes().end()) {
            ADD_FAILURE() << "the preferred mode is listed";
        }
        // With no selection, GetSelected reports rows, one past the last row.
        EXPECT_EQ(list.GetSelected(), rows);
        for (const auto& check : list.GetRowChecks()) EXPECT_FALSE(check->Checked);
        Press(KeyCodeEnterMain);
    });
    EXPECT_EQ(RunModal(list).Code, ModalCancelled);
    Then([&] {
        Press(KeyCodeDown);
        EXPECT_EQ(list.GetSelected(), rows - 1);
        Press(70);
        EXPECT_EQ(list.GetSelected(), 0);
        Press(71);
        EXPECT_EQ(list.GetSelected(), rows - 1);
        EXPECT_TRUE(list.GetRowChecks()[static_cast<std::size_t>(rows - 1)]->Checked);
        Press(KeyCodeEnterMain);
    });
    EXPECT_EQ(RunModal(list).Code, ModalAccepted);
    EXPECT_EQ(list.GetSelectedMode(), Controller().GetAvailableModes().back());
}

} // namespace
} // namespace vux

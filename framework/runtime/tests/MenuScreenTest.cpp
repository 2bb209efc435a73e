// The main-menu base run modally: greeting, version line, player popups, exit question, sound-hardware warning.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/Locale.h"
#include "core/Player.h"
#include "core/PlayerManager.h"
#include "core/ResourceLoader.h"
#include "core/testing/DataFixture.h"
#include "display/graphics/Text.h"
#include "display/testing/ContextFixture.h"
#include "display/testing/FontFixtures.h"
#include "display/testing/ImageFixtures.h"
#include "display/window/KeyboardInput.h"
#include "runtime/engine/LayoutTypes.h"
#include "runtime/standard/MenuScreen.h"
#include "runtime/standard/NewPlayerScreen.h"
#include "runtime/testing/StandardScreenFactoryScope.h"
#include "screens/core/MessageScreen.h"
#include "screens/core/ScreenList.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/TransitionSequence.h"
#include "screens/testing/FrameHarness.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"
#include "screens/tobjects/TavoPlayerCache.h"

namespace vux {
namespace {

constexpr const wchar_t* kMenuPath = L"framework/Screens/Menu";

// The greeting sits in a panel, so it is found only by a search through panels;
// "Welcome2" names a text and a button.
const char* const kLayouts =
    "<framework>"
    "<Screens><Menu>"
    " <TPanel><Greeting><Width>400</Width><Height>100</Height>"
    "  <TText><Welcome1><Source>fixed</Source><TextId>framework/Menu/Welcome</TextId><Width>400</Width></Welcome1>"
    "   <Welcome2><Source>fixed</Source><Text>Not you?</Text><Width>400</Width></Welcome2></TText>"
    " </Greeting></TPanel>"
    " <TText><Version><Source>fixed</Source><Width>600</Width><Text>"
    "{GameMajor}.{GameMinor}.{GameBuild} / {FrameworkMajor}.{FrameworkMinor}.{FrameworkBuild} / "
    "{SystemExtension} / {ResourceVersion}</Text></Version></TText>"
    " <TButton><Welcome2><Source>gfx/button</Source><Position>10,200</Position></Welcome2>"
    "  <ChangePlayer><Source>gfx/button</Source><Position>10,250</Position></ChangePlayer>"
    "  <Play><Source>gfx/button</Source><Position>10,300</Position></Play></TButton>"
    "</Menu>"
    "<Bare><TButton><Play><Source>gfx/button</Source></Play></TButton></Bare>"
    "</Screens>"
    "<Popups>"
    " <NewPlayer>"
    "  <TEdit><Edit><Source>fixed</Source><Width>100</Width><Height>20</Height></Edit></TEdit>"
    "  <TButton><OK><Source>gfx/button</Source></OK><Cancel><Source>gfx/button</Source></Cancel></TButton>"
    " </NewPlayer>"
    " <SelectPlayer><Width>300</Width><Height>200</Height><OffsetEntries>30</OffsetEntries>"
    "  <TCheckBox><Entry><Source>gfx/check</Source></Entry></TCheckBox>"
    "  <TText><Entry><Source>fixed</Source><Width>100</Width></Entry></TText></SelectPlayer>"
    " <Message><SourceTop>gfx/top</SourceTop><SourceBottom>gfx/bottom</SourceBottom>"
    "  <TText><Message><Source>fixed</Source><Text>M</Text><Width>300</Width><Height>100</Height></Message></TText>"
    "  <TButton><OK><Source>gfx/button</Source></OK><Yes><Source>gfx/button</Source></Yes>"
    "   <No><Source>gfx/button</Source></No></TButton>"
    " </Message>"
    "</Popups>"
    "</framework>";

// The English greeting uses the name placeholder twice and the German one once, so a language
// change shows in the text. "Note" and "Question" are the headers the message boxes show.
const char* const kTexts =
    "<framework>"
    "<Menu><Welcome><EN>Hello {PlayerName}! Bye {PlayerName}.</EN>"
    " <DE>Hallo {PlayerName}!</DE></Welcome></Menu>"
    "<Common><Attention><EN>Note</EN></Attention><Question><EN>Question</EN></Question></Common>"
    "<Messages><GameExit><EN>Leave the game?</EN></GameExit></Messages>"
    "<Errors><NoSoundcard><EN>No sound card.</EN></NoSoundcard></Errors>"
    "</framework>";

// A game's menu: it tells its version and renders the version line once built.
class VersionedMenu : public MenuScreen {
public:
    // Filling in the version here is what replaces the placeholders; the plain MenuScreen leaves
    // them as written.
    VersionedMenu(const std::wstring& path, ScreenManager& manager) : MenuScreen(path, manager, LoadProgress()) {
        RefreshVersionText();
    }

protected:
    void GetGameVersion(int& major, int& minor, int& build) override {
        major = 1;
        minor = 0;
        build = 16;
    }
};

// A menu that switches the automatic new-player prompt off for good.
class NoPromptMenu : public MenuScreen {
public:
    NoPromptMenu(const std::wstring& path, ScreenManager& manager) : MenuScreen(path, manager, LoadProgress()) {}
    int HookCalls = 0;

protected:
    // Clearing keepChecking makes this the only call the menu makes, across all later frames.
    bool AllowNewPlayerPrompt(bool /*noPlayerYet*/, bool& keepChecking) override {
        ++HookCalls;
        keepChecking = false;
        return false;
    }
};

// The no-sound-hardware warning belongs to one run; every test is a run of its own.
struct NoSoundcardWarningScope {
    // Rearms the warning on both sides, so neither an earlier test nor this one decides whether
    // the warning shows.
    NoSoundcardWarningScope() { MenuScreen::RearmNoSoundcardWarning(); }
    ~NoSoundcardWarningScope() { MenuScreen::RearmNoSoundcardWarning(); }
};

// The language of the texts for one scope; back to English afterwards.
struct LanguageScope {
    explicit LanguageScope(const wchar_t* id) { ResourceLoader::Instance().SetLanguageId(id); }
    ~LanguageScope() { ResourceLoader::Instance().SetLanguageId(L"EN"); }
};

class MenuScreenTest : public test::ProgramFolderTest {
protected:
    // soundHardware is handed to the context fixture; false builds a context without sound
    // hardware. Each glyph of the "fixed" font is 10 × 16, so a text 400 wide holds 40 glyphs. The
    // font includes the ellipsis glyph the greeting shortening needs. res_version.txt supplies the
    // resource version, 7, shown on the version line.
    explicit MenuScreenTest(bool soundHardware = true) : m_fixture(soundHardware) {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        const auto glyphs =
            test::FixedWidthGlyphs(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ?/!.\u2026", 10, 16);
        test::WriteFont(m_program.Path().string(), "data/Resources/gfx/project/fonts", "fixed", glyphs,
                        *test::FixedWidthStrip(glyphs, 16));
        m_program.Write("data/gfx/button_s.png", test::EncodePng(*test::MakePatternImage(40, 20, PixelRGB)));
        m_program.Write("data/gfx/check_true_s.png", test::EncodePng(*test::MakePatternImage(20, 20, PixelRGB)));
        m_program.Write("data/gfx/check_false_s.png", test::EncodePng(*test::MakePatternImage(20, 20, PixelRGB)));
        m_program.Write("data/gfx/top.png", test::EncodePng(*test::MakePatternImage(300, 200, PixelRGB)));
        m_program.Write("data/gfx/bottom.png", test::EncodePng(*test::MakePatternImage(300, 10, PixelRGB)));
        m_program.Write("data/xml/framework.xml", kLayouts);
        m_program.Write("data/xml/text_framework.xml", kTexts);
        m_program.Write("data/res_version.txt", "7\n");
        ResourceLoader::Instance().SetLanguageId(L"EN");
        RegisterLayoutTypes();
        m_context =
            &m_fixture.Build("<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld></framework>");
        m_harness = std::make_unique<test::FrameHarness>(*m_context, 0.01);
        m_manager = new ScreenManager(*m_context, m_harness->Pump());
        // Every pumped frame, including those inside RunModalScreen, calls NextFrame, which
        // answers popups and runs the queued steps.
        m_harness->FrameProbe = [this](int) { NextFrame(); };
    }
    // Clears the probe and releases the menu before Shutdown. The player-cache singleton is
    // unregistered only after the manager is gone.
    ~MenuScreenTest() override {
        m_harness->FrameProbe = nullptr;
        m_menu.Reset();
        m_manager->Shutdown();
        m_manager = nullptr;
        impl::UnregisterSingleton(SingletonHolderT<TavoPlayerCache>::Holder());
    }

    MenuScreen& Build(MenuScreen* menu = nullptr) {
        // The menu passed in, or a plain MenuScreen on kMenuPath, is owned by m_menu. Building
        // again replaces the previous menu.
        m_menu.Reset(menu != nullptr ? menu : new MenuScreen(kMenuPath, *m_manager, LoadProgress()));
        return *m_menu;
    }

    // A step runs in the next frame in which the menu is active and no popup is over it.
    void Then(std::function<void()> action) { m_script.push_back(std::move(action)); }
    // The result of the next popup over the menu; popups without an answer are cancelled.
    void Answer(std::int32_t code) { m_answers.push_back(code); }

    // Runs the menu modally until it closes (20 s of frames at most); every step must have run.
    ModalResult Run() {
        // Leftover steps or answers fail the test and are then cleared, so they cannot carry over
        // into the next Run.
        m_manager->RunModalScreen(m_menu.Get(), false, 20.0);
        EXPECT_TRUE(m_script.empty()) << m_script.size() << " steps never ran";
        EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " answers never given";
        m_script.clear();
        m_answers.clear();
        ModalResult result;
        m_menu->GetResult(result);
        return result;
    }

    void PressEscape() {
        // A key down followed by a key up, as one press of Escape.
        KeyboardInput& keys = m_context->GetWindow().GetKeyboardInput();
        keys.OnKeyDown(KeyCodeEscape);
        keys.OnKeyUp(KeyCodeEscape);
    }

    template <class T>
    T& Get(const std::wstring& name) {
        RefCounterPtr<T> found;
        if (!FindTObjectRecursive(m_menu->GetTObjectList(), name, found)) throw std::runtime_error("no such object");
        return *found;
    }
    std::wstring TextOf(const std::wstring& name) { return Get<TText>(name).GetText()->GetText(); }

    // Adds the player through the fixture and makes it the active one. After Build, this changes
    // the active player under a live menu.
    RefCounterPtr<Player> MakeActive(const std::wstring& name) {
        RefCounterPtr<Player> player = m_fixture.AddPlayer(name);
        PlayerManager::Instance().SetActivePlayer(player);
        return player;
    }

    // What each popup over the menu showed: "<layout path>" (the new-player popup
    // adds " cancel" or " no cancel"), a message box "box <header>: <message>".
    std::vector<std::wstring> m_popups;
    test::StandardScreenFactoryScope m_factories;
    test::ContextFixture m_fixture;
    GameContext* m_context = nullptr;
    std::unique_ptr<test::FrameHarness> m_harness;
    RefCounterPtr<ScreenManager> m_manager;
    ScreenRefCounterPtr<MenuScreen> m_menu;

private:
    // Walks the popup layer from the top down. Each entry must be a TransitionSequence with a
    // current screen. Screens that are not modal, and the menu itself, are skipped. The first
    // modal screen that is both active and shown is returned.
    TModalScreen* PopupOverMenu() const {
        std::vector<ScreenRefCounterPtr<Screen>> entries;
        m_manager->GetPopupLayer()->GetScreenList().GetScreens(entries);
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            auto* sequence = dynamic_cast<impl::TransitionSequence*>(it->Get());
            ScreenRefCounterPtr<Screen> current;
            if (sequence == nullptr || !sequence->GetCurrentScreen(current)) continue;
            auto* modal = dynamic_cast<TModalScreen*>(current.Get());
            if (modal == nullptr || modal == m_menu.Get()) continue;
            if (modal->IsActive() && modal->IsShown()) return modal;
        }
        return nullptr;
    }

    void NextFrame() {
        // A frame with a popup only records it and closes it, then returns, so no step runs while
        // anything covers the menu.
        if (TModalScreen* popup = PopupOverMenu()) {
            if (auto* box = dynamic_cast<MessageScreen*>(popup))
                m_popups.push_back(L"box " + box->GetMessage().Header + L": " + box->GetMessage().Message);
            else if (auto* newPlayer = dynamic_cast<NewPlayerScreen*>(popup))
                m_popups.push_back(popup->GetLayoutPath() +
                                   (newPlayer->IsCancelAllowed() ? L" cancel" : L" no cancel"));
            else
                m_popups.push_back(popup->GetLayoutPath());
            // Popups with no queued answer are closed as cancelled.
            std::int32_t code = ModalCancelled;
            if (!m_answers.empty()) {
                code = m_answers.front();
                m_answers.pop_front();
            }
            popup->Close(ModalResult(code, std::wstring()));
            return;
        }
        // Steps wait until the menu is active and has a non-negative draw frame.
        if (m_script.empty() || !m_menu->IsActive() || m_menu->GetDrawFrame() < 0) return;
        std::function<void()> step = std::move(m_script.front());
        m_script.pop_front();
        step();
    }

    NoSoundcardWarningScope m_warning;
    std::deque<std::function<void()>> m_script;
    std::deque<std::int32_t> m_answers;
};

class MenuScreenNoSoundTest : public MenuScreenTest {
protected:
    MenuScreenNoSoundTest() : MenuScreenTest(false) {}
};

// Asking the registry for the menu's standard index builds a MenuScreen on kMenuPath, described as
// a screen.
TEST_F(MenuScreenTest, TheRegistryBuildsAMenuForIndexTwo) {
    ScreenRefCounterPtr<MenuScreen> menu;
    ASSERT_TRUE(m_manager->GetStandardScreens().GetScreenAs(StandardScreenMenu, menu));
    EXPECT_EQ(menu->GetLayoutPath(), kMenuPath);
    EXPECT_EQ(menu->GetDescription().Kind, TScreenKindScreen);
}

// With no real player made active, the greeting texts are disabled. The Welcome2 button is
// depressed, and the greeting keeps its placeholders.
TEST_F(MenuScreenTest, TheBuiltInPlayerHidesTheGreetingAndDepressesTheWelcomeButton) {
    Build();
    EXPECT_FALSE(Get<TText>(L"Welcome1").GetOwnEnabled());
    EXPECT_FALSE(Get<TText>(L"Welcome2").GetOwnEnabled());
    EXPECT_TRUE(Get<TButton>(L"Welcome2").GetCore().Depressed);
    EXPECT_EQ(TextOf(L"Welcome1"), L"Hello {PlayerName}! Bye {PlayerName}.");
}

TEST_F(MenuScreenTest, ARealPlayerIsGreetedByNameInEveryPlaceAndAfterALanguageChange) {
    MakeActive(L"Ann");
    Build();
    EXPECT_TRUE(Get<TText>(L"Welcome1").GetOwnEnabled());
    EXPECT_TRUE(Get<TText>(L"Welcome2").GetOwnEnabled());
    EXPECT_FALSE(Get<TButton>(L"Welcome2").GetCore().Depressed);
    EXPECT_EQ(TextOf(L"Welcome1"), L"Hello Ann! Bye Ann.");

    // The language is set to German first, but a change flagged as a trial leaves the greeting
    // unchanged. The same change without the flag loads the German text.
    LanguageScope german(L"DE");
    Locale::Instance().NotifyLanguageChanged(true);
    EXPECT_EQ(TextOf(L"Welcome1"), L"Hello Ann! Bye Ann.") << "a trial of a language changes nothing";
    Locale::Instance().NotifyLanguageChanged(false);
    EXPECT_EQ(TextOf(L"Welcome1"), L"Hallo Ann!");
}

// "Hello {PlayerName}! Bye {PlayerName}." in a box of 40 glyphs leaves 13 for each name; a longer name loses its
// end (and the blanks before the cut) to an ellipsis, and the greeting stays on one line.
TEST_F(MenuScreenTest, ALongNameIsShortenedWithAnEllipsisUntilTheGreetingFitsItsLine) {
    // Traced: the template without its placeholders is 13 glyphs, leaving 40 − 13 = 27, so each
    // name gets 13 glyphs. A 14-letter name keeps 12 letters plus the ellipsis. The long name, cut
    // at 12, ends in a blank, which is dropped, so 11 letters remain before the ellipsis.
    const struct {
        const wchar_t* name;
        const wchar_t* greeting;
    } cases[] = {
        {L"Abcdefghijklm", L"Hello Abcdefghijklm! Bye Abcdefghijklm."},
        {L"Abcdefghijklmn", L"Hello Abcdefghijkl\u2026! Bye Abcdefghijkl\u2026."},
        {L"Bartholomew Maximilian Featherstonehaugh", L"Hello Bartholomew\u2026! Bye Bartholomew\u2026."},
    };
    MakeActive(L"Ann");
    Build();
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.name));
        MakeActive(c.name);
        // The greeting is refreshed by hand after each player change.
        m_menu->RefreshWelcome();
        EXPECT_EQ(TextOf(L"Welcome1"), c.greeting);
        EXPECT_EQ(Get<TText>(L"Welcome1").GetText()->GetLayout().GetLines().size(), 1u);
    }
    // A box too narrow for the template itself still gets the shortest form.
    Text& narrow = *Get<TText>(L"Welcome2").GetText();
    narrow.SetSize(50.0f, 0.0f);
    // 50 wide holds 5 glyphs, but even "Hello !" needs 7. The name is then replaced by the
    // ellipsis alone, the shortest form.
    EXPECT_EQ(MenuScreen::FitGreeting(narrow, L"Hello {PlayerName}!", L"Ann"), L"Hello \u2026!");
}

TEST_F(MenuScreenTest, TheVersionLineNamesGameFrameworkSystemAndResourcesAndKeepsThroughALanguageChange) {
    Build(new VersionedMenu(kMenuPath, *m_manager));
    // The game version comes from the override and the resource version from res_version.txt. The
    // line is not rebuilt from texts on a language change.
    EXPECT_EQ(TextOf(L"Version"), L"1.0.16 / 1.0.15 / PC / 7");

    LanguageScope german(L"DE");
    Locale::Instance().NotifyLanguageChanged(false);
    EXPECT_EQ(TextOf(L"Version"), L"1.0.16 / 1.0.15 / PC / 7");
}

TEST_F(MenuScreenTest, ThePlainMenuLeavesItsVersionTemplateAlone) {
    Build();
    EXPECT_EQ(TextOf(L"Version"),
              L"{GameMajor}.{GameMinor}.{GameBuild} / {FrameworkMajor}.{FrameworkMinor}.{FrameworkBuild} / "
              L"{SystemExtension} / {ResourceVersion}");
}

// Each Escape asks the question. The first answer, No, keeps the menu; the second, Yes, closes it
// as cancelled with an empty text.
TEST_F(MenuScreenTest, EscapeAsksAndOnlyYesClosesWithCodeZero) {
    MakeActive(L"Ann");
    Build();
    Then([&] { PressEscape(); });
    Answer(MessageResultNo);
    Then([&] {
        EXPECT_TRUE(m_menu->IsShown()) << "No keeps the menu";
        PressEscape();
    });
    Answer(MessageResultYes);
    EXPECT_EQ(Run(), ModalResult(ModalCancelled, L""));
    EXPECT_EQ(m_popups,
              (std::vector<std::wstring>{L"box Question: Leave the game?", L"box Question: Leave the game?"}));
}

TEST_F(MenuScreenTest, WithoutAMessageBoxLayoutEscapeNeverCloses) {
    MakeActive(L"Ann");
    std::string layouts = kLayouts;
    // Renames the Message popup to Missing by replacing its 9-character opening tag and its
    // 21-character closing text. No message-box layout is then left.
    layouts.replace(layouts.find("<Message><SourceTop>"), 9, "<Missing>");
    layouts.replace(layouts.find("</TButton> </Message>"), 21, "</TButton> </Missing>");
    m_program.Write("data/xml/framework.xml", layouts);
    ResourceLoader::Instance().ClearCache();
    Build();
    // With no box to ask in, Escape shows nothing and the menu stays open.
    Then([&] { PressEscape(); });
    Then([&] {
        EXPECT_TRUE(m_menu->IsShown()) << "an unanswerable question counts as declined";
        m_menu->Close(ModalResult(L"Done"));
    });
    EXPECT_EQ(Run(), ModalResult(L"Done"));
    EXPECT_TRUE(m_popups.empty());
}

// ChangePlayer and the Welcome2 button each open the SelectPlayer popup, which NextFrame cancels.
// Neither they nor an outside click close the menu. Play closes it with its own name as the
// result.
TEST_F(MenuScreenTest, ButtonsCloseWithTheirNamesButTheChangePlayerOnesAndOutsideClicksKeepTheMenu) {
    MakeActive(L"Ann");
    Build();
    Then([&] { m_menu->Click(&Get<TButton>(L"ChangePlayer")); });
    Then([&] { m_menu->Click(&Get<TButton>(L"Welcome2")); });
    // A click on the window's border beside the menu leaves it open too.
    Then([&] { m_menu->OnOutsideClick(MouseButtonEvent()); });
    Then([&] {
        EXPECT_TRUE(m_menu->IsShown());
        m_menu->Click(&Get<TButton>(L"Play"));
    });
    EXPECT_EQ(Run(), ModalResult(L"Play"));
    EXPECT_EQ(m_popups,
              (std::vector<std::wstring>{L"framework/Popups/SelectPlayer", L"framework/Popups/SelectPlayer"}));
}

TEST_F(MenuScreenTest, ChangePlayerOffersTheNewPlayerPopupWithCancelWhileOnlyTheBuiltInPlayerExists) {
    // The hook turns off the automatic prompt, so the only popup here is the one ChangePlayer
    // opens.
    NoPromptMenu* menu = new NoPromptMenu(kMenuPath, *m_manager);
    Build(menu);
    // Starts with a different result, so the check below shows that ChangePlayer really returned
    // the cancelled result.
    ModalResult popupResult(ModalAccepted, L"x");
    Then([&] { popupResult = m_menu->ChangePlayer(); });
    Then([&] { m_menu->Close(ModalResult(L"Done")); });
    EXPECT_EQ(Run(), ModalResult(L"Done"));
    EXPECT_EQ(popupResult, ModalResult(ModalCancelled, L""));
    EXPECT_EQ(m_popups, (std::vector<std::wstring>{L"framework/Popups/NewPlayer cancel"}));
}

// With no Popups section, ChangePlayer opens nothing and returns the cancelled result, with or
// without a real player.
TEST_F(MenuScreenTest, ChangePlayerWithoutItsPopupReturnsCodeZero) {
    m_program.Write("data/xml/framework.xml", "<framework><Screens><Menu/></Screens></framework>");
    ResourceLoader::Instance().ClearCache();
    Build();
    EXPECT_EQ(m_menu->ChangePlayer(), ModalResult(ModalCancelled, L""));
    MakeActive(L"Ann");
    EXPECT_EQ(m_menu->ChangePlayer(), ModalResult(ModalCancelled, L""));
}

// The empty steps give the menu more frames, in which a second prompt would be recorded if one
// came.
TEST_F(MenuScreenTest, AFreshInstallPromptsOnceWithoutCancel) {
    Build();
    Then([&] {});
    Then([&] {});
    Then([&] { m_menu->Close(ModalResult(L"Done")); });
    EXPECT_EQ(Run(), ModalResult(L"Done"));
    EXPECT_EQ(m_popups, (std::vector<std::wstring>{L"framework/Popups/NewPlayer no cancel"}));
}

TEST_F(MenuScreenTest, AMenuWhoseHookSaysNoNeverPrompts) {
    NoPromptMenu* menu = new NoPromptMenu(kMenuPath, *m_manager);
    Build(menu);
    Then([&] {});
    Then([&] {});
    Then([&] { m_menu->Close(ModalResult(L"Done")); });
    EXPECT_EQ(Run(), ModalResult(L"Done"));
    EXPECT_TRUE(m_popups.empty());
    EXPECT_EQ(menu->HookCalls, 1) << "a cleared keep-checking flag is final";
}

// A change made before the menu runs already sets the result to "ChangePlayer". A change during
// the run closes the menu with it. The greeting keeps the name of the player active when the menu
// was shown.
TEST_F(MenuScreenTest, AChangeOfTheActivePlayerClosesWithChangePlayerShownOrNot) {
    Build(new NoPromptMenu(kMenuPath, *m_manager));
    MakeActive(L"Ann");
    ModalResult hidden;
    m_menu->GetResult(hidden);
    EXPECT_EQ(hidden, ModalResult(L"ChangePlayer"));

    Then([&] { MakeActive(L"Bob"); });
    EXPECT_EQ(Run(), ModalResult(L"ChangePlayer"));
    EXPECT_EQ(TextOf(L"Welcome1"), L"Hello Ann! Bye Ann.") << "greeted by name once shown";
    EXPECT_TRUE(m_popups.empty());
}

// Three runs: a first menu, a second menu, then the first menu again. Only the very first run
// shows the warning box, so the warning is once per run rather than once per menu.
TEST_F(MenuScreenNoSoundTest, TheMissingSoundHardwareIsReportedByTheFirstMenuOfTheRunOnly) {
    MakeActive(L"Ann");
    Build();
    Then([&] { m_menu->Close(ModalResult(L"Done")); });
    Run();
    ScreenRefCounterPtr<MenuScreen> first = m_menu;
    Build();
    Then([&] { m_menu->Close(ModalResult(L"Done")); });
    Run();
    Build(first.Get());
    Then([&] { m_menu->Close(ModalResult(L"Done")); });
    Run();
    EXPECT_EQ(m_popups, (std::vector<std::wstring>{L"box Note: No sound card."}));
}

// With sound hardware, no run shows a popup.
TEST_F(MenuScreenTest, SoundHardwareMeansNoWarning) {
    MakeActive(L"Ann");
    Build();
    Then([&] { m_menu->Close(ModalResult(L"Done")); });
    Run();
    EXPECT_TRUE(m_popups.empty());
}

} // namespace
} // namespace vux

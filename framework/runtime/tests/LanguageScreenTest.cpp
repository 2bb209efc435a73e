// The language screen run by the screen manager: stepping, committing, reverting, and when it is shown at all.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Conversions.h"
#include "core/Locale.h"
#include "core/PersistLocaleImpl.h"
#include "core/Player.h"
#include "core/PlayerManager.h"
#include "core/ResourceLoader.h"
#include "display/graphics/Text.h"
#include "runtime/standard/LanguageScreen.h"
#include "runtime/testing/StandardScreenFixture.h"
#include "screens/tobjects/TText.h"

namespace vux {
namespace {

constexpr const wchar_t* kLayoutPath = L"framework/Screens/Language";

// Builds framework.xml from the comma-separated `languages` the screen steps through. `active`
// turns the choice on or off, EN is the standard language, and the Name text shows
// framework/LanguageName in the loader's current language. The four buttons sit on one row, and
// the message box layout is added under Popups.
std::string Layouts(const std::string& languages, bool active) {
    return std::string("<framework><Screens><Language><Active>") + (active ? "true" : "false") +
           "</Active><StandardLanguage>EN</StandardLanguage><Languages>" + languages +
           "</Languages>"
           " <TText><Name><TextId>framework/LanguageName</TextId><Source>fixed</Source><Width>200</Width></Name></"
           "TText>"
           " <TButton><Back><Source>gfx/button</Source><Position>0,100</Position></Back>"
           "  <Forward><Source>gfx/button</Source><Position>100,100</Position></Forward>"
           "  <OK><Source>gfx/button</Source><Position>200,100</Position></OK>"
           "  <Other><Source>gfx/button</Source><Position>300,100</Position></Other></TButton>"
           "</Language></Screens><Popups>" +
           test::kMessageBoxLayout + "</Popups></framework>";
}

// The name of each language under framework/LanguageName. The shown Name text reveals which
// language the loader holds, even while that language is only being tried.
constexpr const char* kTexts =
    "<framework><LanguageName><EN>English</EN><DE>Deutsch</DE><FR>Francais</FR></LanguageName>"
    "<Common><Attention><EN>Note</EN></Attention></Common></framework>";

// A screen that counts its committed and tried language changes, to show who reloads.
class LanguageListener : public LocaleEventSink {
public:
    // Registering in the constructor and removing in the destructor limits counting to the
    // listener's scope. Changes made by Configure before the listener exists are not counted.
    LanguageListener() { Locale::Instance().GetListeners().AddEventSink(this); }
    ~LanguageListener() override { Locale::Instance().GetListeners().RemoveEventSink(this); }
    LanguageListener(const LanguageListener&) = delete;
    LanguageListener& operator=(const LanguageListener&) = delete;
    // `temporary` marks a tried language; false marks a committed one.
    void LanguageChanged(Locale&, bool temporary) override { ++(temporary ? Temporary : Permanent); }
    int Temporary = 0;
    int Permanent = 0;
};

class LanguageScreenTest : public test::StandardScreenFixture {
protected:
    // The XML is written and the loader cache cleared before the persistence reads it. This way a
    // second Configure in a loop sees the new languages and the new Active flag. The player is
    // made active before Restore, then the screen is built last from the restored locale.
    void Configure(const std::string& languages, bool active = true) {
        WriteXml("framework.xml", Layouts(languages, active));
        WriteXml("text_framework.xml", kTexts);
        ResourceLoader::Instance().ClearCache();
        m_persistence = std::make_unique<impl::PersistLocaleImpl>(L"framework/Screens/Language");
        m_player = m_fixture.AddPlayer(L"Ann");
        PlayerManager::Instance().SetActivePlayer(m_player);
        Locale::Instance().Restore(*m_persistence);
        m_language = new LanguageScreen(kLayoutPath, *m_context, LoadProgress());
        m_screen = m_language.Get();
    }

    // Runs the steps queued with Then while the screen is shown. ScriptDone fails the test if the
    // screen returned before every queued step ran.
    ModalResult Show(bool forced) {
        Watched = m_language.Get();
        const ModalResult result = LanguageScreen::ShowIfNeeded(*m_language, *m_manager, forced);
        EXPECT_TRUE(ScriptDone()) << "steps never ran";
        return result;
    }
    // Returns an empty string when no Name text is found, after the failed expectation records it.
    std::wstring ShownName() {
        RefCounterPtr<TText> name;
        EXPECT_TRUE(FindTObject(m_language->GetTObjectList(), L"Name", name));
        return name ? name->GetText()->GetText() : std::wstring();
    }
    // "(none)" tells "nothing stored for the player" apart from any stored id.
    static std::string Stored(const Player& player) {
        std::string id;
        return ReadPlayerLanguage(player, id) ? id : std::string("(none)");
    }
    static std::wstring LoaderLanguage() { return ResourceLoader::Instance().GetLanguageId(); }

    std::unique_ptr<impl::PersistLocaleImpl> m_persistence;
    RefCounterPtr<Player> m_player;
    ScreenRefCounterPtr<LanguageScreen> m_language;
};

// Starting on English, two Rights step through the list order EN→DE→FR, and each step is a tried
// change, so Temporary ends at 2. Enter then commits French once, so Permanent is 1, and the
// commit stores FR both in the locale and for the active player.
TEST_F(LanguageScreenTest, RightRightEnterCommitsTheThirdLanguageAndStoresIt) {
    Configure("EN,DE,FR");
    LanguageListener listener;
    Then([&] {
        EXPECT_EQ(ShownName(), L"English");
        Press(KeyCodeRight);
        EXPECT_EQ(ShownName(), L"Deutsch");
        Press(KeyCodeRight);
        EXPECT_EQ(ShownName(), L"Francais");
        // Tried, not committed: the rest of the program keeps English.
        EXPECT_EQ(Locale::Instance().GetActiveId(), "EN");
        Press(KeyCodeEnterMain);
    });
    const ModalResult result = Show(true);
    EXPECT_EQ(result, ModalResult(ModalAccepted, std::wstring()));
    EXPECT_EQ(Locale::Instance().GetActiveId(), "FR");
    EXPECT_EQ(LoaderLanguage(), L"FR");
    EXPECT_TRUE(Locale::Instance().IsStored());
    EXPECT_EQ(Stored(*m_player), "FR");
    EXPECT_EQ(listener.Temporary, 2);
    EXPECT_EQ(listener.Permanent, 1);
}

// From EN, Left wraps to FR and a second Left reaches DE. Escape then goes back to EN, which is a
// third tried change. So the counts are three temporary and no permanent, and nothing is stored in
// the locale or for the player.
TEST_F(LanguageScreenTest, EscapeAfterSteppingRestoresTheCommittedLanguageWithoutACommittedChange) {
    Configure("EN,DE,FR");
    LanguageListener listener;
    Then([&] {
        // Left from the first language wraps round to the last.
        Press(KeyCodeLeft);
        EXPECT_EQ(ShownName(), L"Francais");
        EXPECT_EQ(LoaderLanguage(), L"FR");
        Press(KeyCodeLeft);
        Press(KeyCodeEscape);
    });
    EXPECT_EQ(Show(true), ModalResult(ModalCancelled, std::wstring()));
    EXPECT_EQ(Locale::Instance().GetActiveId(), "EN");
    EXPECT_EQ(LoaderLanguage(), L"EN");
    EXPECT_FALSE(Locale::Instance().IsStored());
    EXPECT_EQ(Stored(*m_player), "(none)");
    // Screens that never followed the tried language hear only temporary changes, so none reloads.
    EXPECT_EQ(listener.Permanent, 0);
    EXPECT_EQ(listener.Temporary, 3);
}

// With only EN and DE, Back from EN wraps to DE, so both the Forward case and the Back case accept
// DE. Other reverts the tried DE and cancels.
TEST_F(LanguageScreenTest, ButtonsStepAcceptAndRevert) {
    struct Case {
        const char* label;
        std::vector<std::wstring> clicks;
        ModalResult result;
        const char* active;
    };
    const Case cases[] = {
        {"ForwardThenOK", {L"Forward", L"OK"}, ModalResult(ModalAccepted, std::wstring()), "DE"},
        {"BackThenOK", {L"Back", L"OK"}, ModalResult(ModalAccepted, std::wstring()), "DE"},
        {"OtherReverts", {L"Forward", L"Other"}, ModalResult(ModalCancelled, std::wstring()), "EN"},
    };
    Configure("EN,DE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (const std::wstring& name : c.clicks) {
            Then([this, name] {
                RefCounterPtr<TButton> button;
                ASSERT_TRUE(FindTObject(m_language->GetTObjectList(), name, button));
                ClickObject(*button);
            });
        }
        EXPECT_EQ(Show(true), c.result);
        EXPECT_EQ(Locale::Instance().GetActiveId(), c.active);
        // The loader's id is wide, so it is narrowed to compare with the case's char string.
        EXPECT_EQ(NarrowString(LoaderLanguage()), c.active);
        // Back to English for the next case.
        Locale::Instance().SetLanguage("EN", false);
    }
}

// The screen shows only when the choice is active, more than one language is listed, and either
// nothing is stored or the call is forced. A shown screen is left with Escape (Cancelled); one not
// shown returns Accepted at once.
TEST_F(LanguageScreenTest, ShownOnlyWhenAChoiceIsOpen) {
    struct Case {
        const char* label;
        const char* languages;
        bool active;
        bool stored;
        bool forced;
        bool shown;
    };
    const Case cases[] = {
        {"FirstStart", "EN,DE", true, false, false, true}, {"StoredNotForced", "EN,DE", true, true, false, false},
        {"StoredForced", "EN,DE", true, true, true, true}, {"OneLanguage", "EN", true, false, true, false},
        {"ChoiceOff", "EN,DE", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Configure(c.languages, c.active);
        // Commits the current EN so that a choice already exists.
        if (c.stored) Locale::Instance().CommitLanguage(false);
        if (c.shown) Then([&] { Press(KeyCodeEscape); });
        const ModalResult result = Show(c.forced);
        EXPECT_EQ(result.Code, c.shown ? ModalCancelled : ModalAccepted);
        EXPECT_FALSE(m_language->IsShown());
        // Removes the player, so the next Configure adds a fresh one with no stored language.
        PlayerManager::Instance().RemovePlayer(m_player);
    }
}

// "XX" overwrites the stored EN as a marker. If accepting the unchanged language wrote anything,
// the marker would be replaced, and a commit would also raise Permanent.
TEST_F(LanguageScreenTest, AcceptingTheStoredLanguageWritesNothing) {
    Configure("EN,DE");
    Locale::Instance().CommitLanguage(false);
    ASSERT_EQ(Stored(*m_player), "EN");
    SavePlayerLanguage(*m_player, "XX");
    LanguageListener listener;
    Then([&] { Press(KeyCodeEnterMain); });
    EXPECT_EQ(Show(true).Code, ModalAccepted);
    EXPECT_EQ(listener.Permanent, 0);
    EXPECT_EQ(Stored(*m_player), "XX");
}

} // namespace
} // namespace vux

// The player-selection popup: rows and scrolling, choosing, deleting, the new-player popup, names in any script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Player.h"
#include "core/PlayerManager.h"
#include "core/ResourceLoader.h"
#include "display/graphics/Text.h"
#include "runtime/standard/NewPlayerScreen.h"
#include "runtime/standard/SelectPlayerScreen.h"
#include "runtime/testing/StandardScreenFactoryScope.h"
#include "runtime/testing/StandardScreenFixture.h"
#include "screens/tobjects/TButtonCore.h"
#include "screens/tobjects/TCheckBox.h"
#include "screens/tobjects/TSlider.h"
#include "screens/tobjects/TText.h"

namespace vux {
namespace {

// Tests SelectPlayerScreen, the popup that lists players in a fixed number of rows, through the
// standard screens of the fixture's ScreenManager. Build rewrites the layout and text files,
// clears the resource cache and asks the manager for the select-player screen. Tests then queue
// steps with Then and run it with RunModal. They check the selection, the first shown row, the
// ticked check, button states, the slider and the PlayerManager's list. Tests that reach the
// new-player popup chain their own frame probe in front of the fixture's, acting on that popup's
// first drawn frame.
constexpr const wchar_t* kLayoutPath = L"framework/Popups/SelectPlayer";
// Pressing this code in the list opens the new-player popup, as the Insert test shows.
constexpr int kKeyInsert = 66;
constexpr int kKeyDelete = 67;

// Builds the layout text: the shared message box layout, a new-player layout, and the
// select-player layout with one Entry check and one Entry text per row. EntriesCount receives rows
// unchanged, so tests can pass 0 or -3. Only askBeforeDeleting adds the DeletePlayer question with
// yes and no buttons.
std::string Layouts(bool askBeforeDeleting, const std::string& rows = "8") {
    return std::string("<framework><Popups>") + test::kMessageBoxLayout +
           "<NewPlayer><TEdit><Edit><Source>fixed</Source><Width>200</Width><Height>20</Height></Edit></TEdit>"
           " <TButton><OK><Source>gfx/button</Source><Position>0,40</Position></OK>"
           "  <Cancel><Source>gfx/button</Source><Position>60,40</Position></Cancel></TButton></NewPlayer>"
           "<SelectPlayer><Width>400</Width><Height>500</Height><EntriesCount>" +
           rows +
           "</EntriesCount><OffsetEntries>30</OffsetEntries>"
           " <TCheckBox><Entry><Source>gfx/check</Source><Position>10,10</Position></Entry></TCheckBox>"
           " <TText><Entry><Source>fixed</Source><Width>200</Width><Position>40,10</Position>"
           "  <Text>New player</Text></Entry></TText>"
           " <TButton><ScrollUp><Source>gfx/button</Source><Position>300,10</Position></ScrollUp>"
           "  <ScrollDown><Source>gfx/button</Source><Position>300,300</Position></ScrollDown>"
           "  <OK><Source>gfx/button</Source><Position>10,400</Position></OK>"
           "  <Cancel><Source>gfx/button</Source><Position>100,400</Position></Cancel>"
           "  <Delete><Source>gfx/button</Source><Position>200,400</Position></Delete></TButton>"
           " <TSlider><Slider><Source>gfx/button</Source><Width>20</Width><Height>200</Height>"
           "  <Orientation>vertical</Orientation><Position>350,40</Position></Slider></TSlider>" +
           (askBeforeDeleting ? " <TMessage><DeletePlayer><Buttons>yes,no</Buttons></DeletePlayer></TMessage>" : "") +
           "</SelectPlayer></Popups></framework>";
}

// The question's texts exist only where the layout asks it: a text alone would describe the message too.
std::string Texts(bool askBeforeDeleting) {
    // {PlayerName} is filled with the name being deleted, giving "Delete Player 2 for good?" in
    // the delete test.
    return std::string("<framework><Common><Attention><EN>Note</EN></Attention></Common>") +
           (askBeforeDeleting ? "<Popups><SelectPlayer><TMessage><DeletePlayer><Header><EN>Delete</EN></Header>"
                                "<Message><EN>Delete {PlayerName} for good?</EN></Message></DeletePlayer></TMessage>"
                                "</SelectPlayer></Popups>"
                              : "") +
           "</framework>";
}

std::vector<std::wstring> PlayerNames() {
    std::vector<std::wstring> names;
    for (const RefCounterPtr<Player>& player : PlayerManager::Instance().GetPlayers())
        names.push_back(player->GetName());
    return names;
}

class SelectPlayerScreenTest : public test::StandardScreenFixture {
protected:
    // Each call rewrites both files, so a test can build the popup again with other settings. The
    // screen comes from the manager's standard screens, which m_factories provides.
    SelectPlayerScreen& Build(bool askBeforeDeleting = false, const std::string& rows = "8") {
        WriteXml("framework.xml", Layouts(askBeforeDeleting, rows));
        WriteXml("text_framework.xml", Texts(askBeforeDeleting));
        // Clears cached resources so the files just written are read.
        ResourceLoader::Instance().ClearCache();
        ScreenRefCounterPtr<Screen> screen;
        EXPECT_TRUE(m_manager->GetStandardScreens().GetScreen(StandardScreenSelectPlayer, screen));
        m_popup.Reset(dynamic_cast<SelectPlayerScreen*>(screen.Get()));
        return *m_popup;
    }
    // Names run from "Player 1" to "Player count", so index i in the list holds "Player i+1".
    void AddPlayers(int count) {
        for (int i = 1; i <= count; ++i) m_fixture.AddPlayer(L"Player " + std::to_wstring(i));
    }
    // Takes an index into the manager's list, in the order AddPlayers made them.
    void Activate(std::size_t index) {
        PlayerManager::Instance().SetActivePlayer(PlayerManager::Instance().GetPlayers()[index]);
    }
    // The names in the enabled rows, and the row that is ticked (-1 for none).
    std::vector<std::wstring> RowNames() const {
        std::vector<std::wstring> names;
        // Rows without a player are disabled and are skipped here; with no players the result is
        // empty.
        for (const auto& text : m_popup->GetRowTexts())
            if (text->GetOwnEnabled()) names.push_back(text->GetText()->GetText());
        return names;
    }
    // Returns the index among the visible rows, not the player index. With first row 4, player 11
    // is ticked in row 7.
    int TickedRow() const {
        const auto& checks = m_popup->GetRowChecks();
        for (std::size_t r = 0; r < checks.size(); ++r)
            if (checks[r]->Checked) return static_cast<int>(r);
        return -1;
    }
    bool Depressed(const std::wstring& name) const {
        RefCounterPtr<TButton> button;
        EXPECT_TRUE(FindTObject(m_popup->GetTObjectList(), name, button));
        return button->GetCore().Depressed;
    }
    // The check of row r, which ClickObject aims at to pick the player shown in that row.
    TObject& Row(std::size_t r) const { return *m_popup->GetRowChecks()[r]; }
    TSlider* FindSlider() const {
        RefCounterPtr<TSlider> slider;
        EXPECT_TRUE(FindTObject(m_popup->GetTObjectList(), L"Slider", slider));
        return slider.Get();
    }

    // Installs the standard screen factories for the fixture's life, which Build's GetScreen
    // relies on.
    test::StandardScreenFactoryScope m_factories;
    ScreenRefCounterPtr<SelectPlayerScreen> m_popup;
};

// Twelve players in eight rows with player 11 active: the first row is 12 - 8 = 4, so "Player 5"
// is on top and the last row is ticked. ScrollDown is depressed at the end of the list, while
// ScrollUp is not.
TEST_F(SelectPlayerScreenTest, TwelvePlayersInEightRowsWithTheLastActiveShowTheLastEight) {
    AddPlayers(12);
    Activate(11);
    Build();
    Then([&] {
        EXPECT_EQ(m_popup->GetFirstRow(), 4);
        EXPECT_EQ(m_popup->GetSelected(), 11);
        ASSERT_EQ(RowNames().size(), 8u);
        EXPECT_EQ(RowNames().front(), L"Player 5");
        EXPECT_EQ(TickedRow(), 7);
        EXPECT_TRUE(Depressed(L"ScrollDown"));
        EXPECT_FALSE(Depressed(L"ScrollUp"));
        // Down on the last player changes nothing.
        Press(KeyCodeDown);
        EXPECT_EQ(m_popup->GetSelected(), 11);
        // Up seven times stays in view; the eighth scrolls by one.
        for (int i = 0; i < 7; ++i) Press(KeyCodeUp);
        EXPECT_EQ(m_popup->GetSelected(), 4);
        EXPECT_EQ(m_popup->GetFirstRow(), 4);
        // Up from player 4, the top visible row, selects player 3 above the view, so the view
        // scrolls by one.
        Press(KeyCodeUp);
        EXPECT_EQ(m_popup->GetFirstRow(), 3);
        EXPECT_EQ(TickedRow(), 0);
        // The slider value is the selected index over the last index: 3 / 11.
        EXPECT_NEAR(FindSlider()->Value, 3.0f / 11.0f, 1e-6f);
        Press(KeyCodeEnterMain);
    });
    // Enter accepts the selection, making "Player 4" active.
    EXPECT_EQ(RunModal(*m_popup), ModalResult(ModalAccepted, std::wstring()));
    EXPECT_EQ(PlayerManager::Instance().GetActivePlayer()->GetName(), L"Player 4");
}

// 0, 1 and -3 all give one row. Each count gets a new manager, so the popup is built again from
// the rewritten layout rather than reused.
TEST_F(SelectPlayerScreenTest, RowCountsBelowOneGiveOneRow) {
    for (const char* rows : {"0", "1", "-3"}) {
        SCOPED_TRACE(rows);
        m_manager->Shutdown();
        m_manager = new ScreenManager(*m_context, m_harness.Pump());
        EXPECT_EQ(Build(false, rows).GetRowCount(), 1);
    }
}

// A first click on row 2 only selects "Player 3" and leaves the popup open. A click on the row
// already selected accepts it.
TEST_F(SelectPlayerScreenTest, ClickingTheSelectedRowConfirmsIt) {
    AddPlayers(3);
    Activate(0);
    Build();
    Then([&] { ClickObject(Row(2)); });
    Then([&] {
        EXPECT_EQ(m_popup->GetSelected(), 2);
        EXPECT_TRUE(m_popup->IsShown());
        ClickObject(Row(2));
    });
    EXPECT_EQ(RunModal(*m_popup).Code, ModalAccepted);
    EXPECT_EQ(PlayerManager::Instance().GetActivePlayer()->GetName(), L"Player 3");
}

// Names with non-ASCII Latin letters and Cyrillic ones are stored, reloaded and shown in the rows
// unchanged, in the order they were added.
TEST_F(SelectPlayerScreenTest, NamesInAnyScriptComeBackFromTheStoredList) {
    m_fixture.AddPlayer(L"Zoë");
    m_fixture.AddPlayer(L"Łukasz");
    m_fixture.AddPlayer(L"Ярослава");
    PlayerManager::Instance().Load();
    ASSERT_EQ(PlayerNames(), (std::vector<std::wstring>{L"Zoë", L"Łukasz", L"Ярослава"}));
    Build();
    Then([&] {
        EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"Zoë", L"Łukasz", L"Ярослава"}));
        Press(KeyCodeEscape);
    });
    EXPECT_EQ(RunModal(*m_popup).Code, ModalCancelled);
}

// The first Delete is answered No and both players stay. The second, answered Yes, deletes the
// active "Player 2". So both boxes show the same question, and the selection falls back to row 0.
TEST_F(SelectPlayerScreenTest, DeleteAsksWithTheNameAndOnlyYesDeletes) {
    AddPlayers(2);
    Activate(1);
    Build(true);
    MessageAnswerButton = L"No";
    Then([&] { Press(kKeyDelete); });
    Then([&] {
        EXPECT_EQ(PlayerNames().size(), 2u);
        MessageAnswerButton = L"Yes";
        Press(kKeyDelete);
    });
    Then([&] {
        EXPECT_EQ(PlayerNames(), std::vector<std::wstring>{L"Player 1"});
        EXPECT_EQ(RowNames(), std::vector<std::wstring>{L"Player 1"});
        EXPECT_EQ(m_popup->GetSelected(), 0);
        // The deleted player was active: the built-in one is now.
        EXPECT_EQ(PlayerManager::Instance().GetActivePlayer()->GetName(), L"Default");
        Press(KeyCodeEscape);
    });
    EXPECT_EQ(RunModal(*m_popup).Code, ModalCancelled);
    EXPECT_EQ(m_messages, (std::vector<std::wstring>{L"Delete Player 2 for good?", L"Delete Player 2 for good?"}));
}

// With no question set, Delete removes the only player at once, and the list opens the new-player
// popup with cancel off.
TEST_F(SelectPlayerScreenTest, DeletingTheOnlyPlayerWithoutAQuestionOpensTheNewPlayerPopupWithoutCancel) {
    AddPlayers(1);
    Activate(0);
    Build(false);
    Then([&] { Press(kKeyDelete); });
    ScreenRefCounterPtr<NewPlayerScreen> newPlayer;
    ASSERT_TRUE(m_manager->GetStandardScreens().GetScreenAs(StandardScreenNewPlayer, newPlayer));
    bool checked = false;
    // The fixture's probe is copied into the lambda, so it still runs the list's steps and answers
    // message boxes on every other frame.
    m_harness.FrameProbe = [&, previous = m_harness.FrameProbe](int frame) {
        if (!checked && newPlayer->IsActive() && newPlayer->GetDrawFrame() >= 0) {
            checked = true;
            EXPECT_TRUE(PlayerNames().empty());
            EXPECT_FALSE(newPlayer->IsCancelAllowed());
            // Escape cannot leave it; a name does.
            Press(KeyCodeEscape);
            EXPECT_TRUE(newPlayer->IsShown());
            Type(L"Bob");
            Press(KeyCodeEnterMain);
            return;
        }
        previous(frame);
    };
    // The list closes as accepted once "Bob" is made, and Bob is active.
    EXPECT_EQ(RunModal(*m_popup).Code, ModalAccepted);
    EXPECT_TRUE(checked);
    EXPECT_EQ(PlayerNames(), std::vector<std::wstring>{L"Bob"});
    EXPECT_EQ(PlayerManager::Instance().GetActivePlayer()->GetName(), L"Bob");
}

// With no players, nothing is selected and OK, Delete and Cancel are all depressed. Escape and
// Enter do nothing, yet a click on Cancel still closes the list with ModalCancelled.
TEST_F(SelectPlayerScreenTest, WithoutPlayersCancelIsDepressedAndOnlyItsClickCloses) {
    Build();
    Then([&] {
        EXPECT_EQ(m_popup->GetSelected(), -1);
        EXPECT_TRUE(Depressed(L"Cancel"));
        EXPECT_TRUE(Depressed(L"OK"));
        EXPECT_TRUE(Depressed(L"Delete"));
        EXPECT_TRUE(RowNames().empty());
        // The slider of an empty list selects nothing.
        FindSlider()->SetValue(0.7f);
        EXPECT_EQ(m_popup->GetSelected(), -1);
        Press(KeyCodeEscape);
        Press(KeyCodeEnterMain);
        EXPECT_TRUE(m_popup->IsShown());
        RefCounterPtr<TButton> cancel;
        ASSERT_TRUE(FindTObject(m_popup->GetTObjectList(), L"Cancel", cancel));
        ClickObject(*cancel);
    });
    EXPECT_EQ(RunModal(*m_popup).Code, ModalCancelled);
}

// A slider at 1.0 selects the last player, 11, and scrolls it into the last row with first row 4.
// Escape then leaves "Player 1" active, so the slider's choice is not applied.
TEST_F(SelectPlayerScreenTest, TheSliderPicksThePlayerAndScrollsItIntoView) {
    AddPlayers(12);
    Activate(0);
    Build();
    Then([&] {
        FindSlider()->SetValue(1.0f);
        EXPECT_EQ(m_popup->GetSelected(), 11);
        EXPECT_EQ(m_popup->GetFirstRow(), 4);
        EXPECT_EQ(TickedRow(), 7);
        Press(KeyCodeEscape);
    });
    EXPECT_EQ(RunModal(*m_popup).Code, ModalCancelled);
    EXPECT_EQ(PlayerManager::Instance().GetActivePlayer()->GetName(), L"Player 1");
}

// Insert opens the new-player popup with cancel allowed. Escape there returns to the list, and a
// step queued from inside the probe closes the list, so no player is added.
TEST_F(SelectPlayerScreenTest, InsertOffersANewPlayerWithCancel) {
    AddPlayers(2);
    Activate(0);
    Build();
    Then([&] { Press(kKeyInsert); });
    ScreenRefCounterPtr<NewPlayerScreen> newPlayer;
    ASSERT_TRUE(m_manager->GetStandardScreens().GetScreenAs(StandardScreenNewPlayer, newPlayer));
    bool seen = false;
    m_harness.FrameProbe = [&, previous = m_harness.FrameProbe](int frame) {
        if (!seen && newPlayer->IsActive() && newPlayer->GetDrawFrame() >= 0) {
            seen = true;
            EXPECT_TRUE(newPlayer->IsCancelAllowed());
            Press(KeyCodeEscape);
            // Back in the list, which stays open.
            Then([&] { Press(KeyCodeEscape); });
            return;
        }
        previous(frame);
    };
    EXPECT_EQ(RunModal(*m_popup).Code, ModalCancelled);
    EXPECT_TRUE(seen);
    EXPECT_EQ(PlayerNames().size(), 2u);
}

} // namespace
} // namespace vux

// The cursor layer over probe cursors: selection, hiding, the system arrow, drawing only inside, rates, reload.
#include <gtest/gtest.h>

#include "core/testing/DataFixture.h"
#include "core/testing/LogRecorder.h"
#include "display/testing/ContextFixture.h"
#include "display/window/MouseInput.h"
#include "screens/core/CursorScreen.h"
#include "screens/testing/ProbeTObject.h"

namespace vux {
namespace {

using test::ProbeJournal;

// Each test calls Build with its own cursor markup, then works with the cursor layer that Build
// creates over probe cursors.
class CursorScreenTest : public test::ProgramFolderTest {
protected:
    // The given markup is placed inside framework.xml, and the game world is 800 by 600.
    GameContext& Build(const std::string& cursors) {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        m_program.Write("data/xml/framework.xml", "<framework>" + cursors + "</framework>");
        m_program.Write("data/xml/project.xml", "<project/>");
        GameContext& context =
            m_fixture.Build("<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld></framework>");
        // Creating the layer registers it as the context's cursor manager, which the tests check
        // first.
        m_screen = new impl::CursorScreen(context);
        ProbeJournal().clear();
        return context;
    }
    ~CursorScreenTest() override {
        // The layer is dropped before the shared journal is cleared, so nothing written as it goes
        // carries over into the next test.
        m_screen = nullptr;
        ProbeJournal().clear();
    }

    // Clears the journal first, so the result holds only this call's draw entries.
    std::vector<std::wstring> Drawn() {
        ProbeJournal().clear();
        m_screen->Draw();
        return ProbeJournal();
    }

    // TCursor objects become probes that log Draw with their name.
    std::unique_ptr<test::ScopedTObjectFactory> m_probes = test::InstallProbe(L"TCursor");
    test::ContextFixture m_fixture;
    RefCounterPtr<impl::CursorScreen> m_screen;
};

TEST_F(CursorScreenTest, SelectsByNameAndMindsTheSystemArrow) {
    GameContext& context = Build("<TCursor><CursorStd/><CursorAni/></TCursor>");
    EXPECT_EQ(context.GetCursorManager(), m_screen.Get());
    EXPECT_TRUE(m_screen->IsActive());
    Window& window = context.GetWindow();
    MouseInput& mouse = window.GetMouseInput();

    // Outside the window nothing is drawn; inside, the first cursor.
    EXPECT_TRUE(Drawn().empty());
    // All buttons are up; entering at 10,10 puts the mouse inside the window.
    const bool buttons[MouseButtonCount] = {};
    mouse.OnEnter(buttons, 10, 10);
    EXPECT_EQ(Drawn(), std::vector<std::wstring>{L"Draw CursorStd"});
    EXPECT_FALSE(window.HasSystemCursor());

    EXPECT_TRUE(m_screen->SetCursor(L"CursorAni"));
    // SetCursor succeeds only for a name that appears in the layout, and a failed call leaves the
    // current cursor unchanged.
    EXPECT_FALSE(m_screen->SetCursor(L"Missing"));
    EXPECT_EQ(m_screen->GetCursor(), L"CursorAni");
    EXPECT_EQ(Drawn(), std::vector<std::wstring>{L"Draw CursorAni"});

    // Hidden: the arrow instead of the own cursor; SetCursor shows it again.
    m_screen->SetCursorHidden(true);
    EXPECT_TRUE(Drawn().empty());
    // The system arrow is checked after an Update.
    m_screen->Update();
    EXPECT_TRUE(window.HasSystemCursor());
    EXPECT_TRUE(m_screen->SetCursor(L"CursorStd"));
    EXPECT_FALSE(m_screen->IsCursorHidden());
    EXPECT_EQ(Drawn(), std::vector<std::wstring>{L"Draw CursorStd"});
    EXPECT_FALSE(window.HasSystemCursor());

    // Invisible: neither.
    m_screen->SetCursorVisible(false);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_FALSE(window.HasSystemCursor());
    // The mouse leaves the window so the test ends with it outside.
    mouse.OnLeave();
}

TEST_F(CursorScreenTest, MissingLayoutLeavesTheArrowAndReloadTakesOverTheManagerSlot) {
    // With no TCursor in the layout the layer starts hidden, has no current cursor, and leaves the
    // system arrow shown.
    GameContext& context = Build("");
    EXPECT_TRUE(m_screen->IsCursorHidden());
    EXPECT_FALSE(m_screen->SetCursor(L"CursorStd"));
    m_screen->Update();
    EXPECT_EQ(m_screen->GetCurrentCursor(), nullptr);
    EXPECT_TRUE(context.GetWindow().HasSystemCursor());

    // After Reload this reference points at the rebuilt layer while m_screen still holds the old
    // one, and the rebuilt layer is the one registered as manager.
    ScreenRefCounterPtr<Screen> held(m_screen.Get());
    m_screen->Reload(LoadProgress());
    EXPECT_NE(held.Get(), m_screen.Get());
    EXPECT_EQ(context.GetCursorManager(), dynamic_cast<impl::CursorManagerImpl*>(held.Get()));
    m_screen = nullptr; // the old layer going leaves the newer one registered
    EXPECT_EQ(context.GetCursorManager(), dynamic_cast<impl::CursorManagerImpl*>(held.Get()));
    held.Reset();
    // Once the last reference to the rebuilt layer goes, no cursor manager is left registered.
    EXPECT_EQ(context.GetCursorManager(), nullptr);
}

TEST(CursorRatesTest, RatesTextAndAverage) {
    // Rates are shown with one decimal; with 1234 only the first rate appears, while 312.25 and
    // 312.26 each add a second field.
    EXPECT_EQ(impl::CursorScreen::FormatRates(59.94f, 1234.0f), L"59.9");
    // Fixed notation rounds the exact half to even.
    EXPECT_EQ(impl::CursorScreen::FormatRates(59.94f, 312.25f), L"59.9 312.2");
    EXPECT_EQ(impl::CursorScreen::FormatRates(0.0f, 312.26f), L"0.0 312.3");
    // The average of the 25 samples, not the last one alone.
    impl::RateCounter counter;
    // Before the 25th sample the result stays 0. After it, 24 × 0.01 + 0.26 = 0.5 over 25 samples
    // gives an average of 0.02, which is 50 per second.
    for (int i = 0; i < 24; ++i) counter.AddSample(0.01);
    EXPECT_FLOAT_EQ(counter.GetResult(), 0.0f);
    counter.AddSample(0.26);
    EXPECT_FLOAT_EQ(counter.GetResult(), 50.0f);
}

} // namespace
} // namespace vux

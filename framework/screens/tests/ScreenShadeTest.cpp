// The screen shade: its settings, darkness under the global alpha, and stepping aside for colour fades.
#include <gtest/gtest.h>

#include "core/testing/DataFixture.h"
#include "display/render/Renderer.h"
#include "display/testing/ContextFixture.h"
#include "screens/core/ScreenShade.h"
#include "screens/core/ScreenTransitions.h"
#include "screens/testing/ProbeScreen.h"

namespace vux {
namespace {

// Each test calls Build once before it touches m_shaded or m_shade; until then both pointers are
// null.
class ScreenShadeTest : public test::ProgramFolderTest {
protected:
    // Writes the loader, framework and project settings into the program folder before the context
    // is built, so the shade reads `pauseShade` (a PauseShade element, or nothing) from
    // framework.xml. It then makes the shade over a probe screen named Game.
    GameContext& Build(const std::string& pauseShade) {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        m_program.Write("data/xml/framework.xml", "<framework>" + pauseShade + "</framework>");
        m_program.Write("data/xml/project.xml", "<project/>");
        GameContext& context =
            m_fixture.Build("<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld></framework>");
        m_shaded = new test::ProbeScreen(context, L"Game");
        m_shade = new impl::ScreenShade(context, m_shaded.Get());
        return context;
    }
    ~ScreenShadeTest() override {
        // Releasing both in the destructor body means they go before m_fixture and the program
        // folder are torn down.
        m_shade = nullptr;
        m_shaded = nullptr;
    }

    // Draws the shade as its own fade at `progress` would.
    float DarknessAt(float progress) {
        Renderer& renderer = *m_shaded->GetContext().GetRenderer();
        m_fixture.GetRenderer().BeginFrame();
        // SetGlobalAlpha returns the value it replaces, so the second call both restores the old
        // value and hands back `progress`, which shows that Draw left the global alpha as it found
        // it.
        const float previous = renderer.SetGlobalAlpha(progress);
        m_shade->Draw();
        EXPECT_FLOAT_EQ(renderer.SetGlobalAlpha(previous), progress); // restored
        m_fixture.GetRenderer().EndDrawing();
        m_fixture.GetRenderer().Present();
        // The last darkness is the shade's alpha scaled by the global alpha: with the default 0.5,
        // progress 0.5 gives 0.25.
        return m_shade->GetLastDarkness();
    }

    void BeginOnShaded(ScreenTransition* transition) {
        // Fires TransitionBegan from the shaded screen's own event source, as a transition
        // starting on that screen would.
        m_shaded->GetEventSource().FireEvent(&ScreenEventSink::TransitionBegan, m_shaded.Get(),
                                             RefCounterPtr<ScreenTransition>(transition));
    }

    test::ContextFixture m_fixture;
    RefCounterPtr<test::ProbeScreen> m_shaded;
    RefCounterPtr<impl::ScreenShade> m_shade;
};

TEST_F(ScreenShadeTest, DefaultsWithoutSettingsAndDarknessFollowsTheFade) {
    // With empty settings the alpha is 0.5, and fades of 0.5 s are used for both; index 0 is the
    // showing transition (ShowDuration) and index 1 the removing one (RemoveDuration).
    Build("");
    EXPECT_FLOAT_EQ(m_shade->GetAlpha(), 0.5f);
    EXPECT_EQ(m_shade->GetTransitionInfo(0).Type, TransitionFade);
    EXPECT_FLOAT_EQ(m_shade->GetTransitionInfo(0).Duration, 0.5f);
    EXPECT_FLOAT_EQ(m_shade->GetTransitionInfo(1).Duration, 0.5f);
    EXPECT_FLOAT_EQ(DarknessAt(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(DarknessAt(0.5f), 0.25f);
    EXPECT_FLOAT_EQ(DarknessAt(1.0f), 0.5f);
}

TEST_F(ScreenShadeTest, FullTransparencyDrawsNothingAndDurationsAreRead) {
    Build(
        "<PauseShade><Transparency>1</Transparency><ShowDuration>0.25</ShowDuration>"
        "<RemoveDuration>2</RemoveDuration></PauseShade>");
    // Transparency is the complement of alpha, so 1 gives alpha 0 and no darkness even at full
    // progress.
    EXPECT_FLOAT_EQ(m_shade->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(m_shade->GetTransitionInfo(0).Duration, 0.25f);
    EXPECT_FLOAT_EQ(m_shade->GetTransitionInfo(1).Duration, 2.0f);
    EXPECT_FLOAT_EQ(DarknessAt(1.0f), 0.0f);
}

TEST_F(ScreenShadeTest, ClosingBlackFadeStartsFromTheShadesDarkness) {
    Build("<PauseShade><Transparency>0.2</Transparency></PauseShade>");
    // Transparency 0.2 gives alpha 0.8, which is the darkness at progress 1.
    EXPECT_FLOAT_EQ(DarknessAt(1.0f), 0.8f);
    RefCounterPtr<ScreenTransitionColorFade> black(
        new ScreenTransitionColorFade(m_shaded.Get(), false, Color(0, 0, 0, 255), 1.0f));
    // A closing fade to black makes the shade step aside, and the shade passes its darkness on as
    // the fade's starting cover.
    BeginOnShaded(black.Get());
    EXPECT_TRUE(m_shade->IsSteppedAside());
    // Seamless: the fade covers at its start exactly as dark as the shade was.
    EXPECT_FLOAT_EQ(black->GetCoverAtProgressOne(), 0.8f);
}

TEST_F(ScreenShadeTest, OtherColourFadesStepAsideAndOtherTransitionsDoNot) {
    Build("");
    // Draws once at full darkness, so that any fade taking over the shade's darkness would see a
    // non-zero value.
    DarknessAt(1.0f);
    RefCounterPtr<ScreenTransitionFade> plain(new ScreenTransitionFade(m_shaded.Get(), false, 1.0f));
    // A plain fade has no colour, so the shade keeps drawing.
    BeginOnShaded(plain.Get());
    EXPECT_FALSE(m_shade->IsSteppedAside());
    RefCounterPtr<ScreenTransitionColorFade> openingBlack(
        new ScreenTransitionColorFade(m_shaded.Get(), true, Color(0, 0, 0, 255), 1.0f));
    // An opening black fade also makes the shade step aside, but it does not take the shade's
    // darkness: its cover stays 0.
    BeginOnShaded(openingBlack.Get());
    EXPECT_FLOAT_EQ(openingBlack->GetCoverAtProgressOne(), 0.0f);
    EXPECT_TRUE(m_shade->IsSteppedAside());
    RefCounterPtr<ScreenTransitionColorFade> white(
        new ScreenTransitionColorFade(m_shaded.Get(), false, Color(255, 255, 255, 255), 1.0f));
    BeginOnShaded(white.Get());
    // A closing white fade is not given the shade's darkness either, unlike the closing black fade
    // in the test above.
    EXPECT_FLOAT_EQ(white->GetCoverAtProgressOne(), 0.0f);
}

} // namespace
} // namespace vux

// Tests of screen transitions: descriptions from layouts, progress, colour fade, fade, slide, custom kinds
#include <gtest/gtest.h>

#include "display/testing/RecordingRenderer.h"
#include "screens/core/CustomTransitionRegistry.h"
#include "screens/core/ScreenTransitionFactory.h"
#include "screens/core/ScreenTransitions.h"
#include "screens/testing/ScreenFixture.h"

namespace vux {
namespace {

using test::ProbeScreen;

class ScreenTransitionTest : public test::ScreenFixture {
protected:
    // Builds the transition through the factory, passing no element and no settings; `duration` is
    // in seconds.
    RefCounterPtr<ScreenTransition> Make(ScreenTransitionType type, float duration, bool opening = true) {
        ScreenTransitionInfo info;
        info.Type = type;
        info.Duration = duration;
        RefCounterPtr<ScreenTransition> transition;
        CreateScreenTransition(m_screen.Get(), opening, info, nullptr, transition);
        return transition;
    }
    // One update after a frame of `delta` seconds on the transition's clock.
    static void Step(ScreenTransition& transition, float delta) {
        // The delta is set on the transition's own clock, not on the screen's, so a paused screen
        // clock does not hold the transition back.
        transition.GetClock().Delta = delta;
        transition.Update();
    }

    RefCounterPtr<ProbeScreen> m_screen{new ProbeScreen(Context(), L"s")};
};

TEST_F(ScreenTransitionTest, TypeNamesAndLayoutElements) {
    struct Case {
        const wchar_t* name;
        ScreenTransitionType type;
    };
    // Built-in type names ignore case. An empty name is Unset, and an unknown name such as Swirl
    // is Custom.
    for (const Case& c : {Case{L"", TransitionUnset}, Case{L"None", TransitionNone}, Case{L"fade", TransitionFade},
                          Case{L"FADE", TransitionFade}, Case{L"Swirl", TransitionCustom},
                          Case{L"fadeblack", TransitionFadeBlack}, Case{L"FadeWhite", TransitionFadeWhite},
                          Case{L"MoveLeft", TransitionMoveLeft}, Case{L"moveright", TransitionMoveRight},
                          Case{L"MoveTop", TransitionMoveTop}, Case{L"MoveBottom", TransitionMoveBottom}})
        EXPECT_EQ(GetScreenTransitionType(c.name), c.type) << WideToUtf8(c.name);

    // Index 0 reads OpenTransition and index 1 reads Transition. A Duration that is not a number
    // reads as 0, and a custom type keeps its element, so children such as Speed stay readable.
    RefCounterPtr<SettingsNode> both = test::SettingsFromXml(
        "<L><OpenTransition><Type>Fade</Type><Duration>0.5</Duration></OpenTransition>"
        "<Transition><Type>Swirl</Type><Duration>x</Duration><Speed>3</Speed></Transition></L>");
    ScreenTransitionInfo opening, closing;
    ReadScreenTransitionInfo(*both, opening, 0);
    ReadScreenTransitionInfo(*both, closing, 1);
    EXPECT_EQ(opening.Type, TransitionFade);
    EXPECT_FLOAT_EQ(opening.Duration, 0.5f);
    // A built-in kind keeps no element.
    EXPECT_FALSE(opening.Element);
    EXPECT_EQ(closing.Type, TransitionCustom);
    EXPECT_EQ(closing.TypeName, L"Swirl");
    EXPECT_FLOAT_EQ(closing.Duration, 0.0f);
    ASSERT_TRUE(closing.Element);
    EXPECT_EQ(closing.Element->GetValue(L"Speed", L""), L"3");

    ScreenTransitionInfo untouched;
    untouched.Type = TransitionMoveTop;
    // When neither element is present, the info is left as it was.
    ReadScreenTransitionInfo(*test::SettingsFromXml("<L/>"), untouched, 1);
    EXPECT_EQ(untouched.Type, TransitionMoveTop);
}

TEST_F(ScreenTransitionTest, ProgressFollowsTheTransitionsOwnClock) {
    RefCounterPtr<ScreenTransition> fade = Make(TransitionFade, 0.5f);
    auto& impl = dynamic_cast<ScreenTransitionFade&>(*fade);
    // The fade is concurrent while it runs, and after it ends it reports not concurrent.
    EXPECT_TRUE(fade->IsConcurrent());
    EXPECT_TRUE(m_screen->GetClock().IsPaused()); // the screen's clock does not stall it
    Step(*fade, 0.1f);
    // Progress moves before Begin runs: after 0.1 s of a 0.5 s fade it is already 0.2.
    EXPECT_FLOAT_EQ(impl.GetProgress(), 0.2f); // advanced before Begin
    EXPECT_TRUE(fade->HasBegun());
    EXPECT_FALSE(m_screen->IsActive());
    // Four more steps make 0.5 s, which gives progress 1. The end activates the screen, and the
    // screen got one update per step, 5 in all.
    for (int i = 0; i < 4; ++i) Step(*fade, 0.1f);
    EXPECT_FLOAT_EQ(impl.GetProgress(), 1.0f);
    EXPECT_TRUE(fade->HasEnded());
    EXPECT_TRUE(m_screen->IsActive());
    EXPECT_FALSE(fade->IsConcurrent());
    EXPECT_EQ(m_screen->Updates, 5);

    // A closing transition ends at progress 0, not 1; 0.8 s of a 0.5 s slide still stops there.
    RefCounterPtr<ScreenTransition> closing = Make(TransitionMoveLeft, 0.5f, false);
    Step(*closing, 0.4f);
    EXPECT_FALSE(m_screen->IsActive()); // deactivated as the closing transition begins
    Step(*closing, 0.4f);
    EXPECT_FLOAT_EQ(dynamic_cast<ScreenTransitionImpl&>(*closing).GetProgress(), 0.0f);
    EXPECT_TRUE(closing->HasEnded());
}

TEST_F(ScreenTransitionTest, ColorFadeCoversAsProgressSays) {
    RefCounterPtr<ScreenTransition> fade = Make(TransitionFadeBlack, 1.0f);
    auto& colorFade = dynamic_cast<ScreenTransitionColorFade&>(*fade);
    // A colour fade is sequential, unlike the concurrent fade above.
    EXPECT_TRUE(fade->IsSequential());
    auto& quad = dynamic_cast<test::RecordingPrimitiveRenderer&>(colorFade.GetQuadRenderer());
    std::vector<int> alphas;
    // Deltas 0, 0.5 and 0.5 on a 1 s opening fade give progress 0, 0.5 and 1; -1 marks a frame
    // where no quad was drawn.
    for (float delta : {0.0f, 0.5f, 0.5f}) {
        Step(*fade, delta);
        const std::size_t before = quad.Draws.size();
        fade->Draw();
        alphas.push_back(quad.Draws.size() > before ? quad.Draws.back().State.Color.a : -1);
    }
    // Alpha is 255 × (1 − progress), so 0.5 gives 127.5, which is recorded as 127.
    EXPECT_EQ(alphas, (std::vector<int>{255, 127, -1})); // progress 0, 0.5, 1 (no quad)
    // The last recorded quad is the one at progress 0.5. Its first 12 floats are four corners of
    // x, y and z that span the 800 × 600 world.
    const float* corners = reinterpret_cast<const float*>(quad.Draws.back().Vertices.data());
    EXPECT_EQ(std::vector<float>(corners, corners + 12),
              (std::vector<float>{0, 0, 0, 800, 0, 0, 800, 600, 0, 0, 600, 0}));
    // The screen itself is drawn in all three frames, whether or not a quad is drawn.
    EXPECT_EQ(m_screen->Draws, 3);
}

TEST_F(ScreenTransitionTest, ZeroLengthTransitionsDrawLikeFinishedOnes) {
    // A zero duration ends on the first update.
    RefCounterPtr<ScreenTransition> fade = Make(TransitionFadeWhite, 0.0f);
    auto& quad = dynamic_cast<test::RecordingPrimitiveRenderer&>(
        dynamic_cast<ScreenTransitionColorFade&>(*fade).GetQuadRenderer());
    Step(*fade, 0.0f);
    EXPECT_TRUE(fade->HasEnded());
    EXPECT_TRUE(m_screen->IsActive());
    fade->Draw();
    // Progress 1 on an opening fade leaves the screen uncovered, so no quad is drawn.
    EXPECT_TRUE(quad.Draws.empty()); // not covered for good

    // A negative duration also ends at once, and the finished slide sets no viewport offset.
    RefCounterPtr<ScreenTransition> slide = Make(TransitionMoveRight, -1.0f);
    Step(*slide, 0.0f);
    Renderer().Calls.clear();
    slide->Draw();
    EXPECT_EQ(std::count(Renderer().Calls.begin(), Renderer().Calls.end(), "SetViewportOffset"), 0);
}

TEST_F(ScreenTransitionTest, FadeAndSlideWrapTheScreensDraw) {
    RefCounterPtr<ScreenTransition> fade = Make(TransitionFade, 1.0f);
    RefCounterPtr<ScreenTransition> slide = Make(TransitionMoveBottom, 1.0f);
    float alpha = -1;
    Vec2F offset;
    // Records the global alpha and viewport offset in force while the screen draws; the offset is
    // put back right after it is read.
    m_screen->WhileDrawing = [&] {
        alpha = Renderer().GetGlobalAlpha();
        offset = Renderer().SetViewportOffset(Vec2F());
        Renderer().SetViewportOffset(offset);
    };
    Step(*fade, 0.25f);
    fade->Draw();
    // A quarter of the 1 s fade gives global alpha 0.25 during the screen's draw.
    EXPECT_FLOAT_EQ(alpha, 0.25f);
    EXPECT_FLOAT_EQ(Renderer().GetGlobalAlpha(), 1.0f); // restored
    Step(*slide, 0.25f);
    slide->Draw();
    // Progress 0.25 leaves 0.75 of the way still to go, and MoveBottom puts that on y as -0.75.
    EXPECT_EQ(offset, Vec2F(0, -0.75f));
    m_screen->WhileDrawing = nullptr;
}

// A custom kind that fails, and one that works.
class SwirlFactory : public CustomTransitionFactory {
public:
    // When `fail` is set, CreateTransition throws after it has already filled `out`.
    explicit SwirlFactory(bool fail) : m_fail(fail) {}
    std::wstring GetName() override { return L"Swirl"; }
    void CreateTransition(Screen* screen, bool opening, ScreenTransition*, float duration, SettingsNode*,
                          RefCounterPtr<ScreenTransition>& out) override {
        out = new ScreenTransitionFade(screen, opening, duration);
        if (m_fail) throw Exception(L"Swirl failed.");
    }

private:
    bool m_fail;
};

TEST_F(ScreenTransitionTest, CustomKindsAndTheirFallback) {
    ScreenTransitionInfo info;
    info.Type = TransitionCustom;
    info.TypeName = L"Swirl";
    info.Duration = 1.0f;
    RefCounterPtr<ScreenTransition> transition;
    CreateScreenTransition(m_screen.Get(), true, info, nullptr, transition);
    // No Swirl factory is registered yet, so the factory falls back to a base transition, which is
    // instant.
    EXPECT_EQ(typeid(*transition), typeid(ScreenTransition)); // none registered: instant

    CustomTransitionRegistry& registry = CustomTransitionRegistry::Instance();
    // Both factories are kept under the same name and the failing one is found first; its
    // exception leads to the instant fallback.
    registry.Register(new SwirlFactory(true));
    registry.Register(new SwirlFactory(false)); // the first of a name wins
    CreateScreenTransition(m_screen.Get(), true, info, nullptr, transition);
    EXPECT_EQ(typeid(*transition), typeid(ScreenTransition));
    // Unregistering removes the failing factory and leaves the working one, which yields a fade.
    registry.Unregister(L"Swirl");
    CreateScreenTransition(m_screen.Get(), true, info, nullptr, transition);
    EXPECT_EQ(typeid(*transition), typeid(ScreenTransitionFade));
    info.TypeName = L"swirl"; // names of custom kinds are exact
    // The lowercase name finds no factory, so the result is instant again.
    CreateScreenTransition(m_screen.Get(), true, info, nullptr, transition);
    EXPECT_EQ(typeid(*transition), typeid(ScreenTransition));
    // The second Unregister removes the last Swirl factory.
    registry.Unregister(L"Swirl");
    EXPECT_FALSE(registry.Find(L"Swirl"));
}

} // namespace
} // namespace vux

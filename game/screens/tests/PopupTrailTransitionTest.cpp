// The "popuptrail" screen transition: the slide in from below and out upward, the particle trail, its scale and
// clock, the closing transition that waits for the trail to die out, the factory's cached effect and screen rebuilds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PyroParticles.h"
#include "core/testing/DataFixture.h"
#include "display/testing/ContextFixture.h"
#include "game/screens/PopupTrailTransition.h"
#include "game/screens/PopupTrailTransitionFactory.h"
#include "screens/core/CustomTransitionRegistry.h"
#include "screens/core/ScreenTransitionFactory.h"
#include "screens/core/TScreen.h"
#include "screens/core/TransitionSequence.h"
#include "screens/testing/ProbeScreen.h"
#include "screens/tobjects/ParticleEffectCache.h"

namespace Tidewell {
namespace {

using vux::RefCounterPtr;

// Registers a factory of the transition for one test and takes it out again.
class RegisteredFactory {
public:
    RegisteredFactory() : m_factory(new PopupTrailTransitionFactory) {
        vux::CustomTransitionRegistry::Instance().Register(m_factory.Get());
    }
    ~RegisteredFactory() { vux::CustomTransitionRegistry::Instance().Unregister(L"popuptrail"); }
    RegisteredFactory(const RegisteredFactory&) = delete;
    RegisteredFactory& operator=(const RegisteredFactory&) = delete;

    PopupTrailTransitionFactory& Get() const { return *m_factory; }

private:
    RefCounterPtr<PopupTrailTransitionFactory> m_factory;
};

// Two popups of 300 × 200 in an 800 × 600 world: "Popup" opens and closes with a trail, "Plain" without one.
constexpr const char* Layouts =
    "<project><Screens>"
    "<Popup><Width>300</Width><Height>200</Height><Position>center</Position><Center>center</Center>"
    "  <Transition><Type>popuptrail</Type><Duration>0.5</Duration>"
    "    <TrailEmitter><Source>project/Effects/trail.pyro</Source><EmitterName>Trail</EmitterName>"
    "      <Width>150</Width><Position>center, bottom</Position></TrailEmitter>"
    "  </Transition></Popup>"
    "<Plain><Width>300</Width><Height>200</Height>"
    "  <Transition><Type>popuptrail</Type><Duration>1</Duration></Transition></Plain>"
    "</Screens></project>";

// "Trail" emits endlessly; its particles live 0.2 seconds.
constexpr const char* Effects =
    "pyro 1\n"
    "emitter Trail\n rate 50\n life 0.2\nend\n"
    "emitter Other\n rate 5\n life 1\nend\n";

class PopupTrailTransitionTest : public vux::test::ProgramFolderTest {
protected:
    PopupTrailTransitionTest() {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        m_program.Write("data/project/Effects/trail.pyro", Effects);
        m_program.Write("data/project/Effects/other.pyro", Effects);
        m_program.Write("data/xml/framework.xml", "<framework/>");
        m_program.Write("data/xml/project.xml", Layouts);
        m_context =
            &m_fixture.Build("<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld></framework>");
    }

    RefCounterPtr<vux::TScreen> MakeScreen(const std::wstring& name) {
        return RefCounterPtr<vux::TScreen>(
            new vux::TScreen(vux::TScreenDescription(L"project/Screens/" + name, vux::TScreenKindPopup), *m_context,
                             vux::LoadProgress()));
    }
    static RefCounterPtr<PopupTrailTransition> Make(vux::Screen* screen, bool opening, float duration,
                                                    vux::SettingsNode* node, vux::ScreenTransition* other = nullptr) {
        return RefCounterPtr<PopupTrailTransition>(new PopupTrailTransition(screen, opening, other, duration, node));
    }
    // The layout element of the "Popup" layout's transition, with its trail.
    vux::SettingsNode* TrailElement(vux::Screen& screen) { return screen.GetTransitionInfo(0).Element.Get(); }
    // One frame of `delta` seconds on the transition's own clock.
    static void Step(vux::ScreenTransition& transition, float delta) {
        transition.GetClock().Delta = delta;
        transition.Update();
    }
    static bool HasLiveParticles(const vux::TParticleEmitter& trail) {
        return trail.GetEmitter()->GetLibraryEmitter().GetParticleState() == PyroParticles::ParticlesLive;
    }

    vux::test::ContextFixture m_fixture;
    vux::GameContext* m_context = nullptr;
};

TEST_F(PopupTrailTransitionTest, ItRisesFromBelowIntoPlaceAndLeavesUpwardOutOfView) {
    // distance = half the popup's 200 + half the world's 600; the translation follows the progress
    // before each frame's step.
    struct Case {
        bool opening;
        std::vector<float> translations;
    };
    for (const Case& c : {Case{true, {400, 300, 200, 100, 0}}, Case{false, {0, -100, -200, -300, -400}}}) {
        SCOPED_TRACE(c.opening ? "opening" : "closing");
        RefCounterPtr<vux::TScreen> screen = MakeScreen(L"Plain");
        screen->SetTranslation(vux::Vec2F(7, 0));
        RefCounterPtr<PopupTrailTransition> transition =
            Make(screen.Get(), c.opening, 1.0f, screen->GetTransitionInfo(0).Element.Get());
        EXPECT_FLOAT_EQ(transition->GetDistance(), 400.0f);
        EXPECT_FLOAT_EQ(transition->GetSign(), c.opening ? 1.0f : -1.0f);
        EXPECT_FALSE(transition->GetTrail()); // no "TrailEmitter": it only slides
        std::vector<float> seen;
        std::vector<bool> finished;
        for (int frame = 0; frame < 5; ++frame) {
            Step(*transition, 0.25f);
            seen.push_back(screen->GetTranslation().y);
            finished.push_back(transition->IsFinished());
            EXPECT_FLOAT_EQ(screen->GetTranslation().x, 7.0f); // only the vertical part moves
        }
        EXPECT_EQ(seen, c.translations);
        // Without a trail even the closing transition ends with its progress.
        EXPECT_EQ(finished, (std::vector<bool>{false, false, false, true, true}));
        EXPECT_TRUE(transition->HasEnded());
    }
}

TEST_F(PopupTrailTransitionTest, AScreenThatIsNoLayoutScreenNeitherMovesNorTrails) {
    RefCounterPtr<vux::TScreen> popup = MakeScreen(L"Popup");
    RefCounterPtr<vux::test::ProbeScreen> probe(new vux::test::ProbeScreen(*m_context, L"probe"));
    for (bool opening : {true, false}) {
        RefCounterPtr<PopupTrailTransition> transition = Make(probe.Get(), opening, 0.5f, TrailElement(*popup));
        EXPECT_EQ(transition->GetMovingScreen(), nullptr);
        EXPECT_FALSE(transition->GetTrail());
        EXPECT_FLOAT_EQ(transition->GetDistance(), 0.0f);
        Step(*transition, 0.25f);
        EXPECT_FALSE(transition->IsFinished());
        Step(*transition, 0.25f);
        EXPECT_TRUE(transition->IsFinished()); // a plain timed transition
        EXPECT_TRUE(transition->HasEnded());
        const int draws = probe->Draws;
        transition->Draw();
        EXPECT_EQ(probe->Draws, draws + 1);
    }
}

TEST_F(PopupTrailTransitionTest, TheTrailIsScaledToThePopupsWidthRunsOnTheTransitionsClockAndDrawsOverIt) {
    // The popup is 300 wide; a "Width" that is not positive counts as the default 100.
    struct Case {
        const char* width;
        float scale;
    };
    RefCounterPtr<vux::TScreen> screen = MakeScreen(L"Popup");
    for (const Case& c : {Case{"", 3.0f}, Case{"<Width>150</Width>", 2.0f}, Case{"<Width>600</Width>", 0.5f},
                          Case{"<Width>0</Width>", 3.0f}, Case{"<Width>-50</Width>", 3.0f}}) {
        SCOPED_TRACE(c.width);
        RefCounterPtr<vux::SettingsNode> node = vux::test::SettingsFromXml(
            std::string("<Transition><TrailEmitter><Source>project/Effects/trail.pyro</Source>") + c.width +
            "</TrailEmitter></Transition>");
        RefCounterPtr<PopupTrailTransition> transition = Make(screen.Get(), true, 0.5f, node.Get());
        ASSERT_TRUE(transition->GetTrail());
        EXPECT_FLOAT_EQ(transition->GetTrail()->GetEmitter()->GetLibraryEmitter().GetScale(), c.scale);
        EXPECT_EQ(&transition->GetTrail()->GetClock(), &transition->GetClock());
    }

    // The screen's own clock stands still; the trail moves with the transition's.
    RefCounterPtr<PopupTrailTransition> transition = Make(screen.Get(), true, 0.5f, TrailElement(*screen));
    screen->GetClock().Delta = 0.0f;
    Step(*transition, 0.1f);
    EXPECT_TRUE(transition->GetTrail()->Emitting);
    EXPECT_FLOAT_EQ(transition->GetTrail()->GetEmitter()->GetTime(), 0.1f);
    EXPECT_TRUE(HasLiveParticles(*transition->GetTrail()));
    transition->Draw();
    const vux::DrawStamp stamp = transition->GetTrail()->GetEmitter()->GetDrawStamp();
    EXPECT_EQ(stamp.Frame, screen->GetDrawFrame());
    EXPECT_EQ(stamp.Pass, screen->GetDrawPass()); // in the screen's pass, so over it
}

TEST_F(PopupTrailTransitionTest, ALayoutSelectsItAndTheClosingTransitionCarriesTheTrailOutUntilItDiesOut) {
    RegisteredFactory factory;
    RefCounterPtr<vux::TScreen> screen = MakeScreen(L"Popup");
    RefCounterPtr<vux::impl::TransitionSequence> sequence(new vux::impl::TransitionSequence(*m_context, screen.Get()));
    auto latest = [&]() -> vux::ScreenTransition& { return sequence->GetLatestNode()->GetTransition(); };
    auto frame = [&](float delta) {
        latest().GetClock().Delta = delta;
        sequence->Update();
    };

    auto* opening = dynamic_cast<PopupTrailTransition*>(&latest());
    ASSERT_NE(opening, nullptr);
    ASSERT_TRUE(opening->GetTrail());
    EXPECT_TRUE(factory.Get().GetCachedEmitter());
    const RefCounterPtr<vux::TParticleEmitter> trail = opening->GetTrail();
    for (int i = 0; i < 5; ++i) frame(0.125f); // four frames of progress, one in place
    EXPECT_TRUE(opening->IsFinished());
    EXPECT_FALSE(trail->Emitting); // in place: the trail no longer emits
    EXPECT_FLOAT_EQ(screen->GetTranslation().y, 0.0f);

    sequence->CloseCurrent();
    auto* closing = dynamic_cast<PopupTrailTransition*>(&latest());
    ASSERT_NE(closing, nullptr);
    ASSERT_FALSE(closing->IsOpening());
    EXPECT_EQ(closing->GetTrail(), trail); // the same emitter goes on
    EXPECT_FALSE(opening->GetTrail());
    EXPECT_EQ(&trail->GetClock(), &closing->GetClock());

    frame(0.125f);
    EXPECT_TRUE(trail->Emitting);
    for (int i = 0; i < 3; ++i) frame(0.125f);
    EXPECT_FLOAT_EQ(closing->GetProgress(), 0.0f);
    EXPECT_TRUE(closing->HasEnded()); // the screen's transition is over...
    EXPECT_TRUE(HasLiveParticles(*trail));
    EXPECT_FALSE(closing->IsFinished()); // ...but the popup stays until the trail has died out

    int frames = 0;
    while (!closing->IsFinished() && frames < 20) {
        EXPECT_TRUE(HasLiveParticles(*trail));
        frame(0.05f);
        ++frames;
    }
    EXPECT_TRUE(closing->IsFinished());
    EXPECT_FALSE(HasLiveParticles(*trail));
    EXPECT_GE(frames, 3); // particles live 0.2 seconds
    EXPECT_FALSE(trail->Emitting);
}

TEST_F(PopupTrailTransitionTest, ClosingTrailsThatCanShowNoMoreParticlesDoNotHoldThePopup) {
    // An endless emitter that never got to emit, and an exactly counting one that stops drawing its
    // particles once switched off: neither has anything left to show when the popup is gone.
    struct Case {
        const char* name;
        const char* extra;
        float duration;
        bool liveWhenFinished;
    };
    RefCounterPtr<vux::TScreen> screen = MakeScreen(L"Popup");
    for (const Case& c :
         {Case{"instant", "", 0.0f, false},
          Case{"exact count", "<ExactParticleCountEmitter>true</ExactParticleCountEmitter>", 0.5f, true}}) {
        SCOPED_TRACE(c.name);
        RefCounterPtr<vux::SettingsNode> node = vux::test::SettingsFromXml(
            std::string("<Transition><TrailEmitter><Source>project/Effects/trail.pyro</Source>") + c.extra +
            "</TrailEmitter></Transition>");
        RefCounterPtr<PopupTrailTransition> closing = Make(screen.Get(), false, c.duration, node.Get());
        ASSERT_TRUE(closing->GetTrail());
        EXPECT_FALSE(closing->IsFinished()); // the trail has not started yet
        int frames = 0;
        while (!closing->IsFinished() && frames < 10) {
            Step(*closing, 0.125f);
            ++frames;
        }
        EXPECT_TRUE(closing->IsFinished());
        // Finished in the first frame that no longer emits: the one after the progress is over.
        EXPECT_EQ(frames, c.duration > 0.0f ? 5 : 1);
        EXPECT_EQ(HasLiveParticles(*closing->GetTrail()), c.liveWhenFinished);
    }
}

TEST_F(PopupTrailTransitionTest, AClosingTransitionTakesOverOnlyTheTrailOfItsOwnScreen) {
    RefCounterPtr<vux::TScreen> first = MakeScreen(L"Popup");
    RefCounterPtr<vux::TScreen> second = MakeScreen(L"Plain");
    RefCounterPtr<PopupTrailTransition> opening = Make(first.Get(), true, 0.5f, TrailElement(*first));
    const RefCounterPtr<vux::TParticleEmitter> trail = opening->GetTrail();
    ASSERT_TRUE(trail);

    // The trail belongs to the first screen and must not outlive it.
    RefCounterPtr<PopupTrailTransition> other = Make(second.Get(), false, 0.5f, nullptr, opening.Get());
    EXPECT_FALSE(other->GetTrail());
    EXPECT_EQ(opening->GetTrail(), trail);
    // An opening transition makes its own trail.
    RefCounterPtr<PopupTrailTransition> reopening = Make(first.Get(), true, 0.5f, nullptr, opening.Get());
    EXPECT_FALSE(reopening->GetTrail());
    EXPECT_EQ(opening->GetTrail(), trail);

    RefCounterPtr<PopupTrailTransition> closing = Make(first.Get(), false, 0.5f, nullptr, opening.Get());
    EXPECT_EQ(closing->GetTrail(), trail);
    EXPECT_FALSE(opening->GetTrail());
}

TEST_F(PopupTrailTransitionTest, TheFactoryLoadsTheTrailEffectOnceAndForGood) {
    RefCounterPtr<PopupTrailTransitionFactory> factory(new PopupTrailTransitionFactory);
    EXPECT_EQ(factory->GetName(), L"popuptrail");
    RefCounterPtr<vux::TScreen> screen = MakeScreen(L"Popup");
    RefCounterPtr<vux::SettingsNode> bare = vux::test::SettingsFromXml("<Transition/>");
    RefCounterPtr<vux::SettingsNode> other = vux::test::SettingsFromXml(
        "<Transition><TrailEmitter><Source>project/Effects/other.pyro</Source></TrailEmitter></Transition>");

    RefCounterPtr<vux::ScreenTransition> out;
    factory->CreateTransition(screen.Get(), true, nullptr, 0.5f, nullptr, out);
    factory->CreateTransition(screen.Get(), true, nullptr, 0.5f, bare.Get(), out);
    EXPECT_FALSE(factory->GetCachedEmitter()); // nothing to load yet
    ASSERT_NE(dynamic_cast<PopupTrailTransition*>(out.Get()), nullptr);

    factory->CreateTransition(screen.Get(), true, nullptr, 0.5f, TrailElement(*screen), out);
    const RefCounterPtr<vux::CachedParticleEmitter> cached = factory->GetCachedEmitter();
    ASSERT_TRUE(cached);
    RefCounterPtr<vux::ScreenTransition> previous = out;
    factory->CreateTransition(screen.Get(), false, previous.Get(), 0.5f, other.Get(), out);
    EXPECT_EQ(factory->GetCachedEmitter(), cached); // kept from the first
    EXPECT_NE(out, previous);
    // The closing transition carries the opening one's trail on rather than loading the other effect.
    ASSERT_TRUE(dynamic_cast<PopupTrailTransition&>(*out).GetTrail());
    EXPECT_EQ(dynamic_cast<PopupTrailTransition&>(*out).GetTrail()->GetEmitter()->GetEffectsFile(),
              cached->GetEffectsFile());

    // The effect stays loaded when no transition holds it any more.
    out = nullptr;
    previous = nullptr;
    vux::impl::ParticleEffectCache* cache = vux::impl::ParticleEffectCache::PeekShared();
    ASSERT_NE(cache, nullptr);
    RefCounterPtr<vux::ParticleEffectsFile> file;
    cache->GetEffectsFile(L"project/Effects/trail.pyro", file);
    EXPECT_EQ(file, cached->GetEffectsFile());
}

TEST_F(PopupTrailTransitionTest, ReplacingTheScreenDropsTheTrailAndTheTransitionFollowsTheNewScreen) {
    RefCounterPtr<vux::TScreen> screen = MakeScreen(L"Popup");
    RefCounterPtr<PopupTrailTransition> transition = Make(screen.Get(), true, 0.5f, TrailElement(*screen));
    ASSERT_TRUE(transition->GetTrail());
    Step(*transition, 0.1f);

    RefCounterPtr<vux::TScreen> replacement = MakeScreen(L"Popup");
    screen->Replace(replacement.Get());
    EXPECT_FALSE(transition->GetTrail());
    EXPECT_EQ(transition->GetScreen(), replacement.Get());
    EXPECT_EQ(transition->GetMovingScreen(), replacement.Get());
    EXPECT_FALSE(screen->GetEventSource().HasEventSink(transition.Get()));
    EXPECT_TRUE(replacement->GetEventSource().HasEventSink(transition.Get()));

    // The old screen may go now; the transition goes on with the new one.
    screen = nullptr;
    Step(*transition, 0.1f);
    EXPECT_FLOAT_EQ(replacement->GetTranslation().y, 400.0f * (1.0f - 0.2f));
    transition->Draw();
    transition = nullptr;
    EXPECT_EQ(replacement->GetRefCount(), 1);
}

} // namespace
} // namespace Tidewell

// The particle T-object from layouts: the shared effect cache, layout keys, random placement, emission
// switching, and fading-effect lists of particle emitters.

#include "screens/tobjects/TParticleEmitter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Exception.h"
#include "core/testing/DataFixture.h"
#include "display/testing/ContextFixture.h"
#include "screens/testing/ProbeScreen.h"
#include "screens/testing/ProbeTObject.h"
#include "screens/testing/RandomUnitScope.h"
#include "screens/tobjects/FadingEffect.h"
#include "screens/tobjects/ParticleEffectCache.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TObjectRegistry.h"

namespace vux {
namespace {

using test::RandomUnitScope;

// Loads particle emitters from a layout screen and checks what they share and how they run. The
// constructor writes a program folder with two effect files: sparks.pyro, with emitters First and
// Last, and broken.pyro, with a negative life. It also writes a project layout whose Fx screen
// holds one emitter per key under test, plus three screens that must fail to load. It then builds
// an 800 × 600 context and a probe screen named Fx, and registers the TParticleEmitter factory,
// keeping whatever factory it displaced so the destructor can restore it. Load fills m_list from a
// layout path, Get finds an emitter by name, and Step sets the emitter's clock delta before one
// Update.
class TParticleEmitterTest : public test::ProgramFolderTest {
protected:
    TParticleEmitterTest() {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        // The lives matter below: Last lives 0.2 s, and Plain uses Last, so a few tenths of a
        // second without emission leave Plain with no live particles.
        m_program.Write("data/project/Effects/sparks.pyro",
                        "pyro 1\nemitter First\n rate 20\n life 0.3\nend\n"
                        "emitter Last\n rate 10\n life 0.2\nend\n");
        // A life of -1 is out of range, so loading the Broken screen fails with the message
        // checked in FailuresOfTheLayoutOrTheFileAreFrameworkExceptions.
        m_program.Write("data/project/Effects/broken.pyro", "pyro 1\nemitter A\n life -1\nend\n");
        m_program.Write("data/xml/framework.xml", "<framework/>");
        // Each Fx object varies one key. Shouting spells Plain's source in other letter cases so
        // that both reach the same cache entry, and Truthy and Capital differ only in the case of
        // RandomPos. NoSource, Missing and Broken each hold one emitter that cannot load.
        m_program.Write("data/xml/project.xml",
                        "<project><Screens><Fx><TParticleEmitter>"
                        "  <Plain><Source>project/Effects/sparks.pyro</Source><Position>30, 40</Position></Plain>"
                        "  <Shouting><Source>Project/Effects/SPARKS.pyro</Source><EmitterName>First</EmitterName>"
                        "    <Scale>0</Scale><StartDelay>0.5</StartDelay><RestartPeriod>2</RestartPeriod></Shouting>"
                        "  <Exact><Source>project/Effects/sparks.pyro</Source>"
                        "    <ExactParticleCountEmitter>true</ExactParticleCountEmitter></Exact>"
                        "  <Screenwide><Source>project/Effects/sparks.pyro</Source><RandomPos>screen</RandomPos>"
                        "    <Position>right, bottom</Position></Screenwide>"
                        "  <Truthy><Source>project/Effects/sparks.pyro</Source><RandomPos>true</RandomPos></Truthy>"
                        "  <Capital><Source>project/Effects/sparks.pyro</Source><RandomPos>True</RandomPos></Capital>"
                        "  <Parent><Source>project/Effects/sparks.pyro</Source><RandomPos>parent</RandomPos></Parent>"
                        "  <Always><Source>project/Effects/sparks.pyro</Source><AlwaysActive>true</AlwaysActive>"
                        "  </Always>"
                        "</TParticleEmitter></Fx>"
                        "<NoSource><TParticleEmitter><A/></TParticleEmitter></NoSource>"
                        "<Missing><TParticleEmitter><A><Source>project/Effects/none.pyro</Source></A>"
                        "</TParticleEmitter></Missing>"
                        "<Broken><TParticleEmitter><A><Source>project/Effects/broken.pyro</Source></A>"
                        "</TParticleEmitter></Broken>"
                        "</Screens></project>");
        // The random placement test scales its unit draws by this 800 × 600 world.
        m_context =
            &m_fixture.Build("<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld></framework>");
        // Emitters without AlwaysActive or a clock of their own step on this screen's clock.
        m_screen = new test::ProbeScreen(*m_context, L"Fx");
        // SetFactory hands back the factory it replaced, if any; the destructor removes this one
        // and puts that one back.
        m_registered = TObjectRegistry::Instance().SetFactory(
            std::make_unique<TObjectFactoryT<TParticleEmitter>>(L"TParticleEmitter"));
    }
    ~TParticleEmitterTest() override {
        // Releases the loaded emitters while their factory is still registered.
        m_list = nullptr;
        TObjectRegistry::Instance().RemoveFactory(L"TParticleEmitter");
        if (m_registered) TObjectRegistry::Instance().SetFactory(std::move(m_registered));
    }

    void Load(const wchar_t* path = L"project/Screens/Fx") {
        // Throws the framework Exception when an object's layout or effect file is bad; m_screen
        // is passed as the list's owner.
        m_list = TObjectList::LoadFromResource(path, m_screen.Get(), LoadProgress());
    }
    // A linear search by name. An absent name throws so the test fails at once, and an object of
    // another type under that name makes the reference dynamic_cast throw std::bad_cast.
    TParticleEmitter& Get(const wchar_t* name) {
        for (const auto& object : m_list->GetObjects())
            if (object->GetName() == name) return dynamic_cast<TParticleEmitter&>(*object);
        throw std::runtime_error("no such object");
    }
    // Updates with the screen's clock showing `delta`.
    void Step(TParticleEmitter& emitter, float delta) {
        // The clock is usually the screen's, shared by every emitter on Fx, so this also sets the
        // delta that the next Update of any other such emitter reads.
        emitter.GetClock().Delta = delta;
        emitter.Update();
    }

    test::ContextFixture m_fixture;
    GameContext* m_context = nullptr;
    RefCounterPtr<test::ProbeScreen> m_screen;
    std::unique_ptr<TObjectFactory> m_registered;
    RefCounterPtr<TObjectList> m_list;
};

TEST_F(TParticleEmitterTest, SourcesDifferingInCaseShareOneFileThatGoesWithItsLastHolder) {
    Load();
    // PeekShared returns the cache without creating one; it is null whenever nothing holds a
    // cached file.
    impl::ParticleEffectCache* cache = impl::ParticleEffectCache::PeekShared();
    ASSERT_NE(cache, nullptr);
    // Two spellings of the source make only one entry, because the lookup ignores letter case.
    EXPECT_EQ(cache->GetEntryCount(), 1u);
    EXPECT_EQ(Get(L"Plain").GetEmitter()->GetEffectsFile().Get(),
              Get(L"Shouting").GetEmitter()->GetEffectsFile().Get());

    // A cached holder keeps the file in the cache past the emitters.
    RefCounterPtr<CachedParticleEmitter> holder;
    // A cached emitter built from Plain's layout node takes its own reference to the same effects
    // file.
    CachedParticleEmitter::Create(holder, m_context->GetRenderer().Get(), *Get(L"Plain").GetLayoutNode());
    ParticleEffectsFile* file = holder->GetEffectsFile().Get();
    // Dropping the list destroys every emitter, yet the cache survives because the holder still
    // references the file.
    m_list = nullptr;
    EXPECT_EQ(impl::ParticleEffectCache::PeekShared(), cache);
    RefCounterPtr<ParticleEffectsFile> again;
    // A third spelling of the path still finds that same file.
    cache->GetEffectsFile(L"PROJECT/Effects/Sparks.pyro", again);
    EXPECT_EQ(again.Get(), file);
    again = nullptr;
    // With the last reference gone, the shared cache itself is released and PeekShared returns
    // null.
    holder = nullptr;
    EXPECT_EQ(impl::ParticleEffectCache::PeekShared(), nullptr);
}

TEST_F(TParticleEmitterTest, LayoutKeysSetTheEmitter) {
    Load();
    TParticleEmitter& plain = Get(L"Plain");
    EXPECT_EQ(plain.GetEmitter()->GetEmitterName(), "Last"); // default: the file's last emitter
    // The layout leaves integer snapping off and points ParentCensor at the owning T-object.
    EXPECT_FALSE(plain.GetEmitter()->GetPlacement().MaintainIntegerPosition);
    EXPECT_EQ(plain.GetEmitter()->GetPlacement().ParentCensor, &plain);
    EXPECT_EQ(&plain.GetClock(), &m_screen->GetClock());
    RefCounterPtr<Graphic> graphic;
    // The graphic handed out is the emitter object itself.
    plain.GetGraphic(graphic);
    EXPECT_EQ(graphic.Get(), plain.GetEmitter().Get());

    TParticleEmitter& shouting = Get(L"Shouting");
    EXPECT_EQ(shouting.GetEmitter()->GetEmitterName(), "First");
    EXPECT_EQ(shouting.GetEmitter()->GetLibraryEmitter().GetScale(), 1.0f); // a scale of 0 is taken as 1
    EXPECT_EQ(shouting.GetEmitter()->GetStartDelay(), 0.5f);
    EXPECT_EQ(shouting.GetEmitter()->GetRestartPeriod(), 2.0f);
    EXPECT_TRUE(Get(L"Exact").IsExactParticleCountEmitter());
    // AlwaysActive swaps in the renderer's default clock, so this emitter is stepped apart from
    // the screen's clock.
    EXPECT_EQ(&Get(L"Always").GetClock(), &m_context->GetRenderer()->GetDefaultClock());

    // RandomPos "screen" and "true" both mean screen placement and "parent" means the container.
    // "True" with a capital is not recognised and leaves placement off.
    EXPECT_EQ(Get(L"Screenwide").GetRandomPositionMode(), RandomPositionScreen);
    EXPECT_EQ(Get(L"Truthy").GetRandomPositionMode(), RandomPositionScreen);
    EXPECT_EQ(Get(L"Capital").GetRandomPositionMode(), RandomPositionNone);
    EXPECT_EQ(Get(L"Parent").GetRandomPositionMode(), RandomPositionContainer);
}

TEST_F(TParticleEmitterTest, FailuresOfTheLayoutOrTheFileAreFrameworkExceptions) {
    EXPECT_THROW(Load(L"project/Screens/NoSource"), Exception);
    try {
        Load(L"project/Screens/Missing");
        FAIL() << "loaded";
    } catch (const Exception& e) {
        // A source that names no file is reported with its path as written in the layout.
        EXPECT_EQ(e.GetMessage(), L"Resource is not found or invalid \"project/Effects/none.pyro\".");
    }
    try {
        Load(L"project/Screens/Broken");
        FAIL() << "loaded";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetMessage(), L"Effect file \"effect\", line 3: \"-1\" lies outside 0.001 .. 1e+06.");
    }
    // None of the failed loads leaves a file in the shared cache, so the cache is gone.
    EXPECT_EQ(impl::ParticleEffectCache::PeekShared(), nullptr);
}

TEST_F(TParticleEmitterTest, RandomPositionIsChosenOnceInTheScreenVerticalFirst) {
    std::vector<float> draws = {0.25f, 0.5f};
    std::size_t next = 0;
    // Every random unit draw in this scope comes from the lambda, which cycles 0.25, 0.5; next
    // counts the draws.
    RandomUnitScope random([&] { return draws[next++ % draws.size()]; });
    Load();
    TParticleEmitter& emitter = Get(L"Screenwide");
    // The first update picks the place. The first draw, 0.25, is vertical (0.25 × 600 = 150), and
    // the second, 0.5, is horizontal (0.5 × 800 = 400).
    Step(emitter, 0.1f);
    const GraphicPlacement& placement = emitter.GetEmitter()->GetPlacement();
    // The laid-out right, bottom anchors are cleared, so the drawn position counts as absolute.
    EXPECT_EQ(placement.HorizontalAnchor, AnchorNone);
    EXPECT_EQ(placement.VerticalAnchor, AnchorNone);
    EXPECT_FLOAT_EQ(placement.Position.x, 400.0f); // fx = 0.5 of 800
    EXPECT_FLOAT_EQ(placement.Position.y, 150.0f); // fy = 0.25 of 600
    Step(emitter, 0.1f);
    // A second update draws nothing more: the place is chosen once and the pending flag is
    // cleared.
    EXPECT_EQ(next, 2u);
    EXPECT_FALSE(emitter.IsRandomPositionPending());
}

TEST_F(TParticleEmitterTest, ExactCountEmitterFreezesWhileNotEmittingOthersLiveOut) {
    Load();
    TParticleEmitter& exact = Get(L"Exact");
    TParticleEmitter& plain = Get(L"Plain");
    // Half a second of emission fills both emitters before they are switched off.
    for (TParticleEmitter* emitter : {&exact, &plain}) Step(*emitter, 0.5f);
    const int exactLive = exact.GetEmitter()->GetLibraryEmitter().GetLiveParticleCount();
    ASSERT_GT(exactLive, 0);
    exact.Emitting = false;
    plain.Emitting = false;
    // Renderer calls are counted from here to show that the frozen emitter draws nothing.
    const std::size_t drawsBefore = m_fixture.GetRenderer().Calls.size();
    Step(exact, 0.1f);
    exact.Draw();
    EXPECT_EQ(exact.GetEmitter()->GetLibraryEmitter().GetLiveParticleCount(), exactLive);
    EXPECT_EQ(m_fixture.GetRenderer().Calls.size(), drawsBefore); // invisible
    const int emitted = plain.GetEmitter()->GetLibraryEmitter().GetTotalEmitted();
    // Three 0.1 s steps outlast the 0.2 s life of Last, so Plain ends with no particles and has
    // added none.
    for (int i = 0; i < 3; ++i) Step(plain, 0.1f);
    EXPECT_EQ(plain.GetEmitter()->GetLibraryEmitter().GetTotalEmitted(), emitted); // no new ones
    EXPECT_EQ(plain.GetEmitter()->GetLibraryEmitter().GetLiveParticleCount(), 0);  // lives of 0.2 s are over
}

TEST_F(TParticleEmitterTest, AClockOfItsOwnStepsTheEmitterInsteadOfTheScreens) {
    Load();
    TParticleEmitter& plain = Get(L"Plain");
    RefCounterPtr<RendererClock> own(new RendererClock);
    // SetClock replaces the screen's clock for this emitter only.
    plain.SetClock(own);
    EXPECT_EQ(&plain.GetClock(), own.Get());
    // The screen's clock no longer moves it; its own does.
    m_screen->GetClock().Delta = 0.5f;
    // The screen's clock says 0.5 s but the emitter's own clock says 0, and the update reads only
    // its own clock, so nothing is emitted.
    own->Delta = 0.0f;
    plain.Update();
    EXPECT_EQ(plain.GetEmitter()->GetLibraryEmitter().GetTotalEmitted(), 0);
    own->Delta = 0.5f;
    plain.Update();
    EXPECT_GT(plain.GetEmitter()->GetLibraryEmitter().GetTotalEmitted(), 0);
}

TEST_F(TParticleEmitterTest, FadingListsDropEmittersOnceTheyHaveFaded) {
    Load();
    TParticleEmitter& delayed = Get(L"Shouting"); // start delay 0.5
    TParticleEmitter& exact = Get(L"Exact");
    TParticleEmitter& plain = Get(L"Plain");
    // Each entry wraps one emitter; UpdateFadingEffects steps the entries and drops those whose
    // effect is over.
    FadingEffectList list;
    AddParticleEmitterFadingEffect(list, &delayed);
    AddParticleEmitterFadingEffect(list, &exact);
    AddParticleEmitterFadingEffect(list, &plain);
    m_screen->GetClock().Delta = 0.25f;
    UpdateFadingEffects(list);
    ASSERT_EQ(list.size(), 3u); // the delayed one is alive in its delay
    // 0.25 s is less than Shouting's 0.5 s start delay, so it has not started yet but is still
    // kept.
    EXPECT_FALSE(delayed.GetEmitter()->IsStarted());

    exact.Emitting = false;
    // With emission off, the exact-count emitter is dropped at once instead of waiting on its
    // frozen particles.
    UpdateFadingEffects(list);
    ASSERT_EQ(list.size(), 2u); // the exact-count emitter goes when it stops emitting
    // Removal keeps the order of the rest: Shouting first, then Plain.
    EXPECT_EQ(list[1]->GetTObject(), &plain);

    // A disabled emitter is neither updated nor drawn, but still dropped once dead.
    plain.SetEnabled(false);
    plain.Emitting = false;
    // Its time is read here to show that the next update leaves a disabled emitter unstepped.
    const float time = plain.GetEmitter()->GetTime();
    UpdateFadingEffects(list);
    DrawFadingEffects(list);
    EXPECT_EQ(plain.GetEmitter()->GetTime(), time);
    // It is still listed: its particles are alive because it was not stepped.
    ASSERT_EQ(list.size(), 2u);
    plain.SetEnabled(true);
    // Once re-enabled, a 0.5 s step outlasts the 0.2 s particle life.
    m_screen->GetClock().Delta = 0.5f;
    UpdateFadingEffects(list); // its particles die now
    plain.SetEnabled(false);
    // Even while disabled, the dead emitter is dropped by this update, which leaves only Shouting.
    UpdateFadingEffects(list);
    EXPECT_EQ(list.size(), 1u);
    ClearFadingEffects(list);
    EXPECT_TRUE(list.empty());
}

} // namespace
} // namespace vux

// The completion overlay: its panel on the drawer's own clock, its sound, and its end once the effect time is over and
// the panel's particles have died out, or a fixed time later at the latest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/testing/ClockDriver.h"
#include "game/cityview/BuildingCompleteDrawer.h"
#include "game/cityview/testing/BuildingDrawerFixture.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TParticleEmitter.h"

namespace Tidewell {
namespace {

using Events = std::vector<std::string>;

// Builds one emitter element tagged `name` that points at the overlay effect source and names
// `emitter` in it. `extra` goes in just before the closing tag. For example, Emitter("Late",
// "Sparks", "<StartDelay>100</StartDelay>") gives
// <Late><Source>…</Source><EmitterName>Sparks</EmitterName><StartDelay>100</StartDelay></Late>.
std::string Emitter(const std::string& name, const std::string& emitter, const std::string& extra = "") {
    return "<" + name + "><Source>" + test::kOverlayEffectPath + "</Source><EmitterName>" + emitter + "</EmitterName>" +
           extra + "</" + name + ">";
}

// Wraps the emitter elements in a 20 by 20 BuildingCompletePanel. An empty `duration` leaves the
// effect time at its default; otherwise it carries an EffectDuration element, as the die-out cases
// pass.
std::string Panel(const std::string& duration, const std::string& emitters) {
    return "<BuildingCompletePanel><Width>20</Width><Height>20</Height>" + duration + "<TParticleEmitter>" + emitters +
           "</TParticleEmitter></BuildingCompletePanel>";
}

class BuildingCompleteDrawerTest : public test::BuildingDrawerTest {
protected:
    // A cottage whose construction ends now.
    vux::RefCounterPtr<CityCore::Building> Complete() {
        // The tests below look for the completion overlay straight after this returns, with no
        // frame in between, so reaching full progress is what adds it.
        const vux::RefCounterPtr<CityCore::Building> cottage = Add(L"cottage", {4, 6});
        cottage->GetPaintState().Color = CityCore::ColorRed;
        cottage->GetBuildState().SetProgress(1.0f, CityCore::CityTime());
        return cottage;
    }
    // Frames of `step` seconds on the overlay's clock until it ends; the seconds that took, or -1 after `limit`.
    float SecondsToEnd(CityCore::Building& building, float step, float limit) {
        // A building without the overlay gives -1, the same value as running out of time.
        BuildingCompleteDrawer* overlay = Overlay<BuildingCompleteDrawer>(building);
        if (overlay == nullptr) return -1.0f;
        // Only the overlay's clock is stepped here, by `step` per frame, so the time counted is
        // the overlay's own and not the screen's.
        vux::test::ClockDriver clock(overlay->GetClock(), step);
        float elapsed = 0.0f;
        // `elapsed` grows before the frame, so the value returned includes the frame that removed
        // the overlay. With a step of 0.05 and a limit of 20 that is at most 400 frames.
        while (elapsed < limit) {
            clock.Step();
            elapsed += step;
            Frame();
            if (Overlay<BuildingCompleteDrawer>(building) == nullptr) return elapsed;
        }
        return -1.0f;
    }
};

// With an empty panel setting the overlay is still made, and its sound starts when the building
// completes, before any frame.
TEST_F(BuildingCompleteDrawerTest, WithoutItsPanelTheOverlayEndsAtOnceButItsSoundStarts) {
    SetCompletePanel("");
    Start();
    const vux::RefCounterPtr<CityCore::Building> cottage = Complete();
    BuildingCompleteDrawer* overlay = Overlay<BuildingCompleteDrawer>(*cottage);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetLayer(), CityCore::MapLayer::BuildingEffects);
    EXPECT_EQ(overlay->GetPanel(), nullptr);
    EXPECT_EQ(SoundEvents(), Events{"complete_start"});
    // A single frame is enough to remove an overlay that has no panel.
    Frame();
    EXPECT_EQ(Overlay<BuildingCompleteDrawer>(*cottage), nullptr);

    // Under an inactive city screen the sound keeps quiet.
    CityScreen().SetActive(false);
    // SoundEvents already handed back complete_start, so the empty list below means this second
    // completion made no sound, even though its overlay exists.
    const vux::RefCounterPtr<CityCore::Building> other = Add(L"cottage", {10, 6});
    other->GetPaintState().Color = CityCore::ColorRed;
    other->GetBuildState().SetProgress(1.0f, CityCore::CityTime());
    EXPECT_NE(Overlay<BuildingCompleteDrawer>(*other), nullptr);
    EXPECT_EQ(SoundEvents(), Events{});
}

TEST_F(BuildingCompleteDrawerTest, ThePanelsEmittersRunOnTheOverlaysClockForFiveSecondsByDefault) {
    SetCompletePanel(Panel("", Emitter("First", "Sparks") + Emitter("Second", "Pulse")));
    Start();
    const vux::RefCounterPtr<CityCore::Building> cottage = Complete();
    BuildingCompleteDrawer* overlay = Overlay<BuildingCompleteDrawer>(*cottage);
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->GetPanel(), nullptr);
    const CityCore::FloatPair site = cottage->GetSitePosition();
    EXPECT_EQ(overlay->GetPanel()->GetPlacement().Position, vux::Vec2F(site.first, site.second));
    // No EffectDuration was given, so the default of five seconds applies.
    EXPECT_FLOAT_EQ(overlay->GetRemaining(), 5.0f);
    const vux::TObjectList::Objects& children = overlay->GetPanel()->GetChildList().GetObjects();
    ASSERT_EQ(children.size(), 2u);
    auto& first = dynamic_cast<vux::TParticleEmitter&>(*children[0]);
    auto& second = dynamic_cast<vux::TParticleEmitter&>(*children[1]);
    // Both emitters share the overlay's clock object, which is why stepping that one clock drives
    // the whole panel.
    EXPECT_EQ(&first.GetClock(), &overlay->GetClock());
    EXPECT_EQ(&second.GetClock(), &overlay->GetClock());

    // The screen's clock stands still: the effect runs on its own.
    vux::test::ClockDriver clock(overlay->GetClock(), 0.25f);
    // Twenty frames of 0.25 s make exactly the five default seconds.
    for (int frame = 0; frame < 20; ++frame) {
        clock.Step();
        Frame(0.0f);
    }
    EXPECT_FLOAT_EQ(overlay->GetRemaining(), 0.0f);
    EXPECT_TRUE(first.GetEmitter()->GetParticlesSeen());
    // The emitters are switched off in their order, each once the one before it has died out.
    EXPECT_FALSE(first.Emitting);
    EXPECT_TRUE(second.Emitting);
    // The overlay outlives its effect time while the second emitter still emits.
    ASSERT_NE(Overlay<BuildingCompleteDrawer>(*cottage), nullptr);
    // Up to eight more quarter-second frames, two seconds, for the first emitter's particles to
    // die and the second to be switched off.
    for (int frame = 0; frame < 8 && second.Emitting; ++frame) {
        clock.Step();
        Frame(0.0f);
    }
    EXPECT_FALSE(second.Emitting);
}

// `what` names the test instance. `earliest` and `latest` bound the overlay-clock seconds from
// completion to the overlay's end.
struct DieOutCase {
    const char* what;
    std::string emitters;
    float earliest;
    float latest;
};

class BuildingCompleteDieOutTest : public BuildingCompleteDrawerTest, public testing::WithParamInterface<DieOutCase> {};

TEST_P(BuildingCompleteDieOutTest, TheOverlayEndsOnceItsParticlesDieOutAndNeverWaitsForEver) {
    // One second of effect time, so every case can end at one second at the earliest.
    SetCompletePanel(Panel("<EffectDuration>1</EffectDuration>", GetParam().emitters));
    Start();
    const vux::RefCounterPtr<CityCore::Building> cottage = Complete();
    // A result of -1, a time-out or a missing overlay, fails the lower bound below.
    const float seconds = SecondsToEnd(*cottage, 0.05f, 20.0f);
    // The 0.001 slack absorbs the float sum of twenty 0.05 steps, which can land just under 1.0.
    EXPECT_GE(seconds, GetParam().earliest - 0.001f);
    EXPECT_LE(seconds, GetParam().latest);
}

// The first case ends within 0.6 s of the effect time. The delayed emitter never produced, so it
// ends within two frames of one second. Lasting particles are cut off kDieOutLimit after the
// effect time, again within two frames. Each instance is named by `what`.
INSTANTIATE_TEST_SUITE_P(Emitters, BuildingCompleteDieOutTest,
                         testing::Values(DieOutCase{"ParticlesThatDieOut", Emitter("Sparks", "Sparks"), 1.0f, 1.6f},
                                         // An emitter switched off before it ever produced counts as dead.
                                         DieOutCase{"StillInItsStartDelay",
                                                    Emitter("Late", "Sparks", "<StartDelay>100</StartDelay>"), 1.0f,
                                                    1.1f},
                                         DieOutCase{"ParticlesThatWouldLiveOn", Emitter("Lasting", "Lasting"),
                                                    1.0f + BuildingCompleteDrawer::kDieOutLimit,
                                                    1.1f + BuildingCompleteDrawer::kDieOutLimit}),
                         [](const testing::TestParamInfo<DieOutCase>& param) { return std::string(param.param.what); });

} // namespace
} // namespace Tidewell

// The aging overlay: star, years left and upgrade pulse from the countdown; its end with aging or demolition.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "display/graphics/Text.h"
#include "display/render/Texture.h"
#include "display/testing/SpriteDrawRecorder.h"
#include "game/cityview/BuildingAgingDrawer.h"
#include "game/cityview/testing/BuildingDrawerFixture.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TParticleEmitter.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {
namespace {

// Counts recorded sprite draws by texture pointer. This separates the star's draws from every
// other sprite drawn in the pass.
int DrawCount(const vux::test::SpriteDrawRecorder& recorder, const vux::Texture* texture) {
    int count = 0;
    for (const vux::test::SpriteDraw& draw : recorder.Draws())
        if (draw.TexturePointer == texture) ++count;
    return count;
}

// Adds, on top of the building-drawer fixture, a helper that sets up a cottage whose aging has
// already begun.
class BuildingAgingDrawerTest : public test::BuildingDrawerTest {
protected:
    // A built cottage whose aging has started with `countdown` years left.
    vux::RefCounterPtr<CityCore::Building> AgingCottage(int countdown) {
        // The cottage is marked built and aging with the given countdown before the start event
        // fires. The overlay is created from that state.
        const vux::RefCounterPtr<CityCore::Building> cottage = Add(L"cottage", {4, 6});
        cottage->GetBuildState().BuildProgress = 1.0f;
        cottage->GetAgingState().Started = true;
        cottage->GetAgingState().Countdown = countdown;
        // Firing AgingStarted is what makes the aging overlay appear for the cottage.
        cottage->Fire(&CityCore::BuildingEventSink::AgingStarted);
        return cottage;
    }
};

TEST_F(BuildingAgingDrawerTest, TheLastYearTurnsTheStarRedAndAddsTheUpgradePulse) {
    Start();
    const vux::RefCounterPtr<CityCore::Building> cottage = AgingCottage(2);
    // The overlay found here is kept, so later steps can check that the same object is reused.
    BuildingAgingDrawer* aging = Overlay<BuildingAgingDrawer>(*cottage);
    ASSERT_NE(aging, nullptr);
    EXPECT_EQ(aging->GetLayer(), CityCore::MapLayer::BuildingOverlays);
    const CityCore::FloatPair site = cottage->GetSitePosition();

    struct Case {
        int countdown;
        const wchar_t* star;
        bool pulse;
    };
    // The star is green at 2 years left. It turns red at 1 and 0 years, when the pulse is added.
    // Going back to 5 turns it green again and removes the pulse.
    for (const Case& c : {Case{2, L"AgingStarGreen", false}, Case{1, L"AgingStarRed", true},
                          Case{0, L"AgingStarRed", true}, Case{5, L"AgingStarGreen", false}}) {
        // Changing the countdown alone does not update the overlay; the AgingChanged event must be
        // fired.
        cottage->GetAgingState().Countdown = c.countdown;
        cottage->Fire(&CityCore::BuildingEventSink::AgingChanged);
        // AgingChanged rebuilds the overlay's parts inside the same overlay object rather than
        // replacing the overlay.
        ASSERT_EQ(Overlay<BuildingAgingDrawer>(*cottage), aging) << "rebuilt in place";
        EXPECT_EQ(aging->GetStar()->GetName(), c.star) << c.countdown;
        EXPECT_EQ(aging->GetStar()->GetSprite()->GetPlacement().Position, vux::Vec2F(site.first, site.second));
        // The countdown is shown as its decimal number, for example "2" for two years left.
        EXPECT_EQ(aging->GetCountdownText()->GetText()->GetText(), std::to_wstring(c.countdown));
        EXPECT_EQ(aging->GetCountdownText()->GetText()->GetPlacement().Position, vux::Vec2F(site.first, site.second));
        ASSERT_EQ(aging->GetPulse() != nullptr, c.pulse) << c.countdown;
        if (c.pulse) {
            EXPECT_EQ(aging->GetPulse()->GetName(), L"UpgradePulse");
            EXPECT_EQ(aging->GetPulse()->GetEmitter()->GetPlacement().Position, vux::Vec2F(site.first, site.second));
        }

        // A frame runs first so the overlay is up to date before the passes are recorded.
        Frame();
        vux::test::SpriteDrawRecorder recorder;
        // The full pass draws the star exactly once.
        Map().Draw(CityCore::MapDrawMode::Full);
        const vux::Texture* star = aging->GetStar()->GetSprite()->GetTexture().Get();
        EXPECT_EQ(DrawCount(recorder, star), 1) << c.countdown;
        recorder.Clear();
        // The plain pass leaves the aging overlay out entirely.
        Map().Draw(CityCore::MapDrawMode::Plain);
        EXPECT_EQ(DrawCount(recorder, star), 0) << "plain pass";
    }
}

TEST_F(BuildingAgingDrawerTest, TheOverlayEndsWithDemolitionOrWithAging) {
    Start();
    // The demolished cottage has a countdown. The renewed one is only marked as aging, so its
    // overlay is built from the start event alone.
    const vux::RefCounterPtr<CityCore::Building> demolished = AgingCottage(2);
    const vux::RefCounterPtr<CityCore::Building> renewed = Add(L"cottage", {10, 6});
    renewed->GetAgingState().Started = true;
    renewed->Fire(&CityCore::BuildingEventSink::AgingStarted);
    Frame();
    ASSERT_NE(Overlay<BuildingAgingDrawer>(*demolished), nullptr);
    ASSERT_NE(Overlay<BuildingAgingDrawer>(*renewed), nullptr);

    // Any demolition progress above zero ends the overlay at the next frame, even though aging is
    // still marked as started.
    demolished->GetDemolishState().DemolishProgress = 0.01f; // still aging
    renewed->GetAgingState().Started = false;
    // Both overlays end at this frame; neither is removed by the state change alone.
    Frame();
    EXPECT_EQ(Overlay<BuildingAgingDrawer>(*demolished), nullptr);
    EXPECT_EQ(Overlay<BuildingAgingDrawer>(*renewed), nullptr);

    // Aging that starts again gets one overlay, however often the start is told.
    renewed->GetAgingState().Started = true;
    // Firing the start twice must still leave exactly one aging overlay.
    renewed->Fire(&CityCore::BuildingEventSink::AgingStarted);
    renewed->Fire(&CityCore::BuildingEventSink::AgingStarted);
    const std::vector<BuildingExtraDrawer*> overlays = Overlays(*renewed);
    EXPECT_EQ(std::count_if(overlays.begin(), overlays.end(),
                            [](BuildingExtraDrawer* o) { return o->GetKind() == BuildingExtraKind::Aging; }),
              1);
}

TEST_F(BuildingAgingDrawerTest, AMissingRequiredTemplateRaisesTheNotFoundError) {
    // With the countdown text template removed, the aging overlay cannot be built.
    DropTemplate("AgingCountdown");
    Start();
    const vux::RefCounterPtr<CityCore::Building> cottage = Add(L"cottage", {4, 6});
    cottage->GetAgingState().Started = true;
    cottage->GetAgingState().Countdown = 3;
    // The error comes from firing the start event. Any other outcome fails the test.
    try {
        cottage->Fire(&CityCore::BuildingEventSink::AgingStarted);
        FAIL() << "no error";
    } catch (const vux::Exception& error) {
        // The message names the missing object and its class.
        EXPECT_EQ(error.GetMessage(),
                  L"T-object was not found: check the object name and type. ObjectName = "
                  L"AgingCountdown (class vux::TText).");
    }
}

} // namespace
} // namespace Tidewell

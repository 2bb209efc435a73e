// The city's pictures: the whole map drawn for the minificator in plain and full mode, and the JPEG snapshot.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/MemoryOutputStream.h"
#include "core/testing/FakeStreams.h"
#include "core/testing/MessageOf.h"
#include "display/graphics/Minificator.h"
#include "display/image/Image.h"
#include "display/media/ImageFormatEncoderJpeg.h"
#include "display/media/ImageLoader.h"
#include "display/render/RenderTarget.h"
#include "display/render/Texture.h"
#include "display/testing/ClockDriver.h"
#include "display/testing/ImageFixtures.h"
#include "display/testing/SpriteDrawRecorder.h"
#include "game/cityview/BuildingAgingDrawer.h"
#include "game/cityview/GroundTileDrawer.h"
#include "game/cityview/JpegBalanceTrackerImage.h"
#include "game/cityview/PlayCityMinificatedImage.h"
#include "game/cityview/testing/BuildingDrawerFixture.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/map/GroundMap.h"
#include "screens/tobjects/TImage.h"

namespace Tidewell {
namespace {

// What a probe drawer saw at one draw.
struct ProbeDraw {
    // The mode flag the map drawer passed to Draw; the Plain-mode tests expect it true and the
    // Full-mode tests expect it false.
    bool plain = false;
    // Points at the renderer's projection while Draw ran, so a test can tell the picture's own
    // projection from the screen's or the default one.
    vux::WorldProjection* projection = nullptr;
    vux::RectF visibleWorld;
    vux::RenderTarget* target = nullptr;
};

// A drawer that draws nothing and notes, at each draw, the flag and what the renderer had current.
class ProbeDrawer : public CityCore::MapItemDrawer {
public:
    ProbeDrawer(CityCore::MapDrawingContext* context, vux::Renderer& renderer, const vux::RectI& cells)
        : MapItemDrawer(context), m_renderer(renderer), m_cells(cells) {}

    CityCore::MapLayer GetLayer() override { return CityCore::MapLayer::Objects; }
    void GetBounds(vux::RectI& bounds) override { bounds = m_cells; }
    void Update(bool& /*finished*/) override {}
    void Draw(bool plain) override {
        if (Fail) vux::ThrowException(L"Probe drawer failed.");
        // The projection is read live from the renderer, so each draw records whatever Render had
        // made current at that moment.
        vux::WorldProjection& projection = m_renderer.GetWorldProjection();
        // The target is stored as a raw pointer, so the Minificator test can check which level
        // target the map was drawn into.
        Draws.push_back(
            {plain, &projection, projection.GetView().GetVisibleRect(), m_renderer.GetRenderTarget().Get()});
    }

    std::vector<ProbeDraw> Draws;
    // When set, Draw throws before recording anything; the projection-restore test uses this.
    bool Fail = false;

private:
    vux::Renderer& m_renderer;
    vux::RectI m_cells;
};

// Counts the recorded sprite draws that used the given texture, comparing by pointer only.
int DrawsOf(const vux::test::SpriteDrawRecorder& recorder, const vux::Texture* texture) {
    int count = 0;
    for (const vux::test::SpriteDraw& draw : recorder.Draws())
        if (draw.TexturePointer == texture) ++count;
    return count;
}

// Walks every layer index from zero up to kMapLayerCount and adds up the drawers in each.
std::size_t DrawersIn(const CityCore::MapDrawer& map) {
    std::size_t count = 0;
    for (int layer = 0; layer < CityCore::kMapLayerCount; ++layer)
        count += map.GetLayer(static_cast<CityCore::MapLayer>(layer)).size();
    return count;
}

// The overlay templates of the building drawers, the city drawer over the running game and its city screen active.
class CityImagesTest : public test::BuildingDrawerTest {
protected:
    // The whole map in world units: from the origin to the grid's MapWidth by MapHeight.
    vux::RectF WholeMap() {
        const CityCore::MapGrid& grid = City().GetGroundMap()->GetGrid();
        return vux::RectF(0.0f, 0.0f, static_cast<float>(grid.MapWidth), static_cast<float>(grid.MapHeight));
    }

    // The city screen is made active before the picture is built over the fixture's city drawer in
    // the given mode.
    vux::RefCounterPtr<PlayCityMinificatedImage> MakeImage(CityCore::MapDrawMode mode) {
        CityScreen().SetActive(true);
        return new PlayCityMinificatedImage(&CityDrawer(), mode);
    }

    // A probe over a few cells of the map, held by the city drawer's map drawer.
    vux::RefCounterPtr<ProbeDrawer> AddProbe() {
        vux::RefCounterPtr<ProbeDrawer> probe =
            new ProbeDrawer(&CityDrawer().GetDrawingContext(), Renderer(), vux::RectI(8, 8, 9, 9));
        // The probe is added to the live map drawer, so any render of the picture also calls its
        // Draw.
        CityDrawer().GetMapDrawer().AddItemDrawer(probe.Get());
        return probe;
    }

    // Renders the image once after each kind of previous projection: the
    // renderer's default one and the city screen's own.
    void ExpectProjectionKept(PlayCityMinificatedImage& image) {
        vux::Renderer& renderer = Renderer();
        for (vux::WorldProjection* before :
             {&renderer.GetDefaultWorldProjection(), CityScreen().GetWorldProjection()}) {
            // SetWorldProjection returns the projection it replaced, which is restored at the end
            // of each pass. That way both passes start from the renderer's usual state.
            const vux::RefCounterPtr<vux::WorldProjection> previous = renderer.SetWorldProjection(before);
            image.Render(400, 200);
            // Render must leave whichever projection was current before it ran, whether the
            // default one or the screen's.
            EXPECT_EQ(&renderer.GetWorldProjection(), before);
            renderer.SetWorldProjection(previous.Get());
        }
    }
};

// Both renders happen inside ExpectProjectionKept, so the probe should see exactly two draws.
TEST_F(CityImagesTest, RenderDrawsTheWholeMapUnderItsOwnProjectionAndPutsTheRenderersBack) {
    // The city screen zoomed in on a corner: the picture still shows the whole map.
    ShowWorld(vux::RectF(100.0f, 100.0f, 500.0f, 400.0f));
    // The picture is made while the screen is zoomed in. The view change that follows shows the
    // picture keeps the whole map, not the screen's current view.
    const vux::RefCounterPtr<PlayCityMinificatedImage> image = MakeImage(CityCore::MapDrawMode::Full);
    const vux::RefCounterPtr<ProbeDrawer> probe = AddProbe();
    // Later moves of the screen's view do not reach the picture.
    ShowWorld(vux::RectF(800.0f, 300.0f, 1000.0f, 450.0f));

    EXPECT_EQ(image->GetRenderer(), static_cast<vux::Renderer*>(&Renderer()));
    ExpectProjectionKept(*image);

    ASSERT_EQ(probe->Draws.size(), 2u);
    for (const ProbeDraw& draw : probe->Draws) {
        EXPECT_EQ(draw.projection, &image->GetProjection());
        // The visible rect matches the whole map, not the 800..1000 view the screen was moved to.
        EXPECT_EQ(draw.visibleWorld, WholeMap());
        EXPECT_FALSE(draw.plain);
    }
}

TEST_F(CityImagesTest, RenderClearsTheWholeTargetBeforeTheMapIsDrawn) {
    const vux::RefCounterPtr<PlayCityMinificatedImage> image = MakeImage(CityCore::MapDrawMode::Plain);
    // Recorded calls and clear projections are emptied first, so only what this Render does is
    // checked.
    Renderer().Calls.clear();
    Renderer().ClearProjections.clear();
    image->Render(256, 256);
    ASSERT_FALSE(Renderer().Calls.empty());
    // Clear must be the first renderer call, before any map drawing.
    EXPECT_EQ(Renderer().Calls.front(), "Clear");
    // Under the default projection, so the whole target whatever projection was current.
    ASSERT_EQ(Renderer().ClearProjections.size(), 1u);
    EXPECT_EQ(Renderer().ClearProjections[0], &Renderer().GetDefaultWorldProjection());
}

// The probe throws from inside Render; the projection must still be put back while the exception
// passes through.
TEST_F(CityImagesTest, ADrawerThatThrowsStillLeavesTheRenderersProjection) {
    const vux::RefCounterPtr<PlayCityMinificatedImage> image = MakeImage(CityCore::MapDrawMode::Full);
    AddProbe()->Fail = true;
    vux::WorldProjection* before = &Renderer().GetWorldProjection();
    // MessageOf runs the lambda and returns the message of the exception it raised.
    EXPECT_EQ(vux::test::MessageOf([&] { image->Render(400, 200); }), "Probe drawer failed.");
    EXPECT_EQ(&Renderer().GetWorldProjection(), before);
}

TEST_F(CityImagesTest, AMapWithNothingToDrawStillGetsItsProjectionBack) {
    // A 512 by 256 map with an empty tile list, so no ground drawers exist.
    WriteXml("maps/Test.xml", R"(<TestMap>
        <Traits><MapWidth>512</MapWidth><MapHeight>256</MapHeight>
            <GridPointAX>64</GridPointAX><GridPointAY>32</GridPointAY>
            <GridPointBX>64</GridPointBX><GridPointBY>32</GridPointBY></Traits>
        <DecadeCount>3</DecadeCount><Tiles/></TestMap>)");
    // Both modes are checked, since either one could skip restoring the projection when nothing is
    // drawn.
    for (CityCore::MapDrawMode mode : {CityCore::MapDrawMode::Plain, CityCore::MapDrawMode::Full}) {
        const vux::RefCounterPtr<PlayCityMinificatedImage> image = MakeImage(mode);
        // Only the heroine's two drawers, which show nothing before her first update, and the sky without clouds.
        ASSERT_EQ(DrawersIn(CityDrawer().GetMapDrawer()), 3u);
        // The picture's view comes straight from the map's traits: 512 by 256.
        EXPECT_EQ(image->GetProjection().GetView().GetVisibleRect(), vux::RectF(0.0f, 0.0f, 512.0f, 256.0f));
        vux::test::SpriteDrawRecorder recorder;
        ExpectProjectionKept(*image);
        // No sprite is drawn during either pass, yet ExpectProjectionKept has already checked the
        // projection was restored.
        EXPECT_EQ(recorder.Count(), 0u);
    }
}

// A finished cottage, ground tiles and an aging star. Full mode must draw the star and Plain mode
// must not, even though the screen shows none of them.
TEST_F(CityImagesTest, PlainLeavesTheBuildingOverlaysOutAndFullDrawsEveryDrawerOffScreen) {
    CityScreen().SetActive(true);
    CityDrawer();
    vux::RefCounterPtr<CityCore::BuildingInfo> info;
    CityCore::BuildingInfoFactory::Instance().FindInfo(L"cottage", info);
    const vux::RefCounterPtr<CityCore::Building> cottage = City().GetCityModel()->AddBuilding(info, {4, 6});
    // Fully built, with aging started and a countdown of 3. Firing AgingStarted is what makes the
    // aging overlay drawer appear in the BuildingOverlays layer.
    cottage->GetBuildState().BuildProgress = 1.0f;
    cottage->GetAgingState().Started = true;
    cottage->GetAgingState().Countdown = 3;
    cottage->Fire(&CityCore::BuildingEventSink::AgingStarted);
    {
        // One step of 1/60 s, then a map update, so the new drawers have state before their
        // sprites are read.
        vux::test::ClockDriver clock(CityScreen().GetClock(), 1.0f / 60.0f);
        clock.Step();
        CityDrawer().GetMapDrawer().Update();
    }

    CityCore::MapDrawer& map = CityDrawer().GetMapDrawer();
    BuildingDrawer* building = CityDrawer().GetBuildingController().FindBuildingDrawer(*cottage);
    ASSERT_NE(building, nullptr);
    BuildingAgingDrawer* aging = nullptr;
    for (const auto& drawer : map.GetLayer(CityCore::MapLayer::BuildingOverlays))
        if (auto* found = dynamic_cast<BuildingAgingDrawer*>(drawer.Get())) aging = found;
    ASSERT_NE(aging, nullptr);
    const vux::Texture* buildingTexture = building->GetSprite().GetTexture().Get();
    const vux::Texture* star = aging->GetStar()->GetSprite()->GetTexture().Get();
    std::vector<const vux::Texture*> ground;
    for (const auto& drawer : map.GetLayer(CityCore::MapLayer::Ground))
        ground.push_back(dynamic_cast<CityCore::GroundTileDrawer&>(*drawer).GetSprite().GetTexture().Get());
    ASSERT_FALSE(ground.empty());

    // The screen shows a corner of the map that holds none of them.
    ShowWorld(vux::RectF(1600.0f, 0.0f, 2000.0f, 300.0f));
    {
        vux::test::SpriteDrawRecorder recorder;
        // Visible mode draws only what the screen's view holds. The corner at 1600..2000 holds
        // none of these drawers, so this pass draws nothing.
        map.Draw(CityCore::MapDrawMode::Visible);
        ASSERT_EQ(recorder.Count(), 0u) << "the screen's own pass sees none of them";
    }

    struct Case {
        CityCore::MapDrawMode mode;
        int stars;
    };
    // The cottage is drawn once in both modes; the star is drawn once in Full and not at all in
    // Plain.
    for (const Case& c : {Case{CityCore::MapDrawMode::Full, 1}, Case{CityCore::MapDrawMode::Plain, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const vux::RefCounterPtr<PlayCityMinificatedImage> image = MakeImage(c.mode);
        vux::test::SpriteDrawRecorder recorder;
        image->Render(512, 256);
        EXPECT_EQ(DrawsOf(recorder, buildingTexture), 1);
        EXPECT_EQ(DrawsOf(recorder, star), c.stars);
        // A tile texture may be shared or drawn more than once, so only at least one draw is
        // required.
        for (const vux::Texture* tile : ground) EXPECT_GE(DrawsOf(recorder, tile), 1);
    }
}

TEST_F(CityImagesTest, TheMinificatorDrawsTheMapIntoItsLargerLevelThenHalvesIt) {
    const vux::RefCounterPtr<PlayCityMinificatedImage> image = MakeImage(CityCore::MapDrawMode::Plain);
    const vux::RefCounterPtr<ProbeDrawer> probe = AddProbe();
    const vux::RectF map = WholeMap();
    // 2048 by 1024 world units give the source size in pixels.
    const std::pair<int, int> source(static_cast<int>(map.Width()), static_cast<int>(map.Height()));
    ASSERT_EQ(source, std::make_pair(2048, 1024));
    const vux::RefCounterPtr<vux::Minificator> minificator =
        new vux::Minificator(image.Get(), source, {source.first / 8, source.second / 8});
    // Two levels: the 512 by 256 one that the map is drawn into, and the 256 by 128 one it is
    // halved into.
    ASSERT_EQ(minificator->LevelSizes, (std::vector<std::pair<int, int>>{{256, 128}, {512, 256}}));

    vux::Renderer& renderer = Renderer();
    const vux::RefCounterPtr<vux::RenderTarget> targetBefore = renderer.GetRenderTarget();
    vux::WorldProjection* projectionBefore = &renderer.GetWorldProjection();
    // RenderStep is called at most four times and stops once CurrentStep reaches -1, which marks
    // the end.
    for (int step = 0; step < 4 && minificator->CurrentStep >= 0; ++step) ASSERT_TRUE(minificator->RenderStep());
    EXPECT_EQ(minificator->CurrentStep, -1);

    // One plain pass of the map into the larger level, under the picture's projection.
    ASSERT_EQ(probe->Draws.size(), 1u);
    EXPECT_TRUE(probe->Draws[0].plain);
    EXPECT_EQ(probe->Draws[0].projection, &image->GetProjection());
    // The map goes into LevelTargets[1], the 512 by 256 level, not straight into the final size.
    EXPECT_EQ(probe->Draws[0].target, minificator->LevelTargets[1].Get());
    // After the last step, the renderer's target and projection are back to what they were before
    // the first one.
    EXPECT_EQ(renderer.GetRenderTarget().Get(), targetBefore.Get());
    EXPECT_EQ(&renderer.GetWorldProjection(), projectionBefore);
    // The level 0 sprite shows the level 0 target's texture, which holds the halved result.
    EXPECT_EQ(minificator->LevelSprites[0]->GetTexture().Get(), minificator->LevelTargets[0]->GetTexture().Get());
}

TEST_F(CityImagesTest, AJpegSnapshotHoldsTheEncodedBytesThatDecodeToTheImage) {
    struct Case {
        int width;
        int height;
        int quality;
    };
    // An even size, an odd size and a single pixel, each with its quality passed unchanged to both
    // the snapshot and the direct encode.
    for (const Case& c : {Case{64, 32, 20}, Case{33, 17, -1}, Case{1, 1, 100}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " + std::to_string(c.quality));
        const vux::RefCounterPtr<vux::Image> picture = vux::test::MakePatternImage(c.width, c.height, vux::PixelRGBA);
        const vux::RefCounterPtr<CityCore::BalanceTrackerImage> snapshot =
            new CityCore::JpegBalanceTrackerImage(*picture, c.quality);
        EXPECT_EQ(snapshot->GetFileType(), L"jpeg");

        const std::vector<std::uint8_t>& data = snapshot->GetData();
        ASSERT_GE(data.size(), 4u);
        // FF D8 at the start and FF D9 at the end are the JPEG start-of-image and end-of-image
        // markers.
        EXPECT_EQ(data[0], 0xFF);
        EXPECT_EQ(data[1], 0xD8);
        EXPECT_EQ(data[data.size() - 2], 0xFF);
        EXPECT_EQ(data[data.size() - 1], 0xD9);
        // Exactly what the encoder makes of the image at that quality.
        vux::RefCounterPtr<vux::MemoryOutputStream> direct = new vux::MemoryOutputStream(L"direct");
        vux::impl::ImageFormatEncoderJpeg::Instance().Encode(*direct, *picture, c.quality);
        // The snapshot's bytes must equal a direct encode of the same image at the same quality.
        EXPECT_EQ(data, direct->GetBytes());

        vux::test::FakeInputStream stream(L"snapshot.jpg", data);
        vux::RefCounterPtr<vux::Image> decoded = new vux::Image();
        // Decoding the bytes back must give the original width and height; pixel values are not
        // compared, since JPEG is lossy.
        vux::ImageLoader::Instance().Load(stream, *decoded);
        EXPECT_EQ(decoded->Width, c.width);
        EXPECT_EQ(decoded->Height, c.height);
    }
}

TEST_F(CityImagesTest, TheQualityReachesTheEncoderAndARefusedImageLeavesTheConstructor) {
    const vux::RefCounterPtr<vux::Image> picture = vux::test::MakePatternImage(128, 64, vux::PixelRGBA);
    const vux::RefCounterPtr<CityCore::JpegBalanceTrackerImage> low =
        new CityCore::JpegBalanceTrackerImage(*picture, 20);
    const vux::RefCounterPtr<CityCore::JpegBalanceTrackerImage> high =
        new CityCore::JpegBalanceTrackerImage(*picture, 95);
    // For this 128 by 64 pattern, quality 20 must give fewer bytes than quality 95, which shows
    // the quality reaches the encoder.
    EXPECT_LT(low->GetData().size(), high->GetData().size());

    vux::RefCounterPtr<vux::Image> compressed = new vux::Image();
    // A 4 by 4 DXT1 image is block-compressed, which the JPEG encoder refuses.
    compressed->PixelType = vux::PixelDXT1;
    compressed->Width = compressed->Height = 4;
    // The refusal surfaces as an exception from the constructor itself, with this message.
    EXPECT_EQ(vux::test::MessageOf([&] {
                  const vux::RefCounterPtr<CityCore::JpegBalanceTrackerImage> refused =
                      new CityCore::JpegBalanceTrackerImage(*compressed, 20);
              }),
              "Image format not supported.");
}

} // namespace
} // namespace Tidewell

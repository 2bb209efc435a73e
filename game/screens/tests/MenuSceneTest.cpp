// The main menu's street scene: the perspective's values, the rolling street, the object rows spawning up to the
// horizon and culling past the bottom, Nora, the swinging sun, the waving trees, and bad scene data that must
// not hang the menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/SettingsLoader.h"
#include "core/testing/LogRecorder.h"
#include "display/graphics/Sprite.h"
#include "game/screens/mainmenu/MenuNora.h"
#include "game/screens/mainmenu/MenuObjectRow.h"
#include "game/screens/mainmenu/MenuPerspective.h"
#include "game/screens/mainmenu/MenuStreet.h"
#include "game/screens/mainmenu/MenuSun.h"
#include "game/screens/mainmenu/MenuTrees.h"
#include "game/screens/testing/MenuSceneData.h"
#include "game/screens/testing/SceneProbes.h"
#include "screens/testing/LayoutFixture.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TSpriteAni.h"

namespace Tidewell {
namespace {

using test::DrawnSprites;
using test::RandomStateGuard;

// The scene of MenuSceneData: horizon depth 0.5, bottom depth 5, street tiles and houses 1.5 depths long.
class MenuSceneTest : public vux::test::LayoutFixture {
protected:
    // Every test starts from the shared scene pictures; Build writes the XML itself.
    MenuSceneTest() { test::WriteMenuScenePictures(m_program); }

    // The horizon is the first argument so the bad-data cases can replace it and keep the other
    // defaults.
    static std::string Parameters(const std::string& horizon = "100", const std::string& extra = "") {
        return test::MenuSceneParameters(horizon, extra);
    }
    // Defaults: houses and street tiles 50 high (1.5 depths long) and a sun sector of 20, which
    // gives a half sector of 10.
    static std::string Objects(const std::string& houseH = "50", const std::string& streetH = "50",
                               const std::string& sunSector = "20") {
        return test::MenuSceneObjects(houseH, streetH, sunSector);
    }

    // Writes the menu's "Animation" element and loads the scene list and the perspective from it.
    void Build(const std::string& parameters = Parameters(), const std::string& objects = Objects()) {
        // Only the Animation element is written, because these tests build the scene parts without
        // the menu screen around them.
        WriteXml("project.xml", "<project><Screens><MainMenu><Animation>" + parameters + objects +
                                    "</Animation></MainMenu></Screens></project>");
        // The Objects element is loaded into the fixture's TObject list; Get and m_list look up
        // the scene parts in it.
        Load(L"project/Screens/MainMenu/Animation/Objects");
        // The Parameters node is kept because MenuSun reads it directly.
        m_parameters = vux::LoadSettingsNode(L"project/Screens/MainMenu/Animation/Parameters");
        // The perspective is rebuilt on every Build, so parts built earlier must not outlive it.
        m_perspective = std::make_unique<MenuPerspective>(*m_screen, *m_parameters);
    }

    // Gives the screen y of the top of the sprite's scaled rectangle, which is compared with the
    // horizon line at y 150.
    static float Top(PerspectiveSprite& sprite) {
        vux::RectF rect;
        sprite.GetSprite().GetScaledRect(rect, true);
        return rect.top;
    }

    // Farthest sprite stops the spawning at the horizon line; every nearer one still reached above it; the
    // depths follow one another one object length apart.
    static void ExpectRowReachesHorizon(const MenuObjectRow& row) {
        // Live sprites run from farthest (front) to nearest (back).
        const auto& live = row.GetLiveSprites();
        ASSERT_FALSE(live.empty());
        // The horizon line is at y 150, the top of the clip projection's visible rectangle.
        EXPECT_GE(Top(*live.front()), 150.0f) << "the farthest object no longer shows above the horizon";
        for (std::size_t i = 1; i < live.size(); ++i) {
            EXPECT_LT(Top(*live[i]), 150.0f) << "object " << i << " was spawned behind without need";
            // Neighbours differ in depth by the length factor 1.5, so their depths form a
            // geometric chain.
            EXPECT_NEAR(live[i]->GetDepth() / live[i - 1]->GetDepth(), 1.5f, 1e-4f);
        }
    }

    // The image and sprite-animation factories are registered for the fixture's lifetime, so the
    // Objects element can create TImage and TSpriteAni objects.
    vux::test::ScopedTObjectFactory m_images{std::make_unique<vux::impl::TImageFactory>()};
    vux::test::ScopedTObjectFactory m_animations{std::make_unique<vux::impl::TSpriteAniFactory>()};
    vux::RefCounterPtr<vux::SettingsNode> m_parameters;
    std::unique_ptr<MenuPerspective> m_perspective;
};

// With horizon 100 the scene has horizon depth 0.5, bottom depth 5 and a vanishing point V at
// (400, 100).
TEST_F(MenuSceneTest, PerspectiveGivesTheUnitValuesOfItsPoints) {
    Build();
    const MenuPerspective& p = *m_perspective;
    EXPECT_FLOAT_EQ(p.GetHorizonDepth(), 0.5f);
    EXPECT_FLOAT_EQ(p.GetBottomDepth(), 5.0f);
    // Depth 1 is C3 on the left and C4 on the right; depth 0 the vanishing point.
    EXPECT_EQ(p.GetBasePoint(1.0f, MenuSide::Left), vux::Vec2F(300.0f, 200.0f));
    EXPECT_EQ(p.GetBasePoint(1.0f, MenuSide::Street), vux::Vec2F(300.0f, 200.0f));
    EXPECT_EQ(p.GetBasePoint(1.0f, MenuSide::Right), vux::Vec2F(500.0f, 200.0f));
    EXPECT_EQ(p.GetBasePoint(0.0f, MenuSide::Right), vux::Vec2F(400.0f, 100.0f));
    // At depth 1 the street is 200 wide and the side lines lie 75 apart vertically.
    EXPECT_FLOAT_EQ(p.GetScale(1.0f, MenuSide::Street, 200.0f), 1.0f);
    EXPECT_FLOAT_EQ(p.GetScale(1.0f, MenuSide::Left, 75.0f), 1.0f);
    EXPECT_FLOAT_EQ(p.GetScale(1.0f, MenuSide::Right, 75.0f), 1.0f);
    EXPECT_FLOAT_EQ(p.GetScale(2.0f, MenuSide::Left, 150.0f), 1.0f);
    // An object 50 high advances 1.5 depths on every side, and one of length 0 gives a factor of
    // 1, which means no advance.
    EXPECT_FLOAT_EQ(p.GetLengthFactor(50.0f, 200.0f, MenuSide::Street), 1.5f);
    EXPECT_FLOAT_EQ(p.GetLengthFactor(50.0f, 75.0f, MenuSide::Left), 1.5f);
    EXPECT_FLOAT_EQ(p.GetLengthFactor(50.0f, 75.0f, MenuSide::Right), 1.5f);
    EXPECT_FLOAT_EQ(p.GetLengthFactor(0.0f, 75.0f, MenuSide::Left), 1.0f);
    // No raise at and nearer than the horizon; one decade beyond it sinks by RaiseCoef.
    EXPECT_FLOAT_EQ(p.GetRaise(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(p.GetRaise(3.0f), 0.0f);
    EXPECT_FLOAT_EQ(p.GetRaise(0.05f), 100.0f);
    // FastSpeed defaults to three times Speed.
    EXPECT_FLOAT_EQ(p.Speed, 2.0f);
    EXPECT_FLOAT_EQ(p.FastSpeed, 6.0f);
    // The depth step for dt seconds is Speed^dt, so 0.5 s at speed 2 gives √2.
    EXPECT_FLOAT_EQ(p.GetDepthStep(0.5f), std::sqrt(2.0f));

    // The clip projection shows the world below the horizon line and is made once per screen rectangle.
    MenuPerspective& mutablePerspective = *m_perspective;
    // The visible rectangle starts at y 150, the horizon line; a second call returns the same
    // object because the screen rectangle has not changed.
    const vux::RefCounterPtr<vux::WorldProjection> clip = mutablePerspective.GetClipProjection();
    EXPECT_EQ(clip->GetView().GetVisibleRect(), vux::RectF(0.0f, 150.0f, 800.0f, 600.0f));
    EXPECT_EQ(mutablePerspective.GetClipProjection().Get(), clip.Get());
}

TEST_F(MenuSceneTest, PairThatIsNotTwoNumbersFailsWithTheSettingsError) {
    try {
        // This Parameters element holds only the bad pair, and reading it must throw the settings
        // loader's error.
        Build("<Parameters><VanishingPoint>1,2,3</VanishingPoint></Parameters>");
        ADD_FAILURE() << "a pair of three numbers was accepted";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("Missing or invalid child: VanishingPoint"), std::string::npos);
    }
}

TEST_F(MenuSceneTest, MissingRowPictureFailsAndAnEmptyListGivesAnEmptyRow) {
    Build();
    try {
        // House exists but Castle does not, so the row constructor throws while looking up its
        // pictures.
        MenuObjectRow row(MenuSide::Left, *m_perspective, L"House, Castle", *m_list);
        ADD_FAILURE() << "a missing row picture was accepted";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("ObjectName = Castle"), std::string::npos);
    }
    // An empty list builds a row with nothing to spawn, and even an Update leaves it empty.
    MenuObjectRow empty(MenuSide::Right, *m_perspective, L"", *m_list);
    empty.Update(1.0f);
    EXPECT_TRUE(empty.GetLiveSprites().empty());
}

TEST_F(MenuSceneTest, AnchorPutsTheFramePointOnTheBasePoint) {
    Build();
    // Both sprites stand at depth 2 on the left side, whose base point is (400, 100) + 2 × (−100,
    // 100) = (200, 300).
    PerspectiveSprite street(Get<vux::TImage>(L"Street"));
    PerspectiveSprite house(Get<vux::TImage>(L"House"));
    for (PerspectiveSprite* sprite : {&street, &house}) {
        sprite->SetDepth(2.0f);
        MenuObjectRow::PlaceSprite(MenuSide::Left, *m_perspective, *sprite);
    }
    vux::RectF rect;
    street.GetSprite().GetScaledRect(rect, true);
    EXPECT_FLOAT_EQ(rect.left, 200.0f) << "anchor 0, 0: the top-left corner on the base point (200, 300)";
    EXPECT_FLOAT_EQ(rect.top, 300.0f);
    house.GetSprite().GetScaledRect(rect, true);
    EXPECT_FLOAT_EQ(rect.right, 200.0f) << "anchor at the frame's bottom-right corner";
    EXPECT_FLOAT_EQ(rect.bottom, 300.0f);
    EXPECT_FLOAT_EQ(rect.Width(), 150.0f);
    // The row works on a copy of the image, so moving a sprite does not move the TImage kept in
    // the list.
    EXPECT_NE(&house.GetImage(), &Get<vux::TImage>(L"House")) << "each perspective sprite shows its own copy";
}

TEST_F(MenuSceneTest, StreetFirstTileStaysBetweenOneTileBeyondTheHorizonAndTheHorizon) {
    Build();
    // The first tile starts one tile length beyond the horizon (0.5 / 1.5) and wraps when it
    // reaches the horizon at 0.5.
    MenuStreet street(*m_list, *m_perspective);
    EXPECT_FLOAT_EQ(street.GetStartDepth(), 0.5f / 1.5f);
    EXPECT_FLOAT_EQ(street.GetWrapDepth(), 0.5f);
    // The steps run from 0 up to 7 s, so one update can advance the street by many tile lengths
    // and the wrap must still end inside [0.333, 0.5).
    const float steps[] = {0.0f, 0.01f, 0.3f, 0.58f, 1.0f, 2.5f, 7.0f};
    for (const float speed : {2.0f, 6.0f}) {
        m_perspective->Speed = speed;
        for (const float dt : steps) {
            street.Update(dt);
            EXPECT_GE(street.GetDepth(), 0.5f / 1.5f - 1e-5f) << "speed " << speed << " dt " << dt;
            EXPECT_LT(street.GetDepth(), 0.5f) << "speed " << speed << " dt " << dt;
        }
    }

    // Drawing puts one tile per street length from the first one to the bottom, grass up to the right edge,
    // and leaves the renderer's projection and the street's depth as they were.
    vux::Renderer& renderer = *m_context->GetRenderer();
    // The projection is recorded to check that drawing with the clip projection puts the
    // renderer's own projection back.
    vux::WorldProjection* before = &renderer.GetWorldProjection();
    const float first = street.GetDepth();
    int expectedTiles = 0;
    // Tiles follow one another by a factor of 1.5 down to the bottom at 5; for example, a first
    // depth of 0.4 gives 0.4, 0.6, 0.9, 1.35, 2.03, 3.04 and 4.56, so 7 tiles.
    for (float t = first; t < 5.0f; t *= 1.5f) ++expectedTiles;
    DrawnSprites drawn;
    street.Draw();
    EXPECT_EQ(drawn.CountOf(street.GetStreet().GetSprite()), expectedTiles);
    EXPECT_EQ(drawn.CountOf(street.GetHorizon()), 1);
    EXPECT_EQ(drawn.Sprites.back(), &street.GetHorizon()) << "the horizon strip comes last";
    // The grass quads are scanned for the largest right edge, which must reach the screen's right
    // edge at 800.
    float rightmostGrass = 0.0f;
    for (std::size_t i = 0; i < drawn.Sprites.size(); ++i) {
        if (drawn.Sprites[i] == &street.GetGrass()) rightmostGrass = std::max(rightmostGrass, drawn.Quads[i].right);
    }
    EXPECT_GE(rightmostGrass, 800.0f);
    EXPECT_EQ(&renderer.GetWorldProjection(), before);
    EXPECT_FLOAT_EQ(street.GetDepth(), first);
}

TEST_F(MenuSceneTest, RowSpawnsUpToTheHorizonAndCullsPastTheBottom) {
    Build();
    // Construction already fills the row out to the horizon, without any Update.
    MenuObjectRow row(MenuSide::Left, *m_perspective, L"House, InProgress", *m_list);
    ExpectRowReachesHorizon(row);
    const auto& live = row.GetLiveSprites();
    // The nearest object is one length behind the bottom (5 / 1.5 ≈ 3.33), and the pictures
    // alternate in list order going away from the viewer.
    EXPECT_FLOAT_EQ(live.back()->GetDepth(), 5.0f / 1.5f) << "the first object stands one length behind the bottom";
    EXPECT_EQ(live.back()->GetImage().GetName(), L"House");
    EXPECT_EQ(live[live.size() - 2]->GetImage().GetName(), L"InProgress") << "the pictures follow their list";
    // Before any update the counter has counted exactly the spawned sprites.
    EXPECT_EQ(row.GetSpawnCounter(), live.size());
    const auto farthestInProgress = std::find_if(
        live.begin(), live.end(), [](const auto& sprite) { return sprite->GetImage().GetName() == L"InProgress"; });
    EXPECT_EQ(row.FindSprite(L"InProgress").Get(), farthestInProgress->Get()) << "the farthest of that name";
    // A name that is not in the row gives a null pointer.
    EXPECT_EQ(row.FindSprite(L"Nora").Get(), nullptr);

    // 5 / 1.5 × 2^1.2 passes 5 × 1.5: the nearest object goes in the same frame, the next one stays.
    const vux::RefCounterPtr<PerspectiveSprite> nearest = live.back();
    const vux::RefCounterPtr<PerspectiveSprite> second = live[live.size() - 2];
    const unsigned int spawned = row.GetSpawnCounter();
    // At speed 2 the factor is 2^1.2 ≈ 2.297: the nearest object goes from 3.33 to 7.66, past 7.5
    // (one length past the bottom), and is culled; the second goes from 2.22 to 5.10 and stays.
    row.Update(1.2f);
    EXPECT_EQ(live.back().Get(), second.Get());
    EXPECT_TRUE(std::none_of(live.begin(), live.end(), [&](const auto& s) { return s.Get() == nearest.Get(); }));
    EXPECT_NEAR(second->GetDepth(), 5.0f / 2.25f * std::pow(2.0f, 1.2f), 1e-4f);
    EXPECT_GT(row.GetSpawnCounter(), spawned) << "the far end was filled up again";
    ExpectRowReachesHorizon(row);
    // After the update every sprite is placed again on the base point of its new depth.
    for (const auto& sprite : live) {
        EXPECT_EQ(sprite->GetSprite().GetPlacement().Position,
                  m_perspective->GetBasePoint(sprite->GetDepth(), MenuSide::Left));
    }

    // The far pass draws exactly the objects beyond the horizon; one standing at the horizon is near, unraised.
    live.back()->SetDepth(0.5f);
    MenuObjectRow::PlaceSprite(MenuSide::Left, *m_perspective, *live.back());
    EXPECT_FLOAT_EQ(live.back()->GetSprite().GetPlacement().Translation.y, 0.0f);
    // Each DrawnSprites records only the draws made while it exists, so the far and near passes
    // are counted apart.
    DrawnSprites farPass;
    row.Draw(true);
    DrawnSprites nearPass;
    row.Draw(false);
    std::size_t beyond = 0;
    for (const auto& sprite : live) beyond += sprite->GetDepth() < 0.5f ? 1u : 0u;
    EXPECT_EQ(farPass.Sprites.size(), beyond);
    EXPECT_EQ(nearPass.Sprites.size(), live.size() - beyond);
    ASSERT_FALSE(nearPass.Sprites.empty());
    // The near pass draws far to near, so the nearest sprite comes last and covers the others.
    EXPECT_EQ(nearPass.Sprites.back(), &live.back()->GetSprite());
}

TEST_F(MenuSceneTest, RightRowFollowsTheRightEdge) {
    Build();
    MenuObjectRow row(MenuSide::Right, *m_perspective, L"House", *m_list);
    ExpectRowReachesHorizon(row);
    for (const auto& sprite : row.GetLiveSprites()) {
        const vux::Vec2F base = sprite->GetSprite().GetPlacement().Position;
        // The line from V (400, 100) through C4 (500, 200) has slope 1, so x − 400 equals y − 100
        // at every depth.
        EXPECT_NEAR(base.x - 400.0f, base.y - 100.0f, 1e-3f) << "on the line from V through C4";
    }
}

// One set of bad scene data: the horizon and the house and street heights are the strings passed
// to Parameters and Objects.
struct BadScene {
    const char* name;
    std::string horizon;
    std::string houseH;
    std::string streetH;

    // Lets gtest print the case by its name in failure messages.
    friend void PrintTo(const BadScene& scene, std::ostream* out) { *out << scene.name; }
};

class MenuSceneBadDataTest : public MenuSceneTest, public ::testing::WithParamInterface<BadScene> {};

// Bad lengths or a bad horizon would make the spawn and tile loops run without end; each part must
// stop and log a line instead.
TEST_P(MenuSceneBadDataTest, SpawningAndTileLoopsEndWithALogLine) {
    const BadScene& scene = GetParam();
    Build(Parameters(scene.horizon), Objects(scene.houseH, scene.streetH));
    // The recorder is created after Build and before the row and street, so it catches what their
    // construction and frames log.
    vux::test::LogRecorder log;
    MenuObjectRow row(MenuSide::Left, *m_perspective, L"House", *m_list);
    MenuStreet street(*m_list, *m_perspective);
    for (int frame = 0; frame < 3; ++frame) {
        row.Update(0.5f);
        street.Update(0.5f);
        row.Draw(true);
        row.Draw(false);
        street.Draw();
    }
    // At most two sprites may stay live, so spawning cannot have gone on without limit.
    EXPECT_LE(row.GetLiveSprites().size(), 2u);
    EXPECT_TRUE(log.Contains("Main-menu scene")) << "the bad data is reported";
}

// The case names become the test names, so each BadScene name must be a valid gtest identifier.
INSTANTIATE_TEST_SUITE_P(Scenes, MenuSceneBadDataTest,
                         ::testing::Values(BadScene{"ZeroLengths", "100", "0", "0"},
                                           BadScene{"NegativeLengths", "100", "-50", "-50"},
                                           BadScene{"HorizonAtTheVanishingPoint", "50", "50", "50"},
                                           BadScene{"HorizonBelowTheScreen", "600", "50", "50"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(MenuSceneTest, NoraApproachesOncePlacedAndBlinksAndTalksAfterwards) {
    Build();
    // Nora starts unplaced, at depth 0, which is why Approach leaves her still and nothing is
    // drawn.
    MenuNora nora(*m_list, *m_perspective);
    EXPECT_FLOAT_EQ(nora.GetBlinkPeriod(), 2.0f);
    EXPECT_FLOAT_EQ(nora.GetClosedEyesDuration(), 0.25f);
    EXPECT_FLOAT_EQ(nora.GetMouthPeriod(), 6.0f);
    nora.Approach(1.0f);
    EXPECT_FLOAT_EQ(nora.GetNora().GetDepth(), 0.0f) << "unplaced, she stays";
    {
        DrawnSprites drawn;
        nora.Draw(false);
        nora.Draw(true);
        EXPECT_TRUE(drawn.Sprites.empty());
    }
    // Her three sprites are placed together at depth 1, in the same way the menu places them.
    for (PerspectiveSprite* sprite : {&nora.GetNora(), &nora.GetEyes(), &nora.GetMouth()}) sprite->SetDepth(1.0f);
    // One second at speed 2 doubles the depth to 2, whose left base point is (200, 300) and whose
    // scale is 2 for a W of 75.
    nora.Approach(1.0f);
    EXPECT_FLOAT_EQ(nora.GetMouth().GetDepth(), 2.0f);
    EXPECT_EQ(nora.GetNora().GetSprite().GetPlacement().Position, vux::Vec2F(200.0f, 300.0f));
    EXPECT_FLOAT_EQ(nora.GetEyes().GetSprite().GetRenderState().Scale.x, 2.0f);

    // Eyes: open for the blink period, closed for the closed-eyes duration.
    vux::TSpriteBase& eyes = nora.GetEyes().GetImage();
    // The closed-eyes image is disabled while her eyes are open, and at 1.9 s the 2 s blink period
    // has not run out.
    nora.Animate(1.9f);
    EXPECT_FALSE(eyes.IsEnabled());
    // At 2.0 s the period is reached and the closed eyes are shown.
    nora.Animate(0.1f);
    EXPECT_TRUE(eyes.IsEnabled());
    {
        DrawnSprites drawn;
        nora.Draw(false);
        EXPECT_EQ(drawn.Sprites.size(), 2u) << "Nora and her closed eyes; the mouth rests";
    }
    // After 0.25 s, the closed-eyes duration, the eyes are open again.
    nora.Animate(0.25f);
    EXPECT_FALSE(eyes.IsEnabled());

    // Mouth: rests for its period, then plays its animation once by the clock's step and rests again.
    auto& mouth = dynamic_cast<vux::TSpriteAni&>(nora.GetMouth().GetImage());
    // The mouth animation advances by the clock's delta, so each Animate call in the loop moves it
    // one step of 0.25 s.
    m_screen->GetClock().Delta = 0.25f;
    nora.Animate(3.0f); // 5.25 s since the start
    EXPECT_FALSE(mouth.IsEnabled());
    // 5.25 + 0.75 = 6.0 s reaches the mouth period, so the mouth starts playing.
    nora.Animate(0.75f);
    ASSERT_TRUE(mouth.IsEnabled());
    int frames = 0;
    // The limit of 20 calls stops the loop if the mouth never ends.
    while (mouth.IsEnabled() && frames < 20) {
        nora.Animate(0.25f);
        ++frames;
    }
    EXPECT_FALSE(mouth.IsEnabled());
    EXPECT_GE(frames, 2) << "the two frames at four per second take two steps of 0.25 s";
    EXPECT_LE(frames, 3);
}

TEST_F(MenuSceneTest, SunSwingsWithinHalfItsSectorAndCrossFades) {
    Build();
    // A sector of 20 gives a half sector of 10; the front image sits on V, and the back one starts
    // at its lowest alpha of 0.4.
    MenuSun sun(*m_list, *m_parameters);
    EXPECT_FLOAT_EQ(sun.GetHalfSector(), 10.0f);
    EXPECT_EQ(sun.GetFront().GetSprite()->GetPlacement().Position, vux::Vec2F(400.0f, 100.0f));
    EXPECT_FLOAT_EQ(sun.GetBack().GetSprite()->GetAlpha(), 0.4f);
    const float dt = 0.3f;
    // One frame may carry the swing past the half sector, and the bound allows for that with a
    // per-frame turn of dt × 10 = 3 degrees.
    const float step = dt * 10.0f;
    float lowest = 0.0f, highest = 0.0f, lowAlpha = 1.0f, highAlpha = 0.0f;
    for (int frame = 0; frame < 100; ++frame) {
        sun.Update(dt);
        // Rotations are taken relative to 30, the start angle.
        const float front = sun.GetFront().GetSprite()->GetRenderState().Rotation - 30.0f;
        const float back = sun.GetBack().GetSprite()->GetRenderState().Rotation - 30.0f;
        EXPECT_NEAR(back, -front, 1e-4f) << "the two images turn in opposite directions";
        EXPECT_LE(std::fabs(front), 10.0f + step) << "frame " << frame;
        lowest = std::min(lowest, front);
        highest = std::max(highest, front);
        // Both images must stay between 0.4 and 1, and over the run the extremes must reach both
        // ends.
        for (const vux::TImage* image : {&sun.GetFront(), &sun.GetBack()}) {
            const float alpha = const_cast<vux::TImage*>(image)->GetSprite()->GetAlpha();
            EXPECT_GE(alpha, 0.4f);
            EXPECT_LE(alpha, 1.0f);
            lowAlpha = std::min(lowAlpha, alpha);
            highAlpha = std::max(highAlpha, alpha);
        }
    }
    EXPECT_GE(highest, 10.0f) << "it swings out to one side";
    EXPECT_LE(lowest, -10.0f) << "and back to the other";
    EXPECT_FLOAT_EQ(lowAlpha, 0.4f);
    EXPECT_FLOAT_EQ(highAlpha, 1.0f);
}

TEST_F(MenuSceneTest, SunWithoutSectorOnlyTremblesAroundItsStartAngle) {
    // With a sector of 0 there is no swing, and only a turn of at most 1 degree around 30 remains.
    Build(Parameters(), Objects("50", "50", "0"));
    MenuSun sun(*m_list, *m_parameters);
    for (int frame = 0; frame < 20; ++frame) {
        sun.Update(0.1f);
        EXPECT_LE(std::fabs(sun.GetFront().GetSprite()->GetRenderState().Rotation - 30.0f), 1.0f + 1e-4f);
    }
}

TEST_F(MenuSceneTest, WaversReverseWithSeededRandomExtents) {
    Build();
    // The guard restores the global random state afterwards; a separate Random with the same seed
    // 77 replays the fractions the waver draws.
    RandomStateGuard guard;
    vux::SeedRand(77);
    vux::Random expected(77);
    // The waver's amplitude is a random fraction of half of 16, with the sign of the new
    // direction.
    MenuWaver tree(*m_list, L"TreeBack", 1.0f);
    const float dt = 0.25f;
    int reversals = 0;
    bool reachedBothSides[2] = {false, false};
    for (int frame = 0; frame < 400; ++frame) {
        const float direction = tree.GetDirection();
        const float rotation = tree.GetImage().GetSprite()->GetRenderState().Rotation;
        tree.Update(dt);
        if (tree.GetDirection() != direction) {
            ++reversals;
            EXPECT_FLOAT_EQ(tree.GetDirection(), -direction);
            // On each reversal the waver draws one fraction, so the test draws one as well and
            // stays in step with it.
            EXPECT_FLOAT_EQ(tree.GetAmplitude(), 16.0f * expected.NextFraction() * 0.5f * tree.GetDirection());
            EXPECT_FLOAT_EQ(tree.GetImage().GetSprite()->GetRenderState().Rotation, rotation)
                << "a reversing frame does not turn";
            reachedBothSides[direction > 0.0f ? 0 : 1] = true;
        }
        // The rotation stays within the half sector of 8, plus one frame's turn, taken here as dt
        // × 4.
        EXPECT_LE(std::fabs(tree.GetImage().GetSprite()->GetRenderState().Rotation), 8.0f + dt * 4.0f);
    }
    // 400 frames of 0.25 s (100 s) must give several reversals, and swings in both directions.
    EXPECT_GT(reversals, 4);
    EXPECT_TRUE(reachedBothSides[0] && reachedBothSides[1]);
}

TEST_F(MenuSceneTest, TreesWaveFourImagesStartingInAlternateDirections) {
    Build();
    // The four images start in alternating directions, so the front and back layers move against
    // each other.
    MenuTrees trees(*m_list);
    const float first[] = {1.0f, -1.0f, 1.0f, -1.0f};
    const MenuTrees::Image images[] = {MenuTrees::Image::TreeBack, MenuTrees::Image::TreeFront,
                                       MenuTrees::Image::LeafBack, MenuTrees::Image::LeafFront};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(trees.Get(images[i]).GetDirection(), first[i]);
    EXPECT_FLOAT_EQ(trees.Get(MenuTrees::Image::LeafFront).GetRotationSector(), 20.0f);
    trees.Update(0.1f); // every amplitude is 0 at first: each one reverses and takes its extent
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(trees.Get(images[i]).GetDirection(), -first[i]);
        // The amplitude taken on this reversal has the sign of the new direction, or is zero.
        EXPECT_GE(trees.Get(images[i]).GetAmplitude() * -first[i], 0.0f);
    }
}

TEST_F(MenuSceneTest, FrozenSceneDoesNotMove) {
    Build();
    MenuObjectRow left(MenuSide::Left, *m_perspective, L"House, InProgress", *m_list);
    MenuObjectRow right(MenuSide::Right, *m_perspective, L"House", *m_list);
    MenuStreet street(*m_list, *m_perspective);
    MenuNora nora(*m_list, *m_perspective);
    // Nora is placed at depth 1, and Approach(0) leaves her there.
    for (PerspectiveSprite* sprite : {&nora.GetNora(), &nora.GetEyes(), &nora.GetMouth()}) sprite->SetDepth(1.0f);
    nora.Approach(0.0f);
    left.Update(0.4f);
    street.Update(0.4f);
    right.Update(0.4f);
    // The draw calls follow a fixed back-to-front order, so the recorded quads can be compared one
    // by one between runs.
    auto drawAll = [&]() {
        left.Draw(true);
        left.Draw(false);
        nora.Draw(true);
        right.Draw(true);
        street.Draw();
        nora.Draw(false);
        right.Draw(false);
    };
    DrawnSprites first;
    drawAll();
    // The quads of the first run are the reference; clearing them lets the next two runs fill the
    // recorder again from index 0.
    const std::vector<vux::RectF> before = first.Quads;
    first.Quads.clear();
    // Once the intro stops the menu no longer updates the street and rows; idle parts may run.
    nora.Animate(0.1f);
    drawAll();
    drawAll();
    // Both later runs must draw the same number of quads in the same places, so an idle animation
    // step of 0.1 s changes neither the count nor the places.
    ASSERT_EQ(first.Quads.size(), 2 * before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(first.Quads[i], before[i]) << "quad " << i;
        EXPECT_EQ(first.Quads[before.size() + i], before[i]) << "quad " << i;
    }
    // A frame of no time moves nothing either.
    const float streetDepth = street.GetDepth();
    const float farDepth = left.GetLiveSprites().front()->GetDepth();
    // An update with dt 0 gives a depth factor of Speed^0 = 1, so nothing moves.
    street.Update(0.0f);
    left.Update(0.0f);
    EXPECT_FLOAT_EQ(street.GetDepth(), streetDepth);
    EXPECT_FLOAT_EQ(left.GetLiveSprites().front()->GetDepth(), farDepth);
}

} // namespace
} // namespace Tidewell

// The tutorial arrows: direction names, the swing of control and map arrows, clearing each kind, the samples the
// layout must hold, drawing on the screen and on the map, and letting go of the map when the screen goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/ScreenRefCounterPtr.h"
#include "display/graphics/Sprite.h"
#include "display/render/Renderer.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/MapDrawer.h"
#include "game/cityview/testing/CityViewFixture.h"
#include "game/screens/testing/SceneProbes.h"
#include "game/screens/testing/TutorialLayouts.h"
#include "game/screens/tutorial/MapArrowDrawer.h"
#include "game/screens/tutorial/TutorArrowsScreen.h"

namespace Tidewell {
namespace {

constexpr const char* kPlainSamples[] = {"North", "NorthEast", "East", "SouthEast",
                                         "South", "SouthWest", "West", "NorthWest"};

// The tutor panel and balloon the city screen's hint panel needs, and the arrows screen with the given properties and
// extra keys; `omitted` names a sample left out of the list.
std::string TutorLayout(const std::string& properties, const std::string& screenKeys = "",
                        const std::string& omitted = "") {
    // Wraps the arrows screen XML in the tutor panel and balloon screens.
    return test::CityViewTest::TutorScreensXml(test::TutorArrowsXml(properties, screenKeys, omitted));
}

// Fixture for the tutorial arrows. The city screen and the arrows screen are built on first use,
// and the arrows screen is made on top of the city screen.
class TutorArrowsTest : public test::CityViewTest {
protected:
    TutorArrowsTest() {
        WritePicture("gfx/arrow", 64, 64);
        WritePicture("gfx/mouse", 24, 32);
        WriteTutorLayout(TutorLayout(""));
    }
    // The arrows screen was made with the city screen, so it is released first.
    ~TutorArrowsTest() override {
        m_arrows = nullptr;
        m_city = nullptr;
    }

    ::Tidewell::CityScreen& CityView() {
        if (!m_city) m_city = new ::Tidewell::CityScreen(&City(), m_screen.Get(), &Manager(), vux::LoadProgress());
        return *m_city;
    }
    TutorArrowsScreen& Arrows() {
        if (!m_arrows) m_arrows = new TutorArrowsScreen(&CityView(), vux::LoadProgress());
        return *m_arrows;
    }
    CityCore::MapDrawer& Map() { return CityView().GetCityDrawer().GetMapDrawer(); }
    // The map drawer's TutorialArrows layer, where map arrows are registered.
    const CityCore::MapDrawer::DrawerList& ArrowLayer() { return Map().GetLayer(CityCore::MapLayer::TutorialArrows); }
    // One update of the arrows screen over `seconds`.
    void Step(float seconds) {
        // One call is one update, however long, so a large delta can cover a whole swing in a
        // single step.
        Arrows().GetClock().Delta = seconds;
        Arrows().Update();
    }
    // Reads Position only. The mouse's offset sits in Translation instead.
    static vux::Vec2F PositionOf(vux::TImage& image) { return image.GetSprite()->GetPlacement().Position; }

    vux::RefCounterPtr<::Tidewell::CityScreen> m_city;
    vux::ScreenRefCounterPtr<TutorArrowsScreen> m_arrows;
};

// Only the exact lowercase names match, numbered 0 to 7 clockwise from north. Anything else,
// including other casing, spaces or hyphens, gives 2, which is east.
TEST(ArrowDirectionTest, TheEightNamesGiveTheirCodesAndEverythingElsePointsEast) {
    const struct {
        const wchar_t* text;
        int code;
    } cases[] = {
        {L"north", 0},
        {L"northeast", 1},
        {L"east", 2},
        {L"southeast", 3},
        {L"south", 4},
        {L"southwest", 5},
        {L"west", 6},
        {L"northwest", 7},
        // Unknown, empty or differently spelt: east.
        {L"", 2},
        {L"East", 2},
        {L"up", 2},
        {L"North", 2},
        {L"north ", 2},
        {L"north-east", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<int>(ParseArrowDirection(c.text)), c.code) << "\"" << std::wstring(c.text) << "\"";
}

TEST_F(TutorArrowsTest, ANorthClickArrowSwingsFiveDownAndBackWhileItsMouseStaysAtTheOffset) {
    ASSERT_EQ(Arrows().GetAnimationShift(), 5.0f) << "the default without \"AnimationShift\"";
    ASSERT_EQ(Arrows().GetAnimationSpeed(), 15.0f) << "the default without \"AnimationSpeed\"";
    // A click arrow gets a mouse picture as well as the arrow.
    Arrows().AddControlArrow(vux::AnchorNone, vux::AnchorNone, ArrowKind::Click, ArrowDirection::North, {100, 200});
    const TutorArrow arrow = Arrows().GetControlArrows().at(0);
    ASSERT_TRUE(arrow.mouse);

    // 40 frames of 0.05 s cover 2 s, which is enough for more than one full swing.
    std::vector<float> ys;
    for (int frame = 0; frame < 40; ++frame) {
        Step(0.05f);
        const vux::Vec2F at = PositionOf(*arrow.arrow);
        EXPECT_EQ(at.x, 100.0f) << "frame " << frame;
        ys.push_back(at.y);
        const vux::GraphicPlacement& mouse = arrow.mouse->GetSprite()->GetPlacement();
        EXPECT_EQ(mouse.Position, vux::Vec2F(100, 200)) << "frame " << frame;
        // The mouse's Position is the arrow's place, while the arrow itself moves. The offset is
        // held in Translation.
        EXPECT_EQ(mouse.Translation, vux::Vec2F(30, 40)) << "frame " << frame;
    }
    EXPECT_NEAR(*std::max_element(ys.begin(), ys.end()), 205.0f, 1e-3f);
    EXPECT_NEAR(*std::min_element(ys.begin(), ys.end()), 200.0f, 1e-3f);
    // Down to 205 at 15 units a second, then back up: the turn comes after a third of a second.
    const auto bottom = std::find_if(ys.begin(), ys.end(), [](float y) { return y > 204.999f; });
    ASSERT_NE(bottom, ys.end());
    // Five units at 15 per second take 1/3 s, which is reached by frame index 6 at 0.35 s. So the
    // bottom is found before index 8.
    EXPECT_LT(bottom - ys.begin(), 8);
    const auto back = std::find_if(bottom, ys.end(), [](float y) { return y < 200.001f; });
    EXPECT_NE(back, ys.end()) << "it swings back to where it was placed";
    EXPECT_NE(std::find_if(back, ys.end(), [](float y) { return y > 204.999f; }), ys.end()) << "and on again";
}

TEST_F(TutorArrowsTest, EveryArrowSwingsAwayFromWhereItPointsByTheShiftAndDiagonalsBySevenTenths) {
    // A speed of 1000 moves each arrow far past its 10-unit shift within the single 1 s step
    // below.
    WriteTutorLayout(TutorLayout("<AnimationShift>10</AnimationShift><AnimationSpeed>1000</AnimationSpeed>"));
    ASSERT_EQ(Arrows().GetAnimationShift(), 10.0f);
    // 10 divided by the square root of 2: a diagonal's shift split evenly over x and y.
    const float d = 7.0710678f;
    const struct {
        ArrowDirection direction;
        vux::Vec2F offset;
    } cases[] = {
        {ArrowDirection::North, {0, 10}},  {ArrowDirection::NorthEast, {-d, d}},
        {ArrowDirection::East, {-10, 0}},  {ArrowDirection::SouthEast, {-d, -d}},
        {ArrowDirection::South, {0, -10}}, {ArrowDirection::SouthWest, {d, -d}},
        {ArrowDirection::West, {10, 0}},   {ArrowDirection::NorthWest, {d, d}},
    };
    // The control arrow and the map arrow for case i are both added in the same pass, so index i
    // matches in both lists.
    for (const auto& c : cases) {
        Arrows().AddControlArrow(vux::AnchorNone, vux::AnchorNone, ArrowKind::Plain, c.direction, {300, 300});
        Arrows().AddMapArrow(ArrowKind::Click, c.direction, {500, 400});
    }
    // One long frame reaches the far end of every swing and turns there.
    Step(1.0f);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const vux::Vec2F control = PositionOf(*Arrows().GetControlArrows()[i].arrow);
        const vux::Vec2F map = PositionOf(*Arrows().GetMapArrows()[i].arrow);
        const int code = static_cast<int>(cases[i].direction);
        EXPECT_NEAR(control.x, 300 + cases[i].offset.x, 1e-3f) << "control arrow " << code;
        EXPECT_NEAR(control.y, 300 + cases[i].offset.y, 1e-3f) << "control arrow " << code;
        EXPECT_NEAR(map.x, 500 + cases[i].offset.x, 1e-3f) << "map arrow " << code;
        EXPECT_NEAR(map.y, 400 + cases[i].offset.y, 1e-3f) << "map arrow " << code;
        // A map arrow's mouse stays at the placed point.
        EXPECT_EQ(PositionOf(*Arrows().GetMapArrows()[i].mouse), vux::Vec2F(500, 400)) << "map arrow " << code;
    }
}

TEST_F(TutorArrowsTest, ControlArrowsAndMapArrowsClearIndependently) {
    Arrows().AddControlArrow(vux::AnchorNone, vux::AnchorNone, ArrowKind::Plain, ArrowDirection::East, {10, 10});
    Arrows().AddControlArrow(vux::AnchorNone, vux::AnchorNone, ArrowKind::Click, ArrowDirection::West, {20, 10});
    Arrows().AddMapArrow(ArrowKind::Plain, ArrowDirection::South, {100, 100});
    Arrows().AddMapArrow(ArrowKind::Click, ArrowDirection::North, {200, 100});

    Arrows().ClearControlArrows();
    EXPECT_TRUE(Arrows().GetControlArrows().empty());
    EXPECT_EQ(Arrows().GetMapArrows().size(), 2u);
    // Clearing control arrows leaves both map arrows registered on the map layer.
    EXPECT_EQ(ArrowLayer().size(), 2u);
    Step(0.1f);
    EXPECT_NE(PositionOf(*Arrows().GetMapArrows()[0].arrow), vux::Vec2F(100, 100)) << "map arrows still swing";

    Arrows().AddControlArrow(vux::AnchorNone, vux::AnchorNone, ArrowKind::Plain, ArrowDirection::East, {30, 10});
    Arrows().ClearMapArrows();
    EXPECT_TRUE(Arrows().GetMapArrows().empty());
    EXPECT_TRUE(ArrowLayer().empty());
    ASSERT_EQ(Arrows().GetControlArrows().size(), 1u);
    Step(0.1f);
    EXPECT_NE(PositionOf(*Arrows().GetControlArrows()[0].arrow), vux::Vec2F(30, 10)) << "control arrows still swing";
}

// Map arrows are drawn by the map, never in Plain mode.
TEST_F(TutorArrowsTest, MapArrowsStayOutOfThePlainPictureAndDrawLastInTheOrderAdded) {
    Arrows().AddMapArrow(ArrowKind::Click, ArrowDirection::South, {400, 300});
    Arrows().AddMapArrow(ArrowKind::Plain, ArrowDirection::West, {420, 300});
    const TutorArrow first = Arrows().GetMapArrows().at(0);
    const TutorArrow second = Arrows().GetMapArrows().at(1);
    // The plain second arrow has no mouse, so three sprites are expected.
    const std::vector<vux::Sprite*> arrowSprites = {first.arrow->GetSprite(), first.mouse->GetSprite(),
                                                    second.arrow->GetSprite()};
    {
        test::DrawnSprites plain;
        Map().Draw(CityCore::MapDrawMode::Plain);
        ASSERT_FALSE(plain.Sprites.empty()) << "the plain picture shows the ground";
        for (vux::Sprite* sprite : arrowSprites) EXPECT_EQ(plain.CountOf(*sprite), 0);
    }
    for (const CityCore::MapDrawMode mode : {CityCore::MapDrawMode::Full, CityCore::MapDrawMode::Visible}) {
        test::DrawnSprites full;
        Map().Draw(mode);
        ASSERT_GT(full.Sprites.size(), arrowSprites.size());
        // In Full and Visible modes the arrow sprites are the last ones drawn, in the order added,
        // each arrow followed by its mouse.
        const std::vector<vux::Sprite*> last(full.Sprites.end() - 3, full.Sprites.end());
        EXPECT_EQ(last, arrowSprites) << "mode " << static_cast<int>(mode);
    }
    {
        test::DrawnSprites screen;
        Arrows().Draw();
        EXPECT_TRUE(screen.Sprites.empty()) << "the arrows screen leaves map arrows to the map";
    }
}

// Watches, at each sprite drawn, which projection is current and whether the frame was cleared before it.
class DrawState : public test::DrawnSprites {
public:
    explicit DrawState(vux::Renderer& renderer) : m_renderer(renderer) {}
    void SpriteDrawn(vux::Sprite& sprite, const vux::RectF& quad, const vux::Sprite* blended) override {
        test::DrawnSprites::SpriteDrawn(sprite, quad, blended);
        Projections.push_back(&m_renderer.GetWorldProjection());
        // Calls is set by the test to count the Clear calls seen so far.
        ClearedBefore.push_back(Calls() > 0);
    }
    std::function<std::size_t()> Calls;
    std::vector<vux::WorldProjection*> Projections;
    std::vector<bool> ClearedBefore;

private:
    vux::Renderer& m_renderer;
};

TEST_F(TutorArrowsTest, TheScreenDrawsItsControlArrowsInOrderAfterItsClearInItsOwnCoordinates) {
    // The background colour makes the screen clear the frame, so the arrows must come after that
    // clear.
    WriteTutorLayout(TutorLayout("", "<BackgroundColor>102030</BackgroundColor>"));
    Arrows().AddControlArrow(vux::AnchorNone, vux::AnchorNone, ArrowKind::Click, ArrowDirection::NorthEast, {100, 200});
    // Anchored at the right and bottom edges. The expected quad at (700, 500) puts those edges at
    // 800 and 600 in the screen's coordinates.
    Arrows().AddControlArrow(vux::AnchorRight, vux::AnchorBottom, ArrowKind::Plain, ArrowDirection::South,
                             {-100, -100});
    Arrows().AddMapArrow(ArrowKind::Plain, ArrowDirection::East, {50, 50});
    const std::vector<TutorArrow>& control = Arrows().GetControlArrows();

    vux::Renderer& renderer = *m_context->GetRenderer();
    // The screen drawn before this one may leave another projection current, as the city map's.
    const vux::RefCounterPtr<vux::WorldProjection> before =
        renderer.SetWorldProjection(CityView().GetWorldProjection());
    DrawState drawn(renderer);
    drawn.Calls = [this] {
        const std::vector<std::string>& calls = Renderer().Calls;
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), "Clear"));
    };
    Arrows().Draw();
    EXPECT_EQ(&renderer.GetWorldProjection(), CityView().GetWorldProjection()) << "the projection is put back";
    // Restores the projection that was current before the test changed it.
    renderer.SetWorldProjection(before.Get());

    const std::vector<vux::Sprite*> expected = {control[0].arrow->GetSprite(), control[0].mouse->GetSprite(),
                                                control[1].arrow->GetSprite()};
    ASSERT_EQ(drawn.Sprites, expected);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Each sprite is drawn under the arrows screen's own projection, not the city map's.
        EXPECT_EQ(drawn.Projections[i], Arrows().GetWorldProjection()) << "sprite " << i;
        EXPECT_TRUE(drawn.ClearedBefore[i]) << "sprite " << i << " must not be wiped by the background colour";
    }
    // No step has run, so there is no swing, and each quad starts at the placed point.
    EXPECT_EQ(drawn.Quads[0].left, 100.0f);
    EXPECT_EQ(drawn.Quads[0].top, 200.0f);
    // 130 and 240 are the placed point plus the (30, 40) translation seen in the click-arrow test.
    EXPECT_EQ(drawn.Quads[1].left, 130.0f) << "the mouse sits at \"MouseOffset\" from the arrow's place";
    EXPECT_EQ(drawn.Quads[1].top, 240.0f);
    EXPECT_EQ(drawn.Quads[2].left, 700.0f) << "anchored on the screen's right edge";
    EXPECT_EQ(drawn.Quads[2].top, 500.0f) << "anchored on the screen's bottom edge";
}

TEST_F(TutorArrowsTest, EachMissingSampleStopsTheConstructionNamingIt) {
    // Leaves out a plain sample, a click sample and the mouse, one at a time.
    for (const std::string omitted : {"North", "ClickSouthWest", "Mouse"}) {
        WriteTutorLayout(TutorLayout("", "", omitted));
        try {
            // If construction succeeds, the holder releases the screen and the case fails.
            const vux::RefCounterPtr<TutorArrowsScreen> screen(new TutorArrowsScreen(&CityView(), vux::LoadProgress()));
            ADD_FAILURE() << omitted << " missing was accepted";
        } catch (const vux::Exception& error) {
            const std::wstring message = error.GetMessage();
            // The trailing space keeps "North" from matching an error that names "NorthEast".
            EXPECT_NE(message.find(L"ObjectName = " + std::wstring(omitted.begin(), omitted.end()) + L" "),
                      std::wstring::npos)
                << omitted;
        }
    }
}

TEST_F(TutorArrowsTest, ScreenThatGoesTakesItsMapArrowsOffTheMapAndAReloadStartsWithoutArrows) {
    Arrows().AddMapArrow(ArrowKind::Click, ArrowDirection::North, {100, 100});
    Arrows().AddControlArrow(vux::AnchorNone, vux::AnchorNone, ArrowKind::Plain, ArrowDirection::East, {10, 10});
    ASSERT_EQ(ArrowLayer().size(), 1u);
    // A map drawer that the city replaced (a new decade) may still hold the drawer.
    const vux::RefCounterPtr<CityCore::MapItemDrawer> kept = ArrowLayer().front();
    // Held until compared, so that the new screen cannot take the old one's address.
    vux::RefCounterPtr<TutorArrowsScreen> old(&Arrows());

    // Reload replaces the screen in m_arrows, so the next Arrows() call returns the new one.
    Arrows().Reload(vux::LoadProgress());
    ASSERT_NE(m_arrows.Get(), old.Get()) << "the holder follows the new screen";
    old = nullptr;
    EXPECT_TRUE(Arrows().GetControlArrows().empty());
    EXPECT_TRUE(Arrows().GetMapArrows().empty());
    EXPECT_TRUE(ArrowLayer().empty()) << "the old screen's arrows went with it";
    // The kept drawer has lost its arrow picture and draws nothing.
    EXPECT_FALSE(dynamic_cast<MapArrowDrawer&>(*kept).GetArrow().arrow) << "no picture outlives its screen";
    {
        test::DrawnSprites drawn;
        kept->Draw(false);
        EXPECT_TRUE(drawn.Sprites.empty());
    }

    Arrows().AddMapArrow(ArrowKind::Plain, ArrowDirection::South, {100, 100});
    // Releasing the last holder of the screen takes its map arrows off the layer.
    m_arrows = nullptr;
    EXPECT_TRUE(ArrowLayer().empty());
}

} // namespace
} // namespace Tidewell

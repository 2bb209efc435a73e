// The head-up display of the product's layouts on a 4:3 and a wide window: its right column keeps to the window's
// right edge (and to its place at 4:3), a click on the minimap goes to the map point drawn under it, every plot at
// the map's edges can be scrolled out from under the panels, and a payout's sparkles stay off the figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/Conversions.h"
#include "display/graphics/BitmapFont.h"
#include "display/graphics/Sprite.h"
#include "display/graphics/Text.h"
#include "display/image/WorldProjection.h"
#include "display/window/Window.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/GroundScroller.h"
#include "game/screens/buildmenu/BuildingMenuScreen.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/hud/CityUISlider.h"
#include "game/screens/hud/MinimapScreen.h"
#include "game/screens/hud/PlannedScreen.h"
#include "game/screens/hud/StatisticsScreen.h"
#include "game/screens/hud/TodoScreen.h"
#include "model/city/TutorMode.h"
#include "model/map/GroundMap.h"
#include "runtime/engine/LayoutTypes.h"
#include "screens/core/ScreenManager.h"
#include "screens/testing/PictureFixture.h"
#include "screens/testing/ProbeScreen.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TParticleEmitter.h"
#include "screens/tobjects/TText.h"
#include "testing/AwaitTrue.h"

namespace Tidewell {
namespace {

struct HudWindow {
    int width;
    int height;
};

std::string SizeName(const HudWindow& size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

bool ContainsPoint(const vux::RectF& rect, vux::Vec2F point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// How far from its source a particle of the named emitter of the product's effects can be drawn, at scale 1: its
// start radius, the longest flight at the highest speed (and under its gravity), and half the diagonal of its largest
// quad, which may turn.
float EmitterReach(const std::string& emitterName) {
    std::ifstream in(std::string(BAYVANE_SOURCE_DATA_DIR) + "/particles/effects.pyro");
    std::string line;
    bool inside = false;
    float radius = 0.0f, speed = 0.0f, life = 1.0f, size = 8.0f, gravity = 0.0f;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "emitter") {
            std::string name;
            words >> name;
            inside = name == emitterName;
        } else if (inside && key == "end") {
            const float flight = life;
            return radius + speed * flight + 0.5f * gravity * flight * flight + size / std::sqrt(2.0f);
        } else if (inside) {
            float first = 0.0f, second = 0.0f;
            words >> first;
            if (!(words >> second)) second = key == "size" ? first : 0.0f;
            if (key == "radius") radius = first;
            if (key == "speed") speed = first + second;
            if (key == "life") life = first + second;
            if (key == "size") size = std::max(first, second);
            if (key == "gravity") gravity = std::hypot(first, second);
        }
    }
    ADD_FAILURE() << "no emitter " << emitterName << " in the effects";
    return 0.0f;
}

class HudWindowEdgesTest : public vux::test::PictureFixture {
protected:
    HudWindowEdgesTest() {
        ReadDataFrom(BAYVANE_SOURCE_DATA_DIR);
        vux::RegisterLayoutTypes();
    }
    ~HudWindowEdgesTest() override { Close(); }

    // The display, the city and their screens let go, the display first, before the context they draw in.
    void Close() {
        m_hud = nullptr;
        m_city = nullptr;
        m_game = nullptr;
        m_parent = nullptr;
        // The manager's layers hold it and its screens: shut down, it lets them go.
        if (m_manager) m_manager->Shutdown();
        m_manager = nullptr;
    }

    // The game world of the product's settings (1024 × 768, letter-boxed) on a window of that size, with the
    // display over a city of the first level; one update places its panels.
    void Open(const HudWindow& size) {
        Close();
        vux::GameContext& context = BuildContext(1024, 768);
        context.GetWorldProjection()->GetViewport().ScaleMode = vux::WorldScaleStripes;
        context.GetWindow().SetMode(vux::VideoMode{size.width, size.height, 32}, false);
        m_manager = new vux::ScreenManager(context);
        m_parent = new vux::test::ProbeScreen(context, L"Game");
        m_game = new CityCore::PlayCity(false);
        m_game->GetTutorMode()->SetLessonId(CityCore::TutorMode::kTutorOverMarker);
        m_city = new CityScreen(m_game.Get(), m_parent.Get(), m_manager.Get(), vux::LoadProgress());
        m_city->SetActive(true);
        m_hud = new CityUIScreen(*m_city, *m_manager, vux::LoadProgress());
        SlideIn();
    }
    // Activates the display and runs frames until its panels are in place. The slide follows the renderer's clock,
    // which is the system's time between presented frames, so only a hang guard bounds a slide that never ends.
    void SlideIn() {
        m_hud->SetActive(true);
        const bool inPlace = bayvane::test::AwaitTrue([this] {
            Capture([] {}, "");
            Step();
            return m_hud->GetSlider().GetProgress() >= 1.0f;
        });
        ASSERT_TRUE(inPlace) << "the panels still slide after a minute: progress " << m_hud->GetSlider().GetProgress();
    }
    void Step() {
        m_hud->GetClock().Delta = 1.0f / 60.0f;
        m_hud->GetMinimapScreen()->GetClock().Delta = 1.0f / 60.0f;
        m_hud->Update();
    }

    // A rectangle of a screen's world in window pixels, through the projection the screen draws with.
    vux::RectF ToWindow(vux::Screen& screen, const vux::RectF& world) {
        const vux::ProjectionMapping mapping =
            vux::WorldProjection::GetMapping(screen.GetContext().GetWindow(), *screen.GetWorldProjection());
        const vux::RectF& w = mapping.World;
        const vux::RectF& s = mapping.Screen;
        const auto x = [&](float v) { return s.left + (v - w.left) / (w.right - w.left) * (s.right - s.left); };
        const auto y = [&](float v) { return s.top + (v - w.top) / (w.bottom - w.top) * (s.bottom - s.top); };
        return vux::RectF(x(world.left), y(world.top), x(world.right), y(world.bottom));
    }
    // The window pixels of a picture of a panel's layout, as drawn.
    vux::RectF ImageOnWindow(vux::TScreen& panel, const wchar_t* name) {
        vux::RefCounterPtr<vux::TImage> image;
        EXPECT_TRUE(vux::FindTObject(panel.GetTObjectList(), name, image)) << "no " << name;
        return image ? ImageOnWindow(panel, *image) : vux::RectF();
    }
    vux::RectF ImageOnWindow(vux::TScreen& panel, vux::TImage& image) {
        vux::RectF rect;
        image.GetSprite()->GetScaledRect(rect, true);
        return ToWindow(panel, rect);
    }
    // The panels' backgrounds: build menu, task strip, figures, to-do list and the minimap's frame.
    std::vector<vux::RectF> PanelRects() {
        return {ImageOnWindow(*m_hud->GetBuildingMenuScreen(), L"MenuBack"),
                ImageOnWindow(*m_hud->GetPlannedScreen(), m_hud->GetPlannedScreen()->GetSlotBottom()),
                ImageOnWindow(*m_hud->GetStatisticsScreen(), L"BackgroundTop"),
                ImageOnWindow(*m_hud->GetTodoScreen(), L"Back"), ImageOnWindow(*m_hud->GetMinimapScreen(), L"Frame")};
    }

    // A profit day's sparkles celebrate the income beside its figure: wherever a particle of theirs can fly it
    // stays on the figures' panel and off the box of every text of the panel.
    void ExpectPayoutSparklesOffTheTexts() {
        StatisticsScreen& panel = *m_hud->GetStatisticsScreen();
        const vux::RefCounterPtr<vux::TParticleEmitter> sparkles =
            vux::RequireTObjectRecursive<vux::TParticleEmitter>(panel.GetTObjectList(), L"DailyIncome");
        vux::ParticleEmitter& emitter = *sparkles->GetEmitter();
        const float reach = EmitterReach(emitter.GetEmitterName()) * emitter.GetLibraryEmitter().GetScale();
        ASSERT_GT(reach, 0.0f);
        const vux::Vec2F source = emitter.GetPlacement().GetAnchoredPosition();
        const vux::RectF area(source.x - reach, source.y - reach, source.x + reach, source.y + reach);

        vux::RectF background;
        vux::RequireTObjectRecursive<vux::TImage>(panel.GetTObjectList(), L"BackgroundTop")
            ->GetSprite()
            ->GetScaledRect(background, true);
        EXPECT_TRUE(area.left >= background.left && area.right <= background.right && area.top >= background.top &&
                    area.bottom <= background.bottom)
            << "the sparkles leave the panel";

        int texts = 0;
        for (const auto& object : panel.GetTObjectList().GetObjects()) {
            auto* text = dynamic_cast<vux::TText*>(object.Get());
            if (text == nullptr) continue;
            ++texts;
            vux::Text& graphic = *text->GetText();
            const float height = std::max(graphic.GetBoxHeight(), graphic.GetDrawer().GetFontImpl().GetLineHeight());
            const vux::RectF box = graphic.GetPlacement().GetRect(graphic.GetBoxWidth(), height, true);
            EXPECT_FALSE(vux::RectF::Intersect(area, box)) << "over " << vux::WideToUtf8(text->GetName());
        }
        EXPECT_GE(texts, 10) << "the panel's figures and captions";
    }

    vux::RefCounterPtr<vux::ScreenManager> m_manager;
    vux::RefCounterPtr<vux::test::ProbeScreen> m_parent;
    vux::RefCounterPtr<CityCore::PlayCity> m_game;
    vux::RefCounterPtr<CityScreen> m_city;
    vux::RefCounterPtr<CityUIScreen> m_hud;
};

TEST_F(HudWindowEdgesTest, TheRightColumnKeepsToTheWindowsRightEdgeWithItsSparklesOffItsTextsAndTheTopBarToItsLeft) {
    // The layouts place the column 256 units from the right and end it 8 from the edge, the bar 8 from the left.
    const struct {
        HudWindow size;
        float scale; // window pixels per layout unit
    } cases[] = {
        {{1024, 768}, 1.0f},
        {{800, 600}, 0.78125f},
        {{1920, 1080}, 1.40625f},
        {{1280, 1024}, 1.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SizeName(c.size));
        Open(c.size);
        const float width = static_cast<float>(c.size.width);
        for (const auto& [panel, name] :
             std::vector<std::pair<vux::TScreen*, const wchar_t*>>{{m_hud->GetStatisticsScreen(), L"BackgroundTop"},
                                                                   {m_hud->GetTodoScreen(), L"Back"},
                                                                   {m_hud->GetMinimapScreen(), L"Frame"}}) {
            const vux::RectF rect = ImageOnWindow(*panel, name);
            EXPECT_NEAR(rect.left, width - 256.0f * c.scale, 1.0f) << name;
            EXPECT_LE(rect.right, width + 0.5f) << name;
            EXPECT_GE(rect.right, width - 9.0f * c.scale) << name; // 8 and a unit of rounding
        }
        const vux::RectF bar = ImageOnWindow(*m_hud->GetBuildingMenuScreen(), L"MenuBack");
        EXPECT_NEAR(bar.left, 8.0f * c.scale, 1.0f);
        EXPECT_NEAR(bar.top, 4.0f * c.scale, 1.0f);
        ExpectPayoutSparklesOffTheTexts();
    }
}

TEST_F(HudWindowEdgesTest, TheMinimapsPictureFillsItsFrameAndAClickGoesToThePointDrawnUnderIt) {
    for (const HudWindow size : {HudWindow{1024, 768}, HudWindow{1920, 1080}}) {
        SCOPED_TRACE(SizeName(size));
        Open(size);
        MinimapScreen& minimap = *m_hud->GetMinimapScreen();
        // The picture as the minificator's sprite is drawn, inside the frame drawn around it.
        vux::Sprite& picture = *minimap.GetMinificator().LevelSprites.front();
        vux::RectF drawn;
        picture.GetScaledRect(drawn, true);
        const vux::RectF onWindow = ToWindow(minimap, drawn);
        const vux::RectF frame = ImageOnWindow(minimap, L"Frame");
        EXPECT_GE(onWindow.left, frame.left);
        EXPECT_LE(onWindow.right, frame.right);
        EXPECT_GE(onWindow.top, frame.top);
        EXPECT_LE(onWindow.bottom, frame.bottom);

        const vux::RectF map = m_city->GetScroller().GetView().WorldRect;
        for (const vux::Vec2F share : {vux::Vec2F(0.25f, 0.5f), vux::Vec2F(0.8f, 0.2f), vux::Vec2F(0.5f, 0.9f)}) {
            const vux::MousePoint point{static_cast<int>(onWindow.left + share.x * (onWindow.right - onWindow.left)),
                                        static_cast<int>(onWindow.top + share.y * (onWindow.bottom - onWindow.top))};
            // The map point that the picture shows at that pixel.
            const float drawnX = (static_cast<float>(point.X) - onWindow.left) / (onWindow.right - onWindow.left);
            const float drawnY = (static_cast<float>(point.Y) - onWindow.top) / (onWindow.bottom - onWindow.top);
            const vux::Vec2F expected(map.left + drawnX * map.Width(), map.top + drawnY * map.Height());
            const vux::Vec2F mapped = minimap.WindowToMap(point);
            // Within a pixel of the picture.
            EXPECT_NEAR(mapped.x, expected.x, map.Width() / (onWindow.right - onWindow.left)) << share.x;
            EXPECT_NEAR(mapped.y, expected.y, map.Height() / (onWindow.bottom - onWindow.top)) << share.y;
        }
    }
}

TEST_F(HudWindowEdgesTest, EveryPlotAtTheMapsEdgesCanBeScrolledOutFromUnderThePanels) {
    enum class Edge { Left, Top, Right, Bottom };
    const struct {
        const char* name;
        Edge edge;
    } edges[] = {{"left", Edge::Left}, {"top", Edge::Top}, {"right", Edge::Right}, {"bottom", Edge::Bottom}};
    for (const HudWindow size : {HudWindow{1024, 768}, HudWindow{1920, 1080}}) {
        SCOPED_TRACE(SizeName(size));
        Open(size);
        const std::vector<vux::RectF> panels = PanelRects();
        const CityCore::MapGrid& grid = m_game->GetGroundMap()->GetGrid();
        const vux::RectF map = m_city->GetScroller().GetView().WorldRect;
        const vux::RectI cells = grid.GetMapCellRect();
        // Where a plot is sought: left of the right column, below the top bar.
        float columnLeft = static_cast<float>(size.width);
        float barBottom = 0.0f;
        for (const vux::RectF& panel : panels) {
            if (panel.right >= static_cast<float>(size.width) - 16.0f) columnLeft = std::min(columnLeft, panel.left);
            if (panel.top <= 16.0f && panel.right < static_cast<float>(size.width) * 0.75f)
                barBottom = std::max(barBottom, panel.bottom);
        }
        const vux::Vec2F free(columnLeft * 0.5f, (barBottom + static_cast<float>(size.height)) * 0.5f);
        for (const auto& e : edges) {
            int tried = 0;
            std::vector<std::string> covered;
            for (int i = cells.left; i < cells.right; ++i) {
                for (int j = cells.top; j < cells.bottom; ++j) {
                    const CityCore::MapPoint corners[] = {grid.CellToPoint(i, j), grid.CellToPoint(i + 1, j),
                                                          grid.CellToPoint(i, j + 1), grid.CellToPoint(i + 1, j + 1)};
                    vux::RectF box(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
                    for (const CityCore::MapPoint& p : corners)
                        box = vux::RectF(std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
                                         std::max(box.bottom, p.y));
                    // Plots wholly on the map, within two cells' size of the edge.
                    if (box.left < map.left || box.top < map.top || box.right > map.right || box.bottom > map.bottom)
                        continue;
                    const float band = 2.0f * (box.right - box.left);
                    const bool nearEdge = e.edge == Edge::Left    ? box.left - map.left < band
                                          : e.edge == Edge::Top   ? box.top - map.top < band
                                          : e.edge == Edge::Right ? map.right - box.right < band
                                                                  : map.bottom - box.bottom < band;
                    if (!nearEdge) continue;
                    ++tried;
                    const vux::Vec2F middle((box.left + box.right) * 0.5f, (box.top + box.bottom) * 0.5f);
                    // The view centre that shows the plot's middle at the free point (a map unit a pixel).
                    m_city->GetScroller().ScrollTo(
                        CityCore::ScrollMode::Immediate,
                        vux::Vec2F(middle.x - (free.x - static_cast<float>(size.width) * 0.5f),
                                   middle.y - (free.y - static_cast<float>(size.height) * 0.5f)));
                    const vux::RectF shown = ToWindow(*m_city, box);
                    for (const vux::RectF& panel : panels) {
                        // A pixel's rounding aside.
                        const bool overlaps = shown.left < panel.right - 1.0f && panel.left + 1.0f < shown.right &&
                                              shown.top < panel.bottom - 1.0f && panel.top + 1.0f < shown.bottom;
                        if (overlaps || !ContainsPoint(vux::RectF(0, 0, static_cast<float>(size.width),
                                                                  static_cast<float>(size.height)),
                                                       vux::Vec2F(shown.left, shown.top))) {
                            covered.push_back("(" + std::to_string(i) + "," + std::to_string(j) + ")");
                            break;
                        }
                    }
                }
            }
            EXPECT_GT(tried, 0) << e.name;
            EXPECT_TRUE(covered.empty()) << e.name << " edge: " << covered.size() << " plots stay under a panel, "
                                         << ::testing::PrintToString(covered);
        }
    }
}

} // namespace
} // namespace Tidewell

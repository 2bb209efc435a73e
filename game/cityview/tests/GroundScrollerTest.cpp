// The map scroller: edge and key scrolling, automatic scrolls and their timing, resizes and map changes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/testing/DataFixture.h"
#include "display/testing/ContextFixture.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "game/cityview/GroundScroller.h"
#include "model/map/GroundMap.h"
#include "screens/testing/ProbeScreen.h"

namespace CityCore {
namespace {

using vux::RectF;
using vux::Vec2F;

// 12 × 12 cells on the grid A = B = (32, 16): the diamond's bounding box is 768 × 384.
constexpr const char* kMapXml = R"(<TwelveByTwelve>
    <Traits>
        <MapWidth>768</MapWidth><MapHeight>384</MapHeight>
        <GridPointAX>32</GridPointAX><GridPointAY>16</GridPointAY>
        <GridPointBX>32</GridPointBX><GridPointBY>16</GridPointBY>
    </Traits>
    <Tiles/>
</TwelveByTwelve>)";

// The map's size repeats the MapWidth and MapHeight in the XML above, so the expected world
// rectangle and the clamping limits can be written from these constants.
constexpr float kMapWidth = 768.0f;
constexpr float kMapHeight = 384.0f;
// The window is 320 × 240, so the view is 320 × 240 world units at zoom 1. The middle point is
// therefore clamped to x in [160, 608] and y in [120, 264].
constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 240;

// Counts each kind of notification separately. Tests reset both counts by assigning a fresh
// EventCounter; the sink keeps its address, so the scroller still reports to it.
class EventCounter : public GroundScrollerEventSink {
public:
    void Scrolled(GroundScroller*) override { ++scrolled; }
    void AutoScrollFinished(GroundScroller*) override { ++finished; }

    int scrolled = 0;
    int finished = 0;
};

class GroundScrollerTest : public vux::test::ProgramFolderTest {
protected:
    // The loader file and the project settings are written first. The window mode can only be set
    // after Build, because the window belongs to the built context.
    GroundScrollerTest() {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        m_program.Write("data/xml/framework.xml", "<framework/>");
        WriteScrollingSettings("");
        m_context = &m_fixture.Build();
        m_context->GetWindow().SetMode(vux::VideoMode{kWindowWidth, kWindowHeight, 32}, false);
        m_screen = new vux::test::ProbeScreen(*m_context, L"City");
        m_map = new GroundMap(*vux::test::ParseXml(kMapXml));
    }
    // m_events is destroyed before m_scroller, since members are destroyed in reverse order. The
    // sink is therefore detached here, before the scroller reference is released.
    ~GroundScrollerTest() override {
        if (m_scroller) m_scroller->RemoveEventSink(&m_events);
        m_scroller = nullptr;
    }

    // The children of "Screens/City/Properties/Scrolling" in the project settings; the loader forgets the old ones.
    void WriteScrollingSettings(const std::string& children) {
        // Every call replaces the whole Scrolling element. With an empty string, the scroller
        // falls back on its built-in speeds, times and the four 30-pixel edge areas that the tests
        // below rely on.
        m_program.Write("data/xml/project.xml", "<project><Screens><City><Properties><Scrolling>" + children +
                                                    "</Scrolling></Properties></City></Screens></project>");
        ResetLoader();
    }

    // The previous scroller is detached before it is replaced, so only the newest one adds to
    // m_events. defaultAreasOnly keeps only the four edge areas, whatever the settings list.
    GroundScroller& MakeScroller(bool defaultAreasOnly = false) {
        if (m_scroller) m_scroller->RemoveEventSink(&m_events);
        m_scroller = new GroundScroller(m_map.Get(), m_screen.Get(), defaultAreasOnly);
        m_scroller->AddEventSink(&m_events);
        return *m_scroller;
    }

    // One frame of `seconds` on the screen's clock.
    ScrollDirection Frame(float seconds, bool ignoreMouse = false) {
        m_screen->GetClock().Delta = seconds;
        return m_scroller->Update(ignoreMouse);
    }

    vux::KeyboardInput& Keys() { return m_context->GetWindow().GetKeyboardInput(); }
    vux::MouseInput& Mouse() { return m_context->GetWindow().GetMouseInput(); }
    // A mouse outside the window reports no position. It is entered first with no buttons held,
    // then moved, so the scroller sees it inside at (x, y).
    void MouseAt(int x, int y) {
        if (!Mouse().Inside) {
            const bool buttons[vux::MouseButtonCount] = {};
            Mouse().OnEnter(buttons, x, y);
        }
        Mouse().OnMove(x, y);
    }

    RectF Visible() const { return m_scroller->GetView().GetVisibleRect(); }
    static RectF World() { return RectF(0.0f, 0.0f, kMapWidth, kMapHeight); }
    // Each edge is compared with GE or LE, so a view that ends exactly on the map's edge passes.
    static void ExpectInside(const RectF& visible, const RectF& world) {
        EXPECT_GE(visible.left, world.left);
        EXPECT_GE(visible.top, world.top);
        EXPECT_LE(visible.right, world.right);
        EXPECT_LE(visible.bottom, world.bottom);
    }

    vux::test::ContextFixture m_fixture;
    vux::GameContext* m_context = nullptr;
    vux::RefCounterPtr<vux::test::ProbeScreen> m_screen;
    vux::RefCounterPtr<GroundMap> m_map;
    vux::RefCounterPtr<GroundScroller> m_scroller;
    EventCounter m_events;
};

// The middle of 768 × 384 is (384, 192). Half the window (160, 120) on each side gives the visible
// rectangle 224..544 by 72..312.
TEST_F(GroundScrollerTest, StartsInTheMiddleOfTheMapWithTheWindowsSize) {
    GroundScroller& scroller = MakeScroller();
    EXPECT_EQ(scroller.GetView().WorldRect, World());
    EXPECT_EQ(scroller.GetMiddlePoint(), Vec2F(384.0f, 192.0f));
    EXPECT_EQ(Visible(), RectF(224.0f, 72.0f, 544.0f, 312.0f));
    EXPECT_FALSE(scroller.IsAutoScrolling());
}

// With the default 30-pixel areas, x < 30 is left and x ≥ 290 is right. Likewise y < 30 is up and
// y ≥ 210 is down. A corner lies in two areas, so both axes get a direction.
TEST_F(GroundScrollerTest, MouseInTheDefaultEdgeAreasGivesTheirDirection) {
    MakeScroller();
    const struct {
        int x, y;
        ScrollDirection expected;
    } cases[] = {
        {0, 0, {-1, -1}},   {319, 0, {1, -1}},  {0, 239, {-1, 1}},  {319, 239, {1, 1}}, {160, 0, {0, -1}},
        {160, 29, {0, -1}}, {160, 30, {0, 0}},  {29, 120, {-1, 0}}, {30, 120, {0, 0}},  {290, 120, {1, 0}},
        {289, 120, {0, 0}}, {160, 210, {0, 1}}, {160, 209, {0, 0}}, {160, 120, {0, 0}},
    };
    for (const auto& c : cases) {
        MouseAt(c.x, c.y);
        EXPECT_EQ(m_scroller->GetMouseDirection(), c.expected) << c.x << ", " << c.y;
    }

    // Once the mouse has left the window, no area applies.
    Mouse().OnLeave();
    EXPECT_EQ(m_scroller->GetMouseDirection(), ScrollDirection{});
}

// The default speed is 500 units per second. 0.1 s gives a 50-unit step on each axis, without
// shortening the diagonal: (384, 192) becomes (334, 142).
TEST_F(GroundScrollerTest, EdgeScrollingMovesByTheRoundedStepAndNotifies) {
    GroundScroller& scroller = MakeScroller();
    MouseAt(0, 0);
    EXPECT_EQ(Frame(0.1f), (ScrollDirection{-1, -1}));
    EXPECT_EQ(scroller.GetMiddlePoint(), Vec2F(334.0f, 142.0f));
    EXPECT_EQ(m_events.scrolled, 1);

    // Steps are whole units: 1/512 s × 500 rounds to one unit, 1/1024 s to none (and is not carried over).
    Frame(1.0f / 512.0f);
    EXPECT_EQ(scroller.GetMiddlePoint(), Vec2F(333.0f, 141.0f));
    Frame(1.0f / 1024.0f);
    Frame(1.0f / 1024.0f);
    EXPECT_EQ(scroller.GetMiddlePoint(), Vec2F(333.0f, 141.0f));
    // All four frames notified, including the two 1/1024 s frames that moved nothing.
    EXPECT_EQ(m_events.scrolled, 4);

    // An ignored mouse asks for nothing.
    EXPECT_EQ(Frame(0.1f, true), ScrollDirection{});
    EXPECT_EQ(scroller.GetMiddlePoint(), Vec2F(333.0f, 141.0f));
    EXPECT_EQ(m_events.scrolled, 4);
}

TEST_F(GroundScrollerTest, EdgeScrollingAtTheMapsEdgeStillNotifiesEveryFrame) {
    GroundScroller& scroller = MakeScroller();
    // The target (0, 0) is clamped to half the window, which leaves the view's corner on the map's
    // corner.
    scroller.ScrollTo(ScrollMode::Immediate, Vec2F(0.0f, 0.0f));
    const Vec2F corner = scroller.GetMiddlePoint();
    EXPECT_EQ(corner, Vec2F(160.0f, 120.0f));
    m_events.scrolled = 0;

    MouseAt(0, 0);
    // Neither frame can move the view further, yet each still sends Scrolled.
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(scroller.GetMiddlePoint(), corner);
    EXPECT_EQ(m_events.scrolled, 2);
}

// Per axis, Left or A beats Right or D, and Up or W beats Down or S. The keys are released after
// each case so that the cases stay independent.
TEST_F(GroundScrollerTest, KeysWinOverTheMouseAndLeftAndUpWinTheirAxis) {
    GroundScroller& scroller = MakeScroller();
    const struct {
        std::vector<int> keys;
        ScrollDirection expected;
    } cases[] = {
        {{vux::KeyCodeLeft, vux::KeyCodeRight}, {-1, 0}},
        {{vux::KeyCodeUp, vux::KeyCodeDown}, {0, -1}},
        {{vux::KeyCodeA}, {-1, 0}},
        {{vux::KeyCodeD}, {1, 0}},
        {{vux::KeyCodeW}, {0, -1}},
        {{vux::KeyCodeS}, {0, 1}},
        {{vux::KeyCodeRight, vux::KeyCodeDown}, {1, 1}},
        {{vux::KeyCodeD, vux::KeyCodeA, vux::KeyCodeS}, {-1, 1}},
    };
    for (const auto& c : cases) {
        for (int key : c.keys) Keys().OnKeyDown(key);
        EXPECT_EQ(scroller.GetKeyboardDirection(), c.expected) << c.keys.front();
        Keys().ReleaseAllKeys();
    }

    // D with the mouse in the left area: the mouse is not consulted.
    MouseAt(5, 120);
    Keys().OnKeyDown(vux::KeyCodeD);
    EXPECT_EQ(Frame(0.1f), (ScrollDirection{1, 0}));
    EXPECT_EQ(scroller.GetMiddlePoint(), Vec2F(434.0f, 192.0f));

    // Left and Right together scroll left.
    Keys().OnKeyDown(vux::KeyCodeLeft);
    Keys().OnKeyDown(vux::KeyCodeRight);
    EXPECT_EQ(Frame(0.1f), (ScrollDirection{-1, 0}));
    EXPECT_EQ(scroller.GetMiddlePoint(), Vec2F(384.0f, 192.0f));

    // Without keyboard focus the keys count for nothing and the mouse decides.
    Keys().Enabled = false;
    EXPECT_EQ(Frame(0.1f), (ScrollDirection{-1, 0}));
    EXPECT_EQ(scroller.GetMiddlePoint(), Vec2F(334.0f, 192.0f));
}

// A glide takes the shorter of the mode's time and the distance divided by the minimum speed. From
// the comments, Fast mode gives 0.3 s and the minimum speed is 500, since 1000 units take 2 s.
TEST_F(GroundScrollerTest, FastAutomaticScrollTakesTheModesTimeOrLessAtTheMinimumSpeed) {
    const struct {
        const char* what;
        Vec2F target;
        float before;
        float after;
    } cases[] = {
        // 500 units per second over 50 units: 0.1 s, quicker than the mode's 0.3 s.
        {"50 units", Vec2F(414.0f, 232.0f), 0.09f, 0.02f},
        // The mode's 0.3 s, quicker than 2 s at the minimum speed.
        {"1000 units", Vec2F(1384.0f, 192.0f), 0.29f, 0.02f},
    };
    for (const auto& c : cases) {
        GroundScroller& scroller = MakeScroller();
        // Each case builds a fresh scroller, so the counts start again from zero.
        m_events = EventCounter();
        scroller.ScrollTo(ScrollMode::Fast, c.target);
        EXPECT_EQ(scroller.GetMiddlePoint(), Vec2F(384.0f, 192.0f)) << c.what << ": moves only when updated";

        // Each frame of the glide notifies once. Two frames give scrolled = 2, and the second one,
        // which passes the duration, also fires AutoScrollFinished.
        Frame(c.before);
        EXPECT_TRUE(scroller.IsAutoScrolling()) << c.what;
        EXPECT_EQ(m_events.finished, 0) << c.what;
        Frame(c.after);
        EXPECT_FALSE(scroller.IsAutoScrolling()) << c.what;
        EXPECT_EQ(m_events.finished, 1) << c.what;
        EXPECT_EQ(m_events.scrolled, 2) << c.what;

        // A further frame after the end must not report the finish again.
        Frame(0.5f);
        EXPECT_EQ(m_events.finished, 1) << c.what << ": fired once";
    }
}

// The target lies 50 units away: 30 across and 40 down. That is 0.1 s in Fast mode.
TEST_F(GroundScrollerTest, AutomaticScrollGlidesInAStraightLineWhileKeysWait) {
    GroundScroller& scroller = MakeScroller();
    scroller.ScrollTo(ScrollMode::Fast, Vec2F(414.0f, 232.0f));
    Keys().OnKeyDown(vux::KeyCodeLeft);
    // Halfway through the time, the view is halfway along the line: (384 + 15, 192 + 20).
    // Meanwhile the held Left key has no effect.
    Frame(0.05f);
    EXPECT_NEAR(scroller.GetMiddlePoint().x, 399.0f, 1e-3f);
    EXPECT_NEAR(scroller.GetMiddlePoint().y, 212.0f, 1e-3f);
    Frame(0.05f);
    EXPECT_EQ(scroller.GetMiddlePoint(), Vec2F(414.0f, 232.0f));
    EXPECT_EQ(m_events.finished, 1);

    // Idle again: the held key scrolls.
    Frame(0.1f);
    EXPECT_EQ(scroller.GetMiddlePoint(), Vec2F(364.0f, 232.0f));
}

TEST_F(GroundScrollerTest, ScrollTargetPastTheEdgeStopsTheViewAtTheEdge) {
    GroundScroller& scroller = MakeScroller();
    // The target x of 1384 lies beyond the largest allowed middle, 768 − 160 = 608. So the glide
    // ends with the view's right edge on the map's.
    scroller.ScrollTo(ScrollMode::Fast, Vec2F(1384.0f, 192.0f));
    Frame(0.31f);
    EXPECT_EQ(scroller.GetMiddlePoint(), Vec2F(608.0f, 192.0f));
    EXPECT_EQ(Visible().right, kMapWidth);
}

TEST_F(GroundScrollerTest, ImmediateScrollNotifiesOnlyForANewPointAndCancelsAGlide) {
    GroundScroller& scroller = MakeScroller();
    // Scrolling to the current middle point sends nothing.
    scroller.ScrollTo(ScrollMode::Immediate, scroller.GetMiddlePoint());
    EXPECT_EQ(m_events.scrolled, 0);

    // Past the edge: notified, although the view stops there.
    scroller.ScrollTo(ScrollMode::Immediate, Vec2F(-500.0f, 192.0f));
    EXPECT_EQ(m_events.scrolled, 1);
    EXPECT_EQ(scroller.GetMiddlePoint(), Vec2F(160.0f, 192.0f));

    scroller.ScrollTo(ScrollMode::Slow, Vec2F(400.0f, 200.0f));
    // The immediate jump cancels the Slow glide without AutoScrollFinished, and later frames leave
    // the view where it jumped.
    scroller.ScrollTo(ScrollMode::Immediate, Vec2F(300.0f, 150.0f));
    EXPECT_FALSE(scroller.IsAutoScrolling());
    Frame(1.0f);
    EXPECT_EQ(scroller.GetMiddlePoint(), Vec2F(300.0f, 150.0f));
    EXPECT_EQ(m_events.finished, 0);
}

TEST_F(GroundScrollerTest, ScrollToWhereTheViewIsEndsAtTheNextUpdateEvenInAFrameOfNoTime) {
    GroundScroller& scroller = MakeScroller();
    const Vec2F middle = scroller.GetMiddlePoint();
    // The distance is zero. The glide ends at its first update, even when that frame has zero
    // duration, and it still reports the finish.
    scroller.ScrollTo(ScrollMode::Tutor, middle);
    Frame(0.0f);
    EXPECT_FALSE(scroller.IsAutoScrolling());
    EXPECT_EQ(m_events.finished, 1);
    EXPECT_EQ(scroller.GetMiddlePoint(), middle);
}

TEST_F(GroundScrollerTest, ReadsSpeedsTimesAndAreasFromTheProjectSettings) {
    // ScrollSpeed 100 gives 10 units per 0.1 s. Each area's corners are written as expressions
    // over the window's left, right, top, bottom and center.
    WriteScrollingSettings(
        "<ScrollSpeed>100</ScrollSpeed><AutoScrollTimeSlow>1</AutoScrollTimeSlow>"
        "<AutoScrollSpeedMin>10</AutoScrollSpeedMin>"
        "<ScrollAreas>"
        "<ScrollAreaBottomNoTutor><TopLeft>left, bottom-10</TopLeft><BottomRight>right, bottom</BottomRight>"
        "<Direction>0, 1</Direction></ScrollAreaBottomNoTutor>"
        "<Corner><TopLeft>right-20, top</TopLeft><BottomRight>right, top+20</BottomRight>"
        "<Direction>1, -1</Direction></Corner>"
        "<Twice><TopLeft>right-10, top</TopLeft><BottomRight>right, top+10</BottomRight>"
        "<Direction>1, 1</Direction></Twice>"
        "<Middle><TopLeft>center-5, center-5</TopLeft><BottomRight>center+5, center+5</BottomRight>"
        "<Direction>-1, 0</Direction></Middle>"
        "</ScrollAreas>");
    GroundScroller& scroller = MakeScroller();
    // The listed areas replace the defaults, so the top-left corner of the window scrolls nowhere.
    ASSERT_EQ(scroller.GetScrollAreas().size(), 4u);
    EXPECT_EQ(scroller.GetScrollAreas()[0].name, L"ScrollAreaBottomNoTutor");
    EXPECT_EQ(scroller.GetScrollAreas()[0].GetRect(kWindowWidth, kWindowHeight), vux::RectI(0, 230, 320, 240));
    // "center ± 5" on 320 × 240 gives 155..165 by 115..125.
    EXPECT_EQ(scroller.GetScrollAreas()[3].GetRect(kWindowWidth, kWindowHeight), vux::RectI(155, 115, 165, 125));

    const struct {
        int x, y;
        ScrollDirection expected;
    } cases[] = {
        {0, 0, {0, 0}},
        {160, 235, {0, 1}},
        {305, 5, {1, -1}},
        // Overlapping areas: (1, -1) + (1, 1) is clamped to (1, 0).
        {315, 5, {1, 0}},
        {160, 120, {-1, 0}},
        {160, 225, {0, 0}},
    };
    // Overlapping areas add their directions: (305, 5) lies only in Corner, while (315, 5) lies in
    // both Corner and Twice. (160, 225) is above the bottom area, which starts at 230.
    for (const auto& c : cases) {
        MouseAt(c.x, c.y);
        EXPECT_EQ(scroller.GetMouseDirection(), c.expected) << c.x << ", " << c.y;
    }

    MouseAt(160, 235);
    Frame(0.1f);
    // Speed 100 for 0.1 s moves the view down by 10.
    EXPECT_EQ(scroller.GetMiddlePoint(), Vec2F(384.0f, 202.0f));

    // An area is switched off and on by its name; an unknown name changes nothing and does not
    // throw.
    scroller.EnableScrollArea(L"ScrollAreaBottomNoTutor", false);
    scroller.EnableScrollArea(L"NoSuchArea", false);
    EXPECT_EQ(scroller.GetMouseDirection(), ScrollDirection{});
    scroller.EnableScrollArea(L"ScrollAreaBottomNoTutor", true);
    EXPECT_EQ(scroller.GetMouseDirection(), (ScrollDirection{0, 1}));

    // Slow mode over 100 units: its own 1 s beats 10 s at the minimum speed.
    m_events = EventCounter();
    // The mouse still rests in the bottom area, so these frames ignore it, and only the glide
    // moves the view.
    scroller.ScrollTo(ScrollMode::Slow, Vec2F(484.0f, 202.0f));
    Frame(0.99f, true);
    EXPECT_EQ(m_events.finished, 0);
    Frame(0.02f, true);
    EXPECT_EQ(m_events.finished, 1);

    // Demolish mode keeps to the four edge areas.
    GroundScroller& restricted = MakeScroller(true);
    ASSERT_EQ(restricted.GetScrollAreas().size(), 4u);
    const wchar_t* names[] = {L"Top", L"Left", L"Right", L"Bottom"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(restricted.GetScrollAreas()[i].name, names[i]);
}

TEST_F(GroundScrollerTest, DefaultAreasTakeTheirSizeFromTheSettings) {
    // With an empty ScrollAreas list, the scroller falls back on the four edge areas, sized by
    // ScrollAreaSize.
    WriteScrollingSettings("<ScrollAreaSize>10</ScrollAreaSize><ScrollAreas/>");
    GroundScroller& scroller = MakeScroller();
    ASSERT_EQ(scroller.GetScrollAreas().size(), 4u);
    const vux::RectI expected[] = {{0, 0, 320, 10}, {0, 0, 10, 240}, {310, 0, 320, 240}, {0, 230, 320, 240}};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(scroller.GetScrollAreas()[i].GetRect(kWindowWidth, kWindowHeight), expected[i]) << i;
}

TEST_F(GroundScrollerTest, BadAreaSettingsRaiseTheSettingsErrorNamingTheKey) {
    const struct {
        const char* area;
        const wchar_t* key;
    } cases[] = {
        {"<A><BottomRight>right, bottom</BottomRight><Direction>0, 1</Direction></A>", L"TopLeft"},
        {"<A><TopLeft>left, top</TopLeft><Direction>0, 1</Direction></A>", L"BottomRight"},
        {"<A><TopLeft>left, top</TopLeft><BottomRight>right, bottom</BottomRight></A>", L"Direction"},
        {"<A><TopLeft>left, top</TopLeft><BottomRight>right, bottom</BottomRight><Direction>up</Direction></A>",
         L"Direction"},
    };
    for (const auto& c : cases) {
        // Each case leaves out one required child or gives an unparsable Direction. Building the
        // scroller must throw, and the message must name the missing or invalid key.
        WriteScrollingSettings(std::string("<ScrollAreas>") + c.area + "</ScrollAreas>");
        const std::wstring message = vux::test::ThrownMessage([&] { MakeScroller(); });
        EXPECT_NE(message.find(std::wstring(L"Missing or invalid child: ") + c.key), std::wstring::npos) << c.area;
    }
}

TEST_F(GroundScrollerTest, WindowResizeKeepsTheViewInsideTheMap) {
    GroundScroller& scroller = MakeScroller();
    // The map's far corner clamps the middle to (608, 264). The view then ends on the map's edges.
    scroller.ScrollTo(ScrollMode::Immediate, Vec2F(kMapWidth, kMapHeight));
    EXPECT_EQ(Visible(), RectF(448.0f, 144.0f, 768.0f, 384.0f));

    // Larger: the view still ends at the map's corner.
    m_context->GetWindow().SetMode(vux::VideoMode{400, 300, 32}, false);
    // At 400 × 300, the middle is clamped again to (768 − 200, 384 − 150) = (568, 234), so the
    // view still touches the corner.
    EXPECT_EQ(Visible(), RectF(368.0f, 84.0f, 768.0f, 384.0f));
    EXPECT_EQ(scroller.GetView().Zoom, 1.0f);

    // Taller than the map: zoomed in until the map fills the height.
    m_context->GetWindow().SetMode(vux::VideoMode{640, 480, 32}, false);
    EXPECT_EQ(scroller.GetView().Zoom, 1.25f);
    ExpectInside(Visible(), World());
    EXPECT_EQ(Visible().Height(), kMapHeight);

    // Back to a small window: zoom 1 again, the middle point kept where it may be.
    scroller.ScrollTo(ScrollMode::Immediate, Vec2F(384.0f, 192.0f));
    // At zoom 1, a 200 × 100 window fits around (384, 192), so the middle point is kept: 384 ± 100
    // by 192 ± 50.
    m_context->GetWindow().SetMode(vux::VideoMode{200, 100, 32}, false);
    EXPECT_EQ(scroller.GetView().Zoom, 1.0f);
    EXPECT_EQ(scroller.GetMiddlePoint(), Vec2F(384.0f, 192.0f));
    EXPECT_EQ(Visible(), RectF(284.0f, 142.0f, 484.0f, 242.0f));
}

TEST_F(GroundScrollerTest, ANewMapSizeRecentresTheView) {
    GroundScroller& scroller = MakeScroller();
    scroller.ScrollTo(ScrollMode::Immediate, Vec2F(0.0f, 0.0f));
    // The scroller follows the map's size change: the world rectangle grows, and the view is
    // centred on the new map, not kept at its corner.
    m_map->SetMapSize(1536, 768);
    EXPECT_EQ(scroller.GetView().WorldRect, RectF(0.0f, 0.0f, 1536.0f, 768.0f));
    EXPECT_EQ(scroller.GetMiddlePoint(), Vec2F(768.0f, 384.0f));
    EXPECT_EQ(Visible(), RectF(608.0f, 264.0f, 928.0f, 504.0f));
}

} // namespace
} // namespace CityCore

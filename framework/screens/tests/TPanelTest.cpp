// TPanel and TScrollPanel from layouts: keys, anchoring of children, background quads, click areas, scrolling and
// clipping.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/Exception.h"
#include "display/image/WorldProjection.h"
#include "display/render/Renderer.h"
#include "screens/testing/LayoutFixture.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TScrollPanel.h"
#include "screens/tobjects/TText.h"

namespace vux {
namespace {

// NoWidth and NoHeight are screens separate from Menu. The constructor's load of Menu succeeds,
// and only the failure test loads those two.
class TPanelTest : public test::LayoutFixture {
protected:
    TPanelTest() {
        // In this layout, Box is 200 by 100 at (100, 50), with a red fill and a click area. Black
        // is opaque black, and Clear's eight-digit color is expected to give no fill. Plain has no
        // keys. Off is disabled. Roll scrolls a 300-tall text at -30 units a second. Still has
        // neither a speed nor children.
        WriteXml("project.xml",
                 "<project><Screens><Menu>"
                 "<TPanel>"
                 " <Box><Position>100,50</Position><Width>200</Width><Height>100</Height>"
                 "  <BackgroundColor>FF0000</BackgroundColor><ClickArea>true</ClickArea>"
                 "  <TText><Label><Source>fixed</Source><Text>AB</Text><Width>20</Width>"
                 "   <Position>right+5,top</Position></Label></TText>"
                 " </Box>"
                 " <Black><BackgroundColor>000000</BackgroundColor></Black>"
                 " <Clear><BackgroundColor>00000000</BackgroundColor></Clear>"
                 " <Plain/>"
                 " <Off><Enabled>false</Enabled><Position>0,0</Position><Width>50</Width><Height>50</Height>"
                 "  <ClickArea>true</ClickArea>"
                 "  <TText><Inner><Source>fixed</Source><Text>A</Text></Inner></TText></Off>"
                 "</TPanel>"
                 "<TScrollPanel>"
                 " <Roll><Position>100,100</Position><Width>200</Width><Height>200</Height>"
                 "  <ScrollSpeed>-30</ScrollSpeed>"
                 "  <TText><Credits><Source>fixed</Source><Text>A</Text><Width>200</Width><Height>300</Height>"
                 "   <Position>left,top</Position></Credits></TText></Roll>"
                 " <Still><Width>10</Width><Height>10</Height></Still>"
                 "</TScrollPanel>"
                 "</Menu>"
                 "<NoWidth><TScrollPanel><Bad><Height>10</Height></Bad></TScrollPanel></NoWidth>"
                 "<NoHeight><TScrollPanel><Bad><Width>10</Width></Bad></TScrollPanel></NoHeight>"
                 "</Screens></project>");
        Load(L"project/Screens/Menu");
    }

    // The rectangle comes through the object's graphic. For a panel, that graphic is the panel
    // itself.
    static RectF RectOf(TObject& object) {
        RefCounterPtr<Graphic> graphic;
        object.GetGraphic(graphic);
        RectF rect;
        graphic->GetRect(rect, true);
        return rect;
    }

    // The window pixel that shows the world point.
    MousePoint PixelOf(float x, float y) {
        // Mapping a zero-size world rectangle yields the single pixel that shows the point, in its
        // left and top fields.
        const ProjectionMapping mapping =
            WorldProjection::GetMapping(m_context->GetWindow(), *m_screen->GetWorldProjection());
        const RectI pixel = WorldProjection::WorldToScreen(RectF(x, y, x, y), mapping);
        return MousePoint{pixel.left, pixel.top};
    }

    // These factories are installed before the constructor body runs, so Load builds the real
    // panel, scroll panel and text classes instead of probes.
    test::ScopedTObjectFactory m_panels{std::make_unique<impl::TPanelFactory>()};
    test::ScopedTObjectFactory m_scrolls{std::make_unique<impl::TScrollPanelFactory>()};
    test::ScopedTObjectFactory m_texts{std::make_unique<impl::TTextFactory>()};
};

TEST_F(TPanelTest, ReadsItsKeysAndAnchorsItsChildrenOnItsRectangle) {
    TPanel& box = Get<TPanel>(L"Box");
    EXPECT_EQ(box.GetWidth(), 200.0f);
    EXPECT_EQ(box.GetHeight(), 100.0f);
    EXPECT_TRUE(box.IsClickArea());
    EXPECT_TRUE(box.IsPanel());
    RectF rect;
    box.GetRect(rect, true);
    // The rectangle is left and top from Position, then right = 100 + 200 and bottom = 50 + 100.
    EXPECT_EQ(rect, RectF(100, 50, 300, 150));

    TText& label = Get<TText>(L"Label");
    EXPECT_EQ(label.GetParentLink(), static_cast<TParentObjectLink*>(&box));
    // The label's "right+5" is taken against the panel's right edge, 300, so its left is 305.
    // "top" is taken against the panel's top, 50.
    EXPECT_EQ(RectOf(label).left, 305.0f) << "right of the panel plus 5, whatever the screen's size";
    EXPECT_EQ(RectOf(label).top, 50.0f);

    TPanel& plain = Get<TPanel>(L"Plain");
    // With no Width key the width is 0, and with no ClickArea key the panel claims no clicks.
    EXPECT_EQ(plain.GetWidth(), 0.0f);
    EXPECT_FALSE(plain.IsClickArea());
    struct BackgroundCase {
        const wchar_t* name;
        bool filled;
        Color color;
    };
    for (const BackgroundCase& c :
         {BackgroundCase{L"Box", true, Color(255, 0, 0, 255)}, BackgroundCase{L"Black", true, Color(0, 0, 0, 255)},
          BackgroundCase{L"Clear", false, Color()}, BackgroundCase{L"Plain", false, Color()}}) {
        const RefCounterPtr<FillRect>& background = Get<TPanel>(c.name).GetBackground();
        EXPECT_EQ(static_cast<bool>(background), c.filled) << c.name;
        // Checking the pointer as well keeps a failing row from dereferencing null.
        if (background && c.filled) {
            EXPECT_EQ(background->GetColor(), c.color) << c.name;
        }
    }
    RefCounterPtr<Graphic> graphic;
    box.GetGraphic(graphic);
    EXPECT_EQ(graphic.Get(), static_cast<Graphic*>(&box));
}

TEST_F(TPanelTest, DrawsBackgroundThenStampsItselfThenItsChildren) {
    TPanel& box = Get<TPanel>(L"Box");
    box.Update();
    // Clearing the call log makes the front entry the first call of this draw.
    Renderer().Calls.clear();
    box.Draw();
    ASSERT_FALSE(Renderer().Calls.empty());
    EXPECT_EQ(Renderer().Calls.front(), "DrawQuads primitives 0 4") << "the background comes first";
    float vertices[4][3];
    auto* quad = dynamic_cast<test::RecordingPrimitiveRenderer*>(&box.GetBackground()->GetPrimitiveRenderer());
    ASSERT_NE(quad, nullptr);
    ASSERT_EQ(quad->Draws.size(), 1u);
    std::memcpy(vertices, quad->Draws[0].Vertices.data(), sizeof vertices);
    // The corners in world units, with z 0, are left-bottom, left-top, right-top, then
    // right-bottom.
    const float expected[4][3] = {{100, 150, 0}, {100, 50, 0}, {300, 50, 0}, {300, 150, 0}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(vertices[i][j], expected[i][j]) << i << "," << j;
    EXPECT_EQ(quad->Draws[0].State.Color, Color(255, 0, 0, 255));

    const RefCounterPtr<FillRect>& background = box.GetBackground();
    TText& label = Get<TText>(L"Label");
    // Draw stamps rise in drawing order: the background, then the panel, then the label's text.
    EXPECT_LT(background->GetDrawStamp().Order, box.GetDrawStamp().Order);
    EXPECT_LT(box.GetDrawStamp().Order, label.GetText()->GetDrawStamp().Order) << "children win the mouse over it";
}

TEST_F(TPanelTest, ClickAreaClaimsTheMouseOnlyInsideWhileEnabled) {
    TPanel& box = Get<TPanel>(L"Box");
    // The frame number is set and the list is drawn so that each object holds a current stamp to
    // compare against.
    Renderer().FrameNumber = 0; // the first presented frame
    m_list->DrawAll();
    MouseInput input;
    struct PointCase {
        float x, y;
        bool claimed;
    };
    // Two points lie 2 units inside opposite corners of the box (100..300 by 50..150). Two lie 2
    // units past its right and bottom edges, and one is well outside.
    for (const PointCase& c : {PointCase{150, 100, true}, PointCase{102, 52, true}, PointCase{298, 148, true},
                               PointCase{302, 100, false}, PointCase{150, 152, false}, PointCase{50, 20, false}}) {
        const MousePoint pixel = PixelOf(c.x, c.y);
        EXPECT_EQ(box.IsUnderMouse(pixel), c.claimed) << c.x << "," << c.y;
        MouseOverInfo info;
        info.X = pixel.X;
        info.Y = pixel.Y;
        box.MouseOverQuery(input, info);
        // The query writes the panel's stamp into info only for points the panel claims.
        EXPECT_EQ(info.Stamp == box.GetDrawStamp(), c.claimed) << c.x << "," << c.y;
    }

    TPanel& off = Get<TPanel>(L"Off");
    // (10, 10) lies inside Off's 50 by 50 click area, yet being disabled means it claims nothing.
    EXPECT_FALSE(off.IsUnderMouse(PixelOf(10, 10)));
    TText& inner = Get<TText>(L"Inner");
    EXPECT_FALSE(inner.IsEnabled()) << "disabled with its panel";
    EXPECT_FALSE(off.IsContainerInteractive());
}

TEST_F(TPanelTest, AddedAndRemovedChildrenFollowTheLink) {
    TPanel& box = Get<TPanel>(L"Box");
    TText& label = Get<TText>(L"Label");
    // A clone starts with no parent link. Appending it to the panel's child list sets the link,
    // and removing it clears the link again.
    RefCounterPtr<TObject> clone(label.Clone());
    EXPECT_EQ(clone->GetParentLink(), nullptr);
    box.GetChildList().Append({clone});
    EXPECT_EQ(clone->GetParentLink(), static_cast<TParentObjectLink*>(&box));
    box.GetChildList().Remove(clone.Get());
    EXPECT_EQ(clone->GetParentLink(), nullptr);
}

TEST_F(TPanelTest, ScrollPanelRisesThroughItsRectangleAndStartsOver) {
    TScrollPanel& roll = Get<TScrollPanel>(L"Roll");
    // The range is the content's height, 300. The start offset is the panel's height, 200, so
    // Credits' top is at 100 + 200 = 300, the bottom edge.
    EXPECT_EQ(roll.GetRange(), 300.0f);
    EXPECT_EQ(roll.GetStartOffset(), 200.0f) << "the content enters at the bottom edge";
    EXPECT_EQ(roll.GetOffset(), 200.0f);
    EXPECT_EQ(RectOf(Get<TText>(L"Credits")).top, 300.0f);

    int updates = 0;
    float lowest = roll.GetOffset();
    // Each 1 s update moves the offset by -30, giving 200 - 30n after n updates. The loop also
    // stops after 100 updates if the offset never returns.
    do {
        m_screen->GetClock().Delta = 1.0f;
        roll.Update();
        ++updates;
        lowest = std::min(lowest, roll.GetOffset());
    } while (roll.GetOffset() != roll.GetStartOffset() && updates < 100);
    // After 16 moves the travel is 480 and after 17 it is 510, past range plus height (500). So
    // the 18th update puts the offset back at 200, and the lowest value seen is -310.
    EXPECT_EQ(updates, 18) << "17 s to move more than 500 units, then the reset";
    EXPECT_EQ(lowest, 200.0f - 17 * 30.0f);

    m_screen->GetClock().Delta = 2.0f;
    roll.Update();
    // The offset moves 2 × -30 from 200, giving 140.
    EXPECT_EQ(roll.GetOffset(), 140.0f);
    m_screen->SetActive(true);
    EXPECT_EQ(roll.GetOffset(), 200.0f) << "activation starts over";
    // The clock's delta is still 2 here, so this update moves the offset before deactivation
    // resets it.
    roll.Update();
    m_screen->SetActive(false);
    EXPECT_EQ(roll.GetOffset(), 200.0f) << "deactivation starts over";

    TScrollPanel& still = Get<TScrollPanel>(L"Still");
    still.Update();
    // Still has no speed and no content, so both its offset and its range stay 0.
    EXPECT_EQ(still.GetOffset(), 0.0f);
    EXPECT_EQ(still.GetRange(), 0.0f);
}

TEST_F(TPanelTest, ScrollPanelDrawsThroughAClipProjectionOnItsRectangle) {
    TScrollPanel& roll = Get<TScrollPanel>(L"Roll");
    vux::Renderer& renderer = *m_context->GetRenderer();
    WorldProjection* before = &renderer.GetWorldProjection();
    roll.Update();
    roll.Draw();
    ASSERT_NE(roll.GetClipProjection(), nullptr);
    // The clip projection's view and its absolute viewport both cover exactly the roll's
    // rectangle.
    EXPECT_EQ(roll.GetClipProjection()->GetView().GetVisibleRect(), RectF(100, 100, 300, 300));
    EXPECT_FALSE(roll.GetClipProjection()->GetViewport().Relative);
    EXPECT_EQ(roll.GetClipProjection()->GetViewport().ParentRect, RectF(100, 100, 300, 300));
    EXPECT_EQ(&renderer.GetWorldProjection(), before) << "the previous projection is back";
    WorldProjection* first = roll.GetClipProjection();
    roll.Draw();
    // A second draw with the same rectangle reuses the projection object and does not build a new
    // one.
    EXPECT_EQ(roll.GetClipProjection(), first) << "kept while the rectangle stays";
}

TEST_F(TPanelTest, ScrollPanelWithoutWidthOrHeightFailsTheLoad) {
    for (const auto& [path, key] :
         {std::pair{L"project/Screens/NoWidth", L"Width"}, std::pair{L"project/Screens/NoHeight", L"Height"}}) {
        try {
            Load(path);
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            // The message is the screen path plus "/TScrollPanel/Bad", followed by the name of the
            // missing key.
            EXPECT_EQ(e.GetMessage(), std::wstring(L"XML node error: ") + path + L"/TScrollPanel/Bad" +
                                          L". Missing or invalid child: " + key);
        }
    }
}

} // namespace
} // namespace vux

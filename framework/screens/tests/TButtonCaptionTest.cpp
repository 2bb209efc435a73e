// A button's caption: its box, and the placement and font it takes in each state of the button.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/graphics/BitmapFontDrawer.h"
#include "display/testing/ImageFixtures.h"
#include "screens/testing/LayoutFixture.h"
#include "screens/tobjects/TButton.h"

namespace vux {
namespace {

// Member initialisers run before the constructor body, so m_buttons is installed before Load
// builds the TButton nodes.
class TButtonCaptionTest : public test::LayoutFixture {
protected:
    TButtonCaptionTest() {
        // FixedWidthGlyphs makes the glyphs for the bold font, and FixedWidthStrip lays them out
        // in one strip.
        const auto glyphs = test::FixedWidthGlyphs(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ ", 12, 20);
        test::WriteFont(m_program.Path().string(), "data/Resources/gfx/project/fonts", "bold", glyphs,
                        *test::FixedWidthStrip(glyphs, 20));
        // Only the btn_s picture is written; its 100 × 40 size becomes the caption box.
        m_program.Write("data/gfx/btn_s.png", test::EncodePng(*test::MakePatternImage(100, 40, PixelRGB)));
        WriteXml("project.xml",
                 "<project><Menu><TButton>"
                 " <Labelled><Source>gfx/btn</Source>"
                 "  <Caption><Source>fixed</Source><Text>OK</Text><Position>2, 3</Position>"
                 "   <MouseOverPosition>5, 6</MouseOverPosition><PressedFont>bold</PressedFont>"
                 "   <MouseOverFont>fixed</MouseOverFont></Caption></Labelled>"
                 " <Bare><Source>gfx/btn</Source></Bare>"
                 "</TButton></Menu></project>");
        Load(L"project/Menu");
    }

    std::unique_ptr<test::ScopedTObjectFactory> m_buttons = test::InstallProbe<TButton>(L"TButton");
};

TEST_F(TButtonCaptionTest, CaptionFollowsTheStateWithItsPlacementAndFont) {
    TButton& button = Get<TButton>(L"Labelled");
    RefCounterPtr<TText> caption;
    button.GetCaption(caption);
    ASSERT_TRUE(caption);
    Text& text = *caption->GetText();
    EXPECT_FLOAT_EQ(text.GetBoxWidth(), 100.0f) << "one frame of the picture";
    EXPECT_FLOAT_EQ(text.GetBoxHeight(), 40.0f);
    // The caption's parent link is the button itself.
    EXPECT_EQ(caption->GetParentLink(), &button);

    struct StateCase {
        int state;
        float x;
        float y;
        const wchar_t* font;
    };
    // Pressed keeps the mouse-over position; grayed the normal one; only "PressedFont" changes the font.
    const StateCase cases[] = {
        {impl::TButtonStateMouseOver, 5, 6, L"fixed"}, {impl::TButtonStatePressed, 5, 6, L"bold"},
        {impl::TButtonStateGrayed, 2, 3, L"fixed"},    {impl::TButtonStateHighlighted, 5, 6, L"fixed"},
        {impl::TButtonStateNormal, 2, 3, L"fixed"},
    };
    // Setting each state directly on the core must place the caption again and pick its font; the
    // text stays "OK" throughout.
    for (const StateCase& c : cases) {
        button.GetCore().SetState(c.state);
        EXPECT_FLOAT_EQ(text.GetPlacement().Position.x, c.x) << "state " << c.state;
        EXPECT_FLOAT_EQ(text.GetPlacement().Position.y, c.y) << "state " << c.state;
        // The font is matched as a substring of the font's name.
        EXPECT_NE(text.GetDrawer().GetFont()->GetName().find(c.font), std::wstring::npos) << "state " << c.state;
        EXPECT_EQ(text.GetText(), L"OK");
    }
    // Vanishing leaves the caption as it was.
    button.GetCore().SetState(impl::TButtonStatePressed);
    button.GetCore().SetState(impl::TButtonStateVanishing);
    EXPECT_NE(text.GetDrawer().GetFont()->GetName().find(L"bold"), std::wstring::npos);

    RefCounterPtr<TText> none;
    Get<TButton>(L"Bare").GetCaption(none);
    // A button with no Caption element gives back a null caption.
    EXPECT_FALSE(none);
}

TEST_F(TButtonCaptionTest, OpacityHoldsForPictureAndCaptionThroughStateChanges) {
    TButton& button = Get<TButton>(L"Labelled");
    RefCounterPtr<TText> caption;
    button.GetCaption(caption);
    ASSERT_TRUE(caption);
    // Checks the current sprite and the caption's drawer together, since both must carry the
    // button's opacity.
    const auto expectOpacity = [&](float opacity, const char* when) {
        EXPECT_FLOAT_EQ(button.GetCore().GetAnimation().GetCurrentSprite()->GetAlpha(), opacity) << when;
        EXPECT_FLOAT_EQ(caption->GetText()->GetDrawer().GetAlpha(), opacity) << when;
    };

    button.SetOpacity(0.4f);
    expectOpacity(0.4f, "at once");
    // A new picture and a new caption font.
    button.GetCore().SetState(impl::TButtonStatePressed);
    expectOpacity(0.4f, "pressed");
    // An update must not undo the opacity that the state change kept.
    button.Update();
    expectOpacity(0.4f, "after an update");
    button.GetCore().SetState(impl::TButtonStateNormal);
    // Going back to full opacity must reach both the picture and the caption.
    button.SetOpacity(1.0f);
    button.Update();
    expectOpacity(1.0f, "opaque again");
}

} // namespace
} // namespace vux

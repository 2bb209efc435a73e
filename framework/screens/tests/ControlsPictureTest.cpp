// A layout with a check box, a slider and a text entry, loaded through the registry and drawn on the software
// Direct3D 8 device. Set BAYVANE_SAVE_PICTURES to a folder to keep "controls_layout.png".

#include <gtest/gtest.h>

#include <memory>

#include "display/testing/FontFixtures.h"
#include "display/testing/ImageFixtures.h"
#include "screens/core/TScreen.h"
#include "screens/testing/PictureFixture.h"
#include "screens/testing/ProbeTObject.h"
#include "screens/tobjects/TCheckBox.h"
#include "screens/tobjects/TEdit.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TSlider.h"

namespace vux {
namespace {

// Writes a fixed-width font, four solid pictures and a layout into the program folder, and
// registers the real factories for the three controls so the registry builds actual controls.
class ControlsPictureTest : public test::PictureFixture {
protected:
    ControlsPictureTest() {
        // Each glyph is 10 wide, which places the caret below at x 150: 100 + 5 × 10.
        const auto glyphs = test::FixedWidthGlyphs(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ ", 10, 16);
        test::WriteFont(m_program.Path().string(), "data/Resources/gfx/project/fonts", "fixed", glyphs,
                        *test::FixedWidthStrip(glyphs, 16));
        // The check box source pics/box chooses between these two pictures: the checked box shows
        // green and the unchecked one red.
        m_program.Write("data/Resources/pics/box_true_s.png", test::SolidPng(32, 32, Color(0x3C, 0xDC, 0x3C)));
        m_program.Write("data/Resources/pics/box_false_s.png", test::SolidPng(32, 32, Color(0xDC, 0x3C, 0x3C)));
        // The thumb is 20 wide, which is why the expected thumb span is 20 pixels long.
        m_program.Write("data/Resources/pics/thumb_s.png", test::SolidPng(20, 30, Color(0xE0, 0xE0, 0xE0)));
        m_program.Write("data/Resources/pics/caret.png", test::SolidPng(2, 18, Color(0xFF, 0xD7, 0x00)));
        m_program.Write(
            "data/xml/project.xml",
            "<project><Screens><Picture>"
            "  <BackgroundColor>203050</BackgroundColor>"
            "  <TCheckBox><Sound><Source>pics/box</Source><Position>100,100</Position></Sound>"
            "    <Music><Source>pics/box</Source><Position>100,150</Position></Music></TCheckBox>"
            "  <TSlider><Volume><Source>pics/thumb</Source><Width>220</Width><Height>30</Height>"
            "    <Position>200,100</Position></Volume></TSlider>"
            "  <TEdit><Name><Source>fixed</Source><Width>200</Width><Height>20</Height>"
            "    <Position>100,250</Position><Cursor><Source>pics/caret.png</Source></Cursor></Name></TEdit>"
            "</Picture></Screens></project>");
    }

    // Each scoped factory keeps its control type registered for the fixture's lifetime.
    test::ScopedTObjectFactory m_boxes{std::make_unique<TObjectFactoryT<TCheckBox>>(L"TCheckBox")};
    test::ScopedTObjectFactory m_sliders{std::make_unique<TObjectFactoryT<TSlider>>(L"TSlider")};
    test::ScopedTObjectFactory m_edits{std::make_unique<TObjectFactoryT<TEdit>>(L"TEdit")};
};

TEST_F(ControlsPictureTest, CheckBoxSliderAndEntryOnTheSoftwareDevice) {
    GameContext& context = BuildContext();
    RefCounterPtr<TScreen> screen(
        new TScreen(TScreenDescription(L"project/Screens/Picture", TScreenKindScreen), context, LoadProgress()));
    RefCounterPtr<TCheckBox> music;
    RefCounterPtr<TSlider> volume;
    RefCounterPtr<TEdit> name;
    // Each lookup searches nested object lists by name and fails the test at once if the control
    // is missing.
    ASSERT_TRUE(FindTObjectRecursive(screen->GetTObjectList(), L"Music", music));
    ASSERT_TRUE(FindTObjectRecursive(screen->GetTObjectList(), L"Volume", volume));
    ASSERT_TRUE(FindTObjectRecursive(screen->GetTObjectList(), L"Name", name));
    // Only Music is checked; Sound keeps its unchecked default, so the two boxes show different
    // pictures.
    music->SetChecked(true);
    volume->SetValue(0.5f);
    // The entry gets keyboard focus before the characters are sent to it.
    screen->GetKeyboardFocus().Set(&name->GetKeyboardRelay());
    KeyboardInput& keys = context.GetWindow().GetKeyboardInput();
    for (wchar_t c : std::wstring(L"MAYOR")) name->Char(keys, c);
    name->KeyDown(keys, 0); // any key shows the caret at once

    // One update of 0.1 s runs before the capture.
    screen->GetClock().Delta = 0.1f;
    screen->Update();
    RefCounterPtr<Image> picture = Capture([&] { screen->Draw(); }, "controls_layout.png");
    const auto at = [&](float x, float y) { return test::WorldPixel(*picture, x, y); };
    EXPECT_EQ(at(20, 20), Color(0x20, 0x30, 0x50));
    // Sound sits at 100,100 and is 32 pixels square, so 116,116 lies inside it.
    EXPECT_EQ(at(116, 116), Color(0xDC, 0x3C, 0x3C)); // unchecked
    EXPECT_EQ(at(116, 166), Color(0x3C, 0xDC, 0x3C)); // checked
    // The span 300..320 equals 200 + 0.5 × (220 − 20), plus the thumb's 20 pixels.
    EXPECT_EQ(at(310, 115), Color(0xE0, 0xE0, 0xE0)); // thumb in the middle: 300..320
    EXPECT_EQ(at(250, 115), Color(0x20, 0x30, 0x50)); // no track is drawn
    EXPECT_NE(at(103, 260), Color(0x20, 0x30, 0x50)); // first glyph
    // Five glyphs of 10 pixels from x 100 end at 150, where the 2-pixel caret is drawn.
    EXPECT_EQ(at(150, 260), Color(0xFF, 0xD7, 0x00)); // caret after five glyphs
    EXPECT_EQ(name->GetText(), L"MAYOR");
}

} // namespace
} // namespace vux

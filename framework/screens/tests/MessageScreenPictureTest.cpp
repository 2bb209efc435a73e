// The message box drawn on the software device: frame cut to its content, text and button row over it.
#include <gtest/gtest.h>

#include "core/ResourceLoader.h"
#include "display/testing/FontFixtures.h"
#include "display/testing/ImageFixtures.h"
#include "screens/core/MessageScreen.h"
#include "screens/testing/PictureFixture.h"
#include "screens/testing/ProbeTObject.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TText.h"

namespace vux {
namespace {

// Writes a fixed-width font, the frame pictures, the button picture and a Box layout; TButton is
// served by a probe, while TText is built by its real factory.
class MessageScreenPictureTest : public test::PictureFixture {
protected:
    MessageScreenPictureTest() {
        // Glyphs are 10 wide and 16 high, which sets the text width and line height used in the
        // height check.
        const auto glyphs = test::FixedWidthGlyphs(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ?", 10, 16);
        test::WriteFont(m_program.Path().string(), "data/Resources/gfx/project/fonts", "fixed", glyphs,
                        *test::FixedWidthStrip(glyphs, 16));
        ResourceLoader::Instance().SetLanguageId(L"EN");
        m_program.Write("data/xml/project.xml",
                        "<project><Box><Position>center</Position><Center>center, top</Center>"
                        " <SourceTop>gfx/top</SourceTop><SourceBottom>gfx/bottom</SourceBottom>"
                        " <TText><Message><Source>fixed</Source><Text>Leave the harbour now</Text>"
                        "  <Width>200</Width><Position>center, 30</Position><Center>center, top</Center></Message>"
                        " </TText>"
                        " <TButton><Yes><Source>gfx/b80</Source></Yes><No><Source>gfx/b80</Source></No></TButton>"
                        "</Box></project>");
        // The top picture is 400 high, far taller than the content, so the frame has to be cut.
        m_program.Write("data/gfx/top.png", test::EncodePng(*test::MakePatternImage(300, 400, PixelRGB)));
        m_program.Write("data/gfx/bottom.png", test::EncodePng(*test::MakePatternImage(300, 20, PixelRGB)));
        m_program.Write("data/gfx/b80_s.png", test::EncodePng(*test::MakePatternImage(80, 30, PixelRGB)));
    }

    std::unique_ptr<test::ScopedTObjectFactory> m_buttons = test::InstallProbe<TButton>(L"TButton");
    test::ScopedTObjectFactory m_texts{std::make_unique<impl::TTextFactory>()};
};

TEST_F(MessageScreenPictureTest, FrameIsCutToTheContent) {
    GameContext& context = BuildContext();
    RefCounterPtr<MessageScreen> box(new MessageScreen(context, L"project/Box", nullptr, LoadProgress()));
    box->SetMessage(MessageDescription(L"", L"Leave the harbour now", {2, 4}, ""), false);

    RefCounterPtr<Image> picture = Capture(
        [&] {
            // The backbuffer is cleared to black, so any dark pixel lies outside the box.
            context.GetRenderer()->Clear(Color(0, 0, 0));
            box->Draw();
        },
        "message_box.png");

    // The message has 21 glyphs of 10 pixels, which is the 210 over the 200 width; two 16-pixel
    // lines make 32, and the total height is 122.
    RectF rect;
    box->GetRect(rect);
    // 210 pixels of text wrap into two lines at 30, the row 10 below them (30 high), then the bottom part.
    EXPECT_FLOAT_EQ(rect.bottom - rect.top, 30.0f + 32.0f + 10.0f + 30.0f + 20.0f);
    const auto dark = [&](float x, float y) { return test::WorldPixel(*picture, x, y) == Color(0, 0, 0); };
    EXPECT_FALSE(dark(400, rect.top + 5)) << "the frame's top";
    EXPECT_FALSE(dark(400, rect.bottom - 5)) << "the frame's bottom";
    // Twenty pixels below the cut bottom the 400-pixel top part would still show if it were not
    // cut.
    EXPECT_TRUE(dark(400, rect.bottom + 20)) << "the top part is cut: nothing below the box";
}

} // namespace
} // namespace vux

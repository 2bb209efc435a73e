// The hint panel of the product's data drawn on the software device: the tutor's picture, the OK button, the balloon.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ResourceLoader.h"
#include "core/TextTable.h"
#include "display/graphics/Text.h"
#include "game/cityview/TutorScreen.h"
#include "model/city/TutorMode.h"
#include "runtime/engine/LayoutTypes.h"
#include "screens/testing/PictureFixture.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {
namespace {

class HintPanelPictureTest : public vux::test::PictureFixture {
protected:
    HintPanelPictureTest() {
        // The product's data, read where it is kept.
        ReadDataFrom(BAYVANE_SOURCE_DATA_DIR);
        vux::RegisterLayoutTypes();
    }
};

TEST_F(HintPanelPictureTest, TheTutorAndHerBalloonSitInTheLowerLeftCorner) {
    vux::GameContext& context = BuildContext();
    vux::RefCounterPtr<vux::ScreenManager> manager(new vux::ScreenManager(context));
    vux::RefCounterPtr<CityCore::PlayCity> city(new CityCore::PlayCity(false));
    vux::RefCounterPtr<TutorScreen> panel(
        new TutorScreen(city.Get(), manager.Get(), TutorPanelKind::Hint, vux::LoadProgress()));
    panel->ShowText(MakeTutorMessage(L"Screens/Autohints/AfterTornado"), 0.0f, true, false, nullptr);
    ASSERT_NE(panel->GetBalloon(), nullptr);

    vux::RefCounterPtr<vux::Image> picture = Capture(
        [&] {
            context.GetRenderer()->Clear(vux::Color(0, 0, 0));
            panel->Draw();
            panel->GetBalloon()->Draw();
        },
        "hint_panel.png");

    // The tutor's card (160 × 160 at 16 from the lower left corner), her OK
    // button beside it, and the balloon's cream paper above the button.
    EXPECT_NE(vux::test::WorldPixel(*picture, 96, 600 - 96), vux::Color(0, 0, 0)) << "the tutor";
    EXPECT_NE(vux::test::WorldPixel(*picture, 296, 600 - 38), vux::Color(0, 0, 0)) << "the button";
    const vux::Color paper = vux::test::WorldPixel(*picture, 600, 600 - 150);
    EXPECT_NEAR(paper.r, 253, 3) << "the balloon";
    EXPECT_NEAR(paper.g, 245, 3) << "the balloon";
    EXPECT_NEAR(paper.b, 230, 3) << "the balloon";
    EXPECT_EQ(vux::test::WorldPixel(*picture, 780, 20), vux::Color(0, 0, 0)) << "the rest of the screen";

    panel->HideText(true);
    manager->Shutdown();
}

// The layout places a balloon's text for a balloon without a title; the hint button's texts have one.
TEST_F(HintPanelPictureTest, AHintsTitleStandsClearOfItsFirstLine) {
    vux::GameContext& context = BuildContext();
    vux::RefCounterPtr<vux::ScreenManager> manager(new vux::ScreenManager(context));
    vux::RefCounterPtr<CityCore::PlayCity> city(new CityCore::PlayCity(false));
    vux::RefCounterPtr<TutorScreen> panel(
        new TutorScreen(city.Get(), manager.Get(), TutorPanelKind::Hint, vux::LoadProgress()));
    for (const bool titled : {false, true}) {
        SCOPED_TRACE(titled ? "with a title" : "without a title");
        vux::MessageDescription message = MakeTutorMessage(L"Screens/Autohints/AfterTornado");
        if (titled) message.Header = vux::GetProjectText(L"Screens/Autohints/Header");
        panel->ShowText(message, 0.0f, true, false, nullptr);
        ASSERT_NE(panel->GetBalloon(), nullptr);
        const vux::TObjectList& objects = panel->GetBalloon()->GetTObjectList();
        vux::Text& header = *vux::RequireTObjectRecursive<vux::TText>(objects, L"Header")->GetText();
        vux::Text& text = *vux::RequireTObjectRecursive<vux::TText>(objects, L"Message")->GetText();
        const float headerBottom = header.GetPlacement().Position.y + header.GetLayout().GetMeasuredSize().y;
        if (titled)
            EXPECT_GT(text.GetPlacement().Position.y, headerBottom);
        else
            EXPECT_FLOAT_EQ(text.GetPlacement().Position.y, 20.0f) << "the layout's place";
    }
    panel->HideText(true);
    manager->Shutdown();
}

} // namespace
} // namespace Tidewell

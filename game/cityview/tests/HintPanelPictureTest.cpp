// The hint panel of the product's data drawn on the software device: the tutor's picture, the OK button, the balloon.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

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

// A long text makes the balloon taller: it grows upwards, so that its last line stays above the panel's button, in
// the tutorial's panel (Next) and the hint panel (OK); a short one keeps the layout's place.
TEST_F(HintPanelPictureTest, ABalloonGrowsUpwardsToHoldItsTextAboveItsButton) {
    vux::GameContext& context = BuildContext();
    vux::RefCounterPtr<vux::ScreenManager> manager(new vux::ScreenManager(context));
    vux::RefCounterPtr<CityCore::PlayCity> city(new CityCore::PlayCity(false));
    const std::wstring sentence = L"The note shows how many guests can relax there and what it costs a day. ";
    const struct {
        const char* what;
        TutorPanelKind kind;
        int sentences;
    } cases[] = {
        {"a short text in the tutorial", TutorPanelKind::Tutorial, 1},
        {"a long text in the tutorial", TutorPanelKind::Tutorial, 6},
        {"a long hint", TutorPanelKind::Hint, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vux::RefCounterPtr<TutorScreen> panel(new TutorScreen(city.Get(), manager.Get(), c.kind, vux::LoadProgress()));
        std::wstring text;
        for (int k = 0; k < c.sentences; ++k) text += sentence;
        panel->ShowText(vux::MessageDescription(std::wstring(), text, {}, std::string()), 0.0f, true, false, nullptr);
        TutorBalloonScreen* balloon = panel->GetBalloon();
        ASSERT_NE(balloon, nullptr);
        vux::RectF frame;
        balloon->GetRect(frame);
        vux::RectF button;
        panel->GetNextButton().GetRect(button, true);
        EXPECT_LE(frame.bottom, button.top) << "the balloon ends above the button";
        vux::RectF lines;
        vux::RequireTObjectRecursive<vux::TText>(balloon->GetTObjectList(), L"Message")
            ->GetText()
            ->GetRect(lines, true);
        EXPECT_LE(lines.bottom, frame.bottom) << "the text inside the balloon";
        if (c.sentences == 1) {
            EXPECT_FLOAT_EQ(frame.top, 600.0f - 180.0f) << "the layout's place";
        } else {
            EXPECT_LT(frame.top, 600.0f - 180.0f) << "grown upwards";
            EXPECT_GE(frame.top, 0.0f) << "on the screen";
        }
        // The button is seen as it is without the balloon.
        const float x = (button.left + button.right) / 2.0f;
        const float y = (button.top + button.bottom) / 2.0f;
        const vux::RefCounterPtr<vux::Image> alone = Capture(
            [&] {
                context.GetRenderer()->Clear(vux::Color(0, 0, 0));
                panel->Draw();
            },
            "tutor_button_alone.png");
        const vux::RefCounterPtr<vux::Image> both = Capture(
            [&] {
                context.GetRenderer()->Clear(vux::Color(0, 0, 0));
                panel->Draw();
                balloon->Draw();
            },
            c.sentences == 1 ? "tutor_balloon_short.png" : "tutor_balloon_long.png");
        EXPECT_EQ(vux::test::WorldPixel(*both, x, y), vux::test::WorldPixel(*alone, x, y));
        panel->HideText(true);
    }
    manager->Shutdown();
}

// One portrait: the decade's badge lies on the card, and the card shows no figure of its own around it. The card's
// colour runs from top to bottom only, so that each row beside and below the badge is one colour.
TEST_F(HintPanelPictureTest, TheTutorIsDrawnOnceOnHerCard) {
    vux::GameContext& context = BuildContext();
    vux::RefCounterPtr<vux::ScreenManager> manager(new vux::ScreenManager(context));
    vux::RefCounterPtr<CityCore::PlayCity> city(new CityCore::PlayCity(false));
    vux::RefCounterPtr<TutorScreen> panel(
        new TutorScreen(city.Get(), manager.Get(), TutorPanelKind::Tutorial, vux::LoadProgress()));
    panel->ShowText(MakeTutorMessage(L"Tutorial/goals1"), 0.0f, true, false, nullptr);
    const vux::RefCounterPtr<vux::Image> picture = Capture(
        [&] {
            context.GetRenderer()->Clear(vux::Color(0, 0, 0));
            panel->Draw();
        },
        "tutor_card.png");
    // The card 160 × 160 at 16 from the lower left corner; the badge (120 × 120) in its middle, round.
    const auto expectRowOfOneColour = [&](float y, const std::vector<float>& xs) {
        const vux::Color first = vux::test::WorldPixel(*picture, xs.front(), y);
        for (const float x : xs) {
            const vux::Color other = vux::test::WorldPixel(*picture, x, y);
            EXPECT_NEAR(other.r, first.r, 3) << x << ", " << y;
            EXPECT_NEAR(other.g, first.g, 3) << x << ", " << y;
            EXPECT_NEAR(other.b, first.b, 3) << x << ", " << y;
        }
    };
    for (const float y : {600.0f - 34.0f, 600.0f - 30.0f}) expectRowOfOneColour(y, {30, 50, 70, 96, 120, 140, 160});
    for (const float y : {600.0f - 150.0f, 600.0f - 120.0f, 600.0f - 96.0f, 600.0f - 70.0f})
        expectRowOfOneColour(y, {28, 32, 160, 164});
    // The badge is there.
    EXPECT_NE(vux::test::WorldPixel(*picture, 96, 600 - 96), vux::test::WorldPixel(*picture, 30, 600 - 96));
    panel->HideText(true);
    manager->Shutdown();
}

} // namespace
} // namespace Tidewell

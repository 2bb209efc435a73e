// The game selection, the decade popup, the newspaper and the cheat popup from the product's data drawn on the software
// device.
#include <gtest/gtest.h>

#include "game/screens/LoadDecadeScreen.h"
#include "game/screens/NewspaperScreen.h"
#include "game/screens/SelectGameScreen.h"
#include "game/screens/popups/CheatScreen.h"
#include "game/screens/testing/ProductPictureFixture.h"
#include "model/play/PlayCity.h"
#include "screens/core/ScreenManager.h"

namespace Tidewell {
namespace {

// Uses the base fixture's BuildContext and Draw, which draws a screen to an image under the given
// file name.
class SelectionPopupsPictureTest : public test::ProductPictureTest {};

// With a saved game and decades 1 to 3, the selection stays up to be drawn. The decade popup it
// owns is then shown and drawn the same way. Both are hidden and the manager is shut down before
// the test ends.
TEST_F(SelectionPopupsPictureTest, TheSelectionAndTheDecadesStandOnTheirPaperInTheMiddle) {
    vux::GameContext& context = BuildContext();
    vux::RefCounterPtr<vux::ScreenManager> manager(new vux::ScreenManager(context));
    SavedGameQuery saved;
    saved.HasSavedGame = [] { return true; };
    saved.ListDecadeStates = [](std::vector<int>& decades) { decades = {1, 2, 3}; };
    vux::RefCounterPtr<SelectGameScreen> select(new SelectGameScreen(*manager, vux::LoadProgress(), saved));
    select->Show(false);
    vux::RefCounterPtr<vux::Image> picture = Draw(*select, "select_game.png");
    // Left of the buttons, inside the 680 wide paper.
    EXPECT_EQ(vux::test::WorldPixel(*picture, 70, 300), test::kPopupPaper);
    // A corner pixel outside the paper stays black.
    EXPECT_EQ(vux::test::WorldPixel(*picture, 20, 20), vux::Color(0, 0, 0));

    LoadDecadeScreen& decades = select->GetDecadePopup();
    decades.Show(false);
    picture = Draw(decades, "load_decade.png");
    EXPECT_EQ(vux::test::WorldPixel(*picture, 70, 300), test::kPopupPaper);
    EXPECT_EQ(vux::test::WorldPixel(*picture, 20, 20), vux::Color(0, 0, 0));
    select->Hide();
    manager->Shutdown();
}

TEST_F(SelectionPopupsPictureTest, TheCheatPopupFindsItsField) {
    vux::GameContext& context = BuildContext();
    vux::RefCounterPtr<CheatScreen> cheat(new CheatScreen(context, vux::LoadProgress()));
    const vux::RefCounterPtr<vux::Image> picture = Draw(*cheat, "cheat.png");
    // The white field on the paper.
    EXPECT_EQ(vux::test::WorldPixel(*picture, 400, 300 - 85 + 74), vux::Color(0xFF, 0xFF, 0xFF));
}

TEST_F(SelectionPopupsPictureTest, TheNewspaperOfTheDecadeFillsTheMiddleAtFullSize) {
    vux::GameContext& context = BuildContext();
    vux::RefCounterPtr<vux::ScreenManager> manager(new vux::ScreenManager(context));
    vux::RefCounterPtr<CityCore::PlayCity> city(new CityCore::PlayCity(false));
    vux::RefCounterPtr<NewspaperScreen> paper(new NewspaperScreen(*city, *manager, vux::LoadProgress()));
    paper->Show(false);
    // Up to 600 updates of 1/60 s, or 10 seconds of clock, stopping once the zoom ends so the page
    // is drawn at full size.
    for (int frame = 0; frame < 600 && paper->IsZoomingIn(); ++frame) {
        paper->GetClock().Delta = 1.0f / 60.0f;
        paper->Update();
    }
    const vux::RefCounterPtr<vux::Image> picture = Draw(*paper, "newspaper.png");
    // The 480 × 360 page in the middle of the 800 × 600 world: its corner area is printed paper, outside is black.
    EXPECT_NE(vux::test::WorldPixel(*picture, 400 - 230, 300 - 170), vux::Color(0, 0, 0));
    EXPECT_EQ(vux::test::WorldPixel(*picture, 400 - 250, 300 - 190), vux::Color(0, 0, 0));
    paper->Hide();
    manager->Shutdown();
}

} // namespace
} // namespace Tidewell

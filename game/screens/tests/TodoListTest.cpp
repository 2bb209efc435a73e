// The to-do list: which lines show, how finished lines stay, fade and make room, the blinking and highlighting the city
// screen asks for, the finished-line sound and the tutor texts of the lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/graphics/BitmapFont.h"
#include "display/graphics/BitmapFontDrawer.h"
#include "display/graphics/Text.h"
#include "game/cityview/CityObjects.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/TutorBalloonScreen.h"
#include "game/cityview/TutorScreen.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/hud/TodoScreen.h"
#include "game/screens/testing/BuildMenuFixture.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "model/buildings/Building.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/level/Level.h"
#include "model/testing/ModelFixtureData.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {
namespace {

// Fixture for the to-do list. Each helper reaches the list through the game's HUD to-do screen,
// and every test writes its level tasks before it reads any line.
class TodoListTest : public test::GameScreensTest {
protected:
    // Level 1 with these task scripts (ids T1, T2 …) and no income goal.
    void WriteLevelTasks(const std::vector<std::string>& scripts) {
        // Builds one Task element per script. Ids count from T1 because of i + 1, and every task
        // sets UseTaskTutor, which the tutor test relies on.
        std::string tasks;
        for (std::size_t i = 0; i < scripts.size(); ++i)
            tasks += "<Task><Id>T" + std::to_string(i + 1) + "</Id><TaskScript>" + scripts[i] +
                     "</TaskScript><UseTaskTutor>true</UseTaskTutor></Task>";
        std::string levels = CityCore::test::kLevelsXml;
        const std::size_t begin = levels.find("<TodoList>") + 10;
        levels.replace(begin, levels.find("</TodoList>") - begin, tasks);
        // 26 is the length of "<LevelIndex>2</LevelIndex>". Levels 2 and 3 are renumbered to 10
        // and 11, so the file has no level index 2 or 3.
        levels.replace(levels.find("<LevelIndex>2</LevelIndex>"), 26, "<LevelIndex>10</LevelIndex>");
        levels.replace(levels.find("<LevelIndex>3</LevelIndex>"), 26, "<LevelIndex>11</LevelIndex>");
        WriteXml("levels.xml", levels);
    }
    TodoScreen& Todo() { return *Game().GetHud().GetTodoScreen(); }
    TodoEntryList& List() { return Todo().GetList(); }
    // at() throws std::out_of_range for an index past the last line instead of reading beyond the
    // list.
    TodoEntry& Line(std::size_t i) { return *List().GetEntries().at(i); }
    // The list's own frames of 1/60 s.
    void Run(float seconds) {
        // Rounds to the nearest whole frame and calls the list directly, not the screen. For
        // example, 0.1 s gives 6.5, so 6 frames, and 0.6 s gives 36.5, so 36 frames. Zero or a
        // negative time runs no frame.
        for (int frames = static_cast<int>(seconds * 60.0f + 0.5f); frames > 0; --frames) List().Update(1.0f / 60.0f);
    }
    // A ready, painted cottage: it counts for the lodging tasks.
    void BuildCottage(int column) {
        const auto type = CityCore::BuildingInfoFactory::Instance().GetInfo(L"cottage");
        // The column varies and the row stays 2, so each call places a separate cottage.
        const auto building = City().GetCityModel()->AddBuilding(type, {column, 2});
        // Full progress and an immediate paint make the cottage count at once, without running the
        // city clock.
        building->GetBuildState().SetProgress(1.0f, CityCore::CityTime());
        building->GetPaintState().PaintAtOnce(CityCore::ColorBlue, CityCore::CityTime());
    }
    float TextY(std::size_t i) { return Line(i).GetTextObject().GetText()->GetPlacement().Position.y; }
    // Collects the tasks of the chosen lines in the order given. The result feeds FlashTasks and
    // HighlightTasks, or is compared with GetVisibleTasks.
    CityCore::Level::TaskList Tasks(std::initializer_list<std::size_t> lines) {
        CityCore::Level::TaskList tasks;
        for (std::size_t i : lines) tasks.push_back(Line(i).GetTask());
        return tasks;
    }
};

TEST_F(TodoListTest, AFinishedLineStaysThenFadesAndOnlyThenTheFifthFadesIn) {
    WriteLevelTasks({"5 lodging", "1 lodging", "6 lodging", "7 lodging", "8 lodging"});
    ASSERT_EQ(List().GetEntries().size(), 5u);
    Run(0.1f);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(Line(i).GetFade(), 1.0f) << i;
    EXPECT_EQ(Line(4).GetFade(), 0.0f);
    EXPECT_TRUE(List().HasHiddenOpenEntry()) << "MoreTodo is shown";
    const float height = Line(0).GetTextHeight();
    ASSERT_GT(height, 0.0f);
    // Lines stack exactly one text height apart. This spacing is the baseline for the moving check
    // after the fade starts.
    EXPECT_EQ(TextY(2), TextY(0) + 2 * height);

    BuildCottage(0);
    ASSERT_TRUE(Line(1).IsDone());
    EXPECT_FALSE(Line(0).IsDone());
    // The line has now been done for 9.9 s. After the next run it is 10.5 s, when the fade is
    // expected near its midpoint.
    Run(9.9f);
    EXPECT_EQ(Line(1).GetFade(), 1.0f) << "a done line stays fully visible for DoneTodoHideDelay";
    Run(0.6f);
    EXPECT_NEAR(Line(1).GetFade(), 0.5f, 0.05f) << "then it fades at FadeSpeed";
    EXPECT_NEAR(TextY(2), TextY(0) + height * (1.0f + Line(1).GetFade()), 0.01f) << "the lines below move up with it";
    EXPECT_EQ(Line(4).GetFade(), 0.0f) << "a fading line still counts against the list's size";
    Run(0.55f);
    EXPECT_LE(Line(1).GetFade(), 0.0f);
    Run(0.45f);
    EXPECT_GT(Line(4).GetFade(), 0.3f) << "the fifth fades in once the done line is gone";
    EXPECT_LT(Line(4).GetFade(), 0.7f);
    EXPECT_FALSE(List().HasHiddenOpenEntry()) << "a hidden done line waits for nothing: MoreTodo goes";
    // The screen's own Update copies the list's hidden-line state onto the more picture's enabled
    // flag.
    Todo().Update();
    EXPECT_FALSE(Todo().GetMorePicture().GetOwnEnabled());
}

TEST_F(TodoListTest, FlashAndHighlightFollowTheCityScreensAsks) {
    WriteLevelTasks({"5 lodging", "1 lodging", "6 lodging", "7 lodging", "8 lodging"});
    // Lets the list settle so the first four lines are shown before the cottage is built.
    Run(0.1f);
    BuildCottage(0);
    Run(0.1f);
    // Line 2 is done, line 5 hidden: only the shown open line 1 blinks, the others lose the wish too.
    List().FlashTasks(Tasks({0, 1, 4}), true);
    const struct {
        std::size_t line;
        bool flashing;
    } flashed[] = {{0, true}, {1, false}, {2, false}, {3, false}, {4, false}};
    for (const auto& c : flashed) {
        EXPECT_EQ(Line(c.line).Flashing, c.flashing) << c.line;
        EXPECT_EQ(Line(c.line).FlashWanted, c.flashing) << c.line;
    }
    // A blinking line shows the common phase, which falls and wraps back to 1.
    Run(0.25f);
    const float phase = Todo().GetSettings().GetBlinkPhase();
    EXPECT_GT(phase, 0.0f);
    EXPECT_LE(phase, 1.0f);
    // Blinking works through the drawer's alpha, which equals the shared phase exactly.
    EXPECT_EQ(Line(0).GetTextObject().GetText()->GetDrawer().GetAlpha(), phase);
    // An empty list with `on` off stops every line and every wish.
    List().FlashTasks({}, false);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(Line(i).Flashing || Line(i).FlashWanted) << i;

    // Highlight: fully visible in the recall font; the same ask twice changes nothing; an empty one gives back the
    // last fade and the normal font.
    List().HighlightTasks(Tasks({4}));
    EXPECT_TRUE(Line(4).IsHighlighted());
    EXPECT_EQ(Line(4).GetFade(), 1.0f);
    EXPECT_EQ(Line(4).GetTextObject().GetText()->GetDrawer().GetFont(), Todo().GetSettings().RecallFont);
    List().HighlightTasks(Tasks({4}));
    EXPECT_EQ(Line(4).GetFade(), 1.0f);
    List().HighlightTasks({});
    EXPECT_FALSE(Line(4).IsHighlighted());
    EXPECT_EQ(Line(4).GetFade(), 0.0f);
    EXPECT_EQ(Line(4).GetTextObject().GetText()->GetDrawer().GetFont(), Todo().GetSettings().NormalFont);

    CityCore::Level::TaskList visible;
    List().GetVisibleTasks(visible);
    EXPECT_EQ(visible, Tasks({0, 1, 2, 3}));
}

TEST_F(TodoListTest, TwoLinesDoneTogetherPlayTheSoundOnce) {
    WriteLevelTasks({"1 lodging", "1 lodging", "3 lodging"});
    // The screen is deactivated again at the end of the test.
    Todo().SetActive(true);
    // The result of this call is dropped. The count below uses only what the second call returns.
    Heard();
    BuildCottage(0);
    EXPECT_TRUE(Line(0).IsDone());
    EXPECT_TRUE(Line(1).IsDone());
    // A second Update must not replay the sound for the same finished lines.
    Todo().Update();
    Todo().Update();
    const auto events = Heard();
    EXPECT_EQ(std::count(events.begin(), events.end(), "todo_complete"), 1);
    Todo().SetActive(false);
}

TEST_F(TodoListTest, ATutorDelayBelowHalfASecondIsHalfASecondAndEachLineIsExplainedOnce) {
    // Swaps the layout's tutor delay of 2 for 0.2. The building choice layout is appended before
    // the closing Screens tag.
    std::string layout = kInterfaceXml;
    const std::string delay = "<TutorShowDelay>2</TutorShowDelay>";
    layout.replace(layout.find(delay), delay.size(), "<TutorShowDelay>0.2</TutorShowDelay>");
    WriteInterfaceLayout(layout + test::BuildingChoiceLayout() + "</Screens>");
    WriteLevelTasks({"5 lodging", "6 lodging"});
    // A configured 0.2 s is raised to the half-second minimum.
    EXPECT_EQ(Todo().GetTutorShowDelay(), 0.5f);
    TutorScreen& hints = Game().GetCityScreen().GetCityContext().GetCityObjects().GetHintPanel();
    Todo().SetActive(true);
    int shownAt = -1;
    int taken = 0;
    // Each frame advances the screen clock by 0.1 s. The loop gives up after 120 frames, or stops
    // once both texts have been taken.
    for (int frame = 1; frame <= 120 && taken < 2; ++frame) {
        Todo().GetClock().Delta = 0.1f;
        Todo().Update();
        if (hints.GetBalloon() != nullptr && shownAt < 0) shownAt = frame;
        // While the screen still holds a tutor task, the frame is skipped. A balloon found after
        // that is counted and closed with HideText(true).
        if (Todo().GetTutorTask()) continue;
        if (hints.GetBalloon() != nullptr) {
            ++taken;
            hints.HideText(true);
        }
    }
    Todo().SetActive(false);
    // Taken on the first frame, due five frames of 0.1 s later.
    EXPECT_NEAR(shownAt, 6, 1);
    EXPECT_EQ(taken, 2) << "the second line's text follows: the list does not stall";
    EXPECT_TRUE(Line(0).TutorTaken);
    EXPECT_TRUE(Line(1).TutorTaken);
}

} // namespace
} // namespace Tidewell

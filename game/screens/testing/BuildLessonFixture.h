#pragma once
// The building lessons' fixture: the game screen with its build menu, the tutorial's guard over it and a script the
// test writes.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/ScreenRefCounterPtr.h"
#include "game/cityview/CityScreen.h"
#include "game/screens/buildmenu/BuildingMenuScreen.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "game/screens/testing/TutorialLayouts.h"
#include "game/screens/tutorial/LessonRunnerTable.h"
#include "game/screens/tutorial/TutorArrowsScreen.h"
#include "game/screens/tutorial/TutorScript.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/map/GroundMap.h"
#include "model/play/PlayCity.h"
#include "model/testing/ContentMutator.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell::test {

using BuildingPtr = vux::RefCounterPtr<CityCore::Building>;
using RunnerPtr = vux::RefCounterPtr<TutorLessonRunner>;

// One control arrow for stage 0 and two for stage 1, so that the count tells the stage.
inline constexpr const char* kStageArrows =
    "<Arrow><Position>10, 10</Position></Arrow>"
    "<Arrow1><Position>20, 20</Position></Arrow1><Arrow1><Position>30, 30</Position></Arrow1>";

// The game screen with its build menu, the tutorial's guard over it and a script the test writes.
class BuildLessonRunnerTest : public GameScreensTest {
protected:
    BuildLessonRunnerTest() {
        WritePicture("gfx/arrow", 64, 64);
        WritePicture("gfx/mouse", 24, 32);
        WritePicture("gfx/denied", 32, 32);
        WriteTutorLayout(TutorScreensXml(TutorArrowsXml() + TutorGuardXml()));
    }
    ~BuildLessonRunnerTest() override { m_guard = nullptr; }

    // The lessons (children of <Script>); to be written before the guard is made.
    void WriteScript(const std::string& lessons) {
        InsertIntoProject("<project>", "<Tutorial><Script>" + lessons + "</Script></Tutorial>");
    }
    TutorialGuardScreen& Guard() {
        if (!m_guard) m_guard = new TutorialGuardScreen(GameManager(), Game(), vux::LoadProgress());
        return *m_guard;
    }
    // The runner of the script's lesson at `index`, as the guard would make it.
    RunnerPtr RunnerAt(std::size_t index) {
        const TutorLessonList& lessons = Guard().GetLessons();
        EXPECT_LT(index, lessons.size());
        return index < lessons.size() ? CreateLessonRunner(&Guard(), lessons[index]) : nullptr;
    }
    RunnerPtr Runner(const std::wstring& id) {
        const vux::RefCounterPtr<TutorLesson> lesson = FindLessonById(Guard().GetLessons(), id);
        EXPECT_TRUE(lesson) << "no lesson " << vux::WideToUtf8(id);
        return CreateLessonRunner(&Guard(), lesson);
    }

    static vux::RefCounterPtr<CityCore::BuildingInfo> Type(const wchar_t* id) {
        vux::RefCounterPtr<CityCore::BuildingInfo> type;
        CityCore::BuildingInfoFactory::Instance().GetInfo(id, type);
        return type;
    }
    BuildingPtr AddBuilding(const wchar_t* type, int column, int row) {
        return City().GetCityModel()->AddBuilding(Type(type), CityCore::IntPair{column, row});
    }
    int ThisYear() { return City().GetBuildingOffice()->GetCurrentYear(); }

    ::Tidewell::CityScreen& CityView() { return Game().GetCityScreen(); }
    BuildingMenuScreen& Menu() { return *Game().GetHud().GetBuildingMenuScreen(); }
    BuildingChoicePanel& Panel() { return Menu().GetChoicePanel(); }
    // As a click on the category's button does.
    void ToggleMenu(CityCore::BuildingCategory category) {
        Panel().Toggle(category);
        Menu().Refresh();
    }
    vux::TButton* MenuButton(const wchar_t* name) {
        vux::RefCounterPtr<vux::TButton> button;
        return vux::FindTObjectRecursive(Menu().GetTObjectList(), name, button) ? button.Get() : nullptr;
    }
    const std::vector<TutorArrow>& ControlArrows() { return Guard().GetArrowsScreen().GetControlArrows(); }
    const std::vector<TutorArrow>& MapArrows() { return Guard().GetArrowsScreen().GetMapArrows(); }
    CityCore::GroundScroller& Scroller() { return CityView().GetScroller(); }
    // Ends any automatic scroll, so that the next one is seen.
    void ResetScroll() { Scroller().ScrollTo(CityCore::ScrollMode::Immediate, Scroller().GetMiddlePoint()); }
    // Rewrites the catalogue with the kiosk in the recreation category.
    void UseKioskAsRecreation() {
        const std::filesystem::path file = m_program.Path() / "data/xml/buildings_info.xml";
        std::ifstream in(file);
        const std::string catalogue((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        WriteXml("buildings_info.xml", CityCore::test::ContentMutator::EditBuilding(
                                           catalogue, "kiosk", {{"BuildingCategory", "recreation"}}));
    }
    vux::Vec2F CellCorner(int column, int row) {
        const CityCore::MapPoint point = City().GetGroundMap()->GetGrid().CellToPoint(column, row);
        return vux::Vec2F(point.x, point.y);
    }

    vux::ScreenRefCounterPtr<TutorialGuardScreen> m_guard;
};

inline std::string Lesson(const std::string& id, const std::string& keys = "") {
    return "<Lesson><Id>" + id + "</Id>" + keys + "</Lesson>";
}

} // namespace Tidewell::test

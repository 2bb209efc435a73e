// The bases of the lessons about buildings: finding the lesson's building and pointing at its cell, following the
// build menu, and taking part in placements through the build marker's checker.
#include "game/screens/tutorial/runners/BuildLessonRunners.h"

#include <cmath>

#include "core/SettingValue.h"
#include "display/window/MouseInput.h"
#include "display/window/Window.h"
#include "game/cityview/BuildPlot.h"
#include "game/cityview/CityScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/buildmenu/BuildingMenuScreen.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/tutorial/LessonDisplay.h"
#include "game/screens/tutorial/TutorArrowsScreen.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "model/buildings/BuildingList.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/map/GroundMap.h"
#include "model/play/PlayCity.h"
#include "screens/tobjects/PositionExpression.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

namespace {

// "BuildCell": two position expressions, each rounded down to a whole cell.
CityCore::CellPos ReadBuildCell(const vux::SettingsNode& node) {
    vux::Vec2F pair(0.0f, 0.0f);
    vux::ParsePositionPair(node.GetValue(L"BuildCell", std::wstring()), pair);
    // Rounding uses floor, not truncation, so a pair of 3.7 and -0.2 gives cell (3, -1) rather
    // than (3, 0).
    return CityCore::CellPos{static_cast<std::int32_t>(std::floor(pair.x)),
                             static_cast<std::int32_t>(std::floor(pair.y))};
}

CityCore::BuildingCategory ReadCategory(const vux::SettingsNode& node) {
    // A missing key is read as "lodging", and a value ParseBuildingCategory rejects also falls
    // back to CategoryLodging, so every lesson gets some category.
    int category = CityCore::CategoryLodging;
    if (!CityCore::ParseBuildingCategory(node.GetValue(L"Category", std::wstring(L"lodging")), category))
        category = CityCore::CategoryLodging;
    return static_cast<CityCore::BuildingCategory>(category);
}

} // namespace

bool IsBuildingPaintedEnough(const CityCore::Building& building) { return building.IsPaintedEnough(); }

// Both conditions must hold: a building painted enough but still under construction does not
// count.
bool IsBuildingBuiltAndPainted(const CityCore::Building& building) {
    return building.IsFullyBuilt() && building.IsPaintedEnough();
}

bool IsBuildingWaitingForColor(const CityCore::Building& building) {
    return building.GetPaintState().IsWaitingForColor();
}

vux::Vec2F BuildCellClickPoint(const CityCore::MapGrid& grid, const CityCore::CellPos& cell,
                               const CityCore::BuildingInfo* type) {
    // The build marker centres the footprint on the mouse: a click on the middle of the building standing at the cell
    // puts it there. The cell's corner would put it half a building up and to the left, where the street runs.
    const double column = cell.i + (type != nullptr ? type->BuildingSizeX / 2.0 : 0.0);
    // For cell (10, 4) and a 3 by 2 footprint this gives column 11.5 and row 5, the footprint's
    // middle; with no type it is the cell's corner (10, 4).
    const double row = cell.j + (type != nullptr ? type->BuildingSizeY / 2.0 : 0.0);
    // CellToPoint takes fractional cells here, so the point can lie inside a cell rather than on
    // its corner.
    const CityCore::MapPoint point = grid.CellToPoint(column, row);
    return vux::Vec2F(point.x, point.y);
}

vux::Vec2F GetBuildingPoint(const CityCore::Building& building) {
    // The site position's pair is carried over unchanged as x and y.
    const CityCore::FloatPair point = building.GetSitePosition();
    return vux::Vec2F(point.first, point.second);
}

// ---------------------------------------------------------------------------------------------------------------
// Build
// ---------------------------------------------------------------------------------------------------------------

TutorLessonRunnerBuild::TutorLessonRunnerBuild(TutorialGuardScreen* guard,
                                               const vux::RefCounterPtr<TutorLesson>& lesson)
    : TutorLessonRunnerSimple(guard, lesson),
      m_buildingId(lesson->Node()->GetValue(L"BuildingId", std::wstring())),
      m_buildingIndex(vux::ReadSettingValue<int>(*lesson->Node(), L"BuildingIndex", 0)),
      m_thisYearBuilding(vux::ReadSettingValue<bool>(*lesson->Node(), L"ThisYearBuilding", true)),
      m_buildCell(ReadBuildCell(*lesson->Node())),
      m_plotCell(m_buildCell) {}

void TutorLessonRunnerBuild::Start() {
    // The base start runs first, then the building is looked up; this lookup happens even when
    // there is no build cell.
    TutorLessonRunnerSimple::Start();
    FindBuilding();
    // A build cell of (0, 0) means no cell: no plot is chosen, no arrow is drawn and the map is
    // not scrolled.
    if (m_buildCell == CityCore::CellPos{0, 0}) return;
    const std::optional<CityCore::CellPos> plot = ChoosePlot();
    // With no buildable plot the script's cell is kept, so the scroll below still goes there while
    // the arrow is left out. This must be set before the arrow, because BuildCellClickPoint()
    // reads m_plotCell.
    m_plotCell = plot.value_or(m_buildCell);
    const vux::Vec2F corner = CellCornerPoint(m_plotCell);
    const vux::SettingsNode& node = *GetLesson().Node();
    // The text says the plot the arrow marks is free: with no place for the building on the whole map, no arrow.
    if (plot && vux::ReadSettingValue<bool>(node, L"BuildingArrow", true))
        GetGuard().GetArrowsScreen().AddMapArrow(ArrowKind::Click, ArrowDirection::East, BuildCellClickPoint());
    // Unless the lesson sets "BuildCellScrollOffset", the map scrolls to 243 units to the right of
    // the plot's corner, at the corner's height.
    const float offset = vux::ReadSettingValue<float>(node, L"BuildCellScrollOffset", 243.0f);
    GetGuard().ScrollMapTo(vux::Vec2F(corner.x + offset, corner.y));
}

vux::RefCounterPtr<CityCore::BuildingInfo> TutorLessonRunnerBuild::FindBuildingType() const {
    vux::RefCounterPtr<CityCore::BuildingInfo> type;
    // With an empty id the catalogue is not asked, and the pointer stays as constructed.
    if (!m_buildingId.empty()) CityCore::BuildingInfoFactory::Instance().FindInfo(m_buildingId, type);
    return type;
}

std::optional<CityCore::CellPos> TutorLessonRunnerBuild::ChoosePlot() const {
    // Last year's buildings may stand on the script's plot: the lesson then points at the nearest plot where the
    // build marker would show its building green. A type the catalogue lacks cannot be tested; its cell stays.
    const vux::RefCounterPtr<CityCore::BuildingInfo> type = FindBuildingType();
    // An unknown type counts as a found plot, so the arrow is still drawn at the script's cell.
    if (!type) return m_buildCell;
    return FindBuildablePlotNear(GetGuard().GetCityScreen().GetCityDrawer(), *type, m_buildCell);
}

vux::Vec2F TutorLessonRunnerBuild::BuildCellClickPoint() const {
    // The type is looked up again on each call; a type the catalogue lacks gives the plot's corner
    // instead of its middle.
    return ::Tidewell::BuildCellClickPoint(Game().GetGroundMap()->GetGrid(), m_plotCell, FindBuildingType().Get());
}

void TutorLessonRunnerBuild::FindBuilding() {
    m_building = FindBuildingOfType(m_buildingId, m_buildingIndex, m_thisYearBuilding);
}

vux::RefCounterPtr<CityCore::Building> TutorLessonRunnerBuild::FindBuildingOfType(const std::wstring& typeId, int index,
                                                                                  bool thisYear) const {
    // An empty id matches nothing.
    if (typeId.empty()) return nullptr;
    int skip = index;
    for (const vux::RefCounterPtr<CityCore::Building>& building : Game().GetCityModel()->GetBuildings()->GetItems()) {
        if (building->GetTypeId() != typeId || (thisYear && !IsBuiltThisYear(*building))) continue;
        // The index counts matches in the list's order: with index 2, skip goes 2, 1, 0 over the
        // first three matching buildings and the third is returned. A negative index never reaches
        // 0, so the result is null.
        if (skip-- == 0) return building;
    }
    return nullptr;
}

bool TutorLessonRunnerBuild::IsBuiltThisYear(const CityCore::Building& building) const {
    // Only the year is compared, so a building from any moment of the current year counts.
    return building.GetBuildTime().Year == Game().GetBuildingOffice()->GetCurrentYear();
}

vux::Vec2F TutorLessonRunnerBuild::CellCornerPoint(const CityCore::CellPos& cell) const {
    const CityCore::MapPoint point = Game().GetGroundMap()->GetGrid().CellToPoint(cell.i, cell.j);
    return vux::Vec2F(point.x, point.y);
}

// Unpauses the city clock.
void TutorLessonRunnerBuild::LetClockRun() { Clock().SetStopped(false); }

void TutorLessonRunnerBuild::ClearArrows() {
    GetGuard().GetArrowsScreen().ClearControlArrows();
    GetGuard().GetArrowsScreen().ClearMapArrows();
}

void TutorLessonRunnerBuild::ScrollToFirstBuildingOfType(const std::wstring& typeId) {
    const vux::RefCounterPtr<CityCore::Building> first = FindBuildingOfType(typeId, 0, false);
    // With no building of the type there is nothing to scroll to. The year is not checked, so last
    // year's buildings count.
    if (!first) return;
    vux::RectF rect;
    GetGuard().GetRect(rect);
    const vux::Vec2F point = GetBuildingPoint(*first);
    // Each axis is shifted by half the guard's size less 200: in a 1600 by 900 guard, a building
    // at (1000, 500) gives (1600, 750).
    GetGuard().ScrollMapTo(vux::Vec2F(point.x + rect.Width() / 2.0f - 200.0f, point.y + rect.Height() / 2.0f - 200.0f));
}

BuildingMenuScreen* TutorLessonRunnerBuild::GetBuildMenu() const {
    // This is null when the HUD has no building menu; each helper below checks for that.
    return GetGuard().GetGameScreen().GetHud().GetBuildingMenuScreen();
}

bool TutorLessonRunnerBuild::IsMenuOpenOn(CityCore::BuildingCategory category) const {
    const BuildingMenuScreen* menu = GetBuildMenu();
    // With no menu this is false, so the fast-build lesson waits until a menu opens on the
    // category.
    return menu != nullptr && menu->GetChoicePanel().IsOpenOn(category);
}

void TutorLessonRunnerBuild::SetMenuLocked(bool locked) {
    if (BuildingMenuScreen* menu = GetBuildMenu()) menu->SetLocked(locked);
}

void TutorLessonRunnerBuild::SetTooltipPinned(bool pinned) {
    if (BuildingMenuScreen* menu = GetBuildMenu()) menu->GetChoicePanel().SetTooltipPinned(pinned);
}

void TutorLessonRunnerBuild::ReleaseTooltip() {
    BuildingMenuScreen* menu = GetBuildMenu();
    if (menu == nullptr) return;
    menu->GetChoicePanel().SetTooltipPinned(false);
    // After unpinning, the panel gets the current mouse position at once, so the tooltip follows
    // the pointer where it is now without waiting for the next move.
    menu->GetChoicePanel().OnMouseMove(GetGuard().GetContext().GetWindow().GetMouseInput().Position);
}

// ---------------------------------------------------------------------------------------------------------------
// Fast build
// ---------------------------------------------------------------------------------------------------------------

TutorLessonRunnerFastBuild::TutorLessonRunnerFastBuild(TutorialGuardScreen* guard,
                                                       const vux::RefCounterPtr<TutorLesson>& lesson)
    : TutorLessonRunnerBuild(guard, lesson), m_category(ReadCategory(*lesson->Node())) {}

void TutorLessonRunnerFastBuild::Start() {
    TutorLessonRunnerBuild::Start();
    // A lesson building that already stands leaves nothing to teach about the menu: both flags are
    // set, so Update does nothing more.
    if (GetBuilding() != nullptr) {
        // Nothing is left to teach about the menu.
        m_menuOpened = true;
        m_menuClosed = true;
        GetGuard().GetArrowsScreen().ClearControlArrows();
        return;
    }
    // A menu already open on the category at start counts as having been opened.
    m_menuOpened = IsMenuOpenOn(m_category);
    if (m_menuOpened) OnMenuOpened();
}

void TutorLessonRunnerFastBuild::Update(float /*seconds*/) {
    // Opening and closing are each noticed only once, in that order. A closing is any frame in
    // which the menu is no longer open on the category, so switching to another category counts as
    // closing.
    if (!m_menuOpened) {
        m_menuOpened = IsMenuOpenOn(m_category);
        if (m_menuOpened) OnMenuOpened();
    } else if (!m_menuClosed && !IsMenuOpenOn(m_category)) {
        m_menuClosed = true;
        OnMenuClosed();
    }
}

void TutorLessonRunnerFastBuild::Stop() {
    TutorLessonRunnerBuild::Stop();
    // OnMenuOpened locked the menu; the lock is released here even if the lesson stops before the
    // menu closes.
    SetMenuLocked(false);
}

void TutorLessonRunnerFastBuild::OnMenuOpened() {
    ShowLessonArrows(GetLesson(), GetGuard(), 1);
    // The menu stays locked while its arrows are shown, until Stop unlocks it.
    SetMenuLocked(true);
}

void TutorLessonRunnerFastBuild::OnMenuClosed() {
    GetGuard().GetArrowsScreen().ClearControlArrows();
    // The control arrows go, and the tooltip is unpinned and moved to the pointer.
    ReleaseTooltip();
}

// ---------------------------------------------------------------------------------------------------------------
// Button listening and the checker hook
// ---------------------------------------------------------------------------------------------------------------

bool ButtonListening::Listen(const vux::TObjectList& list, const std::wstring& name) {
    // The previous button first loses the sink, so calling Listen again never leaves the sink on
    // two buttons.
    Stop();
    if (!vux::FindTObjectRecursive(list, name, m_button)) {
        // On failure nothing is listened to and the caller learns of it from the false result.
        m_button = nullptr;
        return false;
    }
    m_button->AddEventSink(&m_sink);
    return true;
}

void ButtonListening::Stop() {
    if (!m_button) return;
    // m_button is emptied before the sink is removed, so a Stop reached again during the removal
    // finds no button and returns at once.
    const vux::RefCounterPtr<vux::TButton> button = std::move(m_button);
    m_button = nullptr;
    button->RemoveEventSink(&m_sink);
}

void PlacementCheckerHook::Install() {
    CityScreen& city = m_guard.GetCityScreen();
    // The checker is set on the city screen, and on the build marker only if one exists at this
    // moment. The hook counts as installed either way.
    city.SetAdditionalChecker(&m_checker);
    if (BuildMarker* marker = city.GetBuildMarker()) marker->SetAdditionalChecker(&m_checker);
    m_installed = true;
}

void PlacementCheckerHook::Remove() {
    // Removing twice, or without installing, does nothing.
    if (!m_installed) return;
    m_installed = false;
    CityScreen& city = m_guard.GetCityScreen();
    // Each slot is cleared only while it still holds this hook's checker, so a checker set there
    // since Install is left in place.
    if (city.GetAdditionalChecker() == &m_checker) city.SetAdditionalChecker(nullptr);
    BuildMarker* marker = city.GetBuildMarker();
    if (marker != nullptr && marker->GetAdditionalChecker() == &m_checker) marker->SetAdditionalChecker(nullptr);
}

} // namespace Tidewell

// The build marker: following the mouse, the free cells of the footprint and the to-dos a placement touches.
#include "game/cityview/BuildMarker.h"

#include <algorithm>
#include <cmath>

#include "display/context/GameContext.h"
#include "display/window/MouseInput.h"
#include "display/window/Window.h"
#include "game/cityview/BuildPlot.h"
#include "screens/core/Screen.h"

namespace Tidewell {

namespace {

// Halves go up, also below zero.
int RoundHalfUp(float value) { return static_cast<int>(std::floor(value + 0.5f)); }

} // namespace

// m_width and m_height are at least 1 even for a zero or negative size, so the cell loops of
// UpdateFreeCells and SetAllCellsFree always visit a cell.
BuildMarker::BuildMarker(PlayCityContext* context, PlayCityDrawer* cityDrawer, const CityCore::BuildingInfo& type,
                         const TaskList& todoTasks)
    : m_context(context),
      m_cityDrawer(cityDrawer),
      m_buildingInfo(&type),
      m_todoTasks(todoTasks),
      m_drawer(new BuildMarkerDrawer(context, type, !todoTasks.empty())),
      m_width(type.BuildingSizeX > 0 ? type.BuildingSizeX : 1),
      m_height(type.BuildingSizeY > 0 ? type.BuildingSizeY : 1) {
    // Paired with the removal in the destructor, so the relay stops holding this marker when the
    // marker is destroyed.
    m_context->GetScreen()->GetMouseRelay().AddEventSink(this);
}

BuildMarker::~BuildMarker() { m_context->GetScreen()->GetMouseRelay().RemoveEventSink(this); }

void BuildMarker::Update() {
    const vux::MousePoint mouse = m_context->GetScreen()->GetContext().GetWindow().GetMouseInput().Position;
    const CityCore::FloatPair cell = m_cityDrawer->WindowPointToCellFraction(mouse);
    // Half the size is subtracted to centre the footprint. Example: fraction (10.3, 7.8) with a
    // 3x2 type gives 8.8 and 6.8, and rounding gives top-left (9, 7).
    const float column = cell.first - static_cast<float>(m_buildingInfo->BuildingSizeX) / 2.0f;
    const float row = cell.second - static_cast<float>(m_buildingInfo->BuildingSizeY) / 2.0f;
    MoveTo(CityCore::CellPos{RoundHalfUp(column), RoundHalfUp(row)});
}

void BuildMarker::MoveTo(const CityCore::CellPos& cell) {
    // `from` refers into the drawer, so the footprint is built here, before SetCell below changes
    // the drawer's cell.
    const CityCore::CellPos& from = m_drawer->GetCell();
    const vux::RectI footprint(from.i, from.j, from.i + m_buildingInfo->BuildingSizeX,
                               from.j + m_buildingInfo->BuildingSizeY);
    BuildingRefs nearby;
    BuildingRefs faraway;
    BuildingRefs affectedBuildings;
    TaskList affectedTasks;
    // With no level, every list stays empty. Affected tasks then become empty, and the event fires
    // if they were not empty before.
    if (const vux::RefCounterPtr<CityCore::Level>& level = m_context->GetPlayCity().GetLevel()) {
        level->CollectConditionBuildings(*m_buildingInfo, footprint, m_todoTasks, nearby, faraway);
        level->GetTodosAffectedByPlacement(*m_buildingInfo, footprint, affectedBuildings, affectedTasks);
    }
    // A building the placement would break shows as FARAWAY, whatever else it is.
    for (const vux::RefCounterPtr<CityCore::Building>& building : affectedBuildings) {
        // Only the first equal entry in nearby is erased.
        const auto found = std::find(nearby.begin(), nearby.end(), building);
        if (found != nearby.end()) nearby.erase(found);
    }
    faraway.insert(faraway.end(), affectedBuildings.begin(), affectedBuildings.end());
    // The checker receives the lists after broken buildings have moved from nearby to faraway.
    if (m_additionalChecker) m_additionalChecker->ConditionBuildingsChanged(nearby, faraway);

    m_drawer->SetCell(cell);
    m_drawer->SetConditionBuildings(nearby, faraway);
    UpdateFreeCells();

    // The lists are compared by content, so the event fires only when the set of affected tasks
    // really changes.
    if (affectedTasks != m_affectedTasks) {
        // Stored first: a listener may end the marker.
        m_affectedTasks = affectedTasks;
        FireEvent(&BuildMarkerEventSink::AffectedTasksChanged, this, affectedTasks);
    }
}

bool BuildMarker::CanPlace() const {
    // The checker is asked only when the drawer reports no blocked cell.
    if (m_drawer->IsBlocked()) return false;
    return m_additionalChecker == nullptr || m_additionalChecker->IsPlacementAllowed(*m_buildingInfo, GetCell());
}

// The query is claimed unconditionally, whatever the point.
void BuildMarker::MouseOverQuery(vux::MouseInput&, vux::MouseOverInfo& info) { info.Claim(m_drawer->GetDrawStamp()); }

CityCore::CellPos BuildMarker::GetWorkSiteCell(const CityCore::CellPos& cell) const {
    return GetPlotWorkSiteCell(*m_buildingInfo, cell);
}

void BuildMarker::UpdateFreeCells() {
    const CityCore::CellPos cell = GetCell();
    const vux::RefCounterPtr<AreaHitTestInfo> hits =
        m_cityDrawer->CreateAreaHitTestInfo(GetPlotTestArea(*m_buildingInfo, cell));
    const PlotGround ground = TestPlotGround(*hits, *m_buildingInfo, cell);
    // Either condition marks the whole footprint as not free. Otherwise each cell takes the ground
    // test's own answer, with i running over the width and j over the height.
    if (!ground.streetInFront ||
        (m_additionalChecker && !m_additionalChecker->IsPlacementAllowed(*m_buildingInfo, cell))) {
        SetAllCellsFree(false);
        return;
    }
    for (int j = 0; j < m_height; ++j)
        for (int i = 0; i < m_width; ++i) m_drawer->SetCellFree(ground.IsCellFree(i, j), i, j);
}

void BuildMarker::SetAllCellsFree(bool free) {
    for (int j = 0; j < m_height; ++j)
        for (int i = 0; i < m_width; ++i) m_drawer->SetCellFree(free, i, j);
}

} // namespace Tidewell

#pragma once
// Stand-ins for what the city view and the game screens do to the model:
// drawers that store a building's map points and click its pending
// services, and a popup that holds a building's focus while it is open.

#include <vector>

#include "model/city/CityModel.h"
#include "model/map/MapGrid.h"

namespace CityCore::test {

// One drawer per building of the model, created when the building is added.
class FakeBuildingDrawers : public CityModelEventSink, public BuildingEventSink {
public:
    FakeBuildingDrawers(CityModel& model, const MapGrid& grid) : m_model(&model), m_grid(grid) {
        m_model->AddEventSink(this);
    }
    ~FakeBuildingDrawers() override {
        m_model->RemoveEventSink(this);
        for (Building* building : m_watched) building->GetEvents().RemoveEventSink(this);
    }

    void BuildingAdded(CityModel*, Building* building) override {
        const vux::RectI cells = building->GetFootprint();
        const MapPoint site = m_grid.CellToPoint((cells.left + cells.right) * 0.5, (cells.top + cells.bottom) * 0.5);
        const MapPoint marker = m_grid.CellToPoint(cells.left, cells.bottom);
        building->SetMapPoints(FloatPair{site.x, site.y}, FloatPair{marker.x, marker.y});
        building->GetEvents().AddEventSink(this);
        m_watched.push_back(building);
    }

    // The player presses the service button of every building that waits.
    void ClickAllPending() {
        for (Building* building : m_watched)
            if (building->GetClickState().IsPending()) building->Fire(&BuildingEventSink::ClickManage);
    }

    void FancyAnimationStarted(Building*, float seconds) override { fancySeconds.push_back(seconds); }

    std::vector<float> fancySeconds;

private:
    CityModel* m_model;
    MapGrid m_grid;
    std::vector<Building*> m_watched;
};

// The change-building popup takes the focus for its building and gives it
// back when it closes.
class FakeChangePopup {
public:
    explicit FakeChangePopup(Building& building) : m_building(&building) { m_building->SetFocused(true); }
    ~FakeChangePopup() { m_building->SetFocused(false); }
    FakeChangePopup(const FakeChangePopup&) = delete;
    FakeChangePopup& operator=(const FakeChangePopup&) = delete;

private:
    Building* m_building;
};

} // namespace CityCore::test

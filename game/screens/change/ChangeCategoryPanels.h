#pragma once
// Tidewell::ChangeLogdingPanel, ChangeLeisurePanel, ChangeRecreationPanel: the change panels of the three building
// categories with their own figures.

#include "game/screens/change/ChangeBuildingPanel.h"

namespace vux {
class TImage;
class TText;
} // namespace vux

namespace Tidewell {

// "Lodging": capacity, income per guest, guests and the occupancy bar.
class ChangeLogdingPanel : public ChangeBuildingPanel {
public:
    static constexpr const wchar_t* kPanelName = L"Lodging";

    ChangeLogdingPanel(ChangeBuildingCache& cache, PlayCityContext& context);

    void Fill() override;

    vux::TText& GetCapacityText() const { return *m_capacity; }
    vux::TText& GetIncomeText() const { return *m_income; }
    vux::TText& GetGuestsText() const { return *m_guests; }
    vux::TImage& GetOccupancy() const { return *m_occupancy; }

private:
    void SetOccupancyWidth(int width);

    vux::RefCounterPtr<vux::TText> m_capacity;
    vux::RefCounterPtr<vux::TText> m_income;
    vux::RefCounterPtr<vux::TText> m_guests;
    vux::RefCounterPtr<vux::TImage> m_occupancy;
};

// "Leisure": the guests needed and the rent.
class ChangeLeisurePanel : public ChangeBuildingPanel {
public:
    static constexpr const wchar_t* kPanelName = L"Leisure";

    ChangeLeisurePanel(ChangeBuildingCache& cache, PlayCityContext& context);

    void Fill() override;

    vux::TText& GetNeedGuestsText() const { return *m_needGuests; }
    vux::TText& GetRentText() const { return *m_rent; }

private:
    vux::RefCounterPtr<vux::TText> m_needGuests;
    vux::RefCounterPtr<vux::TText> m_rent;
};

// "Recreation": the relax capacity and the daily costs.
class ChangeRecreationPanel : public ChangeBuildingPanel {
public:
    static constexpr const wchar_t* kPanelName = L"Recreation";

    ChangeRecreationPanel(ChangeBuildingCache& cache, PlayCityContext& context);

    void Fill() override;

    vux::TText& GetRelaxCapacityText() const { return *m_relaxCapacity; }
    vux::TText& GetDailyCostsText() const { return *m_dailyCosts; }

private:
    vux::RefCounterPtr<vux::TText> m_relaxCapacity;
    vux::RefCounterPtr<vux::TText> m_dailyCosts;
};

} // namespace Tidewell

#pragma once
// Tidewell::StatisticsPanelScreen: the expert statistics popup, a table of the city's figures that grows downwards.

#include <array>

#include "core/RefCounter.h"
#include "screens/core/TModalScreen.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

class CityScreen;

// Captions and values come from the layout's "Captions" and "Values" lists:
// each caption row stands below the one above it, the value of the same
// index moves with it, and "Close" and the background follow the last row.
// The figures are read anew each time the popup opens.
class StatisticsPanelScreen : public vux::TModalScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Popups/ExpertStatistics";
    static constexpr std::size_t kStarCount = 5;
    static constexpr std::size_t kValueCount = 9;
    // The value texts, in the order RefreshValues fills them.
    static constexpr std::array<const wchar_t*, kValueCount> kValueNames = {
        L"LodgingCapacity", L"RecreationCapacity", L"NeedGuests", L"Guests",     L"Occupancy",
        L"LodgingIncome",   L"LeisureIncome",      L"Costs",      L"BankAccount"};

    StatisticsPanelScreen(CityScreen& cityScreen, vux::LoadProgress progress);
    ~StatisticsPanelScreen() override;

    void Reload(vux::LoadProgress progress) override;

    // Every figure from the running game, and the stars.
    void RefreshValues();

    vux::TText& GetValue(std::size_t index) const { return *m_values[index]; }
    vux::TImage& GetStar(std::size_t index) const { return *m_stars[index]; }
    vux::TButton& GetCloseButton() const { return *m_close; }
    vux::TImage& GetBackgroundTop() const { return *m_backgroundTop; }
    vux::TImage& GetBackgroundBottom() const { return *m_backgroundBottom; }
    int GetStarOffset() const { return m_starOffset; }

protected:
    void OnShow(bool again) override;

private:
    void BuildRows();
    void CreateStars();
    void FitBackground();
    void SetStarCount(int count);

    vux::RefCounterPtr<CityScreen> m_cityScreen;
    vux::RefCounterPtr<vux::TButton> m_close;
    vux::RefCounterPtr<vux::TImage> m_backgroundTop;
    vux::RefCounterPtr<vux::TImage> m_backgroundBottom;
    vux::RefCounterPtr<vux::TObjectList> m_captions;
    vux::RefCounterPtr<vux::TObjectList> m_valueList;
    std::array<vux::RefCounterPtr<vux::TText>, kValueCount> m_values;
    std::array<vux::RefCounterPtr<vux::TImage>, kStarCount> m_stars;
    int m_starOffset = 0;
};

// Stacks the rows: each caption moves down by the bottom of the row above it (its layout's y counting from there),
// and the value of the same index moves with it. Collects the caption and value of each row; returns the bottom of
// the last row.
float StackStatisticsRows(const vux::TObjectList& captions, const vux::TObjectList& values,
                          vux::TObjectList::Objects& rows);

// floor(guests × 100 / capacity + 0.5) in single precision; 0 without capacity.
int OccupancyPercent(int guests, int capacity);

} // namespace Tidewell

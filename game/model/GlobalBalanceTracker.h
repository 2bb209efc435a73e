#pragma once
// Whole-run counters of how the game is played, reported in the "global"
// balance-tracking record. The play tasks count finished paintings per colour.

#include <array>

#include "core/BalanceTrackingCounters.h"
#include "core/FrameworkSingleton.h"
#include "core/RefCounter.h"

namespace CityCore {

class GlobalBalanceTracker : public vux::FrameworkSingleton {
public:
    static constexpr int kColorCount = 5;

    // Created on first use, torn down with the framework.
    static GlobalBalanceTracker& Get();
    ~GlobalBalanceTracker() override;

    // Adds one finished painting in the colour; colours outside 0..4 are not counted.
    void CountPainting(int color);

    vux::RefCounterPtr<vux::TimeIntervalTrackingCounter> gameTime;
    vux::RefCounterPtr<vux::IntTrackingCounter> plays;
    vux::RefCounterPtr<vux::IntTrackingCounter> demolishMode;
    vux::RefCounterPtr<vux::IntTrackingCounter> snapshots;
    // "Color_" + colour name, in colour order.
    std::array<vux::RefCounterPtr<vux::IntTrackingCounter>, kColorCount> colors;

private:
    friend class vux::SingletonHolderT<GlobalBalanceTracker>;
    GlobalBalanceTracker();
};

} // namespace CityCore

#pragma once
// Whole-run counters of how the game is played, written once as the "global"
// balance-tracking record when play ends.

#include <array>
#include <string>

#include "core/BalanceTrackingCounters.h"
#include "core/BalanceTrackingRecord.h"
#include "core/FrameworkSingleton.h"
#include "core/RefCounter.h"
#include "model/base/EnumNames.h"

namespace CityCore {

class GlobalBalanceTracker : public vux::FrameworkSingleton {
public:
    static constexpr int kColorCount = 5;

    // Created on first use, torn down with the framework.
    static GlobalBalanceTracker& Get();
    ~GlobalBalanceTracker() override;

    // Counted in place by the game's state machine, the presentation and the
    // paint-completing tasks.
    vux::RefCounterPtr<vux::TimeIntervalTrackingCounter> gameTime;
    vux::RefCounterPtr<vux::IntTrackingCounter> plays;
    vux::RefCounterPtr<vux::IntTrackingCounter> demolishMode;
    vux::RefCounterPtr<vux::IntTrackingCounter> snapshots;
    std::array<vux::RefCounterPtr<vux::IntTrackingCounter>, kColorCount> colors;

    // Adds one finished painting in the colour; colours outside 0..4 are not counted.
    void CountPainting(BuildingColor color);

    // Nothing happens while balance tracking is disabled.
    void WriteGlobalRecord();

private:
    friend class vux::SingletonHolderT<GlobalBalanceTracker>;
    GlobalBalanceTracker();
};

// "Time", "UserId" and "PlayerName", first in every record of the game.
void AddCommonBalanceCounters(vux::BalanceTrackingRecord& record);

// A text counter value that cannot break the ";"-separated line: the separator
// and line breaks become blanks, and characters beyond Latin-1 travel as their
// UTF-8 bytes so the one-byte writer keeps them intact.
std::wstring SanitizeTrackingText(const std::wstring& text);

} // namespace CityCore

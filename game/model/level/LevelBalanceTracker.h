#pragma once
// The balance-tracking record of one level's end or restart, assembled from
// the running game at the moment it is written, with an optional snapshot.

#include "core/BalanceTrackingRecord.h"
#include "core/FrameworkSingleton.h"
#include "model/level/LevelContext.h"

namespace CityCore {

class BalanceTrackerImage;
class Building;

class LevelBalanceTracker : public vux::FrameworkSingleton {
public:
    enum Conclusion { ConclusionSolved = 1, ConclusionRestarted = 2, ConclusionLost = 3 };

    static LevelBalanceTracker& Instance();

    // Writes the "level" record and, with an image, the "images" record that
    // shares its id. Nothing happens while balance tracking is disabled.
    void WriteLevelRecord(const BalanceTrackerImage* image, Conclusion conclusion, LevelContext& city);

    // Buildings counted as closed: built, painted where possible, not being
    // demolished, and yet not working.
    static bool IsClosed(const Building& building);

private:
    friend class vux::SingletonHolderT<LevelBalanceTracker>;
    LevelBalanceTracker() = default;
};

} // namespace CityCore

/*
 * Builds the one tracker's whole-run counters on first use: game time, sessions, demolish mode,
 * snapshots, and one painting counter per colour, each named "Color_" plus its colour name.
 * CountPainting adds to those colour counters.
 */
#include "model/GlobalBalanceTracker.h"

#include "model/EnumNames.h"

namespace CityCore {

GlobalBalanceTracker& GlobalBalanceTracker::Get() { return vux::SingletonHolderT<GlobalBalanceTracker>::Instance(); }

GlobalBalanceTracker::GlobalBalanceTracker()
    : gameTime(new vux::TimeIntervalTrackingCounter(L"GameTime", 0.0)),
      plays(new vux::IntTrackingCounter(L"Sessions", 0)),
      demolishMode(new vux::IntTrackingCounter(L"DemolishMode", 0)),
      snapshots(new vux::IntTrackingCounter(L"Snapshot", 0))
{
    for (int color = 0; color < kColorCount; ++color)
        colors[static_cast<std::size_t>(color)] =
            vux::RefCounterPtr<vux::IntTrackingCounter>(new vux::IntTrackingCounter(L"Color_" + ColorToName(color), 0));
}

GlobalBalanceTracker::~GlobalBalanceTracker() = default;

void GlobalBalanceTracker::CountPainting(int color)
{
    // Colours outside the array's range are ignored, so they never index past its end.
    if (color >= 0 && color < kColorCount)
        ++colors[static_cast<std::size_t>(color)]->Value;
}

} // namespace CityCore

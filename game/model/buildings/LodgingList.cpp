// Spreading the city's guests over its lodgings, best-paying first
#include "model/buildings/LodgingList.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace CityCore {

void LodgingList::DistributeGuests(int guests, float occupancy) {
    std::vector<Lodging*> lodgings;
    for (const auto& building : GetItems())
        if (auto* lodging = dynamic_cast<Lodging*>(building.Get())) lodgings.push_back(lodging);
    // Higher CapacityIncome comes first. The sort is stable, so lodgings with equal income keep
    // their list order.
    std::stable_sort(lodgings.begin(), lodgings.end(), [](const Lodging* a, const Lodging* b) {
        return a->GetInfo()->economy.CapacityIncome > b->GetInfo()->economy.CapacityIncome;
    });

    const std::size_t count = lodgings.size();
    std::vector<int> counts(count, 0);
    std::vector<float> limits(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const Lodging& lodging = *lodgings[i];
        if (!lodging.IsWorking()) continue;
        const int capacity = lodging.IsFullyBuilt() ? lodging.GetInfo()->economy.Capacity : 0;
        // The limit rounds up: a capacity of 10 at 75 occupancy gives 7.5, so 8 guests. A lodging
        // that does not work or is not fully built keeps a limit of 0.
        limits[i] = std::ceil(static_cast<float>(capacity) * occupancy / 100.0f);
    }

    int left = guests;
    std::size_t sinceLastTaker = 0;
    // Round-robin, one guest per lodging per step, so guests spread over the best payers rather
    // than filling the first. Guests left when a full round finds no taker stay unplaced.
    for (std::size_t i = 0; left > 0 && count > 0 && sinceLastTaker < count; i = (i + 1) % count) {
        if (lodgings[i]->IsWorking() && static_cast<float>(counts[i] + 1) <= limits[i]) {
            ++counts[i];
            --left;
            sinceLastTaker = 0;
        } else {
            ++sinceLastTaker;
        }
    }

    // Held, so that a listener that removes a lodging cannot free it here.
    std::vector<vux::RefCounterPtr<Lodging>> held(lodgings.begin(), lodgings.end());
    // Each lodging is set, and a lodging that does not work is set to 0 even if it held guests
    // before.
    for (std::size_t i = 0; i < count; ++i) held[i]->SetGuestCount(held[i]->IsWorking() ? counts[i] : 0);
}

} // namespace CityCore

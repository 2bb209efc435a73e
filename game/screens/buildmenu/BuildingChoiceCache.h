#pragma once
// Tidewell::BuildingChoiceCache: a hidden choice panel per building category, built once so that its pictures are
// loaded before the player opens the category.

#include <array>

#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "model/play/PlayCity.h"
#include "screens/tobjects/TObject.h"

namespace Tidewell {

class BuildingMenuScreen;

class BuildingChoiceCache : public virtual vux::RefCounter {
public:
    // A failure (a missing "ChoicePanel", a picture that does not load) leaves
    // the remaining categories without a panel: the menu works without them.
    BuildingChoiceCache(BuildingMenuScreen& menu, CityCore::PlayCity& playCity, vux::LoadProgress progress);
    ~BuildingChoiceCache() override;
    BuildingChoiceCache(const BuildingChoiceCache&) = delete;
    BuildingChoiceCache& operator=(const BuildingChoiceCache&) = delete;

    // Null for a category whose panel could not be built.
    vux::TObject* GetPanel(CityCore::BuildingCategory category) const;

private:
    std::array<vux::RefCounterPtr<vux::TObject>, 3> m_panels;
};

} // namespace Tidewell

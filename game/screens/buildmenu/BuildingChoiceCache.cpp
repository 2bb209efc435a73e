// The hidden choice panels of the three building categories.
#include "game/screens/buildmenu/BuildingChoiceCache.h"

#include "core/Exception.h"
#include "game/screens/buildmenu/BuildingCategoryButtons.h"
#include "game/screens/buildmenu/BuildingChoicePreprocessor.h"
#include "game/screens/buildmenu/BuildingMenuScreen.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TPanel.h"

namespace Tidewell {

BuildingChoiceCache::BuildingChoiceCache(BuildingMenuScreen& menu, CityCore::PlayCity& playCity,
                                         vux::LoadProgress progress) {
    // A vux::Exception stops the loop, so the categories before the failure keep their panels and
    // the rest stay null.
    try {
        vux::RefCounterPtr<vux::TPanel> panel;
        if (!vux::FindTObject(menu.GetTObjectList(), BuildingChoicePanel::kPanelName, panel))
            vux::RaiseTObjectNotFound<vux::TPanel>(BuildingChoicePanel::kPanelName);
        for (CityCore::BuildingCategory category : kMenuCategories) {
            // The preprocessor must be set before cloning, so that the clone is built for this
            // category's buildings.
            menu.GetLayoutNode().SetPreprocessor(
                new BuildingChoicePreprocessor(&playCity, category, *panel->GetLayoutNode()));
            vux::RefCounterPtr<vux::TObject> clone(panel->Clone());
            // Disabled, the clone stays hidden.
            clone->SetEnabled(false);
            // The slot is the category's number, the same index GetPanel reads.
            m_panels[static_cast<std::size_t>(category)] = clone;
            progress.SetProgress(static_cast<float>(category + 1) * 0.25f);
        }
    } catch (const vux::Exception&) {
        // Logged where it was raised; the menu builds its panels when they are opened.
    }
    progress.SetProgress(1.0f);
}

BuildingChoiceCache::~BuildingChoiceCache() = default;

vux::TObject* BuildingChoiceCache::GetPanel(CityCore::BuildingCategory category) const {
    const auto index = static_cast<std::size_t>(category);
    // An index past the three slots gives null, as does a slot a failure left empty.
    return index < m_panels.size() ? m_panels[index].Get() : nullptr;
}

} // namespace Tidewell

#pragma once
// Tidewell::DecadeBuildingDrawer: the landmark's order button while the level asks for it, and the marks of an
// ordered part.

#include <vector>

#include "core/RefCounter.h"
#include "game/cityview/MapHit.h"
#include "game/cityview/MapItemDrawer.h"
#include "game/cityview/PlayCityContext.h"
#include "model/buildings/DecadeBuilding.h"
#include "model/play/PlayCity.h"
#include "model/work/PlayActor.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TControlEventSinks.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TSpriteAni.h"

namespace Tidewell {

class DecadeBuildingDrawer : public CityCore::MapItemDrawer,
                             public MapHitSource,
                             public CityCore::PlayCityEventSink,
                             public vux::TButtonEventSink,
                             public CityCore::PlayActorEventSink {
public:
    DecadeBuildingDrawer(CityCore::MapDrawingContext* context, PlayCityContext* cityContext);
    ~DecadeBuildingDrawer() override;

    CityCore::MapLayer GetLayer() override { return CityCore::MapLayer::DecadeBuildings; }
    // The cells of the landmark's ground tile; empty while no landmark is wanted.
    void GetBounds(vux::RectI& bounds) override;
    // Never finished.
    void Update(bool& finished) override;
    void Draw(bool plain) override;
    void GetMapHit(MapHit& hit) const override;

    // A loaded game, a new level or a new decade asks for the landmark anew.
    void StateChanged(CityCore::PlayCity* city, int flags) override;
    using vux::TButtonEventSink::StateChanged;
    void TaskRemoved(CityCore::PlayActor* actor, vux::RefCounterPtr<CityCore::PlayTask> task) override;
    // Asks the landmark for its next part; an accepted order turns the button into the marks.
    void Click(vux::TButton* button) override;

    const vux::RefCounterPtr<CityCore::DecadeBuilding>& GetDecadeBuilding() const { return m_decadeBuilding; }
    vux::TButton* GetButton() const { return m_button.Get(); }
    vux::TImage* GetPlannedImage() const { return m_plannedImage.Get(); }
    vux::TSpriteAni* GetCheckMark() const { return m_checkMark.Get(); }
    vux::TSpriteAni* GetDisappear() const { return m_disappear.Get(); }
    // Where the button and the marks stand: the landmark's button cell projected.
    CityCore::FloatPair GetButtonPoint() const;

private:
    void RefreshButton();
    void RefreshMarks();
    void DropButton();
    bool HasDecadeTask() const;

    vux::RefCounterPtr<PlayCityContext> m_cityContext;
    vux::RefCounterPtr<CityCore::DecadeBuilding> m_decadeBuilding;
    vux::RefCounterPtr<vux::TButton> m_button;
    vux::RefCounterPtr<vux::TImage> m_plannedImage;
    vux::RefCounterPtr<vux::TSpriteAni> m_checkMark;
    vux::RefCounterPtr<vux::TSpriteAni> m_disappear;
    vux::RefCounterPtr<CityCore::PlayActor> m_actor;
    // Buttons dropped while they fire their own event; released at the next update.
    std::vector<vux::RefCounterPtr<vux::TButton>> m_retired;
};

} // namespace Tidewell

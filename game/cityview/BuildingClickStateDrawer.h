#pragma once
// Tidewell::BuildingClickStateDrawer: a building's service request button with its overdue bar and queue number, and
// the timed progress once the player has taken the request.

#include "core/RefCounter.h"
#include "game/cityview/BuildingExtraDrawer.h"
#include "model/buildings/BuildingEventSink.h"
#include "screens/tobjects/TControlEventSinks.h"

namespace vux {
class TButton;
class TImage;
class TParticleEmitter;
class TSpriteAni;
class TText;
} // namespace vux

namespace Tidewell {

class BuildingClickStateDrawer : public BuildingExtraDrawer,
                                 public CityCore::BuildingEventSink,
                                 public vux::TButtonEventSink {
public:
    // "TimedProgress" and "TimedProgressFull" are required; the request buttons are optional.
    explicit BuildingClickStateDrawer(BuildingDrawer* buildingDrawer);
    ~BuildingClickStateDrawer() override;

    CityCore::MapLayer GetLayer() override { return CityCore::MapLayer::BuildingOverlays; }
    BuildingExtraKind GetKind() override { return BuildingExtraKind::ClickState; }
    // Finished once the taken request's progress animation has played.
    void Update(bool& finished) override;
    void Draw(bool plain) override;

    // A new button for the request; an overdue request that just became so sounds the alarm.
    void ClickStateChanged(CityCore::Building* building, int flags) override;
    // The player asks for the service; the city model decides whether it starts.
    void Click(vux::TButton* button) override;

    // Null without an open request or without its button template.
    vux::TButton* GetButton() const { return m_button.Get(); }
    vux::TText* GetCaption() const { return m_caption.Get(); }
    vux::TSpriteAni& GetProgress() const { return *m_progress; }
    vux::TImage& GetProgressFull() const { return *m_progressFull; }
    vux::TParticleEmitter* GetPulse() const { return m_pulse.Get(); }
    bool IsButtonShown() const { return m_buttonShown; }
    bool IsAccepted() const { return m_accepted; }
    int GetShownNumber() const { return m_shownNumber; }

private:
    void BuildButton();
    void ReleaseButton();
    void WriteNumber();

    vux::RefCounterPtr<vux::TButton> m_button;
    vux::RefCounterPtr<vux::TText> m_caption;
    vux::RefCounterPtr<vux::TSpriteAni> m_progress;
    vux::RefCounterPtr<vux::TImage> m_progressFull;
    vux::RefCounterPtr<vux::TParticleEmitter> m_pulse;
    bool m_buttonShown = true;
    bool m_accepted = false;
    int m_shownNumber = -1;
};

} // namespace Tidewell

#pragma once
// Tidewell::BuildingCompleteDrawer: the effect panel and sound of a building whose construction has ended.

#include "core/RefCounter.h"
#include "display/render/RendererClock.h"
#include "game/cityview/BuildingExtraDrawer.h"

namespace vux {
class TPanel;
class TTavoSound;
} // namespace vux

namespace Tidewell {

class BuildingCompleteDrawer : public BuildingExtraDrawer {
public:
    // Seconds the effect may outlast "EffectDuration" while its particles die out; then it ends whatever they do.
    static constexpr float kDieOutLimit = 10.0f;

    // "BuildingCompletePanel" and the sound "BuildingComplete" are optional; the sound starts here.
    explicit BuildingCompleteDrawer(BuildingDrawer* buildingDrawer);
    // Takes the clock off the renderer.
    ~BuildingCompleteDrawer() override;

    CityCore::MapLayer GetLayer() override { return CityCore::MapLayer::BuildingEffects; }
    BuildingExtraKind GetKind() override { return BuildingExtraKind::Complete; }
    // Without a panel finished at once. After "EffectDuration" the panel's emitters are switched off one after the
    // other as the ones before them die out; finished when all are dead, or kDieOutLimit seconds later at the latest.
    void Update(bool& finished) override;
    void Draw(bool plain) override;

    vux::TPanel* GetPanel() const { return m_panel.Get(); }
    vux::TTavoSound* GetSound() const { return m_sound.Get(); }
    float GetRemaining() const { return m_remaining; }
    // The drawer's own clock, which the panel's emitters run on.
    vux::RendererClock& GetClock() const { return *m_clock; }

private:
    // Switches emission off; false while the emitter still has particles to show.
    bool StopEmitting();

    vux::RefCounterPtr<vux::TPanel> m_panel;
    vux::RefCounterPtr<vux::TTavoSound> m_sound;
    float m_remaining = 5.0f;
    vux::RefCounterPtr<vux::RendererClock> m_clock;
};

} // namespace Tidewell

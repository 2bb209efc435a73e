#pragma once
// Tidewell::SeagullDrawer: one seagull at a time crossing the map on a wavering course, with a pause between flights.

#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "game/cityview/MapItemDrawer.h"
#include "model/play/PlayCity.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TSpriteAni.h"

namespace Tidewell {

class SeagullDrawer : public CityCore::MapItemDrawer {
public:
    static constexpr const wchar_t* kSettingsPath = L"Screens/City/Seagull";

    // Raises the missing-child error without the settings node, and the not-found error without its "Seagull".
    SeagullDrawer(CityCore::PlayCity* playCity, CityCore::MapDrawingContext* context, vux::LoadProgress progress);

    CityCore::MapLayer GetLayer() override { return CityCore::MapLayer::Seagulls; }
    // Covers no cell; always possibly visible.
    void GetBounds(vux::RectI& bounds) override { bounds = vux::RectI(0, 0, 0, 0); }
    bool Intersects(const vux::RectI& /*visibleCells*/, const vux::RectF& /*visibleWorld*/) override { return true; }
    // Waits, or flies one step; never finished.
    void Update(bool& finished) override;
    // Nothing in the plain pass, nor while it waits.
    void Draw(bool plain) override;

    vux::TSpriteAni& GetSeagull() const { return *m_seagull; }
    bool IsFlying() const { return m_seagull->IsEnabled(); }
    float GetDelayLeft() const { return m_delayLeft; }
    float GetAngle() const { return m_angle; }
    float GetTargetAngle() const { return m_targetAngle; }
    float GetTurnSpeed() const { return m_turnSpeed; }
    float GetSpeed() const { return m_speed; }
    float GetMinScale() const { return m_minScale; }
    float GetMaxScale() const { return m_maxScale; }
    float GetMinSpeed() const { return m_minSpeed; }
    float GetMaxSpeed() const { return m_maxSpeed; }
    float GetMinAppearDelay() const { return m_minAppearDelay; }
    float GetMaxAppearDelay() const { return m_maxAppearDelay; }

private:
    void Launch();
    void NewTurn();
    void FlightStep(float dt);
    float NextDelay() const;

    vux::RefCounterPtr<CityCore::PlayCity> m_playCity;
    vux::RefCounterPtr<vux::TObjectList> m_objects;
    vux::RefCounterPtr<vux::TSpriteAni> m_seagull;
    float m_minSpeed = 10.0f;
    float m_maxSpeed = 10.0f;
    float m_speed = 0.0f;
    float m_minScale = 0.7f;
    float m_maxScale = 0.7f;
    float m_minAppearDelay = 1.0f;
    float m_maxAppearDelay = 1.0f;
    float m_delayLeft = 0.0f;
    float m_angleChangeSpeed = 10.0f;
    float m_angleChangeSector = 30.0f;
    float m_angle = 0.0f;
    float m_targetAngle = 0.0f;
    float m_turnSpeed = 0.0f;
};

} // namespace Tidewell

#pragma once
// Tidewell::DecadeBuildingAnimationDrawer: the finished landmark's own animation, a one-frame picture blinking on and
// off with fades.

#include "core/RefCounter.h"
#include "game/cityview/MapItemDrawer.h"
#include "model/buildings/DecadeBuilding.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TSpriteAni.h"

namespace Tidewell {

class DecadeBuildingAnimationDrawer : public CityCore::MapItemDrawer {
public:
    static constexpr const wchar_t* kLayoutPath = L"project/Screens/City/DecadeBuildingAnimation/TSpriteAni";

    // Where the blink stands between its phases.
    enum class FadeState { Resting = 0, FadingIn = 1, FadingOut = -1 };

    DecadeBuildingAnimationDrawer(CityCore::DecadeBuilding* decadeBuilding, CityCore::MapDrawingContext* context);

    CityCore::MapLayer GetLayer() override { return CityCore::MapLayer::Objects; }
    void GetBounds(vux::RectI& bounds) override;
    // Never finished.
    void Update(bool& finished) override;
    // Also in the plain pass.
    void Draw(bool plain) override;

    // Whether the landmark's last part is built.
    bool IsComplete() const;
    vux::TSpriteAni* GetSprite() const { return m_sprite.Get(); }
    FadeState GetFadeState() const { return m_fadeState; }
    float GetFadeSpeed() const { return m_fadeSpeed; }
    float GetOnLeft() const { return m_onLeft; }
    float GetOffLeft() const { return m_offLeft; }
    float GetMinOnTime() const { return m_minOnTime; }
    float GetMaxOnTime() const { return m_maxOnTime; }
    float GetMinOffTime() const { return m_minOffTime; }
    float GetMaxOffTime() const { return m_maxOffTime; }

private:
    void Blink(float dt);

    vux::RefCounterPtr<vux::TObjectList> m_objects;
    vux::RefCounterPtr<vux::TSpriteAni> m_sprite;
    vux::RefCounterPtr<CityCore::DecadeBuilding> m_decadeBuilding;
    float m_fadeSpeed = 0.5f;
    FadeState m_fadeState = FadeState::Resting;
    float m_minOffTime = 0.0f;
    float m_maxOffTime = 0.0f;
    float m_onLeft = 0.0f;
    float m_minOnTime = 0.0f;
    float m_maxOnTime = 0.0f;
    float m_offLeft = 0.0f;
};

} // namespace Tidewell

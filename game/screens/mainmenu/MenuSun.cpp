// Tidewell::MenuSun: the sun at the vanishing point of the menu scene, swinging and cross-fading its two images.
#include "game/screens/mainmenu/MenuSun.h"

#include <cmath>
#include <utility>

#include "core/SettingValue.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

// Both images sit on the vanishing point. The back image starts at the minimum alpha and rising,
// and the front starts at 1 and falling, so the two fade in opposite phase.
MenuSun::MenuSun(const vux::TObjectList& scene, const vux::SettingsNode& parameters) {
    const std::pair<float, float> vanishing = vux::ReadRequiredFloatPair(parameters, L"VanishingPoint");
    m_back = vux::RequireTObject<vux::TImage>(scene, L"SunBack");
    m_front = vux::RequireTObject<vux::TImage>(scene, L"SunFront");
    const vux::SettingsNode& node = *m_front->GetLayoutNode();
    m_rotationSpeed = vux::ReadSettingValue<float>(node, L"Parameters/SunRotationSpeed", 10.0f);
    m_startAngle = vux::ReadSettingValue<float>(node, L"Parameters/SunStartRotationAngle", 0.0f);
    m_minAlpha = vux::ReadSettingValue<float>(node, L"Parameters/SunMinAlpha", 0.5f);
    m_alphaCycle = vux::ReadSettingValue<float>(node, L"Parameters/SunAlphaCycle", 10.0f);
    m_halfSector = vux::ReadSettingValue<float>(node, L"Parameters/SunRotationSector", 90.0f) * 0.5f;
    m_back->GetSprite()->SetAlpha(m_minAlpha);
    m_front->GetSprite()->SetAlpha(1.0f);
    for (vux::TImage* image : {m_back.Get(), m_front.Get()}) {
        vux::GraphicPlacement& placement = image->GetSprite()->GetPlacement();
        placement.Position = vux::Vec2F(vanishing.first, vanishing.second);
        placement.HorizontalAnchor = vux::AnchorNone;
        placement.VerticalAnchor = vux::AnchorNone;
    }
}

void MenuSun::Update(float dt) {
    vux::Sprite& front = *m_front->GetSprite();
    vux::Sprite& back = *m_back->GetSprite();
    // Recovers the swing offset from the front image's current rotation and adds this frame's
    // turn. The back image gets the mirrored offset.
    const float offset = (front.GetRenderState().Rotation - m_startAngle) + m_rotationDirection * dt * m_rotationSpeed;
    front.SetRotation(m_startAngle + offset);
    back.SetRotation(m_startAngle - offset);
    // The check runs after the step, so the offset can pass half the sector by up to one step
    // before it turns back. For example, with a half sector of 45 and an offset of 44, a step of 2
    // reaches 46 and the direction becomes -1.
    if (std::fabs(offset) >= m_halfSector) {
        if (offset > 0.00001f)
            m_rotationDirection = -1.0f;
        else if (offset < -0.00001f)
            m_rotationDirection = 1.0f;
        else
            m_rotationDirection = 0.0f;
    }
    // A frame of zero length leaves both alphas and their directions as they are.
    if (dt != 0.0f) {
        Pulse(back, m_backAlphaDirection, dt);
        Pulse(front, m_frontAlphaDirection, dt);
    }
}

void MenuSun::Pulse(vux::Sprite& sprite, float& direction, float dt) const {
    // Alpha moves by 1/m_alphaCycle per second. With a cycle of 10 and a minimum of 0.5, one sweep
    // from 0.5 up to 1 takes 5 seconds.
    const float alpha = sprite.GetAlpha() + dt / m_alphaCycle * direction;
    if (alpha >= 1.0f) {
        direction = -1.0f;
        // A value past 1 is kept as it is, while a value at or below the minimum is clamped to it.
        sprite.SetAlpha(alpha);
    } else if (alpha > m_minAlpha) {
        sprite.SetAlpha(alpha);
    } else {
        direction = 1.0f;
        sprite.SetAlpha(m_minAlpha);
    }
}

} // namespace Tidewell

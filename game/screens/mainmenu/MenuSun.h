#pragma once
// Tidewell::MenuSun: the sun at the vanishing point of the menu scene, swinging and cross-fading its two images.

#include "core/RefCounter.h"
#include "core/SettingsNode.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectList.h"

namespace Tidewell {

class MenuSun {
public:
    // Needs "VanishingPoint" of the parameters node and the TImages "SunBack" and "SunFront" of the scene list;
    // the front image's node gives the speeds, the sector and the alpha range. The menu draws the two images.
    MenuSun(const vux::TObjectList& scene, const vux::SettingsNode& parameters);
    MenuSun(const MenuSun&) = delete;
    MenuSun& operator=(const MenuSun&) = delete;

    // Turns the images in opposite directions within half the sector around the start angle, and cross-fades
    // them between the minimum alpha and 1.
    void Update(float dt);

    vux::TImage& GetBack() const { return *m_back; }
    vux::TImage& GetFront() const { return *m_front; }
    float GetStartAngle() const { return m_startAngle; }
    float GetHalfSector() const { return m_halfSector; }
    float GetMinAlpha() const { return m_minAlpha; }

private:
    // One image's alpha step; the direction turns at 1 and at the minimum alpha.
    void Pulse(vux::Sprite& sprite, float& direction, float dt) const;

    vux::RefCounterPtr<vux::TImage> m_back;
    vux::RefCounterPtr<vux::TImage> m_front;
    float m_rotationDirection = 1.0f;
    float m_backAlphaDirection = 1.0f;
    float m_frontAlphaDirection = -1.0f;
    float m_rotationSpeed = 10.0f;
    float m_halfSector = 45.0f;
    float m_startAngle = 0.0f;
    float m_minAlpha = 0.5f;
    float m_alphaCycle = 10.0f;
};

} // namespace Tidewell

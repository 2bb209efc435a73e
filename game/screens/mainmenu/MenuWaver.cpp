// Tidewell::MenuWaver: one picture of the menu scene swinging back and forth around rotation 0.
#include "game/screens/mainmenu/MenuWaver.h"

#include <cmath>

#include "core/Random.h"
#include "core/SettingValue.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

MenuWaver::MenuWaver(const vux::TObjectList& scene, const std::wstring& name, float direction)
    : m_image(vux::RequireTObject<vux::TImage>(scene, name)), m_direction(direction) {
    const vux::SettingsNode& node = *m_image->GetLayoutNode();
    m_rotationSector = vux::ReadSettingValue<float>(node, L"Parameters/RotationSector", 20.0f);
    m_waveSpeed = vux::ReadSettingValue<float>(node, L"Parameters/WaveSpeed", 10.0f);
}

void MenuWaver::Update(float dt) {
    vux::Sprite& sprite = *m_image->GetSprite();
    const float rotation = sprite.GetRenderState().Rotation;
    // Multiplying the rotation by the direction gives the progress made in the current swing. The
    // image turns while that progress is below the extent. The first call, with extent 0 and
    // rotation 0, only reverses and picks an extent.
    if (std::fabs(m_amplitude) > m_direction * rotation) {
        sprite.SetRotation(rotation + m_direction * dt * m_waveSpeed);
    } else {
        m_direction = -m_direction;
        // For example, a sector of 20 and a random fraction of 0.6 give an extent of 6 degrees,
        // with its sign following the new direction.
        m_amplitude = m_rotationSector * vux::RandomFraction() * 0.5f * m_direction;
    }
}

} // namespace Tidewell

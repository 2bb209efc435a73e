#pragma once
// Tidewell::MenuWaver: one picture of the menu scene swinging back and forth around rotation 0.

#include <string>

#include "core/RefCounter.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectList.h"

namespace Tidewell {

class MenuWaver {
public:
    // The TImage `name` of the scene list (required); its node gives "Parameters/RotationSector" (default 20)
    // and "Parameters/WaveSpeed" (default 10). `direction` is +1 or -1.
    MenuWaver(const vux::TObjectList& scene, const std::wstring& name, float direction);
    MenuWaver(const MenuWaver&) = delete;
    MenuWaver& operator=(const MenuWaver&) = delete;

    // Turns on until the current swing's extent is reached, then reverses with a new random extent of up to half
    // the sector (drawn from the framework's generator).
    void Update(float dt);

    vux::TImage& GetImage() const { return *m_image; }
    float GetRotationSector() const { return m_rotationSector; }
    float GetAmplitude() const { return m_amplitude; }
    float GetDirection() const { return m_direction; }

private:
    vux::RefCounterPtr<vux::TImage> m_image;
    float m_rotationSector = 20.0f;
    float m_waveSpeed = 10.0f;
    float m_amplitude = 0.0f;
    float m_direction = 1.0f;
};

} // namespace Tidewell

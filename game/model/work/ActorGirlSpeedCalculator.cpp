// Reading the character's run speed and accelerators from the settings, and her speed for a route
#include "model/work/ActorGirlSpeedCalculator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Conversions.h"
#include "core/Log.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"

namespace CityCore {

namespace {

// Positive speeds pass unchanged. Zero, negative and NaN values all fail the > 0 test and become
// kMinSpeed, with a warning.
float ClampSpeed(float speed, const wchar_t* what) {
    if (speed > 0.0f) return speed;
    vux::Log(vux::LogWarning) << L"Character speed " << what << L"=" << speed << L" is not positive; using "
                              << ActorGirlSpeedCalculator::kMinSpeed << L".";
    return ActorGirlSpeedCalculator::kMinSpeed;
}

} // namespace

ActorGirlSpeedCalculator::ActorGirlSpeedCalculator() {
    vux::RefCounterPtr<vux::SettingsNode> project = vux::GetProjectSettings();
    m_runSpeed = vux::ReadSettingValue<float>(*project, L"Screens/City/ActorGirl/RunSpeed", kDefaultRunSpeed);
    // An infinite or NaN run speed goes back to the default before Normalize runs.
    if (!std::isfinite(m_runSpeed)) m_runSpeed = kDefaultRunSpeed;
    // Accelerators are numbered from 1 up to kMaxAccelerators. The first missing, malformed or
    // non-finite entry ends the list, so with entries 1, 2 and 4 only 1 and 2 are read.
    for (int n = 1; n <= kMaxAccelerators; ++n) {
        const std::wstring text =
            project->GetValue(L"Screens/City/ActorGirl/RunSpeedAccelerator" + std::to_wstring(n), std::wstring());
        float distance = 0.0f, speed = 0.0f;
        if (!vux::ParseFloatPair(text, distance, speed) || !std::isfinite(distance) || !std::isfinite(speed)) break;
        m_accelerators.emplace_back(distance, speed);
    }
    Normalize();
}

ActorGirlSpeedCalculator::ActorGirlSpeedCalculator(float runSpeed, std::vector<std::pair<float, float>> accelerators)
    : m_runSpeed(runSpeed), m_accelerators(std::move(accelerators)) {
    Normalize();
}

void ActorGirlSpeedCalculator::Normalize() {
    m_runSpeed = ClampSpeed(m_runSpeed, L"RunSpeed");
    for (auto& pair : m_accelerators) pair.second = ClampSpeed(pair.second, L"RunSpeedAccelerator");
    // Sorting by distance, then by speed, is needed by GetSpeed's early break.
    std::sort(m_accelerators.begin(), m_accelerators.end());
}

// Given run speed 10 and pairs (20, 15), (50, 25), a length of 10 gives 10, a length of 20 gives
// 15 and a length of 60 gives 25. When two pairs share a distance, the sort puts the faster one
// last, so it wins.
float ActorGirlSpeedCalculator::GetSpeed(float routeLength) const {
    float speed = m_runSpeed;
    for (const auto& [distance, pairSpeed] : m_accelerators) {
        if (distance > routeLength) break;
        speed = pairSpeed;
    }
    return speed;
}

} // namespace CityCore

#pragma once
// How fast the character runs: RunSpeed, raised on long routes by the
// accelerator pairs (distance, speed) of the settings.

#include <utility>
#include <vector>

#include "core/RefCounter.h"

namespace CityCore {

class ActorGirlSpeedCalculator : public virtual vux::RefCounter {
public:
    static constexpr float kDefaultRunSpeed = 10.0f;
    // A speed of 0 or less would leave her standing for ever, her task with her.
    static constexpr float kMinSpeed = 0.1f;
    static constexpr int kMaxAccelerators = 99;

    // Reads "Screens/City/ActorGirl/RunSpeed" and "RunSpeedAccelerator1"... of
    // the project settings; the first missing or malformed pair ends the list.
    ActorGirlSpeedCalculator();
    ActorGirlSpeedCalculator(float runSpeed, std::vector<std::pair<float, float>> accelerators);

    // The speed of the last pair whose distance is not above the route length.
    float GetSpeed(float routeLength) const;
    float GetRunSpeed() const { return m_runSpeed; }
    const std::vector<std::pair<float, float>>& GetAccelerators() const { return m_accelerators; }

private:
    void Normalize();

    float m_runSpeed = kDefaultRunSpeed;
    std::vector<std::pair<float, float>> m_accelerators;
};

} // namespace CityCore

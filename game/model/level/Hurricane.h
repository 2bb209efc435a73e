#pragma once
// One hurricane: a point moving at constant speed along a path of map
// positions (cells), consuming the path from the front.

#include <deque>
#include <vector>

#include "core/RefCounter.h"
#include "core/XmlSerializable.h"
#include "model/base/ValueTypes.h"

namespace CityCore {

class Hurricane : public vux::XmlSerializable, public virtual vux::RefCounter {
public:
    static constexpr float kDefaultSpeed = 10.0f;

    // Starts at the first point of the path; the speed comes from the settings.
    explicit Hurricane(std::deque<FloatPair> path = {});

    // Moves by speed × dt. False once the path was used up in an earlier call:
    // the move that reaches the end point still reports the hurricane under way.
    // Every path point reached during this move is appended to passed, so a
    // long frame cannot carry the hurricane across a victim unseen.
    bool Move(float dt, std::vector<FloatPair>* passed = nullptr);

    const std::deque<FloatPair>& GetPath() const { return m_path; }
    FloatPair GetPosition() const { return m_position; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

private:
    std::deque<FloatPair> m_path;
    FloatPair m_position;
    float m_speed = kDefaultSpeed;
};

} // namespace CityCore

#pragma once
// vux::AnimateTraveling: moves a graphic along a path of relative steps at a constant speed, once, both ways or in a
// cycle.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/RefCounter.h"
#include "core/SettingsNode.h"
#include "display/graphics/Graphic.h"
#include "display/image/Vec2.h"

namespace vux {

enum TravelMode : std::int32_t {
    TravelOnce = 0,
    TravelCycle = 1,
    TravelTwoWay = 2,
    TravelTwoWayCycle = 3,
};

// "" once, "cycle", "twoway", "twowaycycle"; anything else once.
TravelMode ParseTravelMode(std::wstring_view text);

class AnimateTraveling : public virtual RefCounter {
public:
    AnimateTraveling(Vec2F startPoint, std::int32_t mode, float speed, std::vector<Vec2F> points);

    // Moves the graphic's position by up to `elapsed` seconds of travel;
    // false once the path is over. A speed of about 0 keeps it idle (true).
    bool Update(Graphic& graphic, float elapsed);
    void Reset();

    // "TravelPath" pairs (an odd last item is ignored), "TravelMode" and
    // "TravelSpeed"; null when the path has no step.
    static RefCounterPtr<AnimateTraveling> ReadFromNode(const SettingsNode& node, Vec2F startPoint);
    // The velocity of `speed` toward `d`.
    static Vec2F Heading(Vec2F d, float speed);

    // Where Reset sends the graphic back to; the path itself is not rewound.
    void SetStartPoint(Vec2F startPoint) { m_startPoint = startPoint; }
    Vec2F GetStartPoint() const { return m_startPoint; }
    std::int32_t GetMode() const { return m_mode; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    const std::vector<Vec2F>& GetPoints() const { return m_points; }
    bool IsFinished() const { return m_finished; }

private:
    bool EndOfPath();

    std::int32_t m_mode;
    Vec2F m_startPoint;
    std::vector<Vec2F> m_points;
    float m_speed;
    std::int32_t m_direction = 1;
    std::int32_t m_index = -1;
    Vec2F m_target;
    Vec2F m_velocity;
    Vec2F m_lastPosition;
    float m_speedUsed = 0.0f;
    bool m_finished = false;
    bool m_returned = false;
};

} // namespace vux

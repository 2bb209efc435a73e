// vux::AnimateTraveling: the heading rule, the walk through the steps and the ends of a path by mode.

#include "screens/tobjects/AnimateTraveling.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Conversions.h"

namespace vux {

namespace {

// Tolerance below which a coordinate or a speed counts as zero, in SignOf and in Update's idle
// test.
constexpr float Epsilon = 0.00001f;

// -1, 0 or +1, with the band (-ε, ε) counted as zero.
int SignOf(float value) { return value < -Epsilon ? -1 : (value > Epsilon ? 1 : 0); }

// Items split at ",", trimmed of blanks; empty items are kept.
std::vector<std::wstring> SplitItems(const std::wstring& text) {
    std::vector<std::wstring> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(L',', start);
        // When no comma is left, the length is npos and substr takes the rest of the text, so "1,
        // 2,,3" gives "1", "2", "" and "3".
        items.push_back(TrimWideString(text.substr(start, comma == std::wstring::npos ? comma : comma - start)));
        if (comma == std::wstring::npos) return items;
        start = comma + 1;
    }
}

// An item that does not parse, an empty one included, counts as 0.
float ItemValue(const std::wstring& item) {
    float value = 0.0f;
    return ParseFloat(item, value) ? value : 0.0f;
}

} // namespace

// The match is exact and case-sensitive, so "Cycle" falls through to once.
TravelMode ParseTravelMode(std::wstring_view text) {
    if (text == L"cycle") return TravelCycle;
    if (text == L"twoway") return TravelTwoWay;
    if (text == L"twowaycycle") return TravelTwoWayCycle;
    return TravelOnce;
}

// m_target starts at the start point and m_index at -1, so the first Update first heads for the
// start point and only then takes step 0.
AnimateTraveling::AnimateTraveling(Vec2F startPoint, std::int32_t mode, float speed, std::vector<Vec2F> points)
    : m_mode(mode), m_startPoint(startPoint), m_points(std::move(points)), m_speed(speed), m_target(startPoint) {}

Vec2F AnimateTraveling::Heading(Vec2F d, float speed) {
    const int sx = SignOf(d.x);
    const int sy = SignOf(d.y);
    // When the target lies on an axis, the exact ±speed goes on that axis; when both parts are
    // within ε the velocity is (0, 0).
    if (sx == 0) return Vec2F(0.0f, sy < 0 ? -speed : (sy > 0 ? speed : 0.0f));
    if (sy == 0) return Vec2F(sx < 0 ? -speed : speed, 0.0f);
    // The slope k gives n = sqrt(k² + 1), so (speed/n, speed·k/n) has length speed; for d = (3,
    // -4) and speed 10, k = -4/3 and n = 5/3, which gives (6, -8).
    const float k = d.y / d.x;
    const float n = std::sqrt(k * k + 1.0f);
    Vec2F v(speed / n, speed * k / n);
    // The signs are forced to match d, so d = (-3, 4) turns (6, -8) into (-6, 8).
    if (SignOf(v.x) != sx) v.x = -v.x;
    if (SignOf(v.y) != sy) v.y = -v.y;
    return v;
}

// Each pass of the loop moves toward the current target, and any time left over takes the next
// step, so one call can cross several steps.
bool AnimateTraveling::Update(Graphic& graphic, float elapsed) {
    while (!m_points.empty()) {
        // This is tested before m_finished, so a speed of about 0 reports true even after the path
        // is over.
        if (std::fabs(m_speed) < Epsilon) return true;
        if (m_finished) return false;
        Vec2F p = graphic.GetPlacement().Position;
        if (!(p == m_lastPosition) || m_speed != m_speedUsed) {
            m_velocity = Heading(Vec2F(m_target.x - p.x, m_target.y - p.y), m_speed);
            m_speedUsed = m_speed;
            m_lastPosition = p;
        }
        // t is the time to reach the target, taken on an axis where the velocity is not zero; it
        // stays 0 when the velocity is zero.
        float t = 0.0f;
        if (SignOf(m_velocity.x) != 0)
            t = (m_target.x - p.x) / m_velocity.x;
        else if (SignOf(m_velocity.y) != 0)
            t = (m_target.y - p.y) / m_velocity.y;
        // For a target 100 to the right at speed 50 with 3 seconds elapsed, t is 2, so the graphic
        // moves 100 and 1 second is left for the next step.
        t = std::min(t, elapsed);
        if (t > 0.0f) {
            p = Vec2F(p.x + m_velocity.x * t, p.y + m_velocity.y * t);
            m_lastPosition = p;
            graphic.GetPlacement().Position = p;
            elapsed -= t;
        }
        // When the frame's time is used up, the graphic keeps this target; otherwise the target
        // counts as reached.
        if (!(elapsed > 0.0f)) return true;
        m_index += m_direction;
        if (m_index < 0 || m_index >= static_cast<std::int32_t>(m_points.size())) return EndOfPath();
        const Vec2F step = m_points[static_cast<std::size_t>(m_index)];
        const float sign = static_cast<float>(m_direction);
        // The target is relative to where the graphic stands now; on the way back the step is
        // subtracted, so the walk retraces its path.
        m_target = Vec2F(m_lastPosition.x + sign * step.x, m_lastPosition.y + sign * step.y);
        m_speedUsed = 0.0f;
    }
    // With an empty path Update does nothing and returns true.
    return true;
}

// The frame's time left over at the end is dropped.
bool AnimateTraveling::EndOfPath() {
    switch (m_mode) {
    case TravelCycle:
        // Reset aims at the start point again, so the graphic first travels back there and then
        // repeats the steps.
        Reset();
        return true;
    case TravelTwoWay:
        // At the first end the direction reverses; m_index is then just past the end, so the next
        // step is the last step, subtracted. At the second end the path finishes.
        if (m_returned) {
            m_finished = true;
            m_returned = false;
            return false;
        }
        m_direction = -m_direction;
        m_returned = true;
        m_finished = false;
        return true;
    case TravelTwoWayCycle:
        // The direction reverses at every end, so this mode never finishes.
        m_direction = -m_direction;
        m_finished = false;
        return true;
    // TravelOnce and any unknown mode end here.
    default:
        m_finished = true;
        return false;
    }
}

void AnimateTraveling::Reset() {
    // Reset does not move the graphic; Update then travels from its current position to the start
    // point.
    if (m_points.empty()) return;
    m_speedUsed = 0.0f;
    m_direction = 1;
    m_index = -1;
    m_target = m_startPoint;
    m_finished = false;
    // A two-way path reset on its way back starts a whole round again.
    m_returned = false;
}

RefCounterPtr<AnimateTraveling> AnimateTraveling::ReadFromNode(const SettingsNode& node, Vec2F startPoint) {
    const std::wstring path = node.GetValue(L"TravelPath", std::wstring());
    if (path.empty()) return nullptr;
    const std::vector<std::wstring> items = SplitItems(path);
    std::vector<Vec2F> points;
    // Items are taken in pairs, so "10,0,0,5,7" gives (10,0) and (0,5) and drops the "7".
    for (std::size_t i = 0; i + 1 < items.size(); i += 2)
        points.emplace_back(ItemValue(items[i]), ItemValue(items[i + 1]));
    if (points.empty()) return nullptr;
    const TravelMode mode = ParseTravelMode(node.GetValue(L"TravelMode", std::wstring()));
    float speed = 0.0f;
    // A speed that does not parse is 0, which keeps the travel idle.
    if (!ParseFloat(node.GetValue(L"TravelSpeed", L"0"), speed)) speed = 0.0f;
    return RefCounterPtr<AnimateTraveling>(new AnimateTraveling(startPoint, mode, speed, std::move(points)));
}

} // namespace vux

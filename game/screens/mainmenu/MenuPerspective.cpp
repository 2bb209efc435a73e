// Tidewell::MenuPerspective: the central perspective of the main menu's street scene (depths, base points, scales).
#include "game/screens/mainmenu/MenuPerspective.h"

#include <cmath>
#include <utility>

#include "core/SettingValue.h"
#include "screens/core/Screen.h"

namespace Tidewell {

namespace {

vux::Vec2F ReadPoint(const vux::SettingsNode& node, const wchar_t* key) {
    const std::pair<float, float> pair = vux::ReadRequiredFloatPair(node, key);
    return vux::Vec2F(pair.first, pair.second);
}

vux::Vec2F Minus(const vux::Vec2F& a, const vux::Vec2F& b) { return vux::Vec2F(a.x - b.x, a.y - b.y); }
vux::Vec2F Plus(const vux::Vec2F& a, const vux::Vec2F& b) { return vux::Vec2F(a.x + b.x, a.y + b.y); }

} // namespace

// Every point and the horizon are given relative to O and shifted so that O lands on the vanishing
// point: vanishing (400,200) and O (100,50) give a shift of (300,150), so C1 (120,80) becomes
// (420,230). FastSpeed defaults to three times Speed.
MenuPerspective::MenuPerspective(vux::Screen& screen, const vux::SettingsNode& parameters) : m_screen(&screen) {
    m_vanishing = ReadPoint(parameters, L"VanishingPoint");
    const vux::Vec2F origin = ReadPoint(parameters, L"O");
    const vux::Vec2F shift = Minus(m_vanishing, origin);
    m_c1 = Plus(ReadPoint(parameters, L"C1"), shift);
    m_c2 = Plus(ReadPoint(parameters, L"C2"), shift);
    m_c3 = Plus(ReadPoint(parameters, L"C3"), shift);
    m_c4 = Plus(ReadPoint(parameters, L"C4"), shift);
    m_horizon = vux::ReadRequiredSettingValue<float>(parameters, L"Horizon") + shift.y;
    Speed = vux::ReadRequiredSettingValue<float>(parameters, L"Speed");
    FastSpeed = vux::ReadSettingValue<float>(parameters, L"FastSpeed", 3.0f * Speed);
    RaiseCoef = vux::ReadSettingValue<float>(parameters, L"RaiseCoef", 10.0f);
}

vux::RectF MenuPerspective::GetScreenRect() const {
    vux::RectF rect;
    m_screen->GetRect(rect);
    return rect;
}

// Rebuilt only when the screen's rect changes. The clip world spans the screen's width from the
// horizon's y down to its bottom.
vux::RefCounterPtr<vux::WorldProjection> MenuPerspective::GetClipProjection() {
    const vux::RectF rect = GetScreenRect();
    if (m_clipProjection && rect == m_cachedRect) return m_clipProjection;
    m_cachedRect = rect;
    const vux::RectF world(rect.left, m_horizon, rect.right, rect.bottom);
    vux::RefCounterPtr<vux::WorldProjection> projection(new vux::WorldProjection(world));
    projection->GetViewport().Set(world, m_screen->GetWorldProjection());
    m_clipProjection = projection;
    return m_clipProjection;
}

// Depth is the fraction of the way from the vanishing point to C3 in y: vanishing y 200, C3 y 600
// and horizon 300 give 0.25.
float MenuPerspective::GetHorizonDepth() const { return (m_horizon - m_vanishing.y) / (m_c3.y - m_vanishing.y); }

// With the same numbers a screen bottom of 800 gives depth 1.5.
float MenuPerspective::GetBottomDepth() const {
    return (GetScreenRect().bottom - m_vanishing.y) / (m_c3.y - m_vanishing.y);
}

// Rescales a depth measured along C3 to the C4 line, so both sides at the same depth share one
// screen y.
float MenuPerspective::RightDepth(float depth) const {
    return depth * (m_c3.y - m_vanishing.y) / (m_c4.y - m_vanishing.y);
}

// The base point moves linearly from the vanishing point towards C4 on the right, and towards C3
// on the left and for the street.
vux::Vec2F MenuPerspective::GetBasePoint(float depth, MenuSide side) const {
    if (side == MenuSide::Right) {
        const float t2 = RightDepth(depth);
        const vux::Vec2F d4 = Minus(m_c4, m_vanishing);
        return vux::Vec2F(m_vanishing.x + t2 * d4.x, m_vanishing.y + t2 * d4.y);
    }
    const vux::Vec2F d3 = Minus(m_c3, m_vanishing);
    return vux::Vec2F(m_vanishing.x + depth * d3.x, m_vanishing.y + depth * d3.y);
}

// The scale grows linearly with depth; the constant is the absolute cross product of the side's
// two directions over the picture's width and a direction component. The street uses C3 and C4.
float MenuPerspective::GetScale(float depth, MenuSide side, float width) const {
    const vux::Vec2F d1 = Minus(m_c1, m_vanishing);
    const vux::Vec2F d2 = Minus(m_c2, m_vanishing);
    const vux::Vec2F d3 = Minus(m_c3, m_vanishing);
    const vux::Vec2F d4 = Minus(m_c4, m_vanishing);
    switch (side) {
    case MenuSide::Left:
        return std::fabs((d1.y * d3.x - d1.x * d3.y) / (width * d1.x)) * depth;
    case MenuSide::Right:
        return std::fabs((d2.y * d4.x - d2.x * d4.y) / (width * d2.x)) * RightDepth(depth);
    case MenuSide::Street:
        break;
    }
    return std::fabs((d3.y * d4.x - d3.x * d4.y) / (width * d4.y)) * depth;
}

// Ratio between the depths of two objects placed one length apart, always at least 1: an object
// whose term works out to 0.25 gives 1.25, and SpawnBehind divides a depth by it.
float MenuPerspective::GetLengthFactor(float height, float width, MenuSide side) const {
    const vux::Vec2F d1 = Minus(m_c1, m_vanishing);
    const vux::Vec2F d2 = Minus(m_c2, m_vanishing);
    const vux::Vec2F d3 = Minus(m_c3, m_vanishing);
    const vux::Vec2F d4 = Minus(m_c4, m_vanishing);
    switch (side) {
    case MenuSide::Left:
        return 1.0f + (height / d3.y) * std::fabs((d1.y * d3.x - d1.x * d3.y) / (d1.x * width));
    case MenuSide::Right:
        return 1.0f + (height / d4.y) * std::fabs((d2.y * d4.x - d2.x * d4.y) / (d2.x * width));
    case MenuSide::Street:
        break;
    }
    return 1.0f + (height / d3.y) * std::fabs((d4.x * d3.y - d4.y * d3.x) / (d4.y * width));
}

float MenuPerspective::GetRaise(float depth) const {
    const float horizonDepth = GetHorizonDepth();
    // Only sprites beyond the horizon are raised, logarithmically: horizon depth 0.25 and depth
    // 0.025 give log10(10) = 1, times the default 10, a raise of 10.
    if (horizonDepth > depth) return std::log10(horizonDepth / depth) * RaiseCoef;
    return 0.0f;
}

// Exponential so the motion does not depend on frame rate: two steps of 0.5 seconds multiply to
// one step of 1 second, with Speed 1.2 a factor of 1.2.
float MenuPerspective::GetDepthStep(float dt) const { return std::pow(Speed, dt); }

} // namespace Tidewell

// The seagull's waits and flights over the city map.
#include "game/cityview/sky/SeagullDrawer.h"

#include <numbers>
#include <utility>

#include "core/Random.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "display/graphics/SpriteAnimation.h"
#include "game/cityview/sky/CloudsDrawer.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

namespace {

// A min/max pair: a missing min takes the max's value, a missing max the min's; then put in order.
void ReadRange(const vux::SettingsNode& node, const wchar_t* minKey, const wchar_t* maxKey, float fallback, float& low,
               float& high) {
    // If only the max is set, for example MaxScale 0.9, the min reads the fallback with the
    // missing flag and then takes 0.9, giving 0.9 to 0.9. If only the min is set, the max defaults
    // to it. If neither is set, both are the fallback.
    bool minMissing = false;
    low = vux::ReadSettingValue<float>(node, minKey, fallback, &minMissing);
    high = vux::ReadSettingValue<float>(node, maxKey, low);
    if (minMissing) low = high;
    if (low > high) std::swap(low, high);
}

} // namespace

SeagullDrawer::SeagullDrawer(CityCore::PlayCity* playCity, CityCore::MapDrawingContext* context,
                             vux::LoadProgress /*progress*/)
    : MapItemDrawer(context), m_playCity(playCity) {
    const vux::RefCounterPtr<vux::SettingsNode> project = vux::GetProjectSettings();
    vux::RefCounterPtr<vux::SettingsNode> node;
    if (!project->GetChild(kSettingsPath, true, node)) project->RaiseMissingChild(kSettingsPath);
    m_objects = vux::TObjectList::CreateFromNode(context->GetScreen(), node.Get(), vux::LoadProgress());
    ReadRange(*node, L"MinScale", L"MaxScale", 0.7f, m_minScale, m_maxScale);
    ReadRange(*node, L"MinSpeed", L"MaxSpeed", 10.0f, m_minSpeed, m_maxSpeed);
    ReadRange(*node, L"MinAppearDelay", L"MaxAppearDelay", 1.0f, m_minAppearDelay, m_maxAppearDelay);
    m_angleChangeSpeed = vux::ReadSettingValue<float>(*node, L"AngleChangeSpeed", 10.0f);
    m_angleChangeSector = vux::ReadSettingValue<float>(*node, L"AngleChangeSector", 30.0f);
    // The seagull is required. Its placement has no anchors and no integer rounding, so small
    // flight steps add up.
    m_seagull = vux::RequireTObject<vux::TSpriteAni>(*m_objects, L"Seagull");
    vux::GraphicPlacement& placement = m_seagull->GetSprite()->GetPlacement();
    placement.MaintainIntegerPosition = false;
    placement.HorizontalAnchor = vux::AnchorNone;
    placement.VerticalAnchor = vux::AnchorNone;
    // The enabled flag is the flight state. While it is disabled, Update only counts down
    // m_delayLeft to the next Launch.
    m_seagull->SetEnabled(false);
    m_delayLeft = NextDelay();
}

float SeagullDrawer::NextDelay() const { return vux::RandomBetween(m_minAppearDelay, m_maxAppearDelay); }

void SeagullDrawer::NewTurn() {
    // The change falls within half a sector on each side. With sector 30 and a fraction of 0.8,
    // the change is 9, the turn speed is +10 and the target is the angle plus 9, reached after
    // about 0.9 s. A change of exactly 0 turns at the negative speed.
    const float change = (vux::RandomFraction() - 0.5f) * m_angleChangeSector;
    m_turnSpeed = change > 0.0f ? m_angleChangeSpeed : -m_angleChangeSpeed;
    m_targetAngle = m_angle + change;
}

void SeagullDrawer::Launch() {
    m_speed = vux::RandomBetween(m_minSpeed, m_maxSpeed);
    vux::Sprite& sprite = *m_seagull->GetSprite();
    const float scale = vux::RandomBetween(m_minScale, m_maxScale);
    sprite.SetScale(scale, scale);
    // The angle is in degrees. It is turned into radians where SkyHeading is called.
    m_angle = RandomPositionFraction() * 360.0f;
    NewTurn();
    m_seagull->SetEnabled(true);

    const CityCore::MapGrid& grid = GetContext()->GetGrid();
    const auto width = static_cast<float>(grid.MapWidth);
    const auto height = static_cast<float>(grid.MapHeight);
    const vux::Vec2F heading = SkyHeading(m_angle * (2.0f * std::numbers::pi_v<float> / 360.0f));
    vux::RectF scaled;
    sprite.GetScaledRect(scaled, false);
    const float w = scaled.right - scaled.left;
    const float h = scaled.bottom - scaled.top;
    float x = 0.0f;
    float y = 0.0f;
    // For a diagonal heading, the gull starts on the map border where the line through the map
    // centre along its heading enters, so its flight crosses the centre until it turns.
    if (heading.x != 0.0f && heading.y != 0.0f) {
        // On the border, on the line through the map's centre along the heading.
        const float m = heading.y / heading.x;
        const float o = height / 2.0f - m * width / 2.0f;
        x = heading.x > 0.0f ? 0.0f : width;
        y = m * x + o;
        if (y < 0.0f || y > height) {
            y = heading.y > 0.0f ? 0.0f : height;
            x = (y - o) / m;
        }
    } else if (heading.x == 0.0f) {
        x = RandomPositionFraction() * width;
        y = heading.y > 0.0f ? -h / 2.0f : height + h / 2.0f;
    } else {
        x = heading.x > 0.0f ? -w / 2.0f : width + w / 2.0f;
        y = RandomPositionFraction() * height;
    }
    sprite.GetPlacement().Position = vux::Vec2F(x, y);
}

void SeagullDrawer::FlightStep(float dt) {
    const vux::RefCounterPtr<vux::SpriteAnimation>& animation = m_seagull->GetAnimation();
    // The flap animation advances by the seagull's own clock, not by dt, and only while it is not
    // paused.
    if (!animation->IsPaused()) animation->Update(m_seagull->GetClock().Delta);
    vux::Sprite& sprite = *m_seagull->GetSprite();
    const vux::Vec2F heading = SkyHeading(m_angle * (2.0f * std::numbers::pi_v<float> / 360.0f));
    vux::MoveGraphicPosition(sprite, heading.x, heading.y, dt * m_speed);
    // The rotation is 270 minus the heading angle, so the sprite turns the opposite way to the
    // angle and faces its heading.
    sprite.SetRotation(270.0f - m_angle);
    m_angle += dt * m_turnSpeed;
    // Once the angle passes the target in the turning direction, a new turn is picked from the
    // current angle, so the gull keeps wandering by small arcs.
    if ((m_turnSpeed > 0.0f && m_angle > m_targetAngle) || (m_turnSpeed < 0.0f && m_angle < m_targetAngle)) NewTurn();
}

void SeagullDrawer::Update(bool& /*finished*/) {
    const float dt = GetContext()->GetScreen()->GetClock().Delta;
    if (!m_seagull->IsEnabled()) {
        // The countdown runs here even with a zero delta, which simply changes nothing. Launch
        // only places the gull, and its first flight step comes at the next update.
        m_delayLeft -= dt;
        if (m_delayLeft <= 0.0f) Launch();
        return;
    }
    // A paused screen clock freezes the gull in the air.
    if (dt == 0.0f) return;
    FlightStep(dt);
    const CityCore::MapGrid& grid = GetContext()->GetGrid();
    const vux::RectF map(0.0f, 0.0f, static_cast<float>(grid.MapWidth), static_cast<float>(grid.MapHeight));
    vux::RectF scaled;
    m_seagull->GetSprite()->GetScaledRect(scaled, true);
    // Once its scaled rect no longer overlaps the map, the gull is hidden and a new random delay
    // starts before the next flight.
    if (!vux::RectF::Intersect(scaled, map)) {
        m_seagull->SetEnabled(false);
        m_delayLeft = NextDelay();
    }
}

void SeagullDrawer::Draw(bool plain) {
    // The gull is drawn only in flight and only in the passes that are not plain.
    if (!plain && m_seagull->IsEnabled()) m_seagull->Draw();
}

} // namespace Tidewell

// The clouds of the city map: their types, the wind, their drift and their drawing.
#include "game/cityview/sky/CloudsDrawer.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "core/Log.h"
#include "core/Random.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

namespace {

// This is the dead zone for AxisSign and for SkyHeading's snapping onto an axis.
constexpr float kAxisTolerance = 0.00001f;

// −1, 0 or 1 by the sign of a component, with a small dead zone.
float AxisSign(float component) {
    if (component < -kAxisTolerance) return -1.0f;
    if (component > kAxisTolerance) return 1.0f;
    return 0.0f;
}

// Settings given in reverse are swapped so that each min is at most its max. For example, MinSpeed
// 40 and MaxSpeed 5 become 5 and 40.
template <class T>
void Order(T& low, T& high) {
    if (high < low) std::swap(low, high);
}

// Each cloud gets its own clone of the type's template, so moving one cloud does not move the
// others. A null template gives null, and so does a clone that is not a TImage, because of the
// dynamic_cast.
vux::RefCounterPtr<vux::TImage> CopyOf(const vux::RefCounterPtr<vux::TImage>& picture) {
    if (!picture) return nullptr;
    const vux::RefCounterPtr<vux::TObject> copy(picture->Clone());
    return vux::RefCounterPtr<vux::TImage>(dynamic_cast<vux::TImage*>(copy.Get()));
}

// Integer rounding is turned off so that slow drifts of less than a pixel per frame still add up.
// With no anchors, Position is the raw point.
void PlaceAt(vux::TImage& picture, float x, float y) {
    vux::GraphicPlacement& placement = picture.GetSprite()->GetPlacement();
    placement.MaintainIntegerPosition = false;
    placement.HorizontalAnchor = vux::AnchorNone;
    placement.VerticalAnchor = vux::AnchorNone;
    placement.Position = vux::Vec2F(x, y);
}

// Moves the picture and tells whether its drawn rectangle still overlaps the area.
bool MoveOver(vux::TImage& picture, vux::Vec2F step, const vux::RectF& area) {
    vux::Sprite& sprite = *picture.GetSprite();
    vux::GraphicPlacement& placement = sprite.GetPlacement();
    placement.Position = vux::Vec2F(placement.Position.x + step.x, placement.Position.y + step.y);
    vux::RectF rect;
    sprite.GetRect(rect, true);
    return vux::RectF::Intersect(rect, area);
}

} // namespace

float RandomPositionFraction() { return static_cast<float>(vux::Rand()) / 32768.0f; }

vux::Vec2F SkyHeading(float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Exact zero components let the callers test heading.x or heading.y == 0.0f for the axis
    // cases. An angle of pi has a sine of about -8.7e-8, so it snaps to (-1, 0).
    if (std::fabs(s) <= kAxisTolerance) return vux::Vec2F(AxisSign(c), 0.0f);
    if (std::fabs(c) <= kAxisTolerance) return vux::Vec2F(0.0f, AxisSign(s));
    return vux::Vec2F(c, s);
}

CloudsDrawer::CloudsDrawer(CityCore::PlayCity* playCity, CityCore::MapDrawingContext* context,
                           vux::LoadProgress /*progress*/)
    : MapItemDrawer(context), m_playCity(playCity), m_area(0.0f, 0.0f, 0.0f, 0.0f) {
    vux::RefCounterPtr<vux::SettingsNode> settings;
    // Without the settings node, m_appearDelay keeps its default of 1.0.
    if (vux::GetProjectSettings()->GetChild(kSettingsPath, true, settings))
        m_appearDelay = vux::ReadSettingValue<float>(*settings, L"CloudAppearDelay", 1.0f);
    LoadCloudTypes();
    m_level = m_playCity->GetLevel();
    if (m_level) m_level->AddEventSink(this);
    NewWind(true);
}

CloudsDrawer::~CloudsDrawer() {
    if (m_level) m_level->RemoveEventSink(this);
}

void CloudsDrawer::LoadCloudTypes() {
    vux::RefCounterPtr<vux::SettingsNode> objects;
    // Without the Objects node there are no cloud types, so nothing is ever drawn or moved.
    if (!vux::GetProjectSettings()->GetChild(std::wstring(kSettingsPath) + L"/Objects", true, objects)) return;
    const vux::RefCounterPtr<vux::SettingsNodeEnumerator> children = objects->GetEnumerator();
    vux::RefCounterPtr<vux::SettingsNode> element;
    while (children->Next(element)) {
        CloudType type;
        type.objects = vux::TObjectList::CreateFromNode(GetContext()->GetScreen(), element.Get(), vux::LoadProgress());
        vux::FindTObject(*type.objects, L"CloudBody", type.body);
        vux::FindTObject(*type.objects, L"ClodShadow", type.shadow);
        // Without a picture a type has no size and could never fill its share of the sky.
        if (!type.body && !type.shadow) {
            vux::Log(vux::LogWarning) << L"City: a cloud type without \"CloudBody\" and \"ClodShadow\" is skipped.";
            continue;
        }
        const vux::SettingsNode& node = *element;
        type.minClouds = vux::ReadSettingValue<int>(node, L"MinClouds", 0);
        type.maxClouds = vux::ReadSettingValue<int>(node, L"MaxClouds", 10);
        type.minSpeed = vux::ReadSettingValue<float>(node, L"MinSpeed", 1.0f);
        type.maxSpeed = vux::ReadSettingValue<float>(node, L"MaxSpeed", 50.0f);
        type.minHeight = vux::ReadSettingValue<float>(node, L"MinHeight", 250.0f);
        type.maxHeight = vux::ReadSettingValue<float>(node, L"MaxHeight", 500.0f);
        Order(type.minClouds, type.maxClouds);
        Order(type.minSpeed, type.maxSpeed);
        Order(type.minHeight, type.maxHeight);
        m_cloudTypes.push_back(std::move(type));
    }
}

void CloudsDrawer::NewWind(bool initial) {
    for (CloudType& type : m_cloudTypes) {
        // The target is truncated toward zero. With min 2, max 6 and a fraction of 0.5, the target
        // is 2 + int(2.0) = 4.
        type.targetCount = type.minClouds + static_cast<int>(static_cast<float>(type.maxClouds - type.minClouds) *
                                                             vux::RandomFraction());
        type.speed = type.minSpeed + (type.maxSpeed - type.minSpeed) * vux::RandomFraction();
        // Only the first wind clears the clouds. On a new level the clouds already in the sky keep
        // drifting in the new direction.
        if (initial) type.clouds.clear();
    }
    const CityCore::MapGrid& grid = GetContext()->GetGrid();
    const auto width = static_cast<float>(grid.MapWidth);
    const auto height = static_cast<float>(grid.MapHeight);
    m_area = vux::RectF(0.0f, 0.0f, width, height);
    const float theta = RandomPositionFraction() * 2.0f * std::numbers::pi_v<float>;
    m_direction = SkyHeading(theta);
    m_slope = 0.0f;
    m_intercept = 0.0f;
    // For a diagonal wind, slope and intercept describe the line across the wind through the map
    // centre: the slope is the tangent of theta plus a quarter turn, and the intercept puts
    // (width/2, height/2) on the line. For winds along an axis both stay 0, and AddCloudAtEdge
    // does not read them then.
    if (m_direction.x != 0.0f && m_direction.y != 0.0f) {
        m_slope = std::tan(theta + std::numbers::pi_v<float> / 2.0f);
        m_intercept = height / 2.0f - m_slope * width / 2.0f;
    }
    if (initial) FillSky();
}

void CloudsDrawer::FillSky() {
    const float now = GetContext()->GetScreen()->GetClock().Time;
    for (CloudType& type : m_cloudTypes) {
        // The first sky is scattered over the whole map up to each type's target. Setting
        // lastAppear to now makes the first arrival at the edge wait one appear delay.
        while (static_cast<int>(type.clouds.size()) < type.targetCount) {
            const float x = RandomPositionFraction() * (m_area.right - m_area.left);
            const float y = RandomPositionFraction() * (m_area.bottom - m_area.top);
            AddCloud(type, x, y, type.minHeight + (type.maxHeight - type.minHeight) * vux::RandomFraction());
        }
        type.lastAppear = now;
    }
}

void CloudsDrawer::AddCloud(CloudType& type, float x, float y, float height) {
    Cloud cloud{CopyOf(type.body), CopyOf(type.shadow)};
    if (cloud.body) PlaceAt(*cloud.body, x, y);
    if (cloud.shadow) {
        PlaceAt(*cloud.shadow, x, y);
        // The shadow is offset by the cloud's height only when there is a body. A shadow without a
        // body stays at the cloud's own point.
        if (cloud.body) cloud.shadow->GetSprite()->GetPlacement().Translation.y = height;
    }
    type.clouds.push_back(std::move(cloud));
}

void CloudsDrawer::AddCloudAtEdge(CloudType& type) {
    // LoadCloudTypes skips types without both pictures, so at least one reference exists here. Its
    // frame size is used for the half-frame offset outside the edge.
    vux::TImage& reference = type.body ? *type.body : *type.shadow;
    const float w = reference.GetSprite()->GetFrameWidth();
    const float h = reference.GetSprite()->GetFrameHeight();
    const float areaWidth = m_area.right - m_area.left;
    const float areaHeight = m_area.bottom - m_area.top;
    float x = 0.0f;
    float y = 0.0f;
    if (m_direction.y == 0.0f) {
        // For a wind along an axis, the cloud starts half a frame outside the upwind edge at a
        // random point along it. With wind +x and a frame width 200, x is -100.
        x = m_direction.x > 0.0f ? -w / 2.0f : areaWidth + w / 2.0f;
        y = RandomPositionFraction() * areaHeight;
    } else if (m_direction.x == 0.0f) {
        x = RandomPositionFraction() * areaWidth;
        y = m_direction.y > 0.0f ? -h / 2.0f : areaHeight + h / 2.0f;
    } else {
        // On the upwind border, on the line along the wind through a point of the line across it.
        const float x0 = RandomPositionFraction() * areaHeight;
        const float y0 = m_slope * x0 + m_intercept;
        const float m = m_direction.y / m_direction.x;
        const float o = y0 - m * x0;
        x = m_direction.x > 0.0f ? 0.0f : areaWidth;
        y = m * x + o;
        // If the line along the wind meets the upwind side outside the map's height, the cloud is
        // placed on the upwind top or bottom border instead, where that line crosses it.
        if (y < 0.0f || y > areaHeight) {
            y = m_direction.y > 0.0f ? 0.0f : areaHeight;
            x = (y - o) / m;
        }
    }
    AddCloud(type, x, y, type.minHeight + (type.maxHeight - type.minHeight) * vux::RandomFraction());
}

bool CloudsDrawer::Move(Cloud& cloud, vux::Vec2F step) const {
    bool shows = false;
    // Both parts are always moved, even when the first one already shows, so body and shadow stay
    // together. The cloud is kept while either part overlaps the map.
    if (cloud.body && MoveOver(*cloud.body, step, m_area)) shows = true;
    if (cloud.shadow && MoveOver(*cloud.shadow, step, m_area)) shows = true;
    return shows;
}

void CloudsDrawer::Update(bool& /*finished*/) {
    const vux::RendererClock& clock = GetContext()->GetScreen()->GetClock();
    const float dt = clock.Delta;
    // The screen's clock stands still while it is paused: nothing drifts, nothing new comes.
    if (dt <= 0.0f) return;
    for (CloudType& type : m_cloudTypes) {
        const vux::Vec2F step(dt * type.speed * m_direction.x, dt * type.speed * m_direction.y);
        // Clouds enter on the upwind side, so a cloud is removed once it has drifted fully past
        // the downwind side.
        std::erase_if(type.clouds, [&](Cloud& cloud) { return !Move(cloud, step); });
    }
    const float now = clock.Time;
    for (CloudType& type : m_cloudTypes) {
        // At most one new cloud per type comes in each appear delay.
        if (now - type.lastAppear <= m_appearDelay) continue;
        const int count = static_cast<int>(type.clouds.size());
        // Below the minimum, a cloud is always added. Between the minimum and the target, a cloud
        // is added half of the time at each check. At the target, none is added. For example, with
        // min 1, target 4 and 2 clouds, a cloud comes with a 50% chance.
        if (count < type.minClouds || (count < type.targetCount && vux::RandomFraction() >= 0.5f)) {
            AddCloudAtEdge(type);
            type.lastAppear = now;
        }
    }
    // The pictures are updated after the moves, and this includes clouds that arrived in this
    // frame.
    for (CloudType& type : m_cloudTypes) {
        for (Cloud& cloud : type.clouds) {
            if (cloud.body) cloud.body->Update();
            if (cloud.shadow) cloud.shadow->Update();
        }
    }
}

void CloudsDrawer::Draw(bool plain) {
    if (plain) return;
    // All shadows are drawn before any body, so no shadow ever covers a cloud.
    for (CloudType& type : m_cloudTypes)
        for (Cloud& cloud : type.clouds)
            if (cloud.shadow) cloud.shadow->Draw();
    for (CloudType& type : m_cloudTypes)
        for (Cloud& cloud : type.clouds)
            if (cloud.body) cloud.body->Draw();
}

// Passing false keeps the clouds and only picks new counts, speeds and a new direction.
void CloudsDrawer::LevelStarted(CityCore::Level* /*level*/) { NewWind(false); }

} // namespace Tidewell

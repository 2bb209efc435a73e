#pragma once
// Tidewell::CloudsDrawer: clouds with their shadows drifting over the whole map in one wind, drawn anew every level.

#include <vector>

#include "core/LoadProgress.h"
#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/image/Vec2.h"
#include "game/cityview/MapItemDrawer.h"
#include "model/level/Level.h"
#include "model/play/PlayCity.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectList.h"

namespace Tidewell {

class CloudsDrawer : public CityCore::MapItemDrawer, public CityCore::LevelEventSink {
public:
    static constexpr const wchar_t* kSettingsPath = L"Screens/City/Clouds";

    // One cloud: its picture and its shadow, either possibly missing.
    struct Cloud {
        vux::RefCounterPtr<vux::TImage> body;
        vux::RefCounterPtr<vux::TImage> shadow;
    };

    // One kind of cloud with its ranges and the clouds of it in the sky.
    struct CloudType {
        vux::RefCounterPtr<vux::TObjectList> objects;
        vux::RefCounterPtr<vux::TImage> body;
        vux::RefCounterPtr<vux::TImage> shadow;
        float minHeight = 250.0f;
        float maxHeight = 500.0f;
        float minSpeed = 1.0f;
        float maxSpeed = 50.0f;
        int minClouds = 0;
        int maxClouds = 10;
        std::vector<Cloud> clouds;
        float speed = 0.0f;
        int targetCount = 0;
        float lastAppear = 0.0f;
    };

    // Reads the cloud types, listens to the running level and fills the sky in a first wind.
    CloudsDrawer(CityCore::PlayCity* playCity, CityCore::MapDrawingContext* context, vux::LoadProgress progress);
    ~CloudsDrawer() override;

    CityCore::MapLayer GetLayer() override { return CityCore::MapLayer::Clouds; }
    // Covers no cell; always possibly visible.
    void GetBounds(vux::RectI& bounds) override { bounds = vux::RectI(0, 0, 0, 0); }
    bool Intersects(const vux::RectI& /*visibleCells*/, const vux::RectF& /*visibleWorld*/) override { return true; }
    // Never finished.
    void Update(bool& finished) override;
    // Nothing in the plain pass; else every shadow, then every cloud.
    void Draw(bool plain) override;

    // A new level: a new wind, keeping the clouds.
    void LevelStarted(CityCore::Level* level) override;

    const std::vector<CloudType>& GetCloudTypes() const { return m_cloudTypes; }
    vux::Vec2F GetDirection() const { return m_direction; }
    float GetSlope() const { return m_slope; }
    float GetIntercept() const { return m_intercept; }
    float GetAppearDelay() const { return m_appearDelay; }
    const vux::RectF& GetArea() const { return m_area; }

private:
    void LoadCloudTypes();
    void NewWind(bool initial);
    void FillSky();
    void AddCloud(CloudType& type, float x, float y, float height);
    void AddCloudAtEdge(CloudType& type);
    // Whether the cloud still shows on the map after the move.
    bool Move(Cloud& cloud, vux::Vec2F step) const;

    vux::RefCounterPtr<CityCore::PlayCity> m_playCity;
    vux::RefCounterPtr<CityCore::Level> m_level;
    std::vector<CloudType> m_cloudTypes;
    vux::Vec2F m_direction;
    float m_slope = 0.0f;
    float m_intercept = 0.0f;
    float m_appearDelay = 1.0f;
    vux::RectF m_area;
};

// A random fraction in [0, 1) for positions and angles (the generator's value / 32768).
float RandomPositionFraction();
// The unit vector of the angle in radians, snapped onto an axis within 0.00001 of it.
vux::Vec2F SkyHeading(float radians);

} // namespace Tidewell

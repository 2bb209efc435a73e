#pragma once
// Tidewell::TutorArrowsScreen: the tutorial's swinging arrows, over interface controls and on the city map.

#include <cstdint>
#include <map>
#include <vector>

#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "display/image/Vec2.h"
#include "game/screens/tutorial/MapArrowDrawer.h"
#include "game/screens/tutorial/TutorArrow.h"
#include "screens/core/TScreen.h"
#include "screens/tobjects/AnimateTraveling.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectList.h"

namespace Tidewell {

class CityScreen;

// Control arrows stand in this screen's coordinates and are drawn by it; map arrows stand in world coordinates and
// are drawn by the city's map drawer in its arrow layer, so they scroll with the map. This screen moves both.
class TutorArrowsScreen : public vux::TScreen {
public:
    // Placed with the head-up display, whose controls it points at or belongs to.
    vux::WorldProjection* GetWorldProjection() override;
    static constexpr const wchar_t* LayoutPath = L"project/Screens/Tutor/Screens/Arrows";
    static constexpr const wchar_t* SamplesPath = L"project/Screens/Tutor/Screens/Arrows/Samples";
    static constexpr float kDefaultAnimationShift = 5.0f;
    static constexpr float kDefaultAnimationSpeed = 15.0f;

    // Every plain and click sample and "Mouse" are required TImages of the samples list.
    TutorArrowsScreen(CityScreen* cityScreen, vux::LoadProgress progress);
    // Takes its map arrows off the map: their pictures belong to this screen.
    ~TutorArrowsScreen() override;

    // Anchor codes and position as the lesson's arrow element places it, in this screen's coordinates.
    void AddControlArrow(std::int32_t horizontalAnchor, std::int32_t verticalAnchor, ArrowKind kind,
                         ArrowDirection direction, vux::Vec2F position);
    // At a world point of the city map, drawn after everything else on it in the order added.
    void AddMapArrow(ArrowKind kind, ArrowDirection direction, vux::Vec2F worldPosition);
    void ClearControlArrows();
    // Empties the map drawer's whole arrow layer, which holds nothing but map arrows.
    void ClearMapArrows();

    // A new screen for the same city screen, without arrows.
    void Reload(vux::LoadProgress progress) override;
    // The layout's objects, then every arrow swings by the frame's time; a click arrow's mouse stays put.
    void Update() override;
    // The control arrows under this screen's projection, after its clear and before its objects.
    void Draw() override;

    const std::vector<TutorArrow>& GetControlArrows() const { return m_controlArrows; }
    const std::vector<TutorArrow>& GetMapArrows() const { return m_mapArrows; }
    float GetAnimationShift() const { return m_animationShift; }
    float GetAnimationSpeed() const { return m_animationSpeed; }
    CityScreen* GetCityScreen() const { return m_cityScreen.Get(); }

private:
    using Animators = std::vector<vux::RefCounterPtr<vux::AnimateTraveling>>;

    TutorArrow CreateArrow(std::int32_t horizontalAnchor, std::int32_t verticalAnchor, vux::Vec2F position,
                           ArrowKey key) const;
    vux::RefCounterPtr<vux::AnimateTraveling> CreateArrowAnimator(const TutorArrow& arrow,
                                                                  ArrowDirection direction) const;
    void ReleaseMapDrawers();
    static void Swing(const Animators& animators, const std::vector<TutorArrow>& arrows, float elapsed);

    vux::ScreenRefCounterPtr<CityScreen> m_cityScreen;
    vux::RefCounterPtr<vux::TObjectList> m_sampleList;
    std::map<ArrowKey, vux::RefCounterPtr<vux::TImage>> m_samples;
    vux::RefCounterPtr<vux::TImage> m_mouseImage;
    std::vector<TutorArrow> m_controlArrows;
    std::vector<TutorArrow> m_mapArrows;
    Animators m_controlAnimators;
    Animators m_mapAnimators;
    // The drawers handed to the map drawer, so that they can let go of this screen's pictures when it goes.
    std::vector<vux::RefCounterPtr<MapArrowDrawer>> m_mapDrawers;
    float m_animationShift = kDefaultAnimationShift;
    float m_animationSpeed = kDefaultAnimationSpeed;
};

} // namespace Tidewell

#pragma once
// Tidewell::MenuPerspective: the central perspective of the main menu's street scene (depths, base points, scales).

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "core/SettingsNode.h"
#include "display/image/Vec2.h"
#include "display/image/WorldProjection.h"

namespace vux {
class Screen;
} // namespace vux

namespace Tidewell {

// Which line of the scene a sprite follows: the street itself, the left or the right row of objects.
enum class MenuSide : int {
    Street = 0,
    Left = 1,
    Right = 2,
};

// Depth t places a point on the left street edge at V + t × (C3 - V): 0 is the vanishing point, 1 is C3, larger
// depths are nearer to the viewer. Everything that moves in the scene is sized and placed through this model.
class MenuPerspective {
public:
    // Reads "VanishingPoint", "O", "C1".."C4", "Horizon" and "Speed" (required), "FastSpeed" (default 3 × Speed)
    // and "RaiseCoef" (default 10). The points and the horizon are given relative to O placed on the vanishing
    // point. The screen is not counted and must outlive the perspective.
    MenuPerspective(vux::Screen& screen, const vux::SettingsNode& parameters);
    MenuPerspective(const MenuPerspective&) = delete;
    MenuPerspective& operator=(const MenuPerspective&) = delete;

    // The screen's world clipped above the horizon line; rebuilt only when the screen's rectangle changes.
    vux::RefCounterPtr<vux::WorldProjection> GetClipProjection();

    // The depth of the horizon line and of the screen's bottom edge.
    float GetHorizonDepth() const;
    float GetBottomDepth() const;
    // Where a sprite of depth t stands on the given side.
    vux::Vec2F GetBasePoint(float depth, MenuSide side) const;
    // The scale that gives a sprite of reference width W its size at depth t on the given side.
    float GetScale(float depth, MenuSide side, float width) const;
    // The factor by which the depth changes across one sprite of reference height H and width W.
    float GetLengthFactor(float height, float width, MenuSide side) const;
    // How far a sprite beyond the horizon is moved down (0 at and nearer than the horizon).
    float GetRaise(float depth) const;
    // Speed^dt: the factor every moving depth is multiplied by in a frame of dt seconds.
    float GetDepthStep(float dt) const;

    const vux::Vec2F& GetVanishingPoint() const { return m_vanishing; }
    float GetHorizon() const { return m_horizon; }
    vux::Screen& GetScreen() const { return *m_screen; }
    // The owning screen's rectangle.
    vux::RectF GetScreenRect() const;

    // Depths grow by this factor per second; the menu sets it to FastSpeed on any key or mouse press.
    float Speed = 1.0f;
    float FastSpeed = 3.0f;
    float RaiseCoef = 10.0f;

private:
    // Depth on the right edge at the same height as depth t on the left edge.
    float RightDepth(float depth) const;

    vux::Screen* m_screen;
    vux::Vec2F m_vanishing;
    vux::Vec2F m_c1;
    vux::Vec2F m_c2;
    vux::Vec2F m_c3;
    vux::Vec2F m_c4;
    float m_horizon = 0.0f;
    vux::RectF m_cachedRect;
    vux::RefCounterPtr<vux::WorldProjection> m_clipProjection;
};

} // namespace Tidewell

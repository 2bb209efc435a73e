#pragma once
// Tidewell::MenuStreet: the menu scene's street, rolling towards the viewer, with its grass and the horizon strip.

#include "core/RefCounter.h"
#include "display/graphics/Sprite.h"
#include "game/screens/mainmenu/MenuPerspective.h"
#include "game/screens/mainmenu/PerspectiveSprite.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectList.h"

namespace Tidewell {

class MenuStreet {
public:
    // Needs the TImages "Street", "Grass" and "Horizon" of the scene list. The perspective is not counted.
    MenuStreet(const vux::TObjectList& scene, MenuPerspective& perspective);
    MenuStreet(const MenuStreet&) = delete;
    MenuStreet& operator=(const MenuStreet&) = delete;

    // Moves the street nearer; the first tile stays between one tile length beyond the horizon and the horizon.
    void Update(float dt);
    // The street tiles and their grass from the horizon to the bottom, clipped above the horizon, then the horizon
    // strip unclipped.
    void Draw();

    // The depth of the first (farthest) tile.
    float GetDepth() const { return m_street->GetDepth(); }
    float GetStartDepth() const { return m_startDepth; }
    float GetWrapDepth() const { return m_wrapDepth; }
    PerspectiveSprite& GetStreet() const { return *m_street; }
    vux::Sprite& GetGrass() const { return *m_grass; }
    vux::Sprite& GetHorizon() const { return *m_horizon; }

private:
    // The length factor of one tile, when the scene data gives the tiles a length at all.
    bool HasSpacing();
    void DrawGrassRow();

    MenuPerspective* m_perspective;
    vux::RefCounterPtr<PerspectiveSprite> m_street;
    vux::RefCounterPtr<vux::Sprite> m_grass;
    vux::RefCounterPtr<vux::Sprite> m_horizon;
    float m_factor = 1.0f;
    float m_startDepth = 0.0f;
    float m_wrapDepth = 0.0f;
    bool m_reported = false;
};

} // namespace Tidewell

#pragma once
// Tidewell::MenuObjectRow: one side's row of houses and objects streaming towards the viewer in the menu's scene.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "game/screens/mainmenu/MenuPerspective.h"
#include "game/screens/mainmenu/PerspectiveSprite.h"
#include "screens/tobjects/TObjectList.h"

namespace Tidewell {

class MenuObjectRow {
public:
    using Sprites = std::deque<vux::RefCounterPtr<PerspectiveSprite>>;

    // A row never holds more sprites than this; scene data that would need more ends the spawning.
    static constexpr std::size_t MaxLiveSprites = 1024;

    // `names`: the row's pictures in the order they follow one another, comma-separated, each a TImage of the
    // scene list (required). The row is laid out at once. The perspective is not counted.
    MenuObjectRow(MenuSide side, MenuPerspective& perspective, const std::wstring& names,
                  const vux::TObjectList& scene);
    MenuObjectRow(const MenuObjectRow&) = delete;
    MenuObjectRow& operator=(const MenuObjectRow&) = delete;

    // Moves every object nearer, drops the ones past the bottom and fills the far end up to the horizon.
    void Update(float dt);
    // The far pass draws the objects beyond the horizon, the near pass the others; farthest first.
    void Draw(bool farPass);
    // The farthest live sprite whose picture has this name, or none.
    vux::RefCounterPtr<PerspectiveSprite> FindSprite(const std::wstring& name) const;

    // Puts a sprite at its depth's base point, scale and raise on the given side.
    static void PlaceSprite(MenuSide side, const MenuPerspective& perspective, PerspectiveSprite& sprite);

    MenuSide GetSide() const { return m_side; }
    // Farthest first.
    const Sprites& GetLiveSprites() const { return m_live; }
    unsigned int GetSpawnCounter() const { return m_spawnCounter; }

private:
    void Layout();
    // The next template's new sprite one object length behind `depth`, placed and made the farthest; null when
    // there are no templates or the data gives no distinct depth behind it.
    PerspectiveSprite* SpawnBehind(float depth);
    // Whether the scene lets the spawning go on behind the current sprite (logged once when it does not).
    bool MaySpawnFurther();
    void ReportBadData(const wchar_t* what);

    MenuSide m_side;
    MenuPerspective* m_perspective;
    std::vector<vux::RefCounterPtr<PerspectiveSprite>> m_templates;
    Sprites m_live;
    unsigned int m_spawnCounter = 0;
    bool m_reported = false;
};

} // namespace Tidewell

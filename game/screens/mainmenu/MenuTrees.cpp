// Tidewell::MenuTrees: the trees and leaves of the menu scene, waving once the intro is over.
#include "game/screens/mainmenu/MenuTrees.h"

namespace Tidewell {

MenuTrees::MenuTrees(const vux::TObjectList& scene)
    : m_wavers{std::make_unique<MenuWaver>(scene, L"TreeBack", 1.0f),
               std::make_unique<MenuWaver>(scene, L"TreeFront", -1.0f),
               std::make_unique<MenuWaver>(scene, L"LeafBack", 1.0f),
               std::make_unique<MenuWaver>(scene, L"LeafFront", -1.0f)} {}

void MenuTrees::Update(float dt) {
    for (const std::unique_ptr<MenuWaver>& waver : m_wavers) waver->Update(dt);
}

} // namespace Tidewell

#pragma once
// Tidewell::MenuTrees: the trees and leaves of the menu scene, waving once the intro is over.

#include <array>
#include <memory>

#include "game/screens/mainmenu/MenuWaver.h"
#include "screens/tobjects/TObjectList.h"

namespace Tidewell {

class MenuTrees {
public:
    enum class Image : int {
        TreeBack = 0,
        TreeFront = 1,
        LeafBack = 2,
        LeafFront = 3,
    };

    // Needs the TImages "TreeBack", "TreeFront", "LeafBack" and "LeafFront" of the scene list; neighbours start
    // swinging in opposite directions. The menu draws the four images.
    explicit MenuTrees(const vux::TObjectList& scene);
    MenuTrees(const MenuTrees&) = delete;
    MenuTrees& operator=(const MenuTrees&) = delete;

    // TreeBack, TreeFront, LeafBack, LeafFront, in this order.
    void Update(float dt);

    MenuWaver& Get(Image image) const { return *m_wavers[static_cast<std::size_t>(image)]; }

private:
    std::array<std::unique_ptr<MenuWaver>, 4> m_wavers;
};

} // namespace Tidewell

#pragma once
// vux::TSpriteBase: the base of T-objects that show one sprite, with the shared reading of a sprite from a layout.

#include <cstdint>
#include <string>

#include "display/graphics/Sprite.h"
#include "screens/tobjects/TObject.h"

namespace vux {

class TSpriteBase : public TObject {
public:
    using TObject::TObject;

    // Not counted; null before the sprite is made.
    virtual Sprite* GetSprite() = 0;
    void GetGraphic(RefCounterPtr<Graphic>& out) override { out = GetSprite(); }

    // "Source" of the node (required) through CreateSprite.
    static void LoadSprite(TObject& object, RefCounterPtr<Sprite>& sprite);
    // The texture of `source` from the context's graphic cache, then the sprite keys in their order.
    static void CreateSprite(TObject& object, const SettingsNode& node, const std::wstring& source,
                             RefCounterPtr<Sprite>& sprite);
    // A new texture only for a relative "Source" that names the language; everything else stays.
    static void ReloadSprite(const SettingsNode& node, TObject& object, Sprite& sprite);
    // "UseCompression" and "LeaveBlankAreas".
    static std::int32_t ReadTextureOptions(const SettingsNode& node);
};

} // namespace vux

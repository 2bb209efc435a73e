#pragma once
// vux::TTiledImage: a layout picture larger than a texture, shown in tiles; and its factory.

#include "screens/tobjects/TObject.h"
#include "screens/tobjects/TObjectFactory.h"
#include "screens/tobjects/TiledSprite.h"

namespace vux {

class TTiledImage : public TObject {
public:
    // "Source" (required), "UseCompression", "Interpolate", "TexturePriority" and the placement.
    TTiledImage(Screen* owner, SettingsNode* layoutNode);
    ~TTiledImage() override;

    // New tiles only for a relative "Source" that names the language.
    void Reload() override;
    TObject* Clone() override;
    void Update() override {}
    void Draw() override;
    void GetGraphic(RefCounterPtr<Graphic>& out) override { out = m_tiledSprite; }

    const RefCounterPtr<TiledSprite>& GetTiledSprite() const { return m_tiledSprite; }

private:
    RefCounterPtr<TiledSprite> m_tiledSprite;
};

namespace impl {

class TTiledImageFactory : public TObjectFactoryT<TTiledImage> {
public:
    TTiledImageFactory() : TObjectFactoryT<TTiledImage>(L"TTiledImage") {}
};

} // namespace impl

} // namespace vux

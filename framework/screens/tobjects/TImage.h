#pragma once
// vux::TImage: a picture of a layout; and its factory.

#include <string>

#include "screens/tobjects/TObjectFactory.h"
#include "screens/tobjects/TSpriteBase.h"

namespace vux {

class TImage : public TSpriteBase {
public:
    // With an empty override the picture is the node's "Source"; code passes
    // its own source and takes the other keys from the node.
    TImage(Screen* owner, SettingsNode* layoutNode, std::wstring sourceOverride = std::wstring());
    ~TImage() override;

    // The node's "Source" when it names the language; the override is not consulted.
    void Reload() override;
    TObject* Clone() override;
    void Update() override {}
    void Draw() override;
    Sprite* GetSprite() override { return m_sprite.Get(); }

    const std::wstring& GetSourceOverride() const { return m_sourceOverride; }

    // Installs the factories of "TImage" and "TTiledImage".
    static void RegisterType();

private:
    RefCounterPtr<Sprite> m_sprite;
    std::wstring m_sourceOverride;
};

namespace impl {

class TImageFactory : public TObjectFactoryT<TImage> {
public:
    TImageFactory() : TObjectFactoryT<TImage>(L"TImage") {}
};

} // namespace impl

} // namespace vux

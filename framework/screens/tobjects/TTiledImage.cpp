// vux::TTiledImage: the tile loader over the graphic cache and the language reload of tiled pictures.

#include "screens/tobjects/TTiledImage.h"

#include "core/ResourceLocator.h"
#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "display/render/TextureOptions.h"
#include "screens/core/Screen.h"

namespace vux {

// "Source" is required and reported through the node when missing.
TTiledImage::TTiledImage(Screen* owner, SettingsNode* layoutNode) : TObject(owner, layoutNode) {
    const SettingsNode& node = *layoutNode;
    const std::wstring source = node.GetValue(L"Source", std::wstring());
    if (source.empty()) node.RaiseMissingChild(L"Source");
    GameContext& context = owner->GetContext();
    impl::ImageTilesLoaderFromCache loader(context.GetGraphicCache(), ResourceLocator(source));
    // Only "UseCompression" is read here; "LeaveBlankAreas" is not, unlike
    // TSpriteBase::ReadTextureOptions.
    const std::int32_t options =
        ReadSettingValue<bool>(node, L"UseCompression", false) ? UseCompression : TextureOptionsNone;
    m_tiledSprite = new TiledSprite(context.GetRenderer(), loader, options);
    m_tiledSprite->SetInterpolate(ReadSettingValue<bool>(node, L"Interpolate", true));
    m_tiledSprite->SetTexturePriority(ReadSettingValue<int>(node, L"TexturePriority", owner->GetTexturePriority()));
    LoadPlacement(node, m_tiledSprite->GetPlacement());
    // The back link is cleared in the destructor, since the counted tiled sprite may outlive this
    // object.
    m_tiledSprite->GetPlacement().ParentCensor = this;
}

TTiledImage::~TTiledImage() { m_tiledSprite->GetPlacement().ParentCensor = nullptr; }

void TTiledImage::Reload() {
    const std::wstring source = GetLayoutNode()->GetValue(L"Source", std::wstring());
    const ResourceLocator locator(source);
    // The same rule as TSpriteBase::ReloadSprite: empty, absolute and language-free sources keep
    // their tiles.
    if (source.empty() || locator.IsAbsolute() || !locator.HasLanguagePlaceholder()) return;
    impl::ImageTilesLoaderFromCache loader(GetOwner()->GetContext().GetGraphicCache(), locator);
    // A new loader over the context's graphic cache supplies the tiles for the new language.
    m_tiledSprite->Reload(loader);
}

// A new image built from the same layout node, with no state copied.
TObject* TTiledImage::Clone() { return new TTiledImage(GetOwner(), GetLayoutNode()); }

void TTiledImage::Draw() { m_tiledSprite->Draw(); }

} // namespace vux

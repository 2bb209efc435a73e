// vux::TImage: the plain layout picture over the shared sprite reading.

#include "screens/tobjects/TImage.h"

#include <memory>

#include "screens/tobjects/TObjectRegistry.h"
#include "screens/tobjects/TTiledImage.h"

namespace vux {

// With an empty override the sprite is loaded from the node's "Source"; otherwise the override is
// the source and the node supplies the remaining keys.
TImage::TImage(Screen* owner, SettingsNode* layoutNode, std::wstring sourceOverride)
    : TSpriteBase(owner, layoutNode), m_sourceOverride(std::move(sourceOverride)) {
    if (m_sourceOverride.empty())
        LoadSprite(*this, m_sprite);
    else
        CreateSprite(*this, *layoutNode, m_sourceOverride, m_sprite);
    // Anchored positions of the sprite are resolved through this object's AdjustPosition, so they
    // use its container's rectangle.
    m_sprite->GetPlacement().ParentCensor = this;
}

TImage::~TImage() {
    // The sprite is reference-counted and may be held elsewhere, so it is unhooked and no longer
    // points at this object.
    if (m_sprite) m_sprite->GetPlacement().ParentCensor = nullptr;
}

void TImage::Reload() { ReloadSprite(*GetLayoutNode(), *this, *m_sprite); }

// The override is passed on so the clone shows the same picture.
TObject* TImage::Clone() { return new TImage(GetOwner(), GetLayoutNode(), m_sourceOverride); }

void TImage::Draw() { m_sprite->Draw(); }

void TImage::RegisterType() {
    TObjectRegistry::Instance().SetFactory(std::make_unique<impl::TImageFactory>());
    // TTiledImage is registered here as well.
    TObjectRegistry::Instance().SetFactory(std::make_unique<impl::TTiledImageFactory>());
}

} // namespace vux

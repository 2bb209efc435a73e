#pragma once
// Tidewell::PerspectiveSprite: a private copy of a scene picture that stands at a depth of the menu's perspective.

#include "core/RefCounter.h"
#include "display/graphics/Sprite.h"
#include "screens/tobjects/TSpriteBase.h"

namespace Tidewell {

class PerspectiveSprite : public virtual vux::RefCounter {
public:
    // Clones the picture (so one layout object can be shown many times) and reads the clone's "H" and "W"
    // (reference height and width) and "Anchor" (the base point inside the frame, in pixels), all required.
    // The clone's sprite is centred on the anchor and its anchors are cleared.
    explicit PerspectiveSprite(vux::TSpriteBase& image);
    PerspectiveSprite(const PerspectiveSprite&) = delete;
    PerspectiveSprite& operator=(const PerspectiveSprite&) = delete;

    vux::TSpriteBase& GetImage() const { return *m_image; }
    vux::Sprite& GetSprite() const { return *m_image->GetSprite(); }
    float GetHeight() const { return m_height; }
    float GetWidth() const { return m_width; }
    float GetDepth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }

private:
    vux::RefCounterPtr<vux::TSpriteBase> m_image;
    float m_height = 0.0f;
    float m_width = 0.0f;
    float m_depth = 0.0f;
};

} // namespace Tidewell

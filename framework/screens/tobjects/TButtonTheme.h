#pragma once
// vux::impl::TButtonTheme: the textures of a button's states, read from its layout.

#include <cstdint>
#include <string>

#include "core/RefCounter.h"
#include "core/SettingsNode.h"
#include "display/render/Texture.h"

namespace vux {
class GameContext;
}

namespace vux::impl {

enum TButtonState : int {
    TButtonStateNormal = 0,
    TButtonStateMouseOver = 1,
    TButtonStateHighlighted = 2,
    TButtonStatePressed = 3,
    TButtonStateVanishing = 4,
    TButtonStateGrayed = 5,
};

class TButtonTheme : public virtual RefCounter {
public:
    TButtonTheme(const RefCounterPtr<Texture>& normal, float frameRate) : NormalTexture(normal), FrameRate(frameRate) {}

    // Pictures base + "_s" (placeholder when missing), "_m", "_p", "_g" or
    // "_d" (null when missing), with base = "Source" + suffix. Every texture's
    // priority is raised to `priority`.
    static RefCounterPtr<TButtonTheme> Load(GameContext& context, const SettingsNode& node, const std::wstring& suffix,
                                            std::int32_t priority);

    // Never null: the missing pictures fall back on the nearest present one.
    const RefCounterPtr<Texture>& GetTexture(int state) const;

    RefCounterPtr<Texture> MouseOverTexture;
    RefCounterPtr<Texture> PressedTexture;
    RefCounterPtr<Texture> GrayedTexture;
    RefCounterPtr<Texture> NormalTexture;
    float FrameRate = 0.0f;
    bool Fade = true;
    float FadeTime = 0.2f;
};

} // namespace vux::impl

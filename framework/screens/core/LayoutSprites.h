#pragma once
// Sprites that a screen makes itself from image names in its layout node (frames, decorations).

#include <string>

#include "core/RefCounter.h"
#include "core/SettingsNode.h"
#include "display/graphics/Sprite.h"

namespace vux {

class GameContext;
class TScreen;

// The image named by the node's value of `key`, from the context's graphic
// cache, as a sprite on the context's renderer; `out` lets go of what it held.
// An empty or absent value throws the node's missing-child error.
void CreateSpriteFromSetting(const std::wstring& key, const SettingsNode& node, GameContext& context,
                             RefCounterPtr<Sprite>& out);
// The same on the screen's own layout node and context.
void CreateSpriteFromSetting(const std::wstring& key, TScreen& screen, RefCounterPtr<Sprite>& out);

} // namespace vux

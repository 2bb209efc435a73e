// Sprites made from image names in layout nodes, through the context's graphic cache.
#include "screens/core/LayoutSprites.h"

#include "core/ResourceLocator.h"
#include "display/context/GameContext.h"
#include "display/graphics/GraphicCache.h"
#include "display/render/Renderer.h"
#include "screens/core/TScreen.h"

namespace vux {

void CreateSpriteFromSetting(const std::wstring& key, const SettingsNode& node, GameContext& context,
                             RefCounterPtr<Sprite>& out) {
    const std::wstring source = node.GetValue(key, std::wstring());
    if (source.empty()) node.RaiseMissingChild(key);
    // The source text is wrapped as a resource locator for the context's graphic cache.
    RefCounterPtr<Texture> texture = context.GetGraphicCache().GetTexture(ResourceLocator(source), 1, 1);
    // The new sprite replaces whatever `out` held, drawing on the context's renderer.
    out = RefCounterPtr<Sprite>(new Sprite(texture, context.GetRenderer().Get()));
}

void CreateSpriteFromSetting(const std::wstring& key, TScreen& screen, RefCounterPtr<Sprite>& out) {
    const TScreenDescription description = screen.GetDescription();
    // The call delegates to the node overload with the screen's layout node and context, so the
    // same missing-child error applies.
    CreateSpriteFromSetting(key, *description.LayoutNode, screen.GetContext(), out);
}

} // namespace vux

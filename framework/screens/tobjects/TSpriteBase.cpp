// vux::TSpriteBase: textures from the graphic cache and the sprite keys of layouts.

#include "screens/tobjects/TSpriteBase.h"

#include <algorithm>

#include "core/ResourceLocator.h"
#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "display/graphics/GraphicCache.h"
#include "display/render/TextureOptions.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/PositionExpression.h"

namespace vux {

namespace {

// "Frames" defaults to 1 and goes to the graphic cache with the texture options; the result may be
// null, which CreateSprite checks before using it.
RefCounterPtr<Texture> LoadTexture(TObject& object, const SettingsNode& node, const std::wstring& source) {
    const int frames = ReadSettingValue<int>(node, L"Frames", 1);
    return object.GetOwner()->GetContext().GetGraphicCache().GetTexture(ResourceLocator(source),
                                                                        TSpriteBase::ReadTextureOptions(node), frames);
}

} // namespace

// Each true switch ORs in its flag, so both true gives UseCompression | LeaveBlankAreas and
// neither gives TextureOptionsNone.
std::int32_t TSpriteBase::ReadTextureOptions(const SettingsNode& node) {
    std::int32_t options = TextureOptionsNone;
    if (ReadSettingValue<bool>(node, L"UseCompression", false)) options |= UseCompression;
    if (ReadSettingValue<bool>(node, L"LeaveBlankAreas", false)) options |= LeaveBlankAreas;
    return options;
}

void TSpriteBase::LoadSprite(TObject& object, RefCounterPtr<Sprite>& sprite) {
    const SettingsNode& node = *object.GetLayoutNode();
    const std::wstring source = node.GetValue(L"Source", std::wstring());
    // An absent or empty "Source" is reported here through the node.
    if (source.empty()) node.RaiseMissingChild(L"Source");
    CreateSprite(object, node, source, sprite);
}

void TSpriteBase::CreateSprite(TObject& object, const SettingsNode& node, const std::wstring& source,
                               RefCounterPtr<Sprite>& sprite) {
    Screen& owner = *object.GetOwner();
    const RefCounterPtr<Texture> texture = LoadTexture(object, node, source);
    // The caller's pointer is overwritten with the new sprite.
    sprite = new Sprite(texture, owner.GetContext().GetRenderer().Get());
    sprite->GetRenderState().Filter =
        ReadSettingValue<bool>(node, L"Interpolate", true) ? TextureFilterLinear : TextureFilterNearest;
    // The owner screen's texture priority is the default; it is applied only when a texture was
    // loaded.
    const int priority = ReadSettingValue<int>(node, L"TexturePriority", owner.GetTexturePriority());
    if (texture) texture->SetPriority(priority, true);
    const float startFrame = ReadSettingValue<float>(node, L"StartFrame", 1.0f);
    // "StartFrame" counts from 1 and the frame position from 0, so 3 gives 2, and 0 or a negative
    // value gives 0.
    sprite->SetFramePosition(std::max(startFrame, 1.0f) - 1.0f);
    TObject::LoadPlacement(node, sprite->GetPlacement());
    sprite->SetColor(ReadSettingValue<Color>(node, L"Color", Color(255, 255, 255, 255)), false);
    sprite->SetAlpha(ReadSettingValue<float>(node, L"Alpha", 1.0f));
    // Both parsers start from these defaults.
    Vec2F scale{1.0f, 1.0f};
    ParseScalePair(node.GetValue(L"Scale", L"1"), scale);
    sprite->SetScale(scale.x, scale.y);
    Vec2F center{0.5f, 0.5f};
    ParseCenterPair(node.GetValue(L"RotationCenter", L"0.5,0.5"), center);
    sprite->RotationCenter = center;
    sprite->SetRotation(ReadSettingValue<float>(node, L"RotateAngle", 0.0f));
}

// Only the texture is replaced; none of the other sprite keys are read again, so placement,
// colour, scale and rotation stay as CreateSprite set them.
void TSpriteBase::ReloadSprite(const SettingsNode& node, TObject& object, Sprite& sprite) {
    const std::wstring source = node.GetValue(L"Source", std::wstring());
    if (source.empty()) return;
    const ResourceLocator locator(source);
    // Absolute sources and sources without a language placeholder keep their texture.
    if (locator.IsAbsolute() || !locator.HasLanguagePlaceholder()) return;
    sprite.SetTexture(LoadTexture(object, node, source));
}

} // namespace vux

// Reading a button theme from a layout node, and the picture fallbacks per state.
#include "screens/tobjects/TButtonTheme.h"

#include "core/ResourceLocator.h"
#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "display/graphics/GraphicCache.h"
#include "display/render/TextureOptions.h"

namespace vux::impl {

namespace {

// Used for every picture except the normal one. It returns a null texture when the picture is
// missing, so the theme field stays null and GetTexture falls back.
RefCounterPtr<Texture> FindOptional(GraphicCache& cache, const std::wstring& locator, std::int32_t options,
                                    int frames) {
    return cache.GetTextureEx(options, MakeResourceLocator(cache.GetImageResourceAccess(), locator), nullptr, frames,
                              false);
}

} // namespace

// The base name joins "Source" and the suffix. With Source "ok" and suffix "_true", the normal
// picture is "ok_true_s". Blank areas are always left; compression is optional.
RefCounterPtr<TButtonTheme> TButtonTheme::Load(GameContext& context, const SettingsNode& node,
                                               const std::wstring& suffix, std::int32_t priority) {
    const std::wstring base = node.GetRequiredValue(L"Source") + suffix;
    const int frames = ReadSettingValue<int>(node, L"Frames", 1);
    const float frameRate = ReadSettingValue<float>(node, L"FrameRate", 0.0f);
    std::int32_t options = LeaveBlankAreas;
    if (ReadSettingValue<bool>(node, L"UseCompression", false)) options |= UseCompression;

    GraphicCache& cache = context.GetGraphicCache();
    RefCounterPtr<Texture> normal =
        cache.GetTexture(MakeResourceLocator(cache.GetImageResourceAccess(), base + L"_s"), options, frames);
    normal->SetPriority(priority, true);
    RefCounterPtr<TButtonTheme> theme(new TButtonTheme(normal, frameRate));

    // Mouse-over frames default to "Frames", while pressed and grayed frames default to 1.
    theme->MouseOverTexture =
        FindOptional(cache, base + L"_m", options, ReadSettingValue<int>(node, L"MouseoverFrames", frames));
    theme->PressedTexture =
        FindOptional(cache, base + L"_p", options, ReadSettingValue<int>(node, L"PressedFrames", 1));
    const int grayedFrames = ReadSettingValue<int>(node, L"GrayedFrames", 1);
    theme->GrayedTexture = FindOptional(cache, base + L"_g", options, grayedFrames);
    // "_g" is tried before "_d", and both use the same frame count.
    if (!theme->GrayedTexture) theme->GrayedTexture = FindOptional(cache, base + L"_d", options, grayedFrames);
    // Only textures that are present have their priority raised. The normal texture's priority was
    // already raised above.
    for (Texture* texture : {theme->MouseOverTexture.Get(), theme->PressedTexture.Get(), theme->GrayedTexture.Get()})
        if (texture) texture->SetPriority(priority, true);

    // "Fade" defaults to true. FadeTime is not read here and keeps its default.
    theme->Fade = ReadSettingValue<bool>(node, L"Fade", true);
    return theme;
}

// Highlighted shares the mouse-over picture. Pressed and Vanishing fall back to mouse-over, then
// to normal. A theme with only "_s" and "_m" shows "_m" when pressed.
const RefCounterPtr<Texture>& TButtonTheme::GetTexture(int state) const {
    switch (state) {
    case TButtonStateMouseOver:
    case TButtonStateHighlighted:
        return MouseOverTexture ? MouseOverTexture : NormalTexture;
    case TButtonStatePressed:
    case TButtonStateVanishing:
        if (PressedTexture) return PressedTexture;
        return MouseOverTexture ? MouseOverTexture : NormalTexture;
    case TButtonStateGrayed:
        return GrayedTexture ? GrayedTexture : NormalTexture;
    default:
        return NormalTexture;
    }
}

} // namespace vux::impl

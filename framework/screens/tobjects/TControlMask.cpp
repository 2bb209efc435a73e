// Button hit masks and their loading from a layout node.
#include "screens/tobjects/TControlMask.h"

#include "core/Exception.h"
#include "display/context/GameContext.h"
#include "display/graphics/GraphicCache.h"
#include "display/media/ImageLoader.h"

namespace vux::impl {

// Only PixelL images are accepted, so HitTest can read one byte per pixel; any other format throws
// an Exception naming the image.
TControlImageMask::TControlImageMask(const RefCounterPtr<Image>& image) : m_image(image) {
    if (m_image->PixelType != PixelL)
        throw Exception(L"Unsupported button mask pixel format. \"" + m_image->GetName() + L"\".");
}

bool TControlImageMask::HitTest(int x, int y) {
    // Points outside the image never hit; inside, only a pixel value of zero counts as a hit.
    if (x < 0 || y < 0 || x >= m_image->Width || y >= m_image->Height) return false;
    return *m_image->GetPixelPtr(x, y) == 0;
}

RefCounterPtr<TControlMask> LoadControlMask(GameContext& context, const SettingsNode& node, int width, int height) {
    bool noMask = false;
    std::wstring locator = node.GetValue(L"SourceMask", std::wstring(), &noMask);
    // GetValue sets noMask when "SourceMask" is absent; a "Source" of "btn" then gives the locator
    // "btn_mask".
    if (noMask) locator = node.GetRequiredValue(L"Source") + L"_mask";
    RefCounterPtr<Image> image;
    // If loading fails or yields no image, the button falls back to a width-by-height rectangle.
    if (TryLoadImageResource(context.GetGraphicCache().GetImageResourceAccess(), image, locator) && image)
        return RefCounterPtr<TControlMask>(new TControlImageMask(image));
    return RefCounterPtr<TControlMask>(new TControlRectMask(width, height));
}

} // namespace vux::impl

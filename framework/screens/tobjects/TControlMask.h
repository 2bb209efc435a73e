#pragma once
// The hit masks of buttons: a plain rectangle, or a gray image whose black pixels take the mouse.

#include "core/RefCounter.h"
#include "core/SettingsNode.h"
#include "display/image/Image.h"

namespace vux {
class GameContext;
}

namespace vux::impl {

// Points are relative to the mask's top-left corner.
class TControlMask : public virtual RefCounter {
public:
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual bool HitTest(int x, int y) = 0;
};

class TControlRectMask : public TControlMask {
public:
    TControlRectMask(int width, int height) : m_width(width), m_height(height) {}
    int GetWidth() override { return m_width; }
    int GetHeight() override { return m_height; }
    bool HitTest(int x, int y) override { return x >= 0 && x < m_width && y >= 0 && y < m_height; }

private:
    int m_width;
    int m_height;
};

// The image must be one luminance byte per pixel (PixelL).
class TControlImageMask : public TControlMask {
public:
    explicit TControlImageMask(const RefCounterPtr<Image>& image);
    int GetWidth() override { return m_image->Width; }
    int GetHeight() override { return m_image->Height; }
    bool HitTest(int x, int y) override;

private:
    RefCounterPtr<Image> m_image;
};

// "SourceMask", else "Source" + "_mask"; without that image, a rectangle of
// the given size.
RefCounterPtr<TControlMask> LoadControlMask(GameContext& context, const SettingsNode& node, int width, int height);

} // namespace vux::impl

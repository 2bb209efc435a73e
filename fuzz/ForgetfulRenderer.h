// ForgetfulRenderer: the recording renderer keeping neither draws nor texture pixels, for runs of millions of frames.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/image/Image.h"
#include "display/render/GraphicFactory.h"
#include "display/render/Texture.h"
#include "display/render/TextureLayout.h"
#include "display/testing/QuietRecordingRenderer.h"
#include "display/testing/RecordingRenderer.h"

namespace bayvane::fuzz {

// A texture with the pages and frames the device texture would have and no
// pixels: drawing needs only the rectangles. Keeping the product's pictures
// for a whole run then costs their rectangles, not a copy of every page.
class PagelessTexture : public vux::Texture {
public:
    PagelessTexture(vux::Renderer* renderer, vux::TextureLayout layout, vux::ImagePixelType pixelType,
                    std::wstring name)
        : m_renderer(renderer), m_layout(std::move(layout)), m_pixelType(pixelType), m_name(std::move(name)) {
        vux::ReleasePageImages(m_layout);
        m_renderer->OnTextureCreated(*this);
    }
    ~PagelessTexture() override { m_renderer->OnTextureDestroyed(*this); }

    int GetFrameCount() override { return static_cast<int>(m_layout.Frames.size()); }
    void GetFrameSize(int& width, int& height, int frame) override {
        const vux::TextureFrame* found = Frame(frame);
        width = found ? found->SourceRect.Width() : 0;
        height = found ? found->SourceRect.Height() : 0;
    }
    void GetFrameRect(vux::RectI& rect, int frame) override {
        const vux::TextureFrame* found = Frame(frame);
        rect = found ? found->FrameRect : vux::RectI();
    }
    void GetName(std::wstring& name) override { name = m_name; }
    void GetMemoryInfo(vux::TextureMemoryInfo& info) override {
        info = vux::TextureMemoryInfo();
        info.BytesPerTexel = 4;
        info.SourceBytesPerPixel = vux::TextureMemoryInfo::SourceBytesFor(m_pixelType);
        for (const vux::TexturePage& page : m_layout.Pages) {
            info.PageSizes.emplace_back(page.PageRect.Width(), page.PageRect.Height());
            info.Bytes += page.PageRect.Width() * page.PageRect.Height() * info.BytesPerTexel;
        }
    }
    void SetPriority(int priority, bool raiseOnly) override { m_priority.Set(priority, raiseOnly); }
    int GetPriority() override { return m_priority.Get(); }
    // Accepted as a device texture accepts it (a frame of the same size and type); the pixels are not kept.
    bool UpdateFrameImage(int frame, const vux::Image& image) override {
        const vux::TextureFrame* found = Frame(frame);
        return found != nullptr && image.PixelType == m_pixelType && image.Width == found->SourceRect.Width() &&
               image.Height == found->SourceRect.Height();
    }
    // A blank image of the rectangle, which must lie inside the frame's page.
    bool ReadFrameImage(int frame, vux::RefCounterPtr<vux::Image>& image, const vux::RectI& rect) override {
        const vux::TextureFrame* found = Frame(frame);
        if (found == nullptr) return false;
        const vux::RectI page = m_layout.Pages[static_cast<std::size_t>(found->PageIndex)].PageRect;
        if (rect.left < 0 || rect.top < 0 || rect.Width() <= 0 || rect.Height() <= 0 || rect.right > page.Width() ||
            rect.bottom > page.Height())
            return false;
        image = vux::RefCounterPtr<vux::Image>(new vux::Image(rect.Width(), rect.Height(), m_pixelType));
        return true;
    }
    bool GetPixelType(vux::ImagePixelType& pixelType) override {
        pixelType = m_pixelType;
        return true;
    }
    void GetPageSize(int& width, int& height, int frame) override {
        const vux::TextureFrame* found = Frame(frame);
        const vux::RectI page =
            found ? m_layout.Pages[static_cast<std::size_t>(found->PageIndex)].PageRect : vux::RectI();
        width = page.Width();
        height = page.Height();
    }

private:
    const vux::TextureFrame* Frame(int frame) const {
        if (frame < 0 || frame >= static_cast<int>(m_layout.Frames.size())) return nullptr;
        return &m_layout.Frames[static_cast<std::size_t>(frame)];
    }

    vux::RefCounterPtr<vux::Renderer> m_renderer;
    vux::TextureLayout m_layout;
    vux::ImagePixelType m_pixelType;
    std::wstring m_name;
    vux::TexturePriority m_priority;
};

// Textures are laid out in pages as the recording renderer lays them out, but
// keep no pixels; the primitive renderers neither record their draws nor stay
// listed anywhere, so a drawable that goes frees all it made. The renderer's
// own call list still grows: the harness clears it per input.
class ForgetfulRenderer : public vux::test::RecordingRenderer {
public:
    explicit ForgetfulRenderer(vux::Window* window) : RecordingRenderer(window), m_factory(*this) {}
    vux::GraphicFactory& GetGraphicFactory() override { return m_factory; }

private:
    class Factory : public vux::GraphicFactory {
    public:
        explicit Factory(ForgetfulRenderer& renderer) : m_renderer(renderer) {}
        void CreatePrimitiveRenderer(int capacity, int stride, std::int32_t /*vertexFormat*/,
                                     vux::RefCounterPtr<vux::PrimitiveRenderer>& out) override {
            out = vux::RefCounterPtr<vux::PrimitiveRenderer>(new vux::test::QuietPrimitiveRenderer(capacity, stride));
        }
        int GetMaxTextureSize() override { return Base().GetMaxTextureSize(); }
        void GetScreenSize(int& width, int& height) override { Base().GetScreenSize(width, height); }
        void CreateTextureFromRect(std::int32_t options, const vux::RefCounterPtr<vux::Image>& image,
                                   const vux::RectI& rect, vux::RefCounterPtr<vux::Texture>& texture) override {
            vux::TextureLayout layout;
            vux::LayoutFrame(Options(options), image, rect, layout);
            texture = vux::RefCounterPtr<vux::Texture>(
                new PagelessTexture(&m_renderer, std::move(layout), image->PixelType, image->Name));
        }
        void CreateTexture(std::int32_t options, const vux::RefCounterPtr<vux::Image>& image, int frameCount,
                           vux::RefCounterPtr<vux::Texture>& texture) override {
            vux::TextureLayout layout;
            vux::LayoutFramePages(Options(options), image, frameCount, layout);
            texture = vux::RefCounterPtr<vux::Texture>(
                new PagelessTexture(&m_renderer, std::move(layout), image->PixelType, image->Name));
        }
        void CreateTextureRenderTarget(int width, int height,
                                       vux::RefCounterPtr<vux::TextureRenderTarget>& target) override {
            Base().CreateTextureRenderTarget(width, height, target);
        }

    private:
        // The recording renderer's limits.
        vux::LayoutOptions Options(std::int32_t options) const {
            vux::LayoutOptions layout;
            layout.MaxTextureSize = std::min(m_renderer.MaxTextureSize, 1024);
            layout.NonPowerOfTwo = m_renderer.NonPowerOfTwo ? 1 : 0;
            layout.Options = options;
            return layout;
        }
        vux::GraphicFactory& Base() { return m_renderer.RecordingRenderer::GetGraphicFactory(); }
        ForgetfulRenderer& m_renderer;
    };

    Factory m_factory;
};

} // namespace bayvane::fuzz

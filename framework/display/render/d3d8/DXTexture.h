// vux::impl::DXTexture: a texture's pages as managed-pool textures of the software device.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "D3D8Types.h"
#include "display/render/Texture.h"
#include "display/render/TextureLayout.h"
#include "display/render/d3d8/DXRendererEventSink.h"

class IDirect3DTexture8;

namespace vux::impl {

class DXRenderer;

// Pages live in the managed pool and survive device resets, so textures do not listen to device events.
class DXTexture : public Texture, public DXRendererEventSink {
public:
    // frameCount frames of an image strip.
    DXTexture(DXRenderer* renderer, std::int32_t options, const RefCounterPtr<Image>& image, int frameCount);
    // One frame from a rectangle of the image.
    DXTexture(DXRenderer* renderer, std::int32_t options, const RefCounterPtr<Image>& image, const RectI& rect);
    // An empty texture for a render target; not counted in the renderer's texture memory.
    DXTexture(DXRenderer* renderer, int width, int height, ImagePixelType pixelType);
    ~DXTexture() override;

    int GetFrameCount() override { return static_cast<int>(m_layout.Frames.size()); }
    void GetFrameSize(int& width, int& height, int frame) override;
    void GetFrameRect(RectI& rect, int frame) override;
    void GetName(std::wstring& name) override { name = m_name; }
    void GetMemoryInfo(TextureMemoryInfo& info) override { info = m_memoryInfo; }
    void SetPriority(int priority, bool raiseOnly) override;
    int GetPriority() override { return m_priority.Get(); }
    bool UpdateFrameImage(int frame, const Image& image) override;
    bool ReadFrameImage(int frame, RefCounterPtr<Image>& image, const RectI& rect) override;
    bool GetPixelType(ImagePixelType& pixelType) override;
    void GetPageSize(int& width, int& height, int frame) override;

    // The device texture of the frame's page; null when it has none.
    std::shared_ptr<IDirect3DTexture8> GetPageTexture(int frame) const;
    bool IsPriorityUnset() const { return m_priorityUnset; }

private:
    void Build(std::int32_t options, const RefCounterPtr<Image>& image);
    std::shared_ptr<IDirect3DTexture8> CreatePageTexture(const Image* pageImage, const RectI& pageRect, bool compressed,
                                                         ImagePixelType pixelType);
    void ApplyPriority();
    const TextureFrame* Frame(int frame) const;

    std::int32_t m_options = 0;
    RefCounterPtr<DXRenderer> m_renderer;
    bool m_nonPowerOfTwo = false;
    TextureLayout m_layout;
    std::vector<std::shared_ptr<IDirect3DTexture8>> m_pages;
    std::wstring m_name;
    TextureMemoryInfo m_memoryInfo;
    bool m_counted = false;
    bool m_priorityUnset = true;
    TexturePriority m_priority;
};

} // namespace vux::impl

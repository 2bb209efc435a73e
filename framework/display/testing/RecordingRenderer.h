#pragma once
// A null renderer back end for tests: it draws nothing and records every
// call, with textures laid out in pages held in main memory.

#include <cstdint>
#include <string>
#include <vector>

#include "display/render/GraphicFactory.h"
#include "display/render/PrimitiveRenderer.h"
#include "display/render/RenderState.h"
#include "display/render/RenderTarget.h"
#include "display/render/Renderer.h"
#include "display/render/Texture.h"
#include "display/render/TextureLayout.h"

namespace vux::test {

class RecordingRenderer;

struct RecordedLock {
    int First = 0;
    int Count = 0;
    bool KeepContents = false;
};

struct RecordedDraw {
    int First = 0;
    int Count = 0;
    RenderState State;
    // The drawn vertices as the store held them.
    std::vector<std::uint8_t> Vertices;
};

class RecordingPrimitiveRenderer : public PrimitiveRenderer {
public:
    RecordingPrimitiveRenderer(RecordingRenderer* renderer, int capacity, int stride, std::int32_t format,
                               ColorOrder colorOrder);

    ColorOrder GetColorOrder() override { return m_colorOrder; }
    void PrepareVertices(void* vertices, int count, ColorOrder colorOrder) override;
    // Null when FailLocks is set or the range leaves the store.
    void* LockVertices(int first, int count, bool keepContents) override;
    void UnlockVertices() override {}
    // Fires BeforeDraw, then records the draw here and in the renderer's call list.
    void DrawQuads(int first, int count, const RenderState& state) override;

    const int Capacity;
    const int Stride;
    const std::int32_t Format;
    std::vector<RecordedLock> Locks;
    std::vector<RecordedDraw> Draws;
    bool FailLocks = false;
    // Named in the renderer's call list: "DrawQuads <Name> <first> <count>".
    std::string Name = "primitives";

private:
    RefCounterPtr<RecordingRenderer> m_renderer;
    ColorOrder m_colorOrder;
    std::vector<std::uint8_t> m_store;
};

// Each page is an image of the page size: the "device" texture. A page keeps the picture it comes from and is cut
// out of it when first read or written: most textures of a test are never looked at.
class NullTexture : public Texture {
public:
    NullTexture(RecordingRenderer* renderer, TextureLayout layout, ImagePixelType pixelType, std::wstring name);
    ~NullTexture() override;

    int GetFrameCount() override { return static_cast<int>(m_layout.Frames.size()); }
    void GetFrameSize(int& width, int& height, int frame) override;
    void GetFrameRect(RectI& rect, int frame) override;
    void GetName(std::wstring& name) override { name = m_name; }
    void GetMemoryInfo(TextureMemoryInfo& info) override;
    void SetPriority(int priority, bool raiseOnly) override { m_priority.Set(priority, raiseOnly); }
    int GetPriority() override { return m_priority.Get(); }
    bool UpdateFrameImage(int frame, const Image& image) override;
    bool ReadFrameImage(int frame, RefCounterPtr<Image>& image, const RectI& rect) override;
    bool GetPixelType(ImagePixelType& pixelType) override;
    void GetPageSize(int& width, int& height, int frame) override;

    const TextureLayout& GetLayout() const { return m_layout; }
    Image& GetPage(int index);

private:
    struct Page {
        RefCounterPtr<Image> Source; // until the page is first used
        RectI SourceRect;
        RefCounterPtr<Image> Pixels;
    };

    const TextureFrame* Frame(int frame) const;

    RefCounterPtr<RecordingRenderer> m_renderer;
    TextureLayout m_layout;
    std::vector<Page> m_pages;
    ImagePixelType m_pixelType;
    std::wstring m_name;
    TexturePriority m_priority;
};

class NullWindowRenderTarget : public RenderTarget {
public:
    explicit NullWindowRenderTarget(Window& window) : m_window(window) {}
    void GetSize(int& width, int& height) override;

private:
    // The renderer owns this target and holds the window.
    Window& m_window;
};

class NullTextureRenderTarget : public TextureRenderTarget {
public:
    NullTextureRenderTarget(RecordingRenderer* renderer, int width, int height);

    void GetSize(int& width, int& height) override;
    bool IsContentValid() override { return m_contentValid; }
    ImagePixelType GetPixelType() override { return PixelRGBA; }
    RefCounterPtr<Texture> GetTexture() override { return m_texture; }
    float GetTexelOffset() override { return 0.0f; }

    void MarkPresented() { m_contentValid = true; }

private:
    RefCounterPtr<Texture> m_texture;
    bool m_contentValid = false;
};

class RecordingRenderer : public Renderer {
public:
    explicit RecordingRenderer(Window* window);
    ~RecordingRenderer() override;

    std::wstring GetName() override { return L"Recording"; }
    void SetVerticalSync(bool enabled) override { VerticalSync = enabled; }
    GraphicFactory& GetGraphicFactory() override { return m_factory; }
    RefCounterPtr<RenderTarget> GetRenderTarget() override { return m_currentTarget; }
    RefCounterPtr<RenderTarget> SetRenderTarget(RenderTarget* target) override;
    void BeginFrame() override;
    void EndDrawing() override;
    // Records "Clear" and the projection current at the time.
    void Clear(const Color& color) override;
    // Records "Present window" or "Present texture".
    void Present() override;
    float SetGlobalAlpha(float alpha) override;
    Vec2F SetViewportOffset(const Vec2F& offset) override;
    std::wstring GetDescription() override { return L"Recording renderer\nNo device"; }

    bool IsWindowTarget() const { return m_currentTarget.Get() == m_windowTarget.Get(); }
    float GetGlobalAlpha() const { return m_globalAlpha; }

    // Every call in order, including the primitive renderers' draws.
    std::vector<std::string> Calls;
    std::vector<WorldProjection*> ClearProjections;
    // What GetMaxTextureSize answers and how pages are laid out.
    int MaxTextureSize = 1024;
    bool NonPowerOfTwo = false;
    bool VerticalSync = false;

private:
    class Factory : public GraphicFactory {
    public:
        explicit Factory(RecordingRenderer& renderer) : m_renderer(renderer) {}
        void CreatePrimitiveRenderer(int capacity, int stride, std::int32_t vertexFormat,
                                     RefCounterPtr<PrimitiveRenderer>& primitiveRenderer) override;
        int GetMaxTextureSize() override;
        void GetScreenSize(int& width, int& height) override;
        void CreateTextureFromRect(std::int32_t options, const RefCounterPtr<Image>& image, const RectI& rect,
                                   RefCounterPtr<Texture>& texture) override;
        void CreateTexture(std::int32_t options, const RefCounterPtr<Image>& image, int frameCount,
                           RefCounterPtr<Texture>& texture) override;
        void CreateTextureRenderTarget(int width, int height, RefCounterPtr<TextureRenderTarget>& target) override;

    private:
        LayoutOptions Options(std::int32_t options) const;
        RecordingRenderer& m_renderer;
    };

    Factory m_factory{*this};
    RefCounterPtr<RenderTarget> m_windowTarget;
    RefCounterPtr<RenderTarget> m_currentTarget;
    float m_globalAlpha = 1.0f;
    Vec2F m_viewportOffset;
};

} // namespace vux::test

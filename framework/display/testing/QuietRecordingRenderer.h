/*
 * A recording renderer whose factory hands out primitive renderers that keep only counters in
 * place of a record of each draw, while texture, render-target, texture-size and screen-size
 * requests still go to the base recording renderer's factory. The renderer keeps a counted
 * reference to each primitive renderer it makes, so DrawCalls and Quads add up every one ever
 * made, including those the caller has already let go. Each draw still fires the before-draw
 * event, so listeners see the same calls as with a recording primitive renderer.
 */
#pragma once
// vux::test::QuietRecordingRenderer: the recording renderer with primitive renderers that keep nothing per draw, only
// counts, for long runs and benchmarks.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/RefCounter.h"
#include "display/render/GraphicFactory.h"
#include "display/render/PrimitiveRenderer.h"
#include "display/render/PrimitiveRendererEvents.h"
#include "display/testing/RecordingRenderer.h"

namespace vux::test {

class QuietPrimitiveRenderer : public PrimitiveRenderer {
public:
    // The store holds capacity × stride bytes, so locked vertices always have room and are written
    // then never read.
    QuietPrimitiveRenderer(int capacity, int stride)
        : m_capacity(capacity),
          m_stride(stride),
          m_store(static_cast<std::size_t>(capacity) * static_cast<std::size_t>(stride)) {}

    ColorOrder GetColorOrder() override { return ColorOrderRGBA; }
    void PrepareVertices(void* /*vertices*/, int /*count*/, ColorOrder /*colorOrder*/) override {}
    // A range outside the store yields null; e.g. capacity 100 with first 96 and count 8 ends at
    // 104.
    void* LockVertices(int first, int count, bool /*keepContents*/) override {
        if (first < 0 || count < 0 || first + count > m_capacity) return nullptr;
        return m_store.data() + static_cast<std::ptrdiff_t>(first) * m_stride;
    }
    void UnlockVertices() override {}
    // Counts a quad for every four in `count`, by integer division: a count of 10 adds 2.
    void DrawQuads(int /*first*/, int count, const RenderState& /*state*/) override {
        PrimitiveRendererEvents::Instance().FireBeforeDraw(*this);
        ++DrawCalls;
        Quads += count / 4;
    }

    std::int64_t DrawCalls = 0;
    std::int64_t Quads = 0;

private:
    int m_capacity;
    int m_stride;
    std::vector<std::uint8_t> m_store;
};

class QuietRecordingRenderer : public RecordingRenderer {
public:
    explicit QuietRecordingRenderer(Window* window) : RecordingRenderer(window), m_factory(*this) {}
    GraphicFactory& GetGraphicFactory() override { return m_factory; }

    std::int64_t DrawCalls() const {
        std::int64_t sum = 0;
        for (const auto& made : m_made) sum += made->DrawCalls;
        return sum;
    }
    std::int64_t Quads() const {
        std::int64_t sum = 0;
        for (const auto& made : m_made) sum += made->Quads;
        return sum;
    }

private:
    class Factory : public GraphicFactory {
    public:
        explicit Factory(QuietRecordingRenderer& renderer) : m_renderer(renderer) {}
        // The vertex format is ignored; the renderer keeps its own reference in m_made, so counts
        // outlive the caller's holder.
        void CreatePrimitiveRenderer(int capacity, int stride, std::int32_t /*vertexFormat*/,
                                     RefCounterPtr<PrimitiveRenderer>& out) override {
            RefCounterPtr<QuietPrimitiveRenderer> made(new QuietPrimitiveRenderer(capacity, stride));
            m_renderer.m_made.push_back(made);
            out = made.Get();
        }
        int GetMaxTextureSize() override { return Base().GetMaxTextureSize(); }
        void GetScreenSize(int& width, int& height) override { Base().GetScreenSize(width, height); }
        void CreateTextureFromRect(std::int32_t options, const RefCounterPtr<Image>& image, const RectI& rect,
                                   RefCounterPtr<Texture>& texture) override {
            Base().CreateTextureFromRect(options, image, rect, texture);
        }
        void CreateTexture(std::int32_t options, const RefCounterPtr<Image>& image, int frameCount,
                           RefCounterPtr<Texture>& texture) override {
            Base().CreateTexture(options, image, frameCount, texture);
        }
        void CreateTextureRenderTarget(int width, int height, RefCounterPtr<TextureRenderTarget>& target) override {
            Base().CreateTextureRenderTarget(width, height, target);
        }

    private:
        // The qualified call skips this class's override and reaches the base factory; an
        // unqualified GetGraphicFactory() would return this factory and recurse.
        GraphicFactory& Base() { return m_renderer.RecordingRenderer::GetGraphicFactory(); }
        QuietRecordingRenderer& m_renderer;
    };

    // Built in the constructor from *this; it only keeps the reference and calls through it later.
    Factory m_factory;
    std::vector<RefCounterPtr<QuietPrimitiveRenderer>> m_made;
};

} // namespace vux::test

/*
 * Counts the textures a recording renderer's graphic factory creates. CountingRenderer replaces
 * that factory with a CountingFactory, which forwards every call to RecordingRenderer's own
 * factory. On the way, it counts texture creations and keeps a raw pointer to each
 * RecordingPrimitiveRenderer returned. FindPrimitiveRenderer searches those pointers from newest
 * to oldest.
 */
#pragma once
// A recording renderer whose graphic factory counts the textures it makes and
// remembers the primitive renderers it made.

#include <cstdint>
#include <vector>

#include "display/testing/RecordingRenderer.h"

namespace vux::test {

class CountingRenderer : public RecordingRenderer {
public:
    // m_counting only stores the reference to this renderer, so passing *this during construction
    // is enough.
    explicit CountingRenderer(Window* window) : RecordingRenderer(window), m_counting(*this) {}

    GraphicFactory& GetGraphicFactory() override { return m_counting; }

    // The newest primitive renderer made with this vertex stride, or null. Not
    // held: valid while its owner (a batcher, a sprite) lives.
    RecordingPrimitiveRenderer* FindPrimitiveRenderer(int stride) const {
        // Walking backwards makes the most recently created renderer with a matching stride win.
        for (auto it = m_primitiveRenderers.rbegin(); it != m_primitiveRenderers.rend(); ++it)
            if ((*it)->Stride == stride) return *it;
        return nullptr;
    }

    int TexturesCreated = 0;
    int RectTexturesCreated = 0;

private:
    class CountingFactory : public GraphicFactory {
    public:
        explicit CountingFactory(CountingRenderer& renderer) : m_renderer(renderer) {}
        void CreatePrimitiveRenderer(int capacity, int stride, std::int32_t vertexFormat,
                                     RefCounterPtr<PrimitiveRenderer>& primitiveRenderer) override {
            // The base call runs first so that primitiveRenderer is filled before it is inspected.
            // Results of any other type are not recorded.
            Base().CreatePrimitiveRenderer(capacity, stride, vertexFormat, primitiveRenderer);
            if (auto* recording = dynamic_cast<RecordingPrimitiveRenderer*>(primitiveRenderer.Get()))
                m_renderer.m_primitiveRenderers.push_back(recording);
        }
        int GetMaxTextureSize() override { return Base().GetMaxTextureSize(); }
        void GetScreenSize(int& width, int& height) override { Base().GetScreenSize(width, height); }
        void CreateTextureFromRect(std::int32_t options, const RefCounterPtr<Image>& image, const RectI& rect,
                                   RefCounterPtr<Texture>& texture) override {
            // The count goes up before forwarding, so a creation that fails is still counted.
            ++m_renderer.RectTexturesCreated;
            Base().CreateTextureFromRect(options, image, rect, texture);
        }
        void CreateTexture(std::int32_t options, const RefCounterPtr<Image>& image, int frameCount,
                           RefCounterPtr<Texture>& texture) override {
            ++m_renderer.TexturesCreated;
            Base().CreateTexture(options, image, frameCount, texture);
        }
        void CreateTextureRenderTarget(int width, int height, RefCounterPtr<TextureRenderTarget>& target) override {
            Base().CreateTextureRenderTarget(width, height, target);
        }

    private:
        // The qualified call skips virtual dispatch. An unqualified GetGraphicFactory would return
        // this factory again, and every call would recurse without end.
        GraphicFactory& Base() { return m_renderer.RecordingRenderer::GetGraphicFactory(); }
        CountingRenderer& m_renderer;
    };

    CountingFactory m_counting;
    // Raw pointers, not references held on the renderers.
    std::vector<RecordingPrimitiveRenderer*> m_primitiveRenderers;
};

} // namespace vux::test

#pragma once
// vux::impl::GLPrimitiveRenderer: quads from a vertex store in memory, drawn with client vertex arrays.

#include <cstdint>
#include <vector>

#include "core/Color.h"
#include "display/render/PrimitiveRenderer.h"

namespace vux::impl {

class GLRenderer;
class GLTexture;

class GLPrimitiveRenderer : public PrimitiveRenderer {
public:
    GLPrimitiveRenderer(GLRenderer* renderer, int capacity, int stride, std::int32_t vertexFormat);

    ColorOrder GetColorOrder() override { return ColorOrderRGBA; }
    void PrepareVertices(void* vertices, int count, ColorOrder colorOrder) override;
    // Null for a range outside the store.
    void* LockVertices(int first, int count, bool keepContents) override;
    void UnlockVertices() override {}
    void DrawQuads(int first, int count, const RenderState& state) override;

    // The vertices of the latest draw as they went to OpenGL, and their count.
    const std::uint8_t* GetDrawnVertices() const { return m_scratch.data(); }
    int GetDrawnCount() const { return m_drawnCount; }

private:
    void SetTextureEnvironment(const RenderState& state, const vux::Color& color, bool twoTextures, bool addable);
    void PrepareScratch(int first, int count, const RenderState& state, const vux::Color& color,
                        GLTexture* const* textures);
    int StageOffset(int stage) const;

    RefCounterPtr<GLRenderer> m_renderer;
    const int m_capacity;
    const int m_stride;
    const std::int32_t m_format;
    std::vector<std::uint8_t> m_store;
    std::vector<std::uint8_t> m_scratch;
    std::vector<std::uint16_t> m_indices;
    int m_drawnCount = 0;
};

} // namespace vux::impl

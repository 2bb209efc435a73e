// The particle library's device over the renderer: render state, textures from bitmaps, vertex buffers and draws.

#include "display/particles/PyroDeviceImpl.h"

#include <cstring>
#include <new>

#include "core/Exception.h"
#include "display/image/Image.h"
#include "display/particles/PyroTextureImpl.h"
#include "display/particles/PyroVertexBufferImpl.h"
#include "display/render/TextureOptions.h"

namespace vux::impl {

using namespace PyroParticles::PyroGraphics;

// Starts with nearest-texel filtering and builds a store of four vertices of 12 bytes each, used
// only so GetColorOrder can ask the renderer for its colour order. If the store is not made, the
// probe stays null and GetColorOrder reports 0.
PyroDeviceImpl::PyroDeviceImpl(Renderer* renderer) : m_renderer(renderer) {
    InitRenderState(TextureFilterNearest, m_renderState);
    m_renderer->GetGraphicFactory().CreatePrimitiveRenderer(4, 12, VertexPosition, m_colorOrderProbe);
}

// Lets go of both texture slots, the probe and the renderer pointer one by one. Nulling the
// RefCounterPtr ends this device's hold on the renderer.
PyroDeviceImpl::~PyroDeviceImpl() {
    m_renderState.Textures[0] = nullptr;
    m_renderState.Textures[1] = nullptr;
    m_colorOrderProbe = nullptr;
    m_renderer = nullptr;
}

int PyroDeviceImpl::SetRenderState(int state, std::uint32_t value) {
    // Only the blending switch is recorded, and any nonzero value turns it on, so a value of 5
    // stores BlendEnabled = 1. Every call reports success with 0.
    if (state == RenderStateBlending) m_renderState.BlendEnabled = value != 0 ? 1 : 0;
    return 0;
}

int PyroDeviceImpl::SetBlendFunc(int source, int destination) {
    // 9 and 10 are kept too: the renderers draw them as BlendZero.
    auto code = [](int value) { return value >= 1 && value <= 10 ? value : 0; };
    // For example, SetBlendFunc(5, 12) keeps source 5 and turns destination 12 into 0; negative
    // codes also become 0.
    m_renderState.SourceBlend = code(source);
    m_renderState.DestBlend = code(destination);
    return 0;
}

// Returns 1 and leaves *out untouched, so this older buffer kind never gets made; buffers come
// only from CreateVertexBuffer2.
int PyroDeviceImpl::CreateVertexBuffer(IVertexBuffer**, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {
    return 1;
}

// The usage argument is ignored. The buffer keeps the library's vertex size and flags, and Fill
// later maps them onto the program's vertex format.
int PyroDeviceImpl::CreateVertexBuffer2(IVertexBuffer2** out, std::uint32_t vertexCount, std::uint32_t vertexSize,
                                        std::uint32_t flags, std::uint32_t) {
    *out = new (std::nothrow) PyroVertexBufferImpl(*m_renderer, vertexCount, vertexSize, flags);
    return 0;
}

int PyroDeviceImpl::CreateTexture(ITexture** out, const CBitmap* bitmap, std::uint32_t) {
    RefCounterPtr<Texture> texture;
    if (bitmap != nullptr) {
        // Negative sizes clamp to zero. A 32 by -5 bitmap gives a 32x0 image and copies nothing,
        // while 64x32 copies 64*32*4 = 8192 bytes of RGBA.
        const int width = bitmap->GetWidth() > 0 ? bitmap->GetWidth() : 0;
        const int height = bitmap->GetHeight() > 0 ? bitmap->GetHeight() : 0;
        RefCounterPtr<Image> image = MakeRef<Image>(width, height, PixelRGBA);
        const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
        if (bytes > 0 && bitmap->GetPixels() != nullptr) std::memcpy(image->GetPixels(), bitmap->GetPixels(), bytes);
        try {
            m_renderer->GetGraphicFactory().CreateTexture(UseCompression | LeaveBlankAreas, image, 1, texture);
        } catch (const Exception&) {
            // Already logged; the texture stays null and its particles draw untextured.
            texture = nullptr;
        }
    }
    *out = new (std::nothrow) PyroTextureImpl(std::move(texture));
    return 0;
}

int PyroDeviceImpl::CreateBitmap(CBitmap** out, const void* pixels, int width, int height, std::uint32_t user) {
    *out = new (std::nothrow) CBitmap(pixels, width, height, user);
    return 0;
}

// The cast relies on every texture the library passes having come from CreateTexture above. A null
// texture clears slot 0, so the quads that follow draw untextured.
int PyroDeviceImpl::SetTexture(int, ITexture* texture) {
    auto* own = static_cast<PyroTextureImpl*>(texture);
    m_renderState.Textures[0] = own != nullptr ? own->GetTexture() : RefCounterPtr<Texture>();
    return 0;
}

int PyroDeviceImpl::DrawQuads(IVertexBuffer2* buffer, std::uint32_t firstQuad, std::uint32_t quadCount, std::uint32_t) {
    auto* own = static_cast<PyroVertexBufferImpl*>(buffer);
    if (own == nullptr) return 0;
    const RefCounterPtr<PrimitiveRenderer> store = own->GetStore();
    // The library counts quads and the store counts vertices: firstQuad 2 with quadCount 3 becomes
    // vertex 8 and count 12, drawn with the blend, filter and texture set so far.
    if (store) store->DrawQuads(4 * static_cast<int>(firstQuad), 4 * static_cast<int>(quadCount), m_renderState);
    return 0;
}

int PyroDeviceImpl::GetColorOrder() {
    // Returns 1 only when the probe exists and reports RGBA; with no probe the answer is 0.
    return m_colorOrderProbe && m_colorOrderProbe->GetColorOrder() == ColorOrderRGBA ? 1 : 0;
}

} // namespace vux::impl

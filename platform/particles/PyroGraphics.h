#pragma once
// The graphics device a host gives the particle library: device, textures, vertex buffers and bitmaps.

#include <cstdint>

#include "PyroExport.h"

namespace PyroParticles::PyroGraphics {

// Vertex flags of CreateVertexBuffer; positions come first, then normal,
// colour and the texture coordinates, in the order of the bits.
enum VertexFlags : std::uint32_t {
    VertexXYZ = 0x1,      // three floats
    VertexXYZW = 0x4,     // with VertexXYZ: a fourth position float follows
    VertexDiffuse = 0x8,  // four colour bytes in the device's colour order
    VertexNormal = 0x10,  // three floats
    VertexTex1 = 0x10000, // two floats, stage 0
    VertexTex2 = 0x20000, // two floats, stage 1
};

// Render states of SetRenderState.
enum RenderStateKind : int {
    RenderStateBlending = 0,
};

class PYRO_API IDeviceObject {
public:
    virtual int Restore() = 0;
    virtual int Invalidate() = 0;

protected:
    ~IDeviceObject() = default;
};

class PYRO_API ITexture : public IDeviceObject {
public:
    virtual ~ITexture() = default;
};

// First generation buffer: never made by this library's own code.
class PYRO_API IVertexBuffer : public IDeviceObject {
public:
    virtual void* Lock() = 0;
    virtual void Unlock() = 0;
    virtual ~IVertexBuffer() = default;
};

class PYRO_API IVertexBuffer2 : public IDeviceObject {
public:
    // Copies byteCount bytes of library vertices to byteOffset of the buffer;
    // 0 on success.
    virtual int Fill(const void* data, std::uint32_t byteOffset, std::uint32_t byteCount, bool discard) = 0;
    virtual ~IVertexBuffer2() = default;
};

// A plain bitmap record: four bytes a pixel, red, green, blue, alpha, rows
// from the top. The pixels belong to whoever made them.
class PYRO_API CBitmap {
public:
    CBitmap(const void* pixels, int width, int height, std::uint32_t user)
        : m_pixels(pixels), m_width(width), m_height(height), m_user(user) {}
    const void* GetPixels() const { return m_pixels; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    std::uint32_t GetUser() const { return m_user; }

private:
    const void* m_pixels;
    int m_width;
    int m_height;
    std::uint32_t m_user;
};

// Implemented by the host. Results are 0 on success.
class PYRO_API IDevice {
public:
    virtual int SetRenderState(int state, std::uint32_t value) = 0;
    // Codes in the host's blend factor numbering (1..10).
    virtual int SetBlendFunc(int source, int destination) = 0;
    virtual int CreateVertexBuffer(IVertexBuffer** out, std::uint32_t vertexCount, std::uint32_t vertexSize,
                                   std::uint32_t flags, std::uint32_t usage) = 0;
    // The library uses this one only. Hosts that cannot make it report 1.
    virtual int CreateVertexBuffer2(IVertexBuffer2** out, std::uint32_t vertexCount, std::uint32_t vertexSize,
                                    std::uint32_t flags, std::uint32_t usage) = 0;
    virtual int CreateIndexBuffer(void** out, std::uint32_t indexCount, std::uint32_t flags, std::uint32_t usage) = 0;
    virtual int CreateTexture(ITexture** out, const CBitmap* bitmap, std::uint32_t flags) = 0;
    virtual int CreateBitmap(CBitmap** out, const void* pixels, int width, int height, std::uint32_t user) = 0;
    virtual int SetTransformMode(std::uint32_t mode) = 0;
    virtual int SetTexture(int stage, ITexture* texture) = 0;
    virtual int DrawIndexed(void* indexBuffer, std::uint32_t first, std::uint32_t count, std::uint32_t flags) = 0;
    virtual int DrawQuads(IVertexBuffer2* buffer, std::uint32_t firstQuad, std::uint32_t quadCount,
                          std::uint32_t flags) = 0;
    // 1: colour bytes red first; 0: blue first.
    virtual int GetColorOrder() = 0;
    virtual ~IDevice() = default;
};

} // namespace PyroParticles::PyroGraphics

// Device resources of the software device: surfaces, textures, vertex and index buffers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "D3D8Types.h"

namespace d3d8soft {

// The device's 32-bit ARGB colour buffer; the back buffer surface is a view of it in its own format.
struct ColorBuffer {
    UINT width = 0;
    UINT height = 0;
    std::vector<std::uint32_t> pixels;
};

} // namespace d3d8soft

class IDirect3DSurface8 {
public:
    IDirect3DSurface8(D3DFORMAT format, UINT width, UINT height, D3DPOOL pool, DWORD usage);
    // A back buffer: locking converts from the colour buffer, unlocking a writable lock converts back.
    IDirect3DSurface8(D3DFORMAT format, std::shared_ptr<d3d8soft::ColorBuffer> colorBuffer);

    HRESULT GetDesc(D3DSURFACE_DESC* desc) const;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect();

    // Device side.
    D3DFORMAT Format() const { return m_format; }
    UINT Width() const { return m_width; }
    UINT Height() const { return m_height; }
    bool IsBackBuffer() const { return m_colorBuffer != nullptr; }
    const std::shared_ptr<d3d8soft::ColorBuffer>& GetColorBuffer() const { return m_colorBuffer; }
    // The pixels as ARGB, decoded again only after a change; a 32-bit ARGB surface keeps no second copy, its
    // storage is this array.
    const std::vector<std::uint32_t>& Argb();
    // Replaces every pixel (converting, or compressing, into the surface's format).
    void SetArgb(const std::vector<std::uint32_t>& argb);

private:
    UINT Pitch() const;
    // The stored bytes in the surface's format.
    BYTE* Bytes();

    D3DFORMAT m_format;
    UINT m_width;
    UINT m_height;
    D3DPOOL m_pool;
    DWORD m_usage;
    // Stored in m_argb instead of m_data: the format's bytes are the ARGB words themselves.
    bool m_argbStorage = false;
    std::vector<BYTE> m_data;
    std::shared_ptr<d3d8soft::ColorBuffer> m_colorBuffer;
    std::vector<std::uint32_t> m_argb;
    bool m_argbValid = false;
    bool m_locked = false;
    bool m_lockedReadOnly = false;
};

class IDirect3DTexture8 {
public:
    IDirect3DTexture8(D3DFORMAT format, UINT width, UINT height, D3DPOOL pool, DWORD usage);

    DWORD GetLevelCount() const { return 1; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const;
    HRESULT GetSurfaceLevel(UINT level, std::shared_ptr<IDirect3DSurface8>* surface) const;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect(UINT level);
    DWORD SetPriority(DWORD priority);
    DWORD GetPriority() const { return m_priority; }
    void PreLoad() { ++m_preloads; }

    // Device side and for tests.
    IDirect3DSurface8& Level0() const { return *m_surface; }
    int PreloadCount() const { return m_preloads; }

private:
    std::shared_ptr<IDirect3DSurface8> m_surface;
    DWORD m_priority = 0;
    int m_preloads = 0;
};

class IDirect3DVertexBuffer8 {
public:
    IDirect3DVertexBuffer8(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);

    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags);
    HRESULT Unlock();

    const std::vector<BYTE>& Data() const { return m_data; }
    DWORD Usage() const { return m_usage; }
    DWORD Fvf() const { return m_fvf; }
    D3DPOOL Pool() const { return m_pool; }
    DWORD LastLockFlags() const { return m_lastLockFlags; }

private:
    std::vector<BYTE> m_data;
    DWORD m_usage;
    DWORD m_fvf;
    D3DPOOL m_pool;
    bool m_locked = false;
    DWORD m_lastLockFlags = 0;
};

class IDirect3DIndexBuffer8 {
public:
    IDirect3DIndexBuffer8(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);

    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags);
    HRESULT Unlock();

    const std::vector<BYTE>& Data() const { return m_data; }
    D3DFORMAT Format() const { return m_format; }
    D3DPOOL Pool() const { return m_pool; }

private:
    std::vector<BYTE> m_data;
    DWORD m_usage;
    D3DFORMAT m_format;
    D3DPOOL m_pool;
    bool m_locked = false;
};

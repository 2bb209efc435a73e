// Surfaces, textures and buffers of the software device.
#include "D3D8Resources.h"

#include <algorithm>
#include <cstring>

#include "PixelFormats.h"

using namespace d3d8soft;

// A 32-bit ARGB surface keeps width × height words in m_argb; every other format gets a byte array
// sized by its row pitch times its row count, zero-filled by resize.
IDirect3DSurface8::IDirect3DSurface8(D3DFORMAT format, UINT width, UINT height, D3DPOOL pool, DWORD usage)
    : m_format(format),
      m_width(width),
      m_height(height),
      m_pool(pool),
      m_usage(usage),
      m_argbStorage(format == D3DFMT_A8R8G8B8) {
    if (m_argbStorage)
        m_argb.resize(static_cast<std::size_t>(width) * height);
    else
        m_data.resize(static_cast<std::size_t>(RowPitch(format, width)) * RowCount(format, height));
}

// The size comes from the colour buffer, and m_data stays empty until the first LockRect fills it;
// m_argbStorage is false, so Bytes then points into m_data.
IDirect3DSurface8::IDirect3DSurface8(D3DFORMAT format, std::shared_ptr<ColorBuffer> colorBuffer)
    : m_format(format),
      m_width(colorBuffer->width),
      m_height(colorBuffer->height),
      m_pool(D3DPOOL_DEFAULT),
      m_usage(0),
      m_colorBuffer(std::move(colorBuffer)) {}

UINT IDirect3DSurface8::Pitch() const { return RowPitch(m_format, m_width); }

BYTE* IDirect3DSurface8::Bytes() { return m_argbStorage ? reinterpret_cast<BYTE*>(m_argb.data()) : m_data.data(); }

HRESULT IDirect3DSurface8::GetDesc(D3DSURFACE_DESC* desc) const {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    desc->Format = m_format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = m_usage;
    desc->Pool = m_pool;
    // The same span the first constructor allocates for a non-ARGB format.
    desc->Size = Pitch() * RowCount(m_format, m_height);
    desc->Width = m_width;
    desc->Height = m_height;
    return D3D_OK;
}

HRESULT IDirect3DSurface8::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    // Only one lock at a time: a second LockRect fails until UnlockRect.
    if (locked == nullptr || m_locked) return D3DERR_INVALIDCALL;
    RECT area{0, 0, static_cast<std::int32_t>(m_width), static_cast<std::int32_t>(m_height)};
    if (rect != nullptr) {
        if (rect->left < 0 || rect->top < 0 || rect->right > area.right || rect->bottom > area.bottom ||
            rect->left > rect->right || rect->top > rect->bottom) {
            return D3DERR_INVALIDCALL;
        }
        // Compressed formats lock whole blocks, so a rect starting at left 6 is refused while one
        // starting at left 8 is accepted.
        if (IsCompressed(m_format) && (rect->left % 4 != 0 || rect->top % 4 != 0)) return D3DERR_INVALIDCALL;
        area = *rect;
    }
    if (m_colorBuffer) {
        // The back buffer is kept as ARGB; its locked form is made on demand.
        m_data.resize(static_cast<std::size_t>(Pitch()) * m_height);
        for (UINT y = 0; y < m_height; ++y) {
            WriteRow(m_format, m_colorBuffer->pixels.data() + static_cast<std::size_t>(y) * m_width,
                     m_data.data() + static_cast<std::size_t>(y) * Pitch(), m_width);
        }
    }
    const auto left = static_cast<UINT>(area.left);
    const auto top = static_cast<UINT>(area.top);
    // For compressed formats, rows and columns count in 4-pixel blocks: top 8, left 4 gives 2 ×
    // pitch + 1 × BytesPerUnit; otherwise top 2, left 3 gives 2 × pitch + 3 × BytesPerUnit.
    const std::size_t offset = IsCompressed(m_format)
                                   ? static_cast<std::size_t>(top / 4) * Pitch() + left / 4 * BytesPerUnit(m_format)
                                   : static_cast<std::size_t>(top) * Pitch() + left * BytesPerUnit(m_format);
    locked->Pitch = static_cast<std::int32_t>(Pitch());
    locked->pBits = Bytes() + offset;
    m_locked = true;
    // Remembered so UnlockRect can skip the write-back and keep the decoded cache.
    m_lockedReadOnly = (flags & D3DLOCK_READONLY) != 0;
    return D3D_OK;
}

HRESULT IDirect3DSurface8::UnlockRect() {
    if (!m_locked) return D3DERR_INVALIDCALL;
    m_locked = false;
    if (m_lockedReadOnly) return D3D_OK;
    // Written bytes make the decoded copy stale, and the back buffer takes them back into its ARGB
    // pixels row by row.
    m_argbValid = false;
    if (m_colorBuffer) {
        for (UINT y = 0; y < m_height; ++y) {
            ReadRow(m_format, m_data.data() + static_cast<std::size_t>(y) * Pitch(),
                    m_colorBuffer->pixels.data() + static_cast<std::size_t>(y) * m_width, m_width);
        }
    }
    return D3D_OK;
}

const std::vector<std::uint32_t>& IDirect3DSurface8::Argb() {
    // The checks run in this order because a back buffer and a 32-bit ARGB surface need no
    // decoding; only the other formats use the m_argbValid cache.
    if (m_colorBuffer) return m_colorBuffer->pixels;
    if (m_argbStorage) return m_argb;
    if (!m_argbValid) {
        m_argb.resize(static_cast<std::size_t>(m_width) * m_height);
        if (IsCompressed(m_format)) {
            // Compressed data is decoded in one pass over its blocks, with a destination stride of
            // m_width pixels.
            DecodeBlocks(m_format, m_data.data(), m_width, m_height, m_argb.data(), m_width);
        } else {
            for (UINT y = 0; y < m_height; ++y) {
                ReadRow(m_format, m_data.data() + static_cast<std::size_t>(y) * Pitch(),
                        m_argb.data() + static_cast<std::size_t>(y) * m_width, m_width);
            }
        }
        m_argbValid = true;
    }
    return m_argb;
}

void IDirect3DSurface8::SetArgb(const std::vector<std::uint32_t>& argb) {
    if (m_colorBuffer) {
        m_colorBuffer->pixels = argb;
        return;
    }
    if (m_argbStorage) {
        // Passing Argb()'s own result back does nothing; otherwise argb must hold at least width ×
        // height words, since only that many are copied.
        if (&argb != &m_argb)
            std::copy(argb.begin(), argb.begin() + static_cast<std::ptrdiff_t>(m_argb.size()), m_argb.begin());
        return;
    }
    if (IsCompressed(m_format)) {
        EncodeBlocks(m_format, argb.data(), m_width, m_height, m_width, m_data.data());
    } else {
        for (UINT y = 0; y < m_height; ++y) {
            WriteRow(m_format, argb.data() + static_cast<std::size_t>(y) * m_width,
                     m_data.data() + static_cast<std::size_t>(y) * Pitch(), m_width);
        }
    }
    // The cache is dropped instead of keeping argb, so the next Argb decodes what the format
    // really stored, which for lossy formats can differ.
    m_argbValid = false;
}

// One level only: every texture call below forwards to this single surface and rejects any level
// but 0.
IDirect3DTexture8::IDirect3DTexture8(D3DFORMAT format, UINT width, UINT height, D3DPOOL pool, DWORD usage)
    : m_surface(std::make_shared<IDirect3DSurface8>(format, width, height, pool, usage)) {}

HRESULT IDirect3DTexture8::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const {
    if (level != 0) return D3DERR_INVALIDCALL;
    return m_surface->GetDesc(desc);
}

// Hands out the shared surface itself, so a lock taken through the texture and one taken through
// the surface are the same lock.
HRESULT IDirect3DTexture8::GetSurfaceLevel(UINT level, std::shared_ptr<IDirect3DSurface8>* surface) const {
    if (level != 0 || surface == nullptr) return D3DERR_INVALIDCALL;
    *surface = m_surface;
    return D3D_OK;
}

HRESULT IDirect3DTexture8::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (level != 0) return D3DERR_INVALIDCALL;
    return m_surface->LockRect(locked, rect, flags);
}

HRESULT IDirect3DTexture8::UnlockRect(UINT level) {
    if (level != 0) return D3DERR_INVALIDCALL;
    return m_surface->UnlockRect();
}

DWORD IDirect3DTexture8::SetPriority(DWORD priority) {
    const DWORD previous = m_priority;
    // Returns the old priority; the new value is only stored.
    m_priority = priority;
    return previous;
}

namespace {

HRESULT LockBuffer(std::vector<BYTE>& data, bool& locked, UINT offset, UINT size, BYTE** out) {
    // Checking the offset against the size first keeps data.size() - offset from wrapping below
    // zero; with 64 bytes, offset 60 size 4 passes, size 8 fails, and offset 64 size 0 locks an
    // empty span at the end.
    if (out == nullptr || locked) return D3DERR_INVALIDCALL;
    // A size of 0 locks from the offset to the end.
    if (offset > data.size() || (size != 0 && size > data.size() - offset)) return D3DERR_INVALIDCALL;
    *out = data.data() + offset;
    locked = true;
    return D3D_OK;
}

} // namespace

IDirect3DVertexBuffer8::IDirect3DVertexBuffer8(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : m_data(length), m_usage(usage), m_fvf(fvf), m_pool(pool) {}

HRESULT IDirect3DVertexBuffer8::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
    const HRESULT hr = LockBuffer(m_data, m_locked, offset, size, data);
    // Flags are recorded only for a lock that succeeded.
    if (SUCCEEDED(hr)) m_lastLockFlags = flags;
    return hr;
}

HRESULT IDirect3DVertexBuffer8::Unlock() {
    // Unlocking a buffer that isn't locked fails.
    if (!m_locked) return D3DERR_INVALIDCALL;
    m_locked = false;
    return D3D_OK;
}

IDirect3DIndexBuffer8::IDirect3DIndexBuffer8(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : m_data(length), m_usage(usage), m_format(format), m_pool(pool) {}

HRESULT IDirect3DIndexBuffer8::Lock(UINT offset, UINT size, BYTE** data, DWORD) {
    return LockBuffer(m_data, m_locked, offset, size, data);
}

HRESULT IDirect3DIndexBuffer8::Unlock() {
    if (!m_locked) return D3DERR_INVALIDCALL;
    m_locked = false;
    return D3D_OK;
}

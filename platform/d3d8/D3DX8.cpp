// Matrices, texture requirements, surface loading and error texts of the software device's D3DX.
#include "D3DX8.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "D3D8Resources.h"
#include "Direct3DDevice8.h"
#include "PixelFormats.h"

using namespace d3d8soft;

// Builds row-vector matrices, fits texture sizes and formats to a device's caps, loads pixels from
// memory into surfaces and names result codes. Translation sits in row 3 and a point is a row
// vector multiplied on the left, which is why D3DXMatrixMultiply applies a first and then b.
// D3DXLoadSurfaceFromMemory checks both rectangles first. When the sizes match and the destination
// is uncompressed, it writes rows straight into a locked surface. Otherwise it rebuilds the
// surface's ARGB copy with nearest-pixel scaling and stores it back. The buffer variant of the
// error text copies and truncates what the string variant returns.
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    *out = D3DXMATRIX{};
    // Zeroing first leaves every off-diagonal entry 0, so only the diagonal needs setting.
    for (int i = 0; i < 4; ++i) out->m[i][i] = 1.0f;
    return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    // The product goes into a temporary so that out may alias a or b. The device relies on this
    // when it multiplies the combined matrix by the projection in place.
    D3DXMATRIX result;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            // Row i of a dotted with column j of b. With row vectors, this applies a before b.
            for (int k = 0; k < 4; ++k) sum += a->m[i][k] * b->m[k][j];
            result.m[i][j] = sum;
        }
    }
    *out = result;
    return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
    D3DXMatrixIdentity(out);
    // Translation lives in the bottom row because (x,y,z,1) times the matrix picks up row 3 in
    // full.
    out->m[3][0] = x;
    out->m[3][1] = y;
    out->m[3][2] = z;
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float x, float y, float z) {
    *out = D3DXMATRIX{};
    out->m[0][0] = x;
    out->m[1][1] = y;
    out->m[2][2] = z;
    out->m[3][3] = 1.0f;
    return out;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
    D3DXMatrixIdentity(out);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    out->m[0][0] = c;
    // With a row vector, (1,0) maps to (cos a, sin a); for a = π/2 that gives (0,1).
    out->m[0][1] = s;
    out->m[1][0] = -s;
    out->m[1][1] = c;
    return out;
}

D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float left, float right, float bottom, float top, float zNear,
                                       float zFar) {
    D3DXMatrixIdentity(out);
    // Maps x from [left,right] to [-1,1]. Example: left 0, right 640 gives a scale of 2/640 and an
    // offset of (0+640)/(0−640) = −1, so x 0 goes to −1 and x 640 goes to 1. The y entries do the
    // same from [bottom,top].
    out->m[0][0] = 2.0f / (right - left);
    out->m[1][1] = 2.0f / (top - bottom);
    out->m[2][2] = 1.0f / (zFar - zNear);
    out->m[3][0] = (left + right) / (left - right);
    out->m[3][1] = (top + bottom) / (bottom - top);
    // Together with the 1/(zFar−zNear) scale, this offset sends zNear to 0 and zFar to 1.
    out->m[3][2] = zNear / (zNear - zFar);
    return out;
}

namespace {

// Returns the smallest power of two not below v, stopping at 2^31 so the shift cannot overflow. v
// 0 or 1 gives 1, v 300 gives 512, and anything above 2^31 gives 2^31.
UINT NextPowerOfTwo(UINT v) {
    UINT p = 1;
    while (p < v && p < (1u << 31)) p <<= 1;
    return p;
}

// Rows of the same size go straight into the locked surface, each converted once; formats whose bytes are their
// ARGB form, or the same on both sides, are copied as they are.
HRESULT LoadRowsUnscaled(IDirect3DSurface8& destination, const RECT& area, const BYTE* source, D3DFORMAT sourceFormat,
                         UINT sourcePitch, const RECT& sourceRect, std::vector<std::uint32_t>& row) {
    D3DLOCKED_RECT locked;
    // Only the destination area is locked, so row y of the locked bits is surface row area.top+y;
    // the row pointer below needs no left or top offset.
    const HRESULT hr = destination.LockRect(&locked, &area, 0);
    if (FAILED(hr)) return hr;
    const D3DFORMAT format = destination.Format();
    const bool copy = format == sourceFormat && (format == D3DFMT_A8R8G8B8 || format == D3DFMT_R8G8B8);
    const auto width = static_cast<UINT>(area.right - area.left);
    // In the copy case both sides share the format, so the source's byte count also sizes the
    // destination row.
    const UINT bpp = BytesPerUnit(sourceFormat);
    for (std::int32_t y = 0; y < area.bottom - area.top; ++y) {
        // Source rows are addressed through sourceRect, not area. One y walks both rectangles
        // because the caller only comes here when their sizes match.
        const BYTE* line = source + static_cast<std::size_t>(sourceRect.top + y) * sourcePitch +
                           static_cast<std::size_t>(sourceRect.left) * bpp;
        BYTE* out = static_cast<BYTE*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch;
        if (copy) {
            std::memcpy(out, line, static_cast<std::size_t>(width) * bpp);
        } else {
            // row must hold at least width entries; the caller sizes it to the source width, which
            // equals width here.
            ReadRow(sourceFormat, line, row.data(), width);
            WriteRow(format, row.data(), out, width);
        }
    }
    // The unlock result becomes the function's result, so a failed unlock is reported even after
    // every row was written.
    return destination.UnlockRect();
}

} // namespace

HRESULT D3DXCheckTextureRequirements(IDirect3DDevice8* device, UINT* width, UINT* height, UINT* levels, DWORD,
                                     D3DFORMAT* format, D3DPOOL) {
    // Without a device there are no caps to fit against; nothing the caller passed is changed.
    if (device == nullptr) return D3DERR_INVALIDCALL;
    D3DCAPS8 caps;
    const HRESULT hr = device->GetDeviceCaps(&caps);
    // A caps failure returns before the format or the sides are touched.
    if (FAILED(hr)) return hr;
    if (format != nullptr) {
        // DXT2 is swapped for DXT3 before the support check. Any other format that
        // IsSupportedTextureFormat rejects falls back to A8R8G8B8.
        if (*format == D3DFMT_DXT2) {
            *format = D3DFMT_DXT3;
        } else if (!IsSupportedTextureFormat(*format)) {
            *format = D3DFMT_A8R8G8B8;
        }
    }
    // Compression is judged on the adjusted format. With no format given, sides are not rounded to
    // blocks.
    const bool compressed = format != nullptr && IsCompressed(*format);
    const auto fit = [&](UINT* side, DWORD maximum) {
        if (side == nullptr) return;
        // D3DX_DEFAULT asks for 256, and 0 becomes 1. The clamp to the maximum comes last and wins
        // over both roundings. Example: 300 on a power-of-two device with a maximum of 256 becomes
        // 512, then 256.
        UINT v = std::max<UINT>(*side == D3DX_DEFAULT ? 256u : *side, 1u);
        if ((caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0) v = NextPowerOfTwo(v);
        // Rounds up to whole 4×4 blocks, so 6 becomes 8. After the power-of-two step only 1 and 2
        // still change here.
        if (compressed) v = (v + 3) / 4 * 4;
        *side = std::min<UINT>(v, maximum);
    };
    fit(width, caps.MaxTextureWidth);
    fit(height, caps.MaxTextureHeight);
    // One level is reported, matching CreateTexture's refusal of more than one level.
    if (levels != nullptr) *levels = 1;
    return D3D_OK;
}

HRESULT D3DXLoadSurfaceFromMemory(IDirect3DSurface8* destination, const void* destinationPalette,
                                  const RECT* destinationRect, const void* source, D3DFORMAT sourceFormat,
                                  UINT sourcePitch, const void* sourcePalette, const RECT* sourceRect, DWORD,
                                  D3DCOLOR colorKey) {
    // sourceRect is required because the source buffer carries no size of its own.
    if (destination == nullptr || source == nullptr || sourceRect == nullptr) return D3DERR_INVALIDCALL;
    // Palettes and colour keys are refused outright rather than ignored.
    if (destinationPalette != nullptr || sourcePalette != nullptr || colorKey != 0) return D3DERR_INVALIDCALL;
    // Block-compressed sources and formats without a per-pixel byte size cannot be read row by
    // row.
    if (IsCompressed(sourceFormat) || BytesPerUnit(sourceFormat) == 0) return D3DERR_INVALIDCALL;
    const RECT whole{0, 0, static_cast<std::int32_t>(destination->Width()),
                     static_cast<std::int32_t>(destination->Height())};
    const RECT d = destinationRect != nullptr ? *destinationRect : whole;
    const RECT& s = *sourceRect;
    // Both rectangles must be non-empty with their origins at or past zero, and the destination
    // must lie within the surface.
    if (d.left < 0 || d.top < 0 || d.right > whole.right || d.bottom > whole.bottom || d.left >= d.right ||
        d.top >= d.bottom || s.left < 0 || s.top < 0 || s.left >= s.right || s.top >= s.bottom) {
        return D3DERR_INVALIDCALL;
    }
    const auto sw = static_cast<UINT>(s.right - s.left);
    const auto sh = static_cast<UINT>(s.bottom - s.top);
    const auto dw = static_cast<UINT>(d.right - d.left);
    const auto dh = static_cast<UINT>(d.bottom - d.top);
    const UINT bpp = BytesPerUnit(sourceFormat);
    // Each row read spans s.left+sw pixels from its start, so the pitch must cover them. Left 2
    // and width 10 at 4 bytes need a pitch of at least 48.
    if (sourcePitch < (static_cast<UINT>(s.left) + sw) * bpp) return D3DERR_INVALIDCALL;

    std::vector<std::uint32_t> row(sw);
    // Equal sizes on an uncompressed destination take the locked path. A compressed destination
    // always goes through the ARGB copy below, even without scaling.
    if (sw == dw && sh == dh && !IsCompressed(destination->Format()))
        return LoadRowsUnscaled(*destination, d, static_cast<const BYTE*>(source), sourceFormat, sourcePitch, s, row);
    // Works on an ARGB copy of the whole surface so that pixels outside d keep their values, then
    // writes it back once.
    std::vector<std::uint32_t> pixels = destination->Argb();
    for (UINT y = 0; y < dh; ++y) {
        // Picks the nearest source row by integer scaling. With sh 2 and dh 4, y 0..3 reads rows
        // s.top+0, 0, 1, 1.
        const UINT sy = static_cast<UINT>(s.top) + y * sh / dh;
        const auto* line = static_cast<const BYTE*>(source) + static_cast<std::size_t>(sy) * sourcePitch +
                           static_cast<std::size_t>(s.left) * bpp;
        ReadRow(sourceFormat, line, row.data(), sw);
        std::uint32_t* out =
            pixels.data() + static_cast<std::size_t>(static_cast<UINT>(d.top) + y) * destination->Width();
        // Columns are picked the same way. Since x < dw, x*sw/dw stays below sw and row is never
        // read past its end.
        for (UINT x = 0; x < dw; ++x) out[static_cast<UINT>(d.left) + x] = row[x * sw / dw];
    }
    destination->SetArgb(pixels);
    return D3D_OK;
}

std::wstring D3DXGetErrorString(HRESULT result) {
    switch (result) {
    case D3D_OK:
        return L"D3D_OK";
    case E_FAIL:
        return L"E_FAIL";
    case E_OUTOFMEMORY:
        return L"E_OUTOFMEMORY";
    case D3DERR_WRONGTEXTUREFORMAT:
        return L"D3DERR_WRONGTEXTUREFORMAT";
    case D3DERR_DRIVERINTERNALERROR:
        return L"D3DERR_DRIVERINTERNALERROR";
    case D3DERR_OUTOFVIDEOMEMORY:
        return L"D3DERR_OUTOFVIDEOMEMORY";
    case D3DERR_INVALIDDEVICE:
        return L"D3DERR_INVALIDDEVICE";
    case D3DERR_NOTFOUND:
        return L"D3DERR_NOTFOUND";
    case D3DERR_DEVICELOST:
        return L"D3DERR_DEVICELOST";
    case D3DERR_DEVICENOTRESET:
        return L"D3DERR_DEVICENOTRESET";
    case D3DERR_NOTAVAILABLE:
        return L"D3DERR_NOTAVAILABLE";
    case D3DERR_INVALIDCALL:
        return L"D3DERR_INVALIDCALL";
    default:
        return L"";
    }
}

HRESULT D3DXGetErrorStringW(HRESULT result, wchar_t* buffer, UINT bufferLength) {
    if (buffer == nullptr || bufferLength == 0) return D3DERR_INVALIDCALL;
    const std::wstring text = D3DXGetErrorString(result);
    // One slot is kept for the terminator, so longer text is cut: "D3D_OK" into 4 slots gives
    // "D3D".
    const std::size_t n = std::min<std::size_t>(text.size(), bufferLength - 1);
    std::copy_n(text.begin(), n, buffer);
    // The buffer is terminated in every case, so an unknown code leaves an empty string.
    buffer[n] = L'\0';
    return D3D_OK;
}

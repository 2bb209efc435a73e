// Pixel formats and D3DX helpers of the software device: conversions, block compression, texture
// requirements, surface loading and error texts.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "D3DX8.h"
#include "PixelFormats.h"
#include "SoftDeviceHarness.h"
#include "SoftSettings.h"

using namespace d3d8soft;

namespace {

// One row of the table: the colour written into a row of this format and the colour read back,
// which shows what the format drops or rounds.
struct FormatCase {
    D3DFORMAT format;
    std::uint32_t argb;     // written
    std::uint32_t readBack; // what the format keeps of it
};

// Each format gets a two-pixel row, and the second pixel (opaque black) shows that writing the
// first does not spill into its neighbour. For R5G6B5, green 0x80 keeps 6 bits (32) and widens
// back as 32 << 2 | 32 >> 4 = 0x82, hence 0xFFFF8200. X8R8G8B8 and R8G8B8 read alpha back as 0xFF.
TEST(PixelFormats, RowsRoundTripThroughEveryFormat) {
    const FormatCase cases[] = {
        {D3DFMT_A8R8G8B8, 0x80123456u, 0x80123456u}, {D3DFMT_X8R8G8B8, 0x80123456u, 0xFF123456u},
        {D3DFMT_R8G8B8, 0x80123456u, 0xFF123456u},   {D3DFMT_R5G6B5, 0xFFFF8000u, 0xFFFF8200u},
        {D3DFMT_X1R5G5B5, 0xFF00FF08u, 0xFF00FF08u}, {D3DFMT_L8, 0xFF7F7F7Fu, 0xFF7F7F7Fu},
        {D3DFMT_A8L8, 0x40C0C0C0u, 0x40C0C0C0u},     {D3DFMT_A4L4, 0x88FFFFFFu, 0x88FFFFFFu},
    };
    for (const FormatCase& c : cases) {
        // Eight bytes hold two pixels of the widest format in the table, at four bytes each.
        BYTE bytes[8] = {};
        const std::uint32_t in[2] = {c.argb, 0xFF000000u};
        WriteRow(c.format, in, bytes, 2);
        std::uint32_t out[2] = {};
        ReadRow(c.format, bytes, out, 2);
        EXPECT_EQ(out[0], c.readBack) << "format " << c.format << std::hex << " got " << out[0];
        EXPECT_EQ(out[1], 0xFF000000u) << "format " << c.format;
        // A two-pixel row must take exactly two units, with no padding.
        EXPECT_EQ(RowPitch(c.format, 2), 2 * BytesPerUnit(c.format));
    }
}

// The 8×4 image is two 4×4 blocks: opaque red on the left and blue with alpha 0x44 on the right.
// decoded[0] lies in the first block, and decoded[7], the end of the top row, lies in the second.
TEST(PixelFormats, BlocksDecodeWhatWasEncoded) {
    // Two flat halves: each 4×4 block is one colour, which block compression keeps almost exactly.
    const UINT w = 8;
    const UINT h = 4;
    std::vector<std::uint32_t> image(w * h);
    for (UINT y = 0; y < h; ++y) {
        for (UINT x = 0; x < w; ++x) image[y * w + x] = x < 4 ? 0xFFFF0000u : 0x440000FFu;
    }
    for (D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5}) {
        // RowPitch for the width times RowCount for the height gives the byte size of the whole
        // encoded image, which EncodeBlocks fills.
        std::vector<BYTE> blocks(RowPitch(format, w) * RowCount(format, h));
        EncodeBlocks(format, image.data(), w, h, w, blocks.data());
        std::vector<std::uint32_t> decoded(w * h);
        DecodeBlocks(format, blocks.data(), w, h, decoded.data(), w);
        EXPECT_EQ(decoded[0], 0xFFFF0000u) << format;
        const std::uint32_t alpha = decoded[7] >> 24;
        EXPECT_EQ(decoded[7] & 0x00FFFFFFu, 0x0000FFu) << format;
        if (format == D3DFMT_DXT1) {
            EXPECT_EQ(alpha, 0xFFu); // no alpha in DXT1 as encoded
        } else {
            // DXT3 keeps alpha in 4 bits and DXT5 interpolates it, so only closeness to 0x44 is
            // asserted, within 9.
            EXPECT_NEAR(static_cast<int>(alpha), 0x44, 9) << format;
        }
    }
}

TEST(PixelFormats, DecodingDxt1ThreeColourModeGivesTransparentBlack) {
    // c0 <= c1 selects three colours and transparent black at index 3.
    const BYTE block[8] = {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::uint32_t out[16];
    // The first two bytes give colour 0 as 0x0000 and the next two give colour 1 as 0xFFFF, so c0
    // <= c1. Each index byte 0xFF sets every texel's 2-bit index to 3, and index 3 decodes to 0.
    DecodeBlocks(D3DFMT_DXT1, block, 4, 4, out, 4);
    EXPECT_EQ(out[0], 0u);
}

// With D3DPTEXTURECAPS_POW2 and a 1024×256 limit, 33×17 rounds up to 64×32 and a requested level
// count of 0 comes back as 1. A 5×1000 request becomes 8 wide and is clamped to the 256 height
// limit.
TEST(D3DX, TextureRequirementsFollowTheCapabilities) {
    Settings s;
    s.textureCaps = D3DPTEXTURECAPS_POW2;
    s.maxTextureWidth = 1024;
    s.maxTextureHeight = 256;
    ScopedSettings settings(s);
    d3d8soft::testing::SoftDeviceHarness h;
    UINT w = 33;
    UINT hgt = 17;
    UINT levels = 0;
    D3DFORMAT format = D3DFMT_A8R8G8B8;
    ASSERT_EQ(D3DXCheckTextureRequirements(&h.Device(), &w, &hgt, &levels, 0, &format, D3DPOOL_MANAGED), D3D_OK);
    EXPECT_EQ(w, 64u);
    EXPECT_EQ(hgt, 32u);
    EXPECT_EQ(levels, 1u);
    w = 5;
    hgt = 1000;
    format = D3DFMT_DXT2; // not kept by this device: the nearest it has
    ASSERT_EQ(D3DXCheckTextureRequirements(&h.Device(), &w, &hgt, nullptr, 0, &format, D3DPOOL_MANAGED), D3D_OK);
    EXPECT_EQ(format, D3DFMT_DXT3);
    EXPECT_EQ(w, 8u);
    EXPECT_EQ(hgt, 256u);

    // Editing the live settings changes the next call without a new harness. Without the
    // power-of-two cap, DXT1 still needs whole 4×4 blocks, so 33×17 rounds up to 36×20.
    CurrentSettings().textureCaps = 0;
    w = 33;
    hgt = 17;
    format = D3DFMT_DXT1;
    ASSERT_EQ(D3DXCheckTextureRequirements(&h.Device(), &w, &hgt, nullptr, 0, &format, D3DPOOL_MANAGED), D3D_OK);
    EXPECT_EQ(w, 36u);
    EXPECT_EQ(hgt, 20u);
}

// Source pitch 9 is one row of three R8G8B8 pixels. The rectangle {1,1,3,2} starts at byte 9 + 3 =
// 12. Its first pixel is all zero, and its second ends with byte 17 = 255, the red byte, so the
// 2×1 R5G6B5 texture gets 0x0000 and 0xF800.
TEST(D3DX, LoadSurfaceFromMemoryConvertsARectangle) {
    d3d8soft::testing::SoftDeviceHarness h;
    std::shared_ptr<IDirect3DTexture8> texture;
    ASSERT_EQ(h.Device().CreateTexture(2, 1, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture), D3D_OK);
    std::shared_ptr<IDirect3DSurface8> surface;
    texture->GetSurfaceLevel(0, &surface);
    // A 3×2 source in R8G8B8 (blue first); the rectangle takes its second row, columns 1 and 2.
    const BYTE source[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255};
    const RECT rect{1, 1, 3, 2};
    ASSERT_EQ(D3DXLoadSurfaceFromMemory(surface.get(), nullptr, nullptr, source, D3DFMT_R8G8B8, 9, nullptr, &rect,
                                        D3DX_DEFAULT, 0),
              D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::uint16_t texels[2];
    std::memcpy(texels, locked.pBits, sizeof texels);
    texture->UnlockRect(0);
    EXPECT_EQ(texels[0], 0x0000u);
    EXPECT_EQ(texels[1], 0xF800u); // red
    const RECT outside{1, 1, 3, 2};
    // A rectangle ending at column 3 needs 3 × 3 = 9 bytes per row, more than the pitch of 4.
    EXPECT_EQ(D3DXLoadSurfaceFromMemory(surface.get(), nullptr, nullptr, source, D3DFMT_R8G8B8, 4, nullptr, &outside,
                                        D3DX_DEFAULT, 0),
              D3DERR_INVALIDCALL); // the pitch cannot hold the rectangle
}

TEST(D3DX, LoadSurfaceFromMemoryChangesOnlyTheDestinationRectangle) {
    // A 2×2 source (blue, green, red, white with alpha 0x80) into the middle of a 4×3 surface, at its own size
    // and stretched to 3×2; around it the surface keeps what it held.
    const std::uint32_t source[] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80FFFFFFu};
    const RECT all{0, 0, 2, 2};
    const std::uint32_t before = 0xFF404040u;
    struct Case {
        D3DFORMAT format;
        RECT destination;
    };
    const Case cases[] = {{D3DFMT_A8R8G8B8, {1, 1, 3, 3}}, {D3DFMT_X8R8G8B8, {1, 1, 3, 3}},
                          {D3DFMT_R8G8B8, {1, 1, 3, 3}},   {D3DFMT_A8L8, {1, 1, 3, 3}},
                          {D3DFMT_R5G6B5, {1, 1, 3, 3}},   {D3DFMT_A8R8G8B8, {1, 0, 4, 2}},
                          {D3DFMT_R8G8B8, {0, 1, 3, 3}}};
    // Each case gets a fresh harness and texture, so no pixels carry over between formats.
    for (const Case& c : cases) {
        d3d8soft::testing::SoftDeviceHarness h;
        std::shared_ptr<IDirect3DTexture8> texture;
        ASSERT_EQ(h.Device().CreateTexture(4, 3, 1, 0, c.format, D3DPOOL_MANAGED, &texture), D3D_OK);
        IDirect3DSurface8& surface = texture->Level0();
        surface.SetArgb(std::vector<std::uint32_t>(12, before));
        // The expected outside colour is read back after SetArgb rather than taken as before,
        // because formats such as R5G6B5 or A8L8 round 0xFF404040 when they store it.
        const std::vector<std::uint32_t> kept = surface.Argb();
        ASSERT_EQ(D3DXLoadSurfaceFromMemory(&surface, nullptr, &c.destination, source, D3DFMT_A8R8G8B8, 8, nullptr,
                                            &all, D3DX_DEFAULT, 0),
                  D3D_OK);
        const std::vector<std::uint32_t>& after = surface.Argb();
        const RECT& d = c.destination;
        for (std::int32_t y = 0; y < 3; ++y) {
            for (std::int32_t x = 0; x < 4; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * 4 + static_cast<std::size_t>(x);
                std::uint32_t expected = kept[at];
                if (x >= d.left && x < d.right && y >= d.top && y < d.bottom) {
                    // Nearest source pixel, as the format keeps it.
                    const auto sx = static_cast<std::size_t>((x - d.left) * 2 / (d.right - d.left));
                    const auto sy = static_cast<std::size_t>((y - d.top) * 2 / (d.bottom - d.top));
                    BYTE stored[4];
                    // Passing the source pixel through WriteRow and ReadRow gives what the format
                    // keeps of it, so one formula serves every format.
                    WriteRow(c.format, &source[sy * 2 + sx], stored, 1);
                    ReadRow(c.format, stored, &expected, 1);
                }
                EXPECT_EQ(after[at], expected)
                    << "format " << c.format << ", destination left " << d.left << ", pixel " << x << "," << y;
            }
        }
    }
}

TEST(D3DX, ThirtyTwoBitSurfacesKeepOneCopyOfTheirPixels) {
    d3d8soft::testing::SoftDeviceHarness h;
    std::shared_ptr<IDirect3DTexture8> texture;
    ASSERT_EQ(h.Device().CreateTexture(4, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    IDirect3DSurface8& surface = texture->Level0();
    // A lock hands out the very words the rasterizer samples: what is written there is drawn, and the other way.
    D3DLOCKED_RECT locked;
    // On the 4-wide surface, pixel (1, 1) is word 1 × 4 + 1 = 5 of Argb(), and the lock must point
    // straight at it.
    const RECT second{1, 1, 2, 2};
    ASSERT_EQ(surface.LockRect(&locked, &second, 0), D3D_OK);
    EXPECT_EQ(static_cast<const void*>(surface.Argb().data() + 5), locked.pBits);
    const std::uint32_t colour = 0x80123456u;
    std::memcpy(locked.pBits, &colour, sizeof colour);
    ASSERT_EQ(surface.UnlockRect(), D3D_OK);
    EXPECT_EQ(surface.Argb()[5], colour);
    // Eight words fill the 4×2 surface. A whole-surface lock afterwards must see them directly.
    std::vector<std::uint32_t> all(8, 0xFF00FF00u);
    surface.SetArgb(all);
    ASSERT_EQ(surface.LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::uint32_t first = 0;
    std::memcpy(&first, locked.pBits, sizeof first);
    surface.UnlockRect();
    EXPECT_EQ(first, 0xFF00FF00u);
}

TEST(D3DX, ErrorStringsNameTheCodeAndFitTheBuffer) {
    EXPECT_EQ(D3DXGetErrorString(D3DERR_DEVICENOTRESET), L"D3DERR_DEVICENOTRESET");
    // A code with no name in the table gives an empty string.
    EXPECT_EQ(D3DXGetErrorString(MakeResult(0x80001234u)), L"");
    wchar_t buffer[6];
    // Six wide characters hold five letters and the terminator, so the name is cut to "D3DER".
    ASSERT_EQ(D3DXGetErrorStringW(D3DERR_INVALIDCALL, buffer, 6), D3D_OK);
    EXPECT_EQ(std::wstring(buffer), L"D3DER");
}

TEST(D3DX, OrthoOffCenterMapsTheWorldRectangleOntoClipSpace) {
    D3DXMATRIX m;
    // The arguments are left 10, right 30, bottom 50, top 10. The lambda applies the matrix to the
    // row vector (x, y, 0, 1), so the top-left corner (10, 10) maps to (−1, 1) and (30, 50) maps
    // to (1, −1).
    D3DXMatrixOrthoOffCenterLH(&m, 10.0f, 30.0f, 50.0f, 10.0f, -1.0f, 1.0f);
    const auto apply = [&](float x, float y) {
        return std::pair<float, float>(x * m.m[0][0] + y * m.m[1][0] + m.m[3][0],
                                       x * m.m[0][1] + y * m.m[1][1] + m.m[3][1]);
    };
    EXPECT_FLOAT_EQ(apply(10.0f, 10.0f).first, -1.0f);
    EXPECT_FLOAT_EQ(apply(10.0f, 10.0f).second, 1.0f); // the top is up
    EXPECT_FLOAT_EQ(apply(30.0f, 50.0f).first, 1.0f);
    EXPECT_FLOAT_EQ(apply(30.0f, 50.0f).second, -1.0f);
}

} // namespace

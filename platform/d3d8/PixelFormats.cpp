// Pixel format sizes and conversions, with block compression through stb_dxt.
#include "PixelFormats.h"

#include <stb_dxt.h>

#include <algorithm>
#include <cstring>

namespace d3d8soft {
namespace {

// Each part must already lie in 0..255, because a larger value would spill into the next channel:
// Argb(255, 1, 2, 3) gives 0xFF010203.
constexpr std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The top bits are copied into the freed low bits so the full range maps onto 0..255: Expand5(31)
// = 248 | 7 = 255 and Expand5(0) = 0; Expand6(63) = 252 | 3 = 255.
constexpr std::uint32_t Expand5(std::uint32_t v) { return (v << 3) | (v >> 2); }
constexpr std::uint32_t Expand6(std::uint32_t v) { return (v << 2) | (v >> 4); }

// Luminance with the weights of HD video; they sum to 256 so grey stays grey.
constexpr std::uint32_t Luminance(std::uint32_t argb) {
    // The +128 rounds the result: white gives (255 × 256 + 128) >> 8 = 255.
    return (((argb >> 16) & 0xFF) * 54 + ((argb >> 8) & 0xFF) * 183 + (argb & 0xFF) * 19 + 128) >> 8;
}

// Little-endian, byte by byte, so the pointer needs no alignment.
std::uint16_t Load16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
void Store16(BYTE* p, std::uint32_t v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

// Red takes the top five bits, green the middle six and blue the low five, with alpha always
// opaque: 0xF800 becomes 0xFFFF0000.
std::uint32_t From565(std::uint32_t c) {
    return Argb(255, Expand5(c >> 11), Expand6((c >> 5) & 0x3F), Expand5(c & 0x1F));
}

// An 8-byte block holds two 565 end colours and then 32 bits of 2-bit indices, with texel i (row
// by row) in bits 2i and 2i+1.
void DecodeColorBlock(const BYTE* block, bool allowTransparent, std::uint32_t out[16]) {
    const std::uint32_t c0 = Load16(block);
    const std::uint32_t c1 = Load16(block + 2);
    std::uint32_t palette[4];
    palette[0] = From565(c0);
    palette[1] = From565(c1);
    // Works on blue, green and red only, with alpha forced to 0xFF and the division truncating:
    // mix(2, 1, 3) of 255 and 0 gives 510 / 3 = 170.
    auto mix = [&](int w0, int w1, int div) {
        std::uint32_t result = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const auto a = static_cast<int>((palette[0] >> shift) & 0xFF);
            const auto b = static_cast<int>((palette[1] >> shift) & 0xFF);
            result |= static_cast<std::uint32_t>((a * w0 + b * w1) / div) << shift;
        }
        return result;
    };
    // The end colours are compared as raw 16-bit values; only DXT1 can fall into three-colour
    // mode, so the colour half of DXT3 and DXT5 always uses four colours.
    if (c0 > c1 || !allowTransparent) {
        palette[2] = mix(2, 1, 3);
        palette[3] = mix(1, 2, 3);
    } else {
        palette[2] = mix(1, 1, 2);
        // Index 3 becomes transparent black, with alpha 0 as well as colour 0.
        palette[3] = 0;
    }
    const std::uint32_t bits = static_cast<std::uint32_t>(block[4]) | (static_cast<std::uint32_t>(block[5]) << 8) |
                               (static_cast<std::uint32_t>(block[6]) << 16) |
                               (static_cast<std::uint32_t>(block[7]) << 24);
    for (int i = 0; i < 16; ++i) out[i] = palette[(bits >> (2 * i)) & 3];
}

// DXT1 is only the colour block, while the other formats keep 8 bytes of alpha first and the
// colour block in bytes 8 to 15; every format that is neither DXT1 nor DXT3 is decoded as DXT5.
void DecodeBlock(D3DFORMAT format, const BYTE* block, std::uint32_t out[16]) {
    if (format == D3DFMT_DXT1) {
        DecodeColorBlock(block, true, out);
        return;
    }
    DecodeColorBlock(block + 8, false, out);
    if (format == D3DFMT_DXT3) {
        for (int i = 0; i < 16; ++i) {
            // Texel i's alpha sits in byte i / 2, in the low nibble for even i; multiplying by 17
            // spreads 0..15 over 0..255.
            const std::uint32_t nibble = (block[i / 2] >> ((i % 2) * 4)) & 0xF;
            out[i] = (out[i] & 0x00FFFFFFu) | ((nibble * 17) << 24);
        }
        return;
    }
    // DXT5: two end points and eight interpolated alphas.
    const std::uint32_t a0 = block[0];
    const std::uint32_t a1 = block[1];
    std::uint32_t alpha[8] = {a0, a1};
    // With a0 > a1 there are six steps between the ends, so a0 = 255 and a1 = 0 give alpha[2] =
    // 1530 / 7 = 218; otherwise there are four steps, plus a fixed 0 and 255.
    if (a0 > a1) {
        for (std::uint32_t i = 1; i < 7; ++i) alpha[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (std::uint32_t i = 1; i < 5; ++i) alpha[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        alpha[6] = 0;
        alpha[7] = 255;
    }
    // Six bytes hold sixteen 3-bit indices (48 bits), and texel i's index sits at bit 3i.
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) {
        out[i] = (out[i] & 0x00FFFFFFu) | (alpha[(bits >> (3 * i)) & 7] << 24);
    }
}

// stb_dxt wants R, G, B, A bytes, so each ARGB word is split into that order first; its alpha flag
// picks an 8-byte colour block (0) or a 16-byte block with interpolated alpha (1).
void EncodeBlock(D3DFORMAT format, const std::uint32_t in[16], BYTE* block) {
    unsigned char rgba[64];
    for (int i = 0; i < 16; ++i) {
        rgba[4 * i + 0] = static_cast<unsigned char>(in[i] >> 16);
        rgba[4 * i + 1] = static_cast<unsigned char>(in[i] >> 8);
        rgba[4 * i + 2] = static_cast<unsigned char>(in[i]);
        rgba[4 * i + 3] = static_cast<unsigned char>(in[i] >> 24);
    }
    if (format == D3DFMT_DXT1) {
        stb_compress_dxt_block(block, rgba, 0, STB_DXT_HIGHQUAL);
    } else if (format == D3DFMT_DXT5) {
        stb_compress_dxt_block(block, rgba, 1, STB_DXT_HIGHQUAL);
    } else {
        // DXT3: explicit 4-bit alphas, then a colour block in four-colour mode.
        for (int i = 0; i < 8; ++i) {
            // Rounds 8-bit alpha to the nearest of sixteen levels: 255 gives 15 and 128 gives 2047
            // / 255 = 8. The even texel goes in the low nibble, matching the decoder.
            const auto lo = static_cast<std::uint32_t>((in[2 * i] >> 24) * 15 + 127) / 255;
            const auto hi = static_cast<std::uint32_t>((in[2 * i + 1] >> 24) * 15 + 127) / 255;
            block[i] = static_cast<BYTE>(lo | (hi << 4));
        }
        stb_compress_dxt_block(block + 8, rgba, 0, STB_DXT_HIGHQUAL);
    }
}

} // namespace

bool IsSupportedTextureFormat(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_R8G8B8:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_L8:
    case D3DFMT_A8L8:
    case D3DFMT_A4L4:
    case D3DFMT_DXT1:
    case D3DFMT_DXT3:
    case D3DFMT_DXT5:
        return true;
    default:
        return false;
    }
}

// DXT2 counts as compressed here although it is not a supported texture format, so sizes can still
// be worked out for it.
bool IsCompressed(D3DFORMAT format) {
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5;
}

// Returns zero for any format not listed, which makes RowPitch zero as well.
UINT BytesPerUnit(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return 4;
    case D3DFMT_R8G8B8:
        return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A8L8:
    case D3DFMT_INDEX16:
        return 2;
    case D3DFMT_L8:
    case D3DFMT_A4L4:
        return 1;
    case D3DFMT_DXT1:
        return 8;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT5:
        return 16;
    default:
        return 0;
    }
}

// A compressed width is rounded up to whole blocks: DXT1 at width 10 gives 3 × 8 = 24 bytes, and
// A8R8G8B8 at width 10 gives 40.
UINT RowPitch(D3DFORMAT format, UINT width) {
    return IsCompressed(format) ? (width + 3) / 4 * BytesPerUnit(format) : width * BytesPerUnit(format);
}

// Counts block rows for compressed formats: a height of 10 gives 3.
UINT RowCount(D3DFORMAT format, UINT height) { return IsCompressed(format) ? (height + 3) / 4 : height; }

void ReadRow(D3DFORMAT format, const BYTE* source, std::uint32_t* argb, UINT count) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
        // A straight copy of the bytes B, G, R, A, which reads as ARGB on a little-endian host.
        std::memcpy(argb, source, count * 4u);
        break;
    case D3DFMT_X8R8G8B8:
        std::memcpy(argb, source, count * 4u);
        for (UINT i = 0; i < count; ++i) argb[i] |= 0xFF000000u;
        break;
    case D3DFMT_R8G8B8:
        // The three bytes are stored in the order blue, green, red.
        for (UINT i = 0; i < count; ++i, source += 3) argb[i] = Argb(255, source[2], source[1], source[0]);
        break;
    case D3DFMT_R5G6B5:
        for (UINT i = 0; i < count; ++i, source += 2) argb[i] = From565(Load16(source));
        break;
    case D3DFMT_X1R5G5B5:
        for (UINT i = 0; i < count; ++i, source += 2) {
            const std::uint32_t c = Load16(source);
            argb[i] = Argb(255, Expand5((c >> 10) & 0x1F), Expand5((c >> 5) & 0x1F), Expand5(c & 0x1F));
        }
        break;
    case D3DFMT_L8:
        for (UINT i = 0; i < count; ++i) argb[i] = Argb(255, source[i], source[i], source[i]);
        break;
    case D3DFMT_A8L8:
        // Byte 0 is luminance and byte 1 is alpha.
        for (UINT i = 0; i < count; ++i, source += 2) argb[i] = Argb(source[1], source[0], source[0], source[0]);
        break;
    case D3DFMT_A4L4:
        for (UINT i = 0; i < count; ++i) {
            const std::uint32_t l = (source[i] & 0xFu) * 17;
            argb[i] = Argb((source[i] >> 4) * 17u, l, l, l);
        }
        break;
    default:
        // Formats it cannot read come back as transparent black rather than being left untouched.
        std::fill(argb, argb + count, 0u);
        break;
    }
}

void WriteRow(D3DFORMAT format, const std::uint32_t* argb, BYTE* destination, UINT count) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
        std::memcpy(destination, argb, count * 4u);
        break;
    case D3DFMT_X8R8G8B8:
        for (UINT i = 0; i < count; ++i) {
            const std::uint32_t c = argb[i] | 0xFF000000u;
            std::memcpy(destination + 4 * i, &c, 4);
        }
        break;
    case D3DFMT_R8G8B8:
        for (UINT i = 0; i < count; ++i, destination += 3) {
            destination[0] = static_cast<BYTE>(argb[i]);
            destination[1] = static_cast<BYTE>(argb[i] >> 8);
            destination[2] = static_cast<BYTE>(argb[i] >> 16);
        }
        break;
    case D3DFMT_R5G6B5:
        for (UINT i = 0; i < count; ++i, destination += 2) {
            const std::uint32_t c = argb[i];
            // Keeps the top 5, 6 and 5 bits and drops the rest, with alpha lost: 0xFFFFFFFF packs
            // to 0xFFFF.
            Store16(destination, ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
        }
        break;
    case D3DFMT_X1R5G5B5:
        for (UINT i = 0; i < count; ++i, destination += 2) {
            const std::uint32_t c = argb[i];
            // The unused top bit is always set.
            Store16(destination, 0x8000 | ((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x001F));
        }
        break;
    case D3DFMT_L8:
        for (UINT i = 0; i < count; ++i) destination[i] = static_cast<BYTE>(Luminance(argb[i]));
        break;
    case D3DFMT_A8L8:
        for (UINT i = 0; i < count; ++i, destination += 2) {
            destination[0] = static_cast<BYTE>(Luminance(argb[i]));
            destination[1] = static_cast<BYTE>(argb[i] >> 24);
        }
        break;
    case D3DFMT_A4L4:
        for (UINT i = 0; i < count; ++i) {
            // Both nibbles are rounded as in the DXT3 encoder, with alpha in the high nibble.
            const std::uint32_t l = (Luminance(argb[i]) * 15 + 127) / 255;
            const std::uint32_t a = ((argb[i] >> 24) * 15 + 127) / 255;
            destination[i] = static_cast<BYTE>((a << 4) | l);
        }
        break;
    default:
        break;
    }
}

// Blocks are laid out row by row, (width + 3) / 4 to a row; edge blocks write only the texels
// inside the image, so width 6 writes columns 4 and 5 from the second block and drops 6 and 7.
void DecodeBlocks(D3DFORMAT format, const BYTE* blocks, UINT width, UINT height, std::uint32_t* argb, UINT stride) {
    const UINT blocksX = (width + 3) / 4;
    const UINT unit = BytesPerUnit(format);
    std::uint32_t texels[16];
    for (UINT by = 0; by * 4 < height; ++by) {
        for (UINT bx = 0; bx < blocksX; ++bx) {
            DecodeBlock(format, blocks + (by * blocksX + bx) * unit, texels);
            for (UINT y = 0; y < 4 && by * 4 + y < height; ++y) {
                for (UINT x = 0; x < 4 && bx * 4 + x < width; ++x) {
                    argb[(by * 4 + y) * stride + bx * 4 + x] = texels[y * 4 + x];
                }
            }
        }
    }
}

void EncodeBlocks(D3DFORMAT format, const std::uint32_t* argb, UINT width, UINT height, UINT stride, BYTE* blocks) {
    // With a zero width or height, width - 1 or height - 1 would wrap, so it returns early and
    // writes nothing.
    if (width == 0 || height == 0) return;
    const UINT blocksX = (width + 3) / 4;
    const UINT unit = BytesPerUnit(format);
    std::uint32_t texels[16];
    for (UINT by = 0; by * 4 < height; ++by) {
        for (UINT bx = 0; bx < blocksX; ++bx) {
            for (UINT y = 0; y < 4; ++y) {
                for (UINT x = 0; x < 4; ++x) {
                    // Texels past the edge repeat the last column or row: at width 6, columns 6
                    // and 7 read column 5.
                    const UINT sx = std::min(bx * 4 + x, width - 1);
                    const UINT sy = std::min(by * 4 + y, height - 1);
                    texels[y * 4 + x] = argb[sy * stride + sx];
                }
            }
            EncodeBlock(format, texels, blocks + (by * blocksX + bx) * unit);
        }
    }
}

} // namespace d3d8soft

// Triangle set-up, span walking, texture stages, sampling and blending of the software device.
//
// [SECTION] Arithmetic and sampling
// [SECTION] Texture stages, blending and the general span
// [SECTION] Fast path
// [SECTION] Triangle set-up
#include "Rasterizer.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace d3d8soft {
namespace {

// Vertex positions are snapped to 1/256 pixel, so the coverage test is exact integer arithmetic.
constexpr int kSubBits = 8;
constexpr double kSub = 1 << kSubBits;
// Further out the products of the edge equations could overflow.
constexpr float kMaxCoordinate = 1.0e6f;

// [SECTION] Arithmetic and sampling

struct Rgba {
    int r;
    int g;
    int b;
    int a;
};

constexpr Rgba kWhite{255, 255, 255, 255};

Rgba Unpack(std::uint32_t c) {
    return {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF),
            static_cast<int>(c >> 24)};
}

std::uint32_t Pack(const Rgba& c) {
    return (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
           (static_cast<std::uint32_t>(c.g) << 8) | static_cast<std::uint32_t>(c.b);
}

// x × y / 255, rounded.
inline int Mul(int x, int y) {
    const int t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

int Address(int i, int size, D3DTEXTUREADDRESS mode) {
    switch (mode) {
    case D3DTADDRESS_CLAMP:
        return std::clamp(i, 0, size - 1);
    case D3DTADDRESS_MIRROR: {
        int m = i % (2 * size);
        if (m < 0) m += 2 * size;
        return m < size ? m : 2 * size - 1 - m;
    }
    default: {
        int m = i % size;
        return m < 0 ? m + size : m;
    }
    }
}

// floor() for the coordinates the samplers see (within ±kMaxCoordinate), without a library call.
inline int FloorToInt(float value) {
    const int truncated = static_cast<int>(value);
    return value < static_cast<float>(truncated) ? truncated - 1 : truncated;
}

std::uint32_t SamplePointArgb(const Sampler& s, float u, float v) {
    const float tx = std::clamp(u * static_cast<float>(s.width), -kMaxCoordinate, kMaxCoordinate);
    const float ty = std::clamp(v * static_cast<float>(s.height), -kMaxCoordinate, kMaxCoordinate);
    const int x = Address(FloorToInt(tx), s.width, s.addressU);
    const int y = Address(FloorToInt(ty), s.height, s.addressV);
    return s.texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x)];
}

Rgba SamplePoint(const Sampler& s, float u, float v) { return Unpack(SamplePointArgb(s, u, v)); }

// Bilinear between the four nearest texel centres, which sit at (i + 0.5) / size. Per channel:
// top = a (256 - wx) + b wx, bottom likewise, value = (top (256 - wy) + bottom wy + 32768) >> 16, worked
// two channels at a time (16-bit lanes across, 32-bit lanes down).
std::uint32_t SampleLinearArgb(const Sampler& s, float u, float v) {
    const float tx = std::clamp(u * static_cast<float>(s.width) - 0.5f, -kMaxCoordinate, kMaxCoordinate);
    const float ty = std::clamp(v * static_cast<float>(s.height) - 0.5f, -kMaxCoordinate, kMaxCoordinate);
    const int ix0 = FloorToInt(tx);
    const int iy0 = FloorToInt(ty);
    const auto fx0 = static_cast<float>(ix0);
    const auto fy0 = static_cast<float>(iy0);
    const auto wx = static_cast<std::uint32_t>((tx - fx0) * 256.0f + 0.5f);
    const auto wy = static_cast<std::uint32_t>((ty - fy0) * 256.0f + 0.5f);
    const int x0 = Address(ix0, s.width, s.addressU);
    const int x1 = Address(ix0 + 1, s.width, s.addressU);
    const int y0 = Address(iy0, s.height, s.addressV);
    const int y1 = Address(iy0 + 1, s.height, s.addressV);
    const auto at = [&](int x, int y) {
        return s.texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x)];
    };
    const std::uint32_t c00 = at(x0, y0);
    const std::uint32_t c10 = at(x1, y0);
    const std::uint32_t c01 = at(x0, y1);
    const std::uint32_t c11 = at(x1, y1);
    const std::uint32_t ix = 256 - wx;
    const std::uint32_t iy = 256 - wy;
    const std::uint32_t topRB = (c00 & 0x00FF00FFu) * ix + (c10 & 0x00FF00FFu) * wx;
    const std::uint32_t topAG = ((c00 >> 8) & 0x00FF00FFu) * ix + ((c10 >> 8) & 0x00FF00FFu) * wx;
    const std::uint32_t bottomRB = (c01 & 0x00FF00FFu) * ix + (c11 & 0x00FF00FFu) * wx;
    const std::uint32_t bottomAG = ((c01 >> 8) & 0x00FF00FFu) * ix + ((c11 >> 8) & 0x00FF00FFu) * wx;
    const auto spread = [](std::uint32_t lanes) {
        return (static_cast<std::uint64_t>(lanes >> 16) << 32) | (lanes & 0xFFFFu);
    };
    constexpr std::uint64_t kHalf = 0x0000800000008000ull;
    const std::uint64_t rb = (spread(topRB) * iy + spread(bottomRB) * wy + kHalf) >> 16;
    const std::uint64_t ag = (spread(topAG) * iy + spread(bottomAG) * wy + kHalf) >> 16;
    return static_cast<std::uint32_t>((rb & 0xFFu) | ((ag & 0xFFu) << 8) | (((rb >> 32) & 0xFFu) << 16) |
                                      (((ag >> 32) & 0xFFu) << 24));
}

Rgba SampleLinear(const Sampler& s, float u, float v) { return Unpack(SampleLinearArgb(s, u, v)); }

// [SECTION] Texture stages, blending and the general span

int Operate(DWORD op, int a1, int a2, int factorAlpha) {
    switch (op) {
    case D3DTOP_SELECTARG1:
        return a1;
    case D3DTOP_SELECTARG2:
        return a2;
    case D3DTOP_MODULATE:
        return Mul(a1, a2);
    case D3DTOP_ADD:
        return std::min(a1 + a2, 255);
    case D3DTOP_BLENDFACTORALPHA:
        return Mul(a1, factorAlpha) + Mul(a2, 255 - factorAlpha);
    default:
        return a1;
    }
}

int BlendFactor(D3DBLEND factor, int source, int sourceAlpha, int destination, int destinationAlpha, bool alpha) {
    switch (factor) {
    case D3DBLEND_ZERO:
        return 0;
    case D3DBLEND_ONE:
        return 255;
    case D3DBLEND_SRCCOLOR:
        return source;
    case D3DBLEND_INVSRCCOLOR:
        return 255 - source;
    case D3DBLEND_SRCALPHA:
        return sourceAlpha;
    case D3DBLEND_INVSRCALPHA:
        return 255 - sourceAlpha;
    case D3DBLEND_DESTALPHA:
        return destinationAlpha;
    case D3DBLEND_INVDESTALPHA:
        return 255 - destinationAlpha;
    case D3DBLEND_DESTCOLOR:
        return destination;
    case D3DBLEND_INVDESTCOLOR:
        return 255 - destination;
    case D3DBLEND_SRCALPHASAT:
        return alpha ? 255 : std::min(sourceAlpha, 255 - destinationAlpha);
    default:
        return 0;
    }
}

struct Plane {
    double base = 0.0; // value at the snapped position of vertex 0
    double dx = 0.0;
    double dy = 0.0;
};

// Everything a span needs, prepared once per triangle.
struct TriangleSetup {
    const Pipeline* pipeline = nullptr;
    bool linear[kMaxStages] = {};
    Plane color[4]; // a, r, g, b
    Plane uv[kMaxCoordSets][2];
    double x0 = 0.0;
    double y0 = 0.0;
};

Rgba Clamped(double a, double r, double g, double b) {
    const auto c = [](double v) { return static_cast<int>(std::clamp(v + 0.5, 0.0, 255.0)); };
    return {c(r), c(g), c(b), c(a)};
}

void ShadeSpan(const TriangleSetup& t, int py, int xs, int xe) {
    const Pipeline& p = *t.pipeline;
    const double rowY = py - t.y0;
    const auto at = [&](const Plane& plane, int px) { return plane.base + plane.dx * (px - t.x0) + plane.dy * rowY; };
    std::uint32_t* row = p.target + static_cast<std::ptrdiff_t>(py) * p.targetWidth;
    const Rgba factor = Unpack(p.textureFactor);
    for (int px = xs; px <= xe; ++px) {
        const Rgba diffuse = Clamped(at(t.color[0], px), at(t.color[1], px), at(t.color[2], px), at(t.color[3], px));
        Rgba current = diffuse;
        for (int s = 0; s < p.stageCount; ++s) {
            const Stage& stage = p.stages[static_cast<std::size_t>(s)];
            Rgba texel = kWhite;
            if (stage.usesTexture && stage.sampler.texels != nullptr) {
                const int set = stage.sampler.coordSet;
                const auto u = static_cast<float>(at(t.uv[set][0], px));
                const auto v = static_cast<float>(at(t.uv[set][1], px));
                texel = t.linear[s] ? SampleLinear(stage.sampler, u, v) : SamplePoint(stage.sampler, u, v);
            }
            const auto arg = [&](DWORD which) -> const Rgba& {
                switch (which & 0xF) {
                case D3DTA_DIFFUSE:
                    return diffuse;
                case D3DTA_TEXTURE:
                    return texel;
                case D3DTA_TFACTOR:
                    return factor;
                default:
                    return current;
                }
            };
            const Rgba& c1 = arg(stage.colorArg1);
            const Rgba& c2 = arg(stage.colorArg2);
            Rgba result{Operate(stage.colorOp, c1.r, c2.r, factor.a), Operate(stage.colorOp, c1.g, c2.g, factor.a),
                        Operate(stage.colorOp, c1.b, c2.b, factor.a), current.a};
            if (stage.alphaOp != D3DTOP_DISABLE) {
                result.a = Operate(stage.alphaOp, arg(stage.alphaArg1).a, arg(stage.alphaArg2).a, factor.a);
            }
            current = result;
        }
        std::uint32_t& pixel = row[px];
        if (!p.blendEnabled) {
            pixel = Pack(current);
            continue;
        }
        Rgba dest = Unpack(pixel);
        if (!p.targetHasAlpha) dest.a = 255;
        const auto channel = [&](int src, int dst, bool alpha) {
            const int fs = BlendFactor(p.sourceBlend, src, current.a, dst, dest.a, alpha);
            const int fd = BlendFactor(p.destinationBlend, src, current.a, dst, dest.a, alpha);
            return std::min(Mul(src, fs) + Mul(dst, fd), 255);
        };
        pixel = Pack({channel(current.r, dest.r, false), channel(current.g, dest.g, false),
                      channel(current.b, dest.b, false), channel(current.a, dest.a, true)});
    }
}

// [SECTION] Fast path
// Sprites drawn at their own size: one stage of texture (times a constant diffuse colour),
// texels landing exactly on pixel centres, clamped, written or blended by source alpha. The result is the
// same as the general path's, with the per-pixel work reduced to a fetch and a packed blend.
struct CopySetup {
    bool simple = false;   // one texture stage, constant diffuse, written or blended by source alpha
    bool usable = false;   // and one texel per pixel on texel centres
    bool modulate = false; // times the constant diffuse colour
    Rgba diffuse{255, 255, 255, 255};
    bool blend = false; // source alpha over the destination
    double u0 = 0.0;    // texel column of pixel x is x + u0
    double v0 = 0.0;    // texel row of pixel row y is y + v0
};

bool IsWhole(double v) { return std::abs(v - std::round(v)) < 1e-4; }

CopySetup MakeCopySetup(const TriangleSetup& t) {
    CopySetup c;
    const Pipeline& p = *t.pipeline;
    if (p.stageCount != 1) return c;
    const Stage& stage = p.stages[0];
    if (!stage.usesTexture || stage.sampler.texels == nullptr) return c;
    const auto isPair = [](DWORD op, DWORD a1, DWORD a2, bool& modulate) {
        const auto texture = [](DWORD a) { return (a & 0xF) == D3DTA_TEXTURE; };
        const auto diffuse = [](DWORD a) { return (a & 0xF) == D3DTA_DIFFUSE || (a & 0xF) == D3DTA_CURRENT; };
        if (op == D3DTOP_SELECTARG1 && texture(a1)) return true;
        if (op == D3DTOP_SELECTARG2 && texture(a2)) return true;
        if (op == D3DTOP_MODULATE && ((texture(a1) && diffuse(a2)) || (diffuse(a1) && texture(a2)))) {
            modulate = true;
            return true;
        }
        return false;
    };
    bool colorModulate = false;
    bool alphaModulate = false;
    if (!isPair(stage.colorOp, stage.colorArg1, stage.colorArg2, colorModulate)) return c;
    if (!isPair(stage.alphaOp, stage.alphaArg1, stage.alphaArg2, alphaModulate)) return c;
    if (colorModulate != alphaModulate) return c;
    for (const Plane& plane : t.color) {
        if (plane.dx != 0.0 || plane.dy != 0.0) return c;
    }
    c.diffuse = Clamped(t.color[0].base, t.color[1].base, t.color[2].base, t.color[3].base);
    c.modulate =
        colorModulate && !(c.diffuse.r == 255 && c.diffuse.g == 255 && c.diffuse.b == 255 && c.diffuse.a == 255);
    if (p.blendEnabled) {
        if (p.sourceBlend != D3DBLEND_SRCALPHA || p.destinationBlend != D3DBLEND_INVSRCALPHA) return c;
        c.blend = true;
    }
    c.simple = true;
    const Sampler& s = stage.sampler;
    if (s.addressU != D3DTADDRESS_CLAMP || s.addressV != D3DTADDRESS_CLAMP) return c;
    const Plane* uv = t.uv[s.coordSet];
    const double w = s.width;
    const double h = s.height;
    // One texel per pixel, no turn, and pixel centres on texel centres (so both filters fetch one texel).
    if (std::abs(uv[0].dx * w - 1.0) > 1e-6 || std::abs(uv[0].dy) > 1e-9 || std::abs(uv[1].dx) > 1e-9 ||
        std::abs(uv[1].dy * h - 1.0) > 1e-6) {
        return c;
    }
    c.u0 = uv[0].base * w - 0.5;
    c.v0 = uv[1].base * h - 0.5;
    const double fx = c.u0 - t.x0; // texel x of pixel x is x + fx
    const double fy = c.v0 - t.y0;
    if (!IsWhole(fx) || !IsWhole(fy)) return c;
    c.u0 = std::round(fx);
    c.v0 = std::round(fy);
    c.usable = true;
    return c;
}

inline std::uint32_t MulLanes(std::uint32_t lanes, std::uint32_t factor) {
    const std::uint32_t t = lanes * factor + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline std::uint32_t Modulated(std::uint32_t src, const CopySetup& c) {
    if (!c.modulate) return src;
    const Rgba q = Unpack(src);
    return Pack({Mul(q.r, c.diffuse.r), Mul(q.g, c.diffuse.g), Mul(q.b, c.diffuse.b), Mul(q.a, c.diffuse.a)});
}

// Source alpha over the destination, with the general path's rounding.
inline std::uint32_t BlendOver(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t a = src >> 24;
    // Opaque and clear texels give exactly what the blend would.
    if (a == 255) return src;
    if (a == 0) return dst;
    const std::uint32_t ia = 255 - a;
    const std::uint32_t rb = MulLanes(src & 0x00FF00FFu, a) + MulLanes(dst & 0x00FF00FFu, ia);
    const std::uint32_t ag = MulLanes((src >> 8) & 0x00FF00FFu, a) + MulLanes((dst >> 8) & 0x00FF00FFu, ia);
    return rb | (ag << 8);
}

#if defined(__SSE2__)
// x × y / 255 rounded, in eight 16-bit lanes.
inline __m128i MulLanes16(__m128i x, __m128i y) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

inline __m128i AlphaLanes(__m128i pixels16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, 0xFF), 0xFF); }

// Four pixels: modulated by the diffuse lanes (when given), then blended over the destination.
inline __m128i BlendFour(__m128i src, __m128i dst, const __m128i* diffuse16) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    __m128i slo = _mm_unpacklo_epi8(src, zero);
    __m128i shi = _mm_unpackhi_epi8(src, zero);
    if (diffuse16 != nullptr) {
        slo = MulLanes16(slo, *diffuse16);
        shi = MulLanes16(shi, *diffuse16);
    }
    const __m128i alo = AlphaLanes(slo);
    const __m128i ahi = AlphaLanes(shi);
    const __m128i dlo = _mm_unpacklo_epi8(dst, zero);
    const __m128i dhi = _mm_unpackhi_epi8(dst, zero);
    const __m128i lo = _mm_add_epi16(MulLanes16(slo, alo), MulLanes16(dlo, _mm_sub_epi16(full, alo)));
    const __m128i hi = _mm_add_epi16(MulLanes16(shi, ahi), MulLanes16(dhi, _mm_sub_epi16(full, ahi)));
    return _mm_packus_epi16(lo, hi);
}
#endif

// False when the span would fetch outside the texture; the general path then clamps.
bool CopySpan(const TriangleSetup& t, const CopySetup& c, int py, int xs, int xe) {
    const Pipeline& p = *t.pipeline;
    const Sampler& s = p.stages[0].sampler;
    const long tx0 = static_cast<long>(c.u0) + xs;
    const long tx1 = static_cast<long>(c.u0) + xe;
    const long ty = static_cast<long>(c.v0) + py;
    if (tx0 < 0 || tx1 >= s.width || ty < 0 || ty >= s.height) return false;
    const std::uint32_t* texel = s.texels + ty * s.width + tx0;
    std::uint32_t* out = p.target + static_cast<std::ptrdiff_t>(py) * p.targetWidth + xs;
    const std::uint32_t keepAlpha = p.targetHasAlpha ? 0u : 0xFF000000u;
    int x = xs;
#if defined(__SSE2__)
    if (c.blend) {
        const auto lane = [](int v) { return static_cast<short>(v); };
        const __m128i diffuse16 =
            _mm_set_epi16(lane(c.diffuse.a), lane(c.diffuse.r), lane(c.diffuse.g), lane(c.diffuse.b), lane(c.diffuse.a),
                          lane(c.diffuse.r), lane(c.diffuse.g), lane(c.diffuse.b));
        const __m128i keep = _mm_set1_epi32(static_cast<int>(keepAlpha));
        for (; x + 3 <= xe; x += 4, texel += 4, out += 4) {
            const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texel));
            const __m128i dst = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(out)), keep);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), BlendFour(src, dst, c.modulate ? &diffuse16 : nullptr));
        }
    }
#endif
    for (; x <= xe; ++x, ++texel, ++out) {
        const std::uint32_t src = Modulated(*texel, c);
        *out = c.blend ? BlendOver(src, *out | keepAlpha) : src;
    }
    return true;
}

// Any affine mapping and filter: sampled as the general path samples, blended with its rounding.
void SimpleSpan(const TriangleSetup& t, const CopySetup& c, int py, int xs, int xe) {
    const Pipeline& p = *t.pipeline;
    const Sampler& s = p.stages[0].sampler;
    const Plane* uv = t.uv[s.coordSet];
    const double rowY = py - t.y0;
    const bool linear = t.linear[0];
    std::uint32_t* out = p.target + static_cast<std::ptrdiff_t>(py) * p.targetWidth;
    const std::uint32_t keepAlpha = p.targetHasAlpha ? 0u : 0xFF000000u;
    for (int px = xs; px <= xe; ++px) {
        // The same sums in the same order as the general path, so both fetch the same texels.
        const auto u = static_cast<float>(uv[0].base + uv[0].dx * (px - t.x0) + uv[0].dy * rowY);
        const auto v = static_cast<float>(uv[1].base + uv[1].dx * (px - t.x0) + uv[1].dy * rowY);
        const std::uint32_t texel = linear ? SampleLinearArgb(s, u, v) : SamplePointArgb(s, u, v);
        const std::uint32_t src = Modulated(texel, c);
        out[px] = c.blend ? BlendOver(src, out[px] | keepAlpha) : src;
    }
}

// [SECTION] Triangle set-up

Plane MakePlane(double a0, double a1, double a2, double dx1, double dy1, double dx2, double dy2, double area) {
    const double d1 = a1 - a0;
    const double d2 = a2 - a0;
    return {a0, (d1 * dy2 - d2 * dy1) / area, (d2 * dx1 - d1 * dx2) / area};
}

} // namespace

void RasterizeTriangle(const Pipeline& p, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
    const RasterVertex* v[3] = {&a, &b, &c};
    std::int64_t X[3];
    std::int64_t Y[3];
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(v[i]->x) || !std::isfinite(v[i]->y)) return;
        X[i] = std::llround(std::clamp(v[i]->x, -kMaxCoordinate, kMaxCoordinate) * kSub);
        Y[i] = std::llround(std::clamp(v[i]->y, -kMaxCoordinate, kMaxCoordinate) * kSub);
    }
    std::int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
    if (area == 0) return;
    // With y pointing down a positive area is a clockwise triangle on screen.
    if ((p.cullMode == D3DCULL_CW && area > 0) || (p.cullMode == D3DCULL_CCW && area < 0)) return;
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        area = -area;
    }

    const std::int64_t minX = std::min({X[0], X[1], X[2]});
    const std::int64_t maxX = std::max({X[0], X[1], X[2]});
    const std::int64_t minY = std::min({Y[0], Y[1], Y[2]});
    const std::int64_t maxY = std::max({Y[0], Y[1], Y[2]});
    const auto left = static_cast<int>(std::max<std::int64_t>(CeilDiv(minX, 1 << kSubBits), p.clipLeft));
    const auto right = static_cast<int>(std::min<std::int64_t>(FloorDiv(maxX, 1 << kSubBits), p.clipRight - 1));
    const auto top = static_cast<int>(std::max<std::int64_t>(CeilDiv(minY, 1 << kSubBits), p.clipTop));
    const auto bottom = static_cast<int>(std::min<std::int64_t>(FloorDiv(maxY, 1 << kSubBits), p.clipBottom - 1));
    if (left > right || top > bottom) return;

    // Edge i runs from vertex i to vertex i+1; inside is where every edge function is positive, and a pixel
    // exactly on an edge belongs to it only when the edge is a top or a left edge.
    struct Edge {
        std::int64_t ax, ay, dx, dy, bias;
    };
    Edge edges[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        Edge& e = edges[i];
        e.ax = X[i];
        e.ay = Y[i];
        e.dx = X[j] - X[i];
        e.dy = Y[j] - Y[i];
        const bool topLeft = e.dy < 0 || (e.dy == 0 && e.dx > 0);
        e.bias = topLeft ? 0 : -1;
    }

    TriangleSetup t;
    t.pipeline = &p;
    t.x0 = static_cast<double>(X[0]) / kSub;
    t.y0 = static_cast<double>(Y[0]) / kSub;
    const double dx1 = static_cast<double>(X[1] - X[0]) / kSub;
    const double dy1 = static_cast<double>(Y[1] - Y[0]) / kSub;
    const double dx2 = static_cast<double>(X[2] - X[0]) / kSub;
    const double dy2 = static_cast<double>(Y[2] - Y[0]) / kSub;
    const double areaPixels = dx1 * dy2 - dx2 * dy1;
    t.color[0] = MakePlane(v[0]->a, v[1]->a, v[2]->a, dx1, dy1, dx2, dy2, areaPixels);
    t.color[1] = MakePlane(v[0]->r, v[1]->r, v[2]->r, dx1, dy1, dx2, dy2, areaPixels);
    t.color[2] = MakePlane(v[0]->g, v[1]->g, v[2]->g, dx1, dy1, dx2, dy2, areaPixels);
    t.color[3] = MakePlane(v[0]->b, v[1]->b, v[2]->b, dx1, dy1, dx2, dy2, areaPixels);
    for (int set = 0; set < kMaxCoordSets; ++set) {
        for (int k = 0; k < 2; ++k) {
            t.uv[set][k] =
                MakePlane(v[0]->uv[set][k], v[1]->uv[set][k], v[2]->uv[set][k], dx1, dy1, dx2, dy2, areaPixels);
        }
    }
    // Magnification or minification, from how many texels one pixel step covers.
    for (int s = 0; s < p.stageCount; ++s) {
        const Sampler& sampler = p.stages[static_cast<std::size_t>(s)].sampler;
        const Plane* uv = t.uv[sampler.coordSet];
        const double w = sampler.width;
        const double h = sampler.height;
        const double rho =
            std::max({std::abs(uv[0].dx) * w, std::abs(uv[0].dy) * w, std::abs(uv[1].dx) * h, std::abs(uv[1].dy) * h});
        const D3DTEXTUREFILTERTYPE filter = rho > 1.0 + 1e-6 ? sampler.minFilter : sampler.magFilter;
        t.linear[s] = filter == D3DTEXF_LINEAR;
    }

    const CopySetup copy = MakeCopySetup(t);
    for (int py = top; py <= bottom; ++py) {
        std::int64_t xs = left;
        std::int64_t xe = right;
        const std::int64_t sy = static_cast<std::int64_t>(py) << kSubBits;
        for (const Edge& e : edges) {
            // E(px) = dx (sy - ay) - dy (px·256 - ax); the pixel is in when E + bias >= 0.
            const std::int64_t at0 = e.dx * (sy - e.ay) + e.dy * e.ax + e.bias;
            const std::int64_t slope = -e.dy * (std::int64_t{1} << kSubBits);
            if (slope == 0) {
                if (at0 < 0) xe = xs - 1;
            } else if (slope > 0) {
                xs = std::max(xs, CeilDiv(-at0, slope));
            } else {
                xe = std::min(xe, FloorDiv(-at0, slope));
            }
        }
        if (xs > xe) continue;
        if (copy.usable && CopySpan(t, copy, py, static_cast<int>(xs), static_cast<int>(xe))) continue;
        if (copy.simple) {
            SimpleSpan(t, copy, py, static_cast<int>(xs), static_cast<int>(xe));
        } else {
            ShadeSpan(t, py, static_cast<int>(xs), static_cast<int>(xe));
        }
    }
}

void FillRect(std::uint32_t* target, int targetWidth, int left, int top, int right, int bottom, std::uint32_t argb) {
    for (int y = top; y < bottom; ++y) {
        std::fill(target + static_cast<std::ptrdiff_t>(y) * targetWidth + left,
                  target + static_cast<std::ptrdiff_t>(y) * targetWidth + right, argb);
    }
}

} // namespace d3d8soft

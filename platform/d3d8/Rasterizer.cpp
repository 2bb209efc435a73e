// Triangle set-up, span walking, texture stages, sampling and blending of the software device.
//
// [SECTION] Arithmetic and sampling
// [SECTION] Texture stages, blending and the general span
// [SECTION] Fast path
// [SECTION] Triangle set-up
#include "Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "BlendArithmetic.h"
#include "CopySpans.h"
#include "WideSpans.h"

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

// Texture coordinates in texels as 16.16 fixed point, stepped from pixel to pixel along a span as a
// hardware rasteriser steps them; every road through the rasteriser uses these same sums.
constexpr int kFixBits = 16;
constexpr double kFixOne = 1 << kFixBits;
// Keeps start + n × step within 64 bits for any span; far past the texture only the addressing mode matters.
constexpr double kFixLimit = 1099511627776.0; // 2^40

std::int64_t ToFixed(double texels) {
    double v = texels * kFixOne;
    if (!(v > -kFixLimit)) v = -kFixLimit; // NaN as well
    if (v > kFixLimit) v = kFixLimit;
    // Rounded half away from zero, without a library call.
    return v < 0.0 ? -static_cast<std::int64_t>(0.5 - v) : static_cast<std::int64_t>(v + 0.5);
}

// Texel index (floor) of a fixed-point coordinate, kept within ±kMaxCoordinate for the addressing modes.
inline int TexelOf(std::int64_t fixed) {
    constexpr auto kLimit = static_cast<std::int64_t>(kMaxCoordinate);
    return static_cast<int>(std::clamp<std::int64_t>(fixed >> kFixBits, -kLimit, kLimit));
}

std::uint32_t SamplePointArgb(const Sampler& s, std::int64_t u, std::int64_t v) {
    const int x = Address(TexelOf(u), s.width, s.addressU);
    const int y = Address(TexelOf(v), s.height, s.addressV);
    return s.texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x)];
}

// Weight of the second texel of a pair, 0..256, from the fraction rounded to 1/256.
inline std::uint32_t WeightOf(std::int64_t fixed) { return static_cast<std::uint32_t>(((fixed & 0xFFFF) + 128) >> 8); }

// Bilinear between the four nearest texel centres, which sit at (i + 0.5) / size; u and v already carry
// the half-texel shift. Per channel: top = a (256 - wx) + b wx, bottom likewise,
// value = (top (256 - wy) + bottom wy + 32768) >> 16, worked two channels at a time (16-bit lanes across,
// 32-bit lanes down).
std::uint32_t SampleLinearArgb(const Sampler& s, std::int64_t u, std::int64_t v) {
    const int ix0 = TexelOf(u);
    const int iy0 = TexelOf(v);
    const std::uint32_t wx = WeightOf(u);
    const std::uint32_t wy = WeightOf(v);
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
    std::int64_t uvStep[kMaxStages][2] = {}; // each stage's fixed-point texel step from pixel to pixel
    double x0 = 0.0;
    double y0 = 0.0;
};

// The fixed-point coordinates of one span: at its first pixel and the step from pixel to pixel. Each span
// starts afresh from the plane, so the rounding of the step does not carry from row to row.
struct SpanCoord {
    std::int64_t start = 0;
    std::int64_t step = 0;
};

// Coordinate k (0: u, 1: v) of stage s for the span from (xs, py).
SpanCoord MakeSpanCoord(const TriangleSetup& t, int s, int k, int py, int xs) {
    const Sampler& sampler = t.pipeline->stages[static_cast<std::size_t>(s)].sampler;
    const Plane& plane = t.uv[sampler.coordSet][k];
    const double value = plane.base + plane.dx * (xs - t.x0) + plane.dy * (py - t.y0);
    const int size = k == 0 ? sampler.width : sampler.height;
    return {ToFixed(value * size - (t.linear[s] ? 0.5 : 0.0)), t.uvStep[s][k]};
}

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
    SpanCoord coords[kMaxStages][2];
    for (int s = 0; s < p.stageCount; ++s) {
        for (int k = 0; k < 2; ++k) coords[s][k] = MakeSpanCoord(t, s, k, py, xs);
    }
    for (int px = xs; px <= xe; ++px) {
        const Rgba diffuse = Clamped(at(t.color[0], px), at(t.color[1], px), at(t.color[2], px), at(t.color[3], px));
        Rgba current = diffuse;
        for (int s = 0; s < p.stageCount; ++s) {
            const Stage& stage = p.stages[static_cast<std::size_t>(s)];
            Rgba texel = kWhite;
            if (stage.usesTexture && stage.sampler.texels != nullptr) {
                const std::int64_t n = px - xs;
                const std::int64_t u = coords[s][0].start + coords[s][0].step * n;
                const std::int64_t v = coords[s][1].start + coords[s][1].step * n;
                texel =
                    Unpack(t.linear[s] ? SampleLinearArgb(stage.sampler, u, v) : SamplePointArgb(stage.sampler, u, v));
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

inline std::uint32_t Modulated(std::uint32_t src, const CopySetup& c) {
    return c.modulate ? ModulateArgb(src, Pack(c.diffuse)) : src;
}

#if defined(__SSE2__)
inline __m128i AlphaLanes(__m128i pixels16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, 0xFF), 0xFF); }

#endif

// False when the span would fetch outside the texture; the general path then clamps.
bool CopySpan(const TriangleSetup& t, const CopySetup& c, int py, int xs, int xe) {
    const Pipeline& p = *t.pipeline;
    const Sampler& s = p.stages[0].sampler;
    const long tx0 = static_cast<long>(c.u0) + xs;
    const long tx1 = static_cast<long>(c.u0) + xe;
    const long ty = static_cast<long>(c.v0) + py;
    if (tx0 < 0 || tx1 >= s.width || ty < 0 || ty >= s.height) return false;
    CopyRun run;
    run.source = s.texels + ty * s.width + tx0;
    run.target = p.target + static_cast<std::ptrdiff_t>(py) * p.targetWidth + xs;
    run.count = xe - xs + 1;
    run.modulate = c.modulate;
    run.diffuse = Pack(c.diffuse);
    run.blend = c.blend;
    run.opaqueDestination = !p.targetHasAlpha;
    DrawCopyRun(run, p.spanWidth);
    return true;
}

// Any affine mapping and filter: sampled as the general path samples, blended with its rounding.
void SimpleSpan(const TriangleSetup& t, const CopySetup& c, int py, int xs, int xe) {
    const Pipeline& p = *t.pipeline;
    const Sampler& s = p.stages[0].sampler;
    const bool linear = t.linear[0];
    const SpanCoord cu = MakeSpanCoord(t, 0, 0, py, xs);
    const SpanCoord cv = MakeSpanCoord(t, 0, 1, py, xs);
    std::uint32_t* out = p.target + static_cast<std::ptrdiff_t>(py) * p.targetWidth;
    const std::uint32_t keepAlpha = p.targetHasAlpha ? 0u : 0xFF000000u;
    std::int64_t u = cu.start;
    std::int64_t v = cv.start;
    for (int px = xs; px <= xe; ++px, u += cu.step, v += cv.step) {
        const std::uint32_t texel = linear ? SampleLinearArgb(s, u, v) : SamplePointArgb(s, u, v);
        const std::uint32_t src = Modulated(texel, c);
        out[px] = c.blend ? BlendOver(src, out[px] | keepAlpha) : src;
    }
}

#if defined(__SSE2__)
// Two pixels in 16-bit lanes: modulated by the diffuse lanes (when given), then written or blended.
inline __m128i FinishPair(__m128i src16, __m128i dst, bool low, const __m128i* diffuse16, bool blend) {
    if (diffuse16 != nullptr) src16 = MulLanes16(src16, *diffuse16);
    if (!blend) return src16;
    const __m128i zero = _mm_setzero_si128();
    const __m128i d16 = low ? _mm_unpacklo_epi8(dst, zero) : _mm_unpackhi_epi8(dst, zero);
    const __m128i a = AlphaLanes(src16);
    return _mm_add_epi16(MulLanes16(src16, a), MulLanes16(d16, _mm_sub_epi16(_mm_set1_epi16(255), a)));
}

// Texel columns of four pixels in the low four 16-bit lanes and rows in the high four, clamped to [0, last];
// the saturating pack keeps far-off coordinates far off.
inline __m128i TexelLanes(__m128i u, __m128i v, __m128i last) {
    const __m128i both = _mm_packs_epi32(_mm_srai_epi32(u, kFixBits), _mm_srai_epi32(v, kFixBits));
    return _mm_min_epi16(_mm_max_epi16(both, _mm_setzero_si128()), last);
}

// Texel indices row × pitch + column of four pixels from TexelLanes; pitchPairs holds (1, pitch) pairs.
inline std::array<std::size_t, 4> TexelIndices(__m128i texels, __m128i pitchPairs) {
    const __m128i pairs = _mm_unpacklo_epi16(texels, _mm_srli_si128(texels, 8));
    alignas(16) std::int32_t index[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_madd_epi16(pairs, pitchPairs));
    return {static_cast<std::size_t>(index[0]), static_cast<std::size_t>(index[1]), static_cast<std::size_t>(index[2]),
            static_cast<std::size_t>(index[3])};
}

// What every nearest-texel run of a triangle on the eight-pixel road shares.
NearestRun NearestRunOf(const TriangleSetup& t, const CopySetup& c) {
    const Pipeline& p = *t.pipeline;
    const Sampler& s = p.stages[0].sampler;
    NearestRun run;
    run.texels = s.texels;
    run.width = s.width;
    run.height = s.height;
    run.rowEnd = p.targetWidth;
    run.modulate = c.modulate;
    run.diffuse = Pack(c.diffuse);
    run.blend = c.blend;
    run.opaqueDestination = !p.targetHasAlpha;
    return run;
}

// A run [xs, xe] of row py on the eight-pixel road, from column nextFrom on with the next triangle's
// coordinates; every lane it computes must fit 32 bits.
void NearestSpan(NearestRun run, const TriangleSetup& t, int py, int xs, int xe, const TriangleSetup* next = nullptr,
                 int nextFrom = 0) {
    const SpanCoord cu = MakeSpanCoord(t, 0, 0, py, xs);
    const SpanCoord cv = MakeSpanCoord(t, 0, 1, py, xs);
    run.row = t.pipeline->target + static_cast<std::ptrdiff_t>(py) * t.pipeline->targetWidth;
    run.xs = xs;
    run.xe = xe;
    run.u = cu.start;
    run.v = cv.start;
    run.du = cu.step;
    run.dv = cv.step;
    if (next != nullptr) {
        const SpanCoord nu = MakeSpanCoord(*next, 0, 0, py, nextFrom);
        const SpanCoord nv = MakeSpanCoord(*next, 0, 1, py, nextFrom);
        run.switchAt = nextFrom;
        run.nextU = nu.start;
        run.nextV = nv.start;
        run.nextDu = nu.step;
        run.nextDv = nv.step;
    }
    DrawNearestRunWide(run);
}

// Turned and scaled sprites with clamped addressing, four pixels at a time (nearest texels eight at a time where
// the processor has AVX2), coordinates stepped in 32-bit lanes; the same texels, weights and rounding as
// SimpleSpan. Spans whose coordinates leave 32 bits go there.
// lanesFit: the caller has found that every lane fits for any run of the triangle (and of next) on these rows.
void ClampedSpan(const TriangleSetup& t, const CopySetup& c, int py, int xs, int xe, bool lanesFit,
                 const TriangleSetup* next = nullptr, int nextFrom = 0) {
    const Pipeline& p = *t.pipeline;
    const Sampler& s = p.stages[0].sampler;
    const bool linear = t.linear[0];
    const bool wide = !linear && p.spanWidth == SpanWidth::Widest && HasWideSpans();
    const std::int64_t group = wide ? 8 : 4;
    const auto coord = [&](const TriangleSetup& owner, int k, int from) {
        return MakeSpanCoord(owner, 0, k, py, from);
    };
    // Every lane a group computes, from the first pixel's offset `from` to the last's `to`, must fit 32 bits.
    const auto fits = [group](const SpanCoord& at, std::int64_t from, std::int64_t to) {
        constexpr std::int64_t kLow = INT32_MIN;
        constexpr std::int64_t kHigh = INT32_MAX;
        const std::int64_t first = at.start + at.step * from;
        const std::int64_t end = at.start + at.step * to;
        const std::int64_t stride = at.step * group;
        return first >= kLow && first <= kHigh && end >= kLow && end <= kHigh && stride >= kLow && stride <= kHigh;
    };
    const std::int64_t lanes = (static_cast<std::int64_t>(xe - xs) + group) & ~(group - 1);
    const SpanCoord cu = coord(t, 0, xs);
    const SpanCoord cv = coord(t, 1, xs);
    SpanCoord nu;
    SpanCoord nv;
    bool inRange = lanesFit || (fits(cu, 0, lanes - 1) && fits(cv, 0, lanes - 1));
    if (next != nullptr) {
        nu = coord(*next, 0, nextFrom);
        nv = coord(*next, 1, nextFrom);
        const std::int64_t to = static_cast<std::int64_t>(xe) + group - 1 - nextFrom;
        inRange = inRange && (lanesFit || (fits(nu, 1 - group, to) && fits(nv, 1 - group, to)));
    }
    if (!inRange) {
        if (next == nullptr) {
            SimpleSpan(t, c, py, xs, xe);
        } else {
            SimpleSpan(t, c, py, xs, nextFrom - 1);
            SimpleSpan(*next, c, py, nextFrom, xe);
        }
        return;
    }
    if (wide) {
        NearestSpan(NearestRunOf(t, c), t, py, xs, xe, next, nextFrom);
        return;
    }
    const auto lane32 = [](std::int64_t value) { return static_cast<int>(value); };
    // The lanes of pixels px .. px + 3 of a run whose coordinates start at column `from`.
    const auto lanesAt = [&](const SpanCoord& at, int from, int px) {
        const std::int64_t value = at.start + at.step * (px - from);
        return _mm_set_epi32(lane32(value + 3 * at.step), lane32(value + 2 * at.step), lane32(value + at.step),
                             lane32(value));
    };
    __m128i u = lanesAt(cu, xs, xs);
    __m128i v = lanesAt(cv, xs, xs);
    __m128i stepU = _mm_set1_epi32(lane32(cu.step * 4));
    __m128i stepV = _mm_set1_epi32(lane32(cv.step * 4));
    // From this column on the pixels take the next triangle's coordinates.
    int switchAt = next != nullptr ? nextFrom : INT32_MAX;
    const auto lane = [](int value) { return static_cast<short>(value); };
    // Linear pairs need their second texel inside too: their first stops one short of the edge.
    const int pairs = linear ? 1 : 0;
    const __m128i last = _mm_set_epi16(
        lane(s.height - 1 - pairs), lane(s.height - 1 - pairs), lane(s.height - 1 - pairs), lane(s.height - 1 - pairs),
        lane(s.width - 1 - pairs), lane(s.width - 1 - pairs), lane(s.width - 1 - pairs), lane(s.width - 1 - pairs));
    const __m128i pitchPairs = _mm_set1_epi32((s.width << 16) | 1);
    const __m128i diffuse16 = _mm_set_epi16(lane(c.diffuse.a), lane(c.diffuse.r), lane(c.diffuse.g), lane(c.diffuse.b),
                                            lane(c.diffuse.a), lane(c.diffuse.r), lane(c.diffuse.g), lane(c.diffuse.b));
    const __m128i* modulate = c.modulate ? &diffuse16 : nullptr;
    const __m128i keep = _mm_set1_epi32(p.targetHasAlpha ? 0 : static_cast<int>(0xFF000000u));
    const std::uint32_t* texels = s.texels;
    const std::size_t pitch = static_cast<std::size_t>(s.width);
    std::uint32_t* out = p.target + static_cast<std::ptrdiff_t>(py) * p.targetWidth;
    // One loop for each filter and blend, so that neither is asked about in it.
    const auto run = [&](auto linearTag, auto blendTag) {
        constexpr bool kLinear = decltype(linearTag)::value;
        constexpr bool kBlend = decltype(blendTag)::value;
        for (int px = xs; px <= xe; px += 4, u = _mm_add_epi32(u, stepU), v = _mm_add_epi32(v, stepV)) {
            __m128i gu = u;
            __m128i gv = v;
            if (px + 3 >= switchAt) {
                const __m128i su = lanesAt(nu, nextFrom, px);
                const __m128i sv = lanesAt(nv, nextFrom, px);
                if (px < switchAt) {
                    const __m128i before =
                        _mm_cmpgt_epi32(_mm_set1_epi32(switchAt), _mm_set_epi32(px + 3, px + 2, px + 1, px));
                    gu = _mm_or_si128(_mm_and_si128(before, u), _mm_andnot_si128(before, su));
                    gv = _mm_or_si128(_mm_and_si128(before, v), _mm_andnot_si128(before, sv));
                } else {
                    gu = su;
                    gv = sv;
                }
                u = su;
                v = sv;
                stepU = _mm_set1_epi32(lane32(nu.step * 4));
                stepV = _mm_set1_epi32(lane32(nv.step * 4));
                switchAt = INT32_MAX;
            }
            const __m128i clampedTexels = TexelLanes(gu, gv, last);
            const std::array<std::size_t, 4> at = TexelIndices(clampedTexels, pitchPairs);
            __m128i lo;
            __m128i hi;
            if constexpr (kLinear) {
                // Each pixel reads the texel pair at (xa, ya) and the pair below, with xa = clamp(floor, 0, w - 2).
                // Where clamping makes both texels of a pair one texel, the weight moves wholly onto that texel,
                // which gives the same sums: c × (256 - w) + c × w = c × 256.
                const __m128i mask = _mm_set1_epi32(0xFFFF);
                const __m128i half = _mm_set1_epi32(128);
                const __m128i full = _mm_set1_epi16(256);
                const __m128i wu = _mm_srli_epi32(_mm_add_epi32(_mm_and_si128(gu, mask), half), 8);
                const __m128i wv = _mm_srli_epi32(_mm_add_epi32(_mm_and_si128(gv, mask), half), 8);
                __m128i w = _mm_packs_epi32(wu, wv);
                const __m128i floors = _mm_packs_epi32(_mm_srai_epi32(gu, kFixBits), _mm_srai_epi32(gv, kFixBits));
                w = _mm_andnot_si128(_mm_cmplt_epi16(floors, _mm_setzero_si128()), w);
                const __m128i over = _mm_cmpgt_epi16(floors, last);
                w = _mm_or_si128(_mm_andnot_si128(over, w), _mm_and_si128(over, full));
                // 16-bit lanes (256 - w, w): the multiply-add's weights for the first and second texel.
                const __m128i inverse = _mm_sub_epi16(full, w);
                const __m128i wx = _mm_unpacklo_epi16(inverse, w);
                const __m128i wy = _mm_unpackhi_epi16(inverse, w);
                const __m128i zero = _mm_setzero_si128();
                const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
                const __m128i round = _mm_set1_epi32(32768 * 256 + 32768);
                __m128i pixel[4];
                for (int k = 0; k < 4; ++k) {
                    const std::uint32_t* texel = texels + at[static_cast<std::size_t>(k)];
                    const __m128i upper = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texel));
                    const __m128i lower = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texel + pitch));
                    // Channels of the two texels side by side: (c0.b, c1.b, c0.g, c1.g, ...).
                    const __m128i up = _mm_unpacklo_epi8(_mm_unpacklo_epi8(upper, _mm_srli_si128(upper, 4)), zero);
                    const __m128i down = _mm_unpacklo_epi8(_mm_unpacklo_epi8(lower, _mm_srli_si128(lower, 4)), zero);
                    const __m128i wxk = k == 0   ? _mm_shuffle_epi32(wx, 0x00)
                                        : k == 1 ? _mm_shuffle_epi32(wx, 0x55)
                                        : k == 2 ? _mm_shuffle_epi32(wx, 0xAA)
                                                 : _mm_shuffle_epi32(wx, 0xFF);
                    const __m128i wyk = k == 0   ? _mm_shuffle_epi32(wy, 0x00)
                                        : k == 1 ? _mm_shuffle_epi32(wy, 0x55)
                                        : k == 2 ? _mm_shuffle_epi32(wy, 0xAA)
                                                 : _mm_shuffle_epi32(wy, 0xFF);
                    // top and bottom (at most 255 × 256), then (top × iy + bottom × wy + 32768) >> 16 with signed
                    // 16-bit operands: both less 32768, which takes 32768 × (iy + wy) = 32768 × 256 off the sum.
                    const __m128i top = _mm_madd_epi16(up, wxk);
                    const __m128i bottom = _mm_madd_epi16(down, wxk);
                    const __m128i both = _mm_xor_si128(_mm_or_si128(top, _mm_slli_epi32(bottom, 16)), bias);
                    pixel[k] = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(both, wyk), round), 16);
                }
                lo = _mm_packs_epi32(pixel[0], pixel[1]);
                hi = _mm_packs_epi32(pixel[2], pixel[3]);
            } else {
                const __m128i texel = _mm_set_epi32(static_cast<int>(texels[at[3]]), static_cast<int>(texels[at[2]]),
                                                    static_cast<int>(texels[at[1]]), static_cast<int>(texels[at[0]]));
                lo = _mm_unpacklo_epi8(texel, _mm_setzero_si128());
                hi = _mm_unpackhi_epi8(texel, _mm_setzero_si128());
            }
            // The last pixels of a row go through a small buffer; the lanes past the span are computed from
            // clamped coordinates and thrown away.
            const int count = std::min(4, xe - px + 1);
            alignas(16) std::uint32_t spare[4] = {};
            std::uint32_t* destination = count == 4 ? out + px : spare;
            if (count < 4) std::copy(out + px, out + px + count, spare);
            __m128i* target = reinterpret_cast<__m128i*>(destination);
            const __m128i dst = kBlend ? _mm_or_si128(_mm_loadu_si128(target), keep) : _mm_setzero_si128();
            _mm_storeu_si128(target, _mm_packus_epi16(FinishPair(lo, dst, true, modulate, kBlend),
                                                      FinishPair(hi, dst, false, modulate, kBlend)));
            if (count < 4) std::copy(spare, spare + count, out + px);
        }
    };
    if (linear) {
        if (c.blend) {
            run(std::true_type{}, std::true_type{});
        } else {
            run(std::true_type{}, std::false_type{});
        }
    } else if (c.blend) {
        run(std::false_type{}, std::true_type{});
    } else {
        run(std::false_type{}, std::false_type{});
    }
}
#endif

// Whether ClampedSpan may take the triangle: clamped on both axes, and coordinates that stay finite.
bool ClampedSpanFits(const TriangleSetup& t) {
#if defined(__SSE2__)
    if (t.pipeline->spanWidth == SpanWidth::OnePixel) return false;
    const Sampler& s = t.pipeline->stages[0].sampler;
    // Linear pairs need two texels a side; indices are taken with 16-bit multiplies.
    if (s.addressU != D3DTADDRESS_CLAMP || s.addressV != D3DTADDRESS_CLAMP || s.width < 2 || s.height < 2 ||
        s.width > 32767 || s.height > 32767) {
        return false;
    }
    constexpr double kLimit = 1.0e30;
    for (const Plane& plane : t.uv[s.coordSet]) {
        if (!(std::abs(plane.base) < kLimit && std::abs(plane.dx) < kLimit && std::abs(plane.dy) < kLimit)) {
            return false;
        }
    }
    return true;
#else
    (void)t;
    return false;
#endif
}

// Whether every lane ClampedSpan computes for runs of the triangle within columns [left, right] and rows
// [top, bottom] fits 32 bits, so that it need not ask run by run. The lanes reach up to a group past a run on
// either side: over the box widened by kLaneMargin columns the coordinates stay within ±2^14 texels (2^30 in fixed
// point, where the steps' rounding, under a unit a pixel, cannot take them near 2^31) and a pixel's step within
// 2^10 texels (a group's stride within 2^29 in fixed point).
bool LanesFitOver(const TriangleSetup& t, int left, int top, int right, int bottom) {
    constexpr int kLaneMargin = 16;
    constexpr double kMaxTexels = 16384.0;
    constexpr double kMaxStep = 1024.0;
    const Sampler& s = t.pipeline->stages[0].sampler;
    const double sizes[2] = {static_cast<double>(s.width), static_cast<double>(s.height)};
    const double shift = t.linear[0] ? 0.5 : 0.0;
    for (int k = 0; k < 2; ++k) {
        const Plane& plane = t.uv[s.coordSet][k];
        if (!(std::abs(plane.dx * sizes[k]) <= kMaxStep)) return false;
        for (const int column : {left - kLaneMargin, right + kLaneMargin}) {
            for (const int row : {top, bottom}) {
                const double value = (plane.base + plane.dx * (column - t.x0) + plane.dy * (row - t.y0)) * sizes[k];
                if (!(std::abs(value - shift) <= kMaxTexels)) return false;
            }
        }
    }
    return true;
}

// [SECTION] Triangle set-up

Plane MakePlane(double a0, double a1, double a2, double dx1, double dy1, double dx2, double dy2, double area) {
    const double d1 = a1 - a0;
    const double d2 = a2 - a0;
    return {a0, (d1 * dy2 - d2 * dy1) / area, (d2 * dx1 - d1 * dx2) / area};
}

// A triangle snapped, wound clockwise and set up for drawing.
struct Prepared {
    const RasterVertex* v[3];
    std::int64_t X[3];
    std::int64_t Y[3];
    TriangleSetup t;
    CopySetup copy;
};

// False when the triangle draws nothing (not finite, no area, or culled).
bool Prepare(const Pipeline& p, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, Prepared& out) {
    const RasterVertex** v = out.v;
    v[0] = &a;
    v[1] = &b;
    v[2] = &c;
    std::int64_t* X = out.X;
    std::int64_t* Y = out.Y;
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(v[i]->x) || !std::isfinite(v[i]->y)) return false;
        X[i] = std::llround(std::clamp(v[i]->x, -kMaxCoordinate, kMaxCoordinate) * kSub);
        Y[i] = std::llround(std::clamp(v[i]->y, -kMaxCoordinate, kMaxCoordinate) * kSub);
    }
    std::int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
    if (area == 0) return false;
    // With y pointing down a positive area is a clockwise triangle on screen.
    if ((p.cullMode == D3DCULL_CW && area > 0) || (p.cullMode == D3DCULL_CCW && area < 0)) return false;
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        area = -area;
    }

    TriangleSetup& t = out.t;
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
        t.uvStep[s][0] = ToFixed(uv[0].dx * w);
        t.uvStep[s][1] = ToFixed(uv[1].dx * h);
    }

    out.copy = MakeCopySetup(t);
    return true;
}

// The rows of a triangle and, on each, the run of pixels inside it. Edge i runs from vertex i to vertex i+1;
// inside is where every edge function is positive, and a pixel exactly on an edge belongs to it only when the
// edge is a top or a left edge.
class RowWalker {
public:
    explicit RowWalker(const Prepared& prepared) {
        const Pipeline& p = *prepared.t.pipeline;
        const std::int64_t* X = prepared.X;
        const std::int64_t* Y = prepared.Y;
        const std::int64_t minX = std::min({X[0], X[1], X[2]});
        const std::int64_t maxX = std::max({X[0], X[1], X[2]});
        const std::int64_t minY = std::min({Y[0], Y[1], Y[2]});
        const std::int64_t maxY = std::max({Y[0], Y[1], Y[2]});
        m_left = static_cast<int>(std::max<std::int64_t>(CeilDiv(minX, 1 << kSubBits), p.clipLeft));
        m_right = static_cast<int>(std::min<std::int64_t>(FloorDiv(maxX, 1 << kSubBits), p.clipRight - 1));
        m_top = static_cast<int>(std::max<std::int64_t>(CeilDiv(minY, 1 << kSubBits), p.clipTop));
        m_bottom = static_cast<int>(std::min<std::int64_t>(FloorDiv(maxY, 1 << kSubBits), p.clipBottom - 1));
        if (Empty()) return;
        m_row = m_top;
        // E(px) = dx (sy - ay) - dy (px·256 - ax) with sy = py·256; the pixel is in when E + bias >= 0, that
        // is when M + S px >= 0 with M = dx (sy - ay) + dy ax + bias and S = -dy·256. The bound on px is
        // floor(M / |S|) (a right end when S < 0, minus a left end when S > 0); M grows by dx·256 a row, so
        // the quotient and remainder are stepped from row to row instead of divided anew. A triangle has at most
        // two left ends, two right ends and one horizontal edge; the slots it lacks hold ends that bound nothing,
        // so that each row is found without a branch on the kind of edge.
        int lefts = 0;
        int rights = 0;
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            const std::int64_t ax = X[i];
            const std::int64_t ay = Y[i];
            const std::int64_t dx = X[j] - X[i];
            const std::int64_t dy = Y[j] - Y[i];
            const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
            const std::int64_t slope = -dy * (std::int64_t{1} << kSubBits);
            const std::int64_t numerator =
                dx * ((static_cast<std::int64_t>(m_top) << kSubBits) - ay) + dy * ax + (topLeft ? 0 : -1);
            const std::int64_t step = dx * (std::int64_t{1} << kSubBits);
            if (slope == 0) {
                m_flatNumerator = numerator;
                m_flatStep = step;
                continue;
            }
            End& end = slope > 0 ? m_lefts[lefts++] : m_rights[rights++];
            end.divisor = slope < 0 ? -slope : slope;
            end.quotient = FloorDiv(numerator, end.divisor);
            end.remainder = numerator - end.quotient * end.divisor;
            end.stepQuotient = FloorDiv(step, end.divisor);
            end.stepRemainder = step - end.stepQuotient * end.divisor;
        }
    }

    bool Empty() const { return m_left > m_right || m_top > m_bottom; }
    int Left() const { return m_left; }
    int Right() const { return m_right; }
    int Top() const { return m_top; }
    int Bottom() const { return m_bottom; }

    // The run [xs, xe] of row py, empty when xs > xe; rows are asked for from top to bottom.
    void Span(int py, int& xs, int& xe) {
        xs = 0;
        xe = -1;
        if (Empty() || py < m_top || py > m_bottom) return;
        for (; m_row < py; ++m_row) NextRow();
        const std::int64_t from = std::max({std::int64_t{m_left}, -m_lefts[0].quotient, -m_lefts[1].quotient});
        const std::int64_t to = std::min({std::int64_t{m_right}, m_rights[0].quotient, m_rights[1].quotient});
        // A horizontal edge leaves the row out while its numerator is negative.
        if (from > to || m_flatNumerator < 0) return;
        xs = static_cast<int>(from);
        xe = static_cast<int>(to);
    }

private:
    // One end of the run: floor(M / divisor) as a quotient and a remainder in [0, divisor), with their steps.
    // The default one (never carrying) bounds nothing, from either side.
    struct End {
        std::int64_t quotient = std::int64_t{1} << 40;
        std::int64_t remainder = 0;
        std::int64_t divisor = 1;
        std::int64_t stepQuotient = 0;
        std::int64_t stepRemainder = 0;
    };

    static void Step(End& end) {
        const std::int64_t remainder = end.remainder + end.stepRemainder;
        const std::int64_t carry = remainder >= end.divisor ? 1 : 0;
        end.remainder = remainder - (end.divisor & -carry);
        end.quotient += end.stepQuotient + carry;
    }

    void NextRow() {
        Step(m_lefts[0]);
        Step(m_lefts[1]);
        Step(m_rights[0]);
        Step(m_rights[1]);
        m_flatNumerator += m_flatStep;
    }

    int m_left = 0;
    int m_right = -1;
    int m_top = 0;
    int m_bottom = -1;
    int m_row = 0;
    End m_lefts[2];
    End m_rights[2];
    std::int64_t m_flatNumerator = 0; // of the horizontal edge, if any
    std::int64_t m_flatStep = 0;
};

// How many rows ahead of the one drawn the destination is fetched: the rows lie 4 KiB apart and so share the
// first-level cache's sets, which hold only a few.
constexpr int kAhead = 2;

// The rows of a sprite lie a page apart, beyond what the hardware fetches ahead: asks for a row's pixels
// [from, to] (widened a little) while an earlier row is drawn.
void PrefetchRow(const Pipeline& p, int py, int from, int to, int left, int right) {
#if defined(__SSE2__)
    const std::uint32_t* ahead = p.target + static_cast<std::ptrdiff_t>(py) * p.targetWidth;
    const int first = std::max(from - 16, left);
    const int last = std::min(to + 16, right);
    for (int x = first; x <= last + 15; x += 16) {
        _mm_prefetch(reinterpret_cast<const char*>(ahead + std::min(x, last)), _MM_HINT_T0);
    }
#else
    (void)p, (void)py, (void)from, (void)to, (void)left, (void)right;
#endif
}

// One run of a triangle's row by the shortest road that gives the general path's pixels.
void DrawSpan(const Prepared& prepared, bool clamped, bool lanesFit, int py, int xs, int xe) {
    const TriangleSetup& t = prepared.t;
    const CopySetup& copy = prepared.copy;
    if (copy.usable && CopySpan(t, copy, py, xs, xe)) return;
    if (clamped) {
#if defined(__SSE2__)
        ClampedSpan(t, copy, py, xs, xe, lanesFit);
#else
        (void)lanesFit;
#endif
    } else if (copy.simple) {
        SimpleSpan(t, copy, py, xs, xe);
    } else {
        ShadeSpan(t, py, xs, xe);
    }
}

void Draw(const Prepared& prepared) {
    RowWalker rows(prepared);
    if (rows.Empty()) return;
    const Pipeline& p = *prepared.t.pipeline;
    const bool clamped = prepared.copy.simple && ClampedSpanFits(prepared.t);
    const bool lanesFit = clamped && LanesFitOver(prepared.t, rows.Left(), rows.Top(), rows.Right(), rows.Bottom());
    for (int py = rows.Top(); py <= rows.Bottom(); ++py) {
        int xs = 0;
        int xe = -1;
        rows.Span(py, xs, xe);
        if (xs > xe) continue;
        // The run kAhead rows down lies near this one: PrefetchRow widens it.
        if (py + kAhead <= rows.Bottom()) PrefetchRow(p, py + kAhead, xs, xe, rows.Left(), rows.Right());
        DrawSpan(prepared, clamped, lanesFit, py, xs, xe);
    }
}

// Both triangles of a quad, row by row: on each row the first triangle's run, then the second's, so every
// pixel sees them in the same order as when they are drawn one after the other, while a row's lines are
// still in the cache for the second.
void DrawPair(const Prepared& first, const Prepared& second) {
    const Pipeline& p = *first.t.pipeline;
    RowWalker rowsA(first);
    RowWalker rowsB(second);
    if (rowsA.Empty() && rowsB.Empty()) return;
    const bool clampedA = first.copy.simple && ClampedSpanFits(first.t);
    const bool clampedB = second.copy.simple && ClampedSpanFits(second.t);
    // Runs that meet go through the four- or eight-pixel road in one call when both triangles take it alike.
    const CopySetup& ca = first.copy;
    const CopySetup& cb = second.copy;
    const bool joinable = clampedA && clampedB && !ca.usable && !cb.usable && ca.modulate == cb.modulate &&
                          Pack(ca.diffuse) == Pack(cb.diffuse) && first.t.linear[0] == second.t.linear[0];
    const int top = std::min(rowsA.Empty() ? INT32_MAX : rowsA.Top(), rowsB.Empty() ? INT32_MAX : rowsB.Top());
    const int bottom = std::max(rowsA.Empty() ? INT32_MIN : rowsA.Bottom(), rowsB.Empty() ? INT32_MIN : rowsB.Bottom());
    const int left = std::min(rowsA.Empty() ? INT32_MAX : rowsA.Left(), rowsB.Empty() ? INT32_MAX : rowsB.Left());
    const int right = std::max(rowsA.Empty() ? INT32_MIN : rowsA.Right(), rowsB.Empty() ? INT32_MIN : rowsB.Right());
    // A joined run reaches into the other triangle's columns: both are checked over the pair's box.
    const bool fitA = clampedA && LanesFitOver(first.t, left, top, right, bottom);
    const bool fitB = clampedB && LanesFitOver(second.t, left, top, right, bottom);
    // Nearest texels on the eight-pixel road with lanes that fit go there straight, as ClampedSpan would send them.
    const bool wideRoad = p.spanWidth == SpanWidth::Widest && HasWideSpans();
    const bool nearestA = wideRoad && fitA && !ca.usable && !first.t.linear[0];
    const bool nearestB = wideRoad && fitB && !cb.usable && !second.t.linear[0];
    const NearestRun runA = nearestA ? NearestRunOf(first.t, ca) : NearestRun{};
    const NearestRun runB = nearestB ? NearestRunOf(second.t, cb) : NearestRun{};
    for (int py = top; py <= bottom; ++py) {
        int as = 0;
        int ae = -1;
        int bs = 0;
        int be = -1;
        rowsA.Span(py, as, ae);
        rowsB.Span(py, bs, be);
        if (as > ae && bs > be) continue;
        // The runs kAhead rows down lie near these: PrefetchRow widens them.
        if (py + kAhead <= bottom) {
            const int from = as <= ae ? (bs <= be ? std::min(as, bs) : as) : bs;
            const int to = as <= ae ? (bs <= be ? std::max(ae, be) : ae) : be;
            PrefetchRow(p, py + kAhead, from, to, left, right);
        }
#if defined(__SSE2__)
        if (joinable && as <= ae && bs <= be && (ae + 1 == bs || be + 1 == as)) {
            if (nearestA && nearestB) {
                if (ae + 1 == bs) {
                    NearestSpan(runA, first.t, py, as, be, &second.t, bs);
                } else {
                    NearestSpan(runB, second.t, py, bs, ae, &first.t, as);
                }
            } else if (ae + 1 == bs) {
                ClampedSpan(first.t, ca, py, as, be, fitA && fitB, &second.t, bs);
            } else {
                ClampedSpan(second.t, cb, py, bs, ae, fitA && fitB, &first.t, as);
            }
            continue;
        }
#endif
        if (as <= ae) {
            if (nearestA) {
                NearestSpan(runA, first.t, py, as, ae);
            } else {
                DrawSpan(first, clampedA, fitA, py, as, ae);
            }
        }
        if (bs <= be) {
            if (nearestB) {
                NearestSpan(runB, second.t, py, bs, be);
            } else {
                DrawSpan(second, clampedB, fitB, py, bs, be);
            }
        }
    }
}

// The two triangles of an upright sprite drawn at its own size, as one rectangle. Each pixel of the rectangle
// belongs to exactly one of them and takes the same texel in either, so one pass per row gives the same
// picture as two. False when they are not such a pair.
bool DrawRectangle(const Prepared& first, const Prepared& second, const RasterVertex* const* shared,
                   const RasterVertex* fourth) {
    const Pipeline& p = *first.t.pipeline;
    const CopySetup& c = first.copy;
    const CopySetup& d = second.copy;
    if (p.cullMode != D3DCULL_NONE || !c.usable || !d.usable || c.u0 != d.u0 || c.v0 != d.v0 ||
        c.modulate != d.modulate || c.blend != d.blend || Pack(c.diffuse) != Pack(d.diffuse)) {
        return false;
    }
    // Corners: the first triangle's three and the second's own one; the shared edge must be a diagonal.
    const auto find = [](const Prepared& in, const RasterVertex* vertex) {
        int at = 0;
        for (int i = 0; i < 3; ++i) {
            if (in.v[i] == vertex) at = i;
        }
        return at;
    };
    std::int64_t xs[4];
    std::int64_t ys[4];
    for (int i = 0; i < 3; ++i) {
        xs[i] = first.X[i];
        ys[i] = first.Y[i];
    }
    const int own = find(second, fourth);
    xs[3] = second.X[own];
    ys[3] = second.Y[own];
    const int sharedA = find(first, shared[0]);
    const int sharedB = find(first, shared[1]);
    if (xs[sharedA] == xs[sharedB] || ys[sharedA] == ys[sharedB]) return false;
    const std::int64_t x0 = std::min({xs[0], xs[1], xs[2], xs[3]});
    const std::int64_t x1 = std::max({xs[0], xs[1], xs[2], xs[3]});
    const std::int64_t y0 = std::min({ys[0], ys[1], ys[2], ys[3]});
    const std::int64_t y1 = std::max({ys[0], ys[1], ys[2], ys[3]});
    int corners = 0;
    for (int i = 0; i < 4; ++i) {
        if ((xs[i] != x0 && xs[i] != x1) || (ys[i] != y0 && ys[i] != y1)) return false;
        corners |= 1 << ((xs[i] == x1 ? 1 : 0) + (ys[i] == y1 ? 2 : 0));
    }
    if (corners != 15) return false;
    // The rectangle's own rule: left and top sides in, right and bottom out.
    const auto left = static_cast<int>(std::max<std::int64_t>(CeilDiv(x0, 1 << kSubBits), p.clipLeft));
    const auto right = static_cast<int>(std::min<std::int64_t>(CeilDiv(x1, 1 << kSubBits) - 1, p.clipRight - 1));
    const auto top = static_cast<int>(std::max<std::int64_t>(CeilDiv(y0, 1 << kSubBits), p.clipTop));
    const auto bottom = static_cast<int>(std::min<std::int64_t>(CeilDiv(y1, 1 << kSubBits) - 1, p.clipBottom - 1));
    if (left > right || top > bottom) return true;
    const Sampler& s = p.stages[0].sampler;
    const auto u0 = static_cast<std::int64_t>(c.u0);
    const auto v0 = static_cast<std::int64_t>(c.v0);
    if (left + u0 < 0 || right + u0 >= s.width || top + v0 < 0 || bottom + v0 >= s.height) return false;
    // No rows are fetched ahead here: most groups of a sprite's row are clear (the destination is not read) or
    // opaque (only written), so fetching whole rows ahead costs more than the few blended groups gain.
    for (int py = top; py <= bottom; ++py) CopySpan(first.t, c, py, left, right);
    return true;
}

} // namespace

void RasterizeTriangle(const Pipeline& p, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
    Prepared prepared;
    if (Prepare(p, a, b, c, prepared)) Draw(prepared);
}

void RasterizeQuad(const Pipeline& p, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                   const RasterVertex& d) {
    Prepared first;
    Prepared second;
    const bool hasFirst = Prepare(p, a, b, c, first);
    const bool hasSecond = Prepare(p, a, b, d, second);
    const RasterVertex* shared[2] = {&a, &b};
    if (hasFirst && hasSecond && DrawRectangle(first, second, shared, &d)) return;
    if (hasFirst && hasSecond) {
        DrawPair(first, second);
        return;
    }
    if (hasFirst) Draw(first);
    if (hasSecond) Draw(second);
}

void FillRect(std::uint32_t* target, int targetWidth, int left, int top, int right, int bottom, std::uint32_t argb) {
    for (int y = top; y < bottom; ++y) {
        std::fill(target + static_cast<std::ptrdiff_t>(y) * targetWidth + left,
                  target + static_cast<std::ptrdiff_t>(y) * targetWidth + right, argb);
    }
}

} // namespace d3d8soft

// Runs at one texel per pixel on every road against the blend written out channel by channel, and clipped
// upright sprites on every road against the general path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "CopySpans.h"
#include "ScopedSpanWidth.h"
#include "SoftDeviceHarness.h"
#include "SoftSettings.h"

using d3d8soft::CopyRun;
using d3d8soft::SpanWidth;
using d3d8soft::testing::Quad;
using d3d8soft::testing::SoftDeviceHarness;

namespace {

// The tests also index this array by road number, 0 to 2, so its order is the order of the
// reports.
constexpr SpanWidth kRoads[] = {SpanWidth::OnePixel, SpanWidth::FourLanes, SpanWidth::Widest};

const char* RoadName(SpanWidth width) {
    switch (width) {
    case SpanWidth::OnePixel:
        return "one-pixel";
    case SpanWidth::FourLanes:
        return "four-pixel";
    default:
        return "widest";
    }
}

// x × y / 255 rounded to the nearest whole number.
std::uint32_t Times(std::uint32_t x, std::uint32_t y) {
    // The product stays within 32 bits (at most 255 × 255 = 65025), and lround rounds halves away
    // from zero. For example, Times(100, 100) = 10000 / 255 ≈ 39.2, which gives 39, and Times(128,
    // 128) ≈ 64.25, which gives 64.
    return static_cast<std::uint32_t>(std::lround(static_cast<double>(x * y) / 255.0));
}

// One pixel as the general path makes it: each channel of the texel times the diffuse colour's, then
// source × alpha + destination × (1 − alpha), capped at 255.
std::uint32_t Expected(std::uint32_t texel, std::uint32_t destination, const CopyRun& run) {
    // Forcing the destination alpha to 255 before blending makes targets without alpha blend as if
    // fully opaque.
    if (run.opaqueDestination) destination |= 0xFF000000u;
    const auto channel = [](std::uint32_t argb, int shift) { return (argb >> shift) & 0xFFu; };
    // One alpha serves all four channels, the alpha channel too. Texel 0x80FF0000 blended
    // unmodulated over 0xFF0000FF gives red 128 + 0 = 128, blue 0 + Times(255, 127) = 127, and
    // alpha Times(128, 128) + Times(255, 127) = 64 + 127 = 191.
    const std::uint32_t alpha = run.modulate ? Times(channel(texel, 24), channel(run.diffuse, 24)) : texel >> 24;
    std::uint32_t result = 0;
    for (int shift : {0, 8, 16, 24}) {
        std::uint32_t source = channel(texel, shift);
        if (run.modulate) source = Times(source, channel(run.diffuse, shift));
        // Without blending, the modulated texel is written whole, alpha included.
        std::uint32_t value = source;
        if (run.blend) value = std::min(Times(source, alpha) + Times(channel(destination, shift), 255 - alpha), 255u);
        result |= value << shift;
    }
    return result;
}

enum class Alphas { Clear, Opaque, Between, Mixed, OneOffInGroups };

const char* AlphasName(Alphas alphas) {
    switch (alphas) {
    case Alphas::Clear:
        return "clear";
    case Alphas::Opaque:
        return "opaque";
    case Alphas::Between:
        return "in-between";
    case Alphas::Mixed:
        return "mixed";
    default:
        return "one-off-in-groups";
    }
}

// Random colours with the alphas asked for; OneOffInGroups makes runs of clear and opaque texels with one
// in-between texel at a different place in each group of eight, which the group shortcuts must not skip.
std::vector<std::uint32_t> Texels(int count, Alphas alphas, std::mt19937& random) {
    // A count of 0 gives an empty vector, which the zero-pixel runs use.
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::uint32_t colour = static_cast<std::uint32_t>(random()) & 0x00FFFFFFu;
        std::uint32_t alpha = 0;
        switch (alphas) {
        case Alphas::Clear:
            alpha = 0;
            break;
        case Alphas::Opaque:
            alpha = 255;
            break;
        case Alphas::Between:
            // Between never gives 0 or 255, so neither the clear shortcut nor the opaque shortcut
            // applies.
            alpha = 1 + static_cast<std::uint32_t>(random()) % 254;
            break;
        case Alphas::Mixed: {
            const std::uint32_t pick = static_cast<std::uint32_t>(random()) % 4;
            // A quarter of the texels are clear, a quarter are opaque, and half take a random
            // byte, which may itself be 0 or 255.
            alpha = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<std::uint32_t>(random()) & 0xFFu;
            break;
        }
        case Alphas::OneOffInGroups:
            // Even groups of eight are clear and odd ones opaque. In group g, the texel at
            // position g % 8 gets 1 or 254 instead: i = 0 gets 1, i = 9 gets 254, and i = 18 gets
            // 1.
            alpha = (i / 8) % 2 == 0 ? 0 : 255;
            if (i % 8 == (i / 8) % 8) alpha = (i / 8) % 2 == 0 ? 1 : 254;
            break;
        }
        texels[static_cast<std::size_t>(i)] = colour | (alpha << 24);
    }
    return texels;
}

// Every road of DrawCopyRun for runs of 0 to 33 pixels, at every offset from a 32-byte boundary, written and
// blended, modulated or not, onto targets with and without alpha; the pixels on either side stay untouched.
TEST(CopySpans, EveryRoadGivesTheBlendChannelByChannel) {
    // Nine guard pixels precede the run. After it follow `offset` guard pixels, so the trailing
    // guard runs from 0 to 7 pixels.
    constexpr int kGuard = 9;
    constexpr std::uint32_t kGuardPixel = 0x12345678u;
    // A fixed seed makes every failure repeat with the same texels and background.
    std::mt19937 random(20261214u);
    int runs = 0;
    // The counts straddle multiples of four and eight, so each road meets full groups, tails and
    // runs shorter than a group.
    for (int count : {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 31, 33}) {
        for (int offset = 0; offset < 8; ++offset) {
            for (Alphas alphas :
                 {Alphas::Clear, Alphas::Opaque, Alphas::Between, Alphas::Mixed, Alphas::OneOffInGroups}) {
                const std::vector<std::uint32_t> texels = Texels(count, alphas, random);
                std::vector<std::uint32_t> background(static_cast<std::size_t>(count + offset));
                for (std::uint32_t& pixel : background) pixel = static_cast<std::uint32_t>(random());
                // Diffuse 0 stands for no modulation (see run.modulate below). The others are an
                // opaque colour, one at half alpha, and white at zero alpha.
                for (std::uint32_t diffuse : {0u, 0xFF102030u, 0x80FF8040u, 0x00FFFFFFu}) {
                    for (bool blend : {false, true}) {
                        for (bool opaqueDestination : {false, true}) {
                            CopyRun run;
                            run.count = count;
                            run.modulate = diffuse != 0;
                            run.diffuse = diffuse;
                            run.blend = blend;
                            run.opaqueDestination = opaqueDestination;
                            for (SpanWidth road : kRoads) {
                                // Each road gets a fresh target built from the same background, so
                                // no road sees another's output.
                                std::vector<std::uint32_t> target(background.size() + kGuard, kGuardPixel);
                                std::copy(background.begin() + offset, background.end(), target.begin() + kGuard);
                                run.source = texels.data();
                                run.target = target.data() + kGuard;
                                // The road is passed directly, so this test does not depend on the
                                // span-width setting.
                                d3d8soft::DrawCopyRun(run, road);
                                ++runs;
                                const auto describe = [&] {
                                    return std::string(RoadName(road)) + " road, " + std::to_string(count) +
                                           " pixels at offset " + std::to_string(offset) + ", " + AlphasName(alphas) +
                                           " texels, diffuse " + std::to_string(diffuse) + ", blend " +
                                           std::to_string(blend) + ", opaque target " +
                                           std::to_string(opaqueDestination);
                                };
                                for (int i = 0; i < kGuard; ++i) {
                                    ASSERT_EQ(target[static_cast<std::size_t>(i)], kGuardPixel) << describe();
                                }
                                for (int i = 0; i < count; ++i) {
                                    const auto at = static_cast<std::size_t>(i);
                                    ASSERT_EQ(
                                        target[kGuard + at],
                                        Expected(texels[at], background[static_cast<std::size_t>(offset) + at], run))
                                        << "pixel " << i << ", " << describe();
                                }
                                for (std::size_t i = kGuard + static_cast<std::size_t>(count); i < target.size(); ++i) {
                                    ASSERT_EQ(target[i], kGuardPixel) << describe();
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    // Shows that the nested loops actually drew runs.
    EXPECT_GT(runs, 0);
}

using d3d8soft::testing::ScopedSpanWidth;

// A sprite at its own size wider than a group of eight, with clear, opaque and in-between stretches, clipped by
// each edge of the target in turn: every road gives what the general path gives.
TEST(CopySpans, ClippedUprightSpritesOnEveryRoadMatchTheGeneralPath) {
    // At 45 texels the sprite spans five full groups of eight plus a tail of five.
    constexpr UINT kTextureWidth = 45;
    constexpr UINT kTextureHeight = 7;
    // The clear colour has alpha 0x80, so on an alpha target the destination's alpha enters the
    // blend.
    constexpr D3DCOLOR kBackground = 0x80336699u;
    std::mt19937 random(7u);
    std::vector<std::uint32_t> texels(kTextureWidth * kTextureHeight);
    for (std::size_t i = 0; i < texels.size(); ++i) {
        const std::size_t x = i % kTextureWidth;
        // Columns 0 to 10 are clear, 11 to 28 opaque, 29 to 34 random, and 35 to 44 clear again.
        const std::uint32_t alpha = x < 11   ? 0u
                                    : x < 29 ? 255u
                                    : x < 35 ? (static_cast<std::uint32_t>(random()) & 0xFFu)
                                             : 0u;
        texels[i] = (static_cast<std::uint32_t>(random()) & 0x00FFFFFFu) | (alpha << 24);
    }
    struct Place {
        const char* name;
        float x, y;
    };
    // On the 52 × 12 target: left shows texture columns 13 to 44 on target columns 0 to 31, right
    // keeps 32 columns (20 to 51), top keeps texture rows 4 to 6, and bottom keeps target rows 9
    // to 11.
    const Place places[] = {{"inside", 3.0f, 2.0f},
                            {"clipped left", -13.0f, 1.0f},
                            {"clipped right", 20.0f, 3.0f},
                            {"clipped top", 2.0f, -4.0f},
                            {"clipped bottom", 1.0f, 9.0f}};
    for (const Place& place : places) {
        for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}) {
            for (D3DCOLOR diffuse : {0xFFFFFFFFu, 0xC0FF8040u}) {
                for (bool blend : {false, true}) {
                    std::vector<std::uint32_t> reference;
                    // Pass -1 draws first and stores the reference through the general path, with
                    // the widest setting and stage 1 added. Passes 0 to 2 draw with the single
                    // stage on each road.
                    for (int road = -1; road < 3; ++road) {
                        // The setting holds only for this pass and is restored before the next
                        // road.
                        const ScopedSpanWidth width(road < 0 ? SpanWidth::Widest : kRoads[road]);
                        // A new device each pass, so no state or pixel carries between roads.
                        SoftDeviceHarness h(52, 12, format);
                        auto& d = h.Device();
                        d.Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
                        d.SetTexture(0, h.MakeTexture(kTextureWidth, kTextureHeight, texels));
                        h.UseSpriteStage(D3DTEXF_POINT);
                        if (road < 0) h.ForceGeneralRoad();
                        h.UseAlphaBlend(blend);
                        // Shifting by half a pixel puts pixel centres on texel centres. With the
                        // quad exactly 45 × 7 wide, each pixel takes one whole texel.
                        const float x = place.x - 0.5f;
                        const float y = place.y - 0.5f;
                        ASSERT_EQ(h.Draw(Quad(x, y, x + kTextureWidth, y + kTextureHeight, diffuse)), D3D_OK);
                        if (road < 0) {
                            reference = d.Colors().pixels;
                            // A reference that is all background would let every road pass
                            // trivially.
                            ASSERT_NE(std::count(reference.begin(), reference.end(), kBackground),
                                      static_cast<std::ptrdiff_t>(reference.size()))
                                << place.name << ": nothing drawn";
                        } else {
                            // The whole colour buffer is compared, so drawing outside the clipped
                            // area also fails.
                            EXPECT_EQ(d.Colors().pixels, reference)
                                << RoadName(kRoads[road]) << " road, " << place.name << ", format " << format
                                << ", diffuse " << std::hex << diffuse << std::dec << ", blend " << blend;
                        }
                    }
                }
            }
        }
    }
}

} // namespace

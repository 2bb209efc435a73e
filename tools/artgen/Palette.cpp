// The eight decade palettes and the paint colours in each decade's tone.
#include "Palette.h"

#include <algorithm>

namespace artgen {

namespace {

// Copies each list into the matching array in order. Entries that a list does not reach keep the
// zero values from p{}; every call below passes 4 walls, 3 roofs and 3 accents.
Palette Make(std::initializer_list<std::uint32_t> walls, std::initializer_list<std::uint32_t> roofs, std::uint32_t trim,
             std::initializer_list<std::uint32_t> accents, std::uint32_t glass, std::uint32_t door,
             std::uint32_t awning) {
    Palette p{};
    int i = 0;
    for (std::uint32_t c : walls) p.walls[i++] = Hex(c);
    i = 0;
    for (std::uint32_t c : roofs) p.roofs[i++] = Hex(c);
    p.trim = Hex(trim);
    i = 0;
    for (std::uint32_t c : accents) p.accents[i++] = Hex(c);
    p.glass = Hex(glass);
    p.door = Hex(door);
    p.awning = Hex(awning);
    return p;
}

// The entries are ordered by decade from 1920s to 1990s, because the index is (year - 1920) / 10.
const Palette kPalettes[8] = {
    // 1920s: soft pastels
    Make({0xF6E7D2, 0xF3D3D3, 0xD8EBDD, 0xD6E3F0}, {0xC98A7E, 0x8FA4B8, 0xB7A48E}, 0xFFFDF7,
         {0xE9B7C4, 0xA9CFC0, 0xF2D59B}, 0xBFD9E6, 0x9C7B6B, 0xE7A9B5),
    // 1930s: art deco ivory, peach and seafoam
    Make({0xF7EEDC, 0xF4D6BE, 0xCDE6DC, 0xE8DCEB}, {0x6F8F94, 0xC27B5E, 0x9A8C7A}, 0xFFFFFF,
         {0x5BA6A0, 0xE4A56F, 0xC9B26B}, 0xA9D0DE, 0x6E5A4E, 0x5BA6A0),
    // 1940s: sage, sand and brick
    Make({0xE7DCC2, 0xCDD6B8, 0xD9B79B, 0xC9D3D9}, {0x8A4B3C, 0x55606B, 0x7D6A50}, 0xF4EFE3,
         {0x3F5E7A, 0xB8463A, 0x7D9A5E}, 0x9FC0CF, 0x4F5A44, 0x3F5E7A),
    // 1950s: bright turquoise, coral, lemon
    Make({0xFFF4D6, 0x8FD8D2, 0xFF9E8A, 0xFFE173}, {0xE24A3B, 0x3F4A57, 0x2FA7A0}, 0xFFFFFF,
         {0xFF6F61, 0x27B5C4, 0xFFD23F}, 0x9EDFF0, 0xE24A3B, 0xFF6F61),
    // 1960s: mod orange, avocado, sky
    Make({0xFFFFFF, 0xF7C873, 0xB9D98C, 0xA8D8F0}, {0xE8772E, 0x5E7F3A, 0x3C6E9E}, 0xFFFFFF,
         {0xF28C28, 0x8CBF3F, 0x2E9AD0}, 0x8ED1EA, 0xE8772E, 0xF28C28),
    // 1970s: warm browns, ochre, rust, olive
    Make({0xE9D3AE, 0xD4A46A, 0xC98A5A, 0xB9B07A}, {0x6B4226, 0x8C5A2B, 0x556B2F}, 0xF3E6C8,
         {0xC4652A, 0xD9A031, 0x7A8A3A}, 0x9CB8B0, 0x6B4226, 0xC4652A),
    // 1980s: pastel pink, teal, lavender
    Make({0xFFFFFF, 0xF9C6D3, 0x9ADBD6, 0xD7C8F0}, {0x2BA3A6, 0xE46B9A, 0x7E6BC4}, 0xFFFFFF,
         {0xFF5FA2, 0x25C4C8, 0x8E6BE0}, 0x9FE3F2, 0x2BA3A6, 0xFF5FA2),
    // 1990s: saturated blue, magenta, lime, yellow
    Make({0xFFFFFF, 0x6FA8FF, 0xFFD43B, 0x9BE15D}, {0x1D4ED8, 0xD6246E, 0x12A150}, 0xFFFFFF,
         {0xE11D74, 0x1E63E9, 0x13C26A}, 0x7DD3FC, 0x1D4ED8, 0xE11D74),
};

} // namespace

const Palette& PaletteForYear(int year) {
    // Integer division truncates toward zero and the clamp then bounds the index. 1955 gives 3
    // (1950s), 1911 gives 0, 1899 gives -2 and clamps to 0, and 2005 gives 8 and clamps to 7.
    const int decade = std::clamp((year - 1920) / 10, 0, 7);
    return kPalettes[decade];
}

// Returns lowercase names.
const char* PaintColourName(PaintColour colour) {
    switch (colour) {
    case PaintColour::Purple:
        return "purple";
    case PaintColour::Red:
        return "red";
    case PaintColour::Yellow:
        return "yellow";
    case PaintColour::Green:
        return "green";
    case PaintColour::Blue:
        return "blue";
    }
    // Reached only by a value outside the five enumerators.
    return "purple";
}

Rgb PaintFor(PaintColour colour, int year) {
    // Starts as zeros, so a value outside the enumerators keeps base at zero before the tint.
    Rgb base{};
    switch (colour) {
    case PaintColour::Purple:
        base = Hex(0x9B59D0);
        break;
    case PaintColour::Red:
        base = Hex(0xE0483E);
        break;
    case PaintColour::Yellow:
        base = Hex(0xF5C828);
        break;
    case PaintColour::Green:
        base = Hex(0x4CB050);
        break;
    case PaintColour::Blue:
        base = Hex(0x3A7BD5);
        break;
    }
    // Uses the same decade index and clamping as PaletteForYear, so paint and palette always agree
    // on the decade.
    const int decade = std::clamp((year - 1920) / 10, 0, 7);
    switch (decade) {
    case 0:
    case 1:
        // 1920s and 1930s blend toward white at 0.45.
        return Mix(base, Hex(0xFFFFFF), 0.45); // pastel
    case 2:
        return Mix(base, Hex(0xD8CDB8), 0.35); // muted
    case 5:
        return Mix(base, Hex(0xA0703A), 0.3); // warm
    case 7:
        return base;
    // The default covers decades 3, 4 and 6 (1950s, 1960s, 1980s), which get a light 0.15 blend
    // toward white.
    default:
        return Mix(base, Hex(0xFFFFFF), 0.15); // bright
    }
}

} // namespace artgen

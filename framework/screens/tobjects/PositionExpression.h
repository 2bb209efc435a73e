#pragma once
// Placement value texts: anchored position expressions, centre fractions and scale factors.

#include <cstdint>
#include <string>
#include <string_view>

#include "display/graphics/GraphicPlacement.h"
#include "display/image/Vec2.h"

namespace vux {

// "[anchor word][-][+]number": the word (before the first of "+-.0123456789",
// blanks and tabs trimmed) picks the anchor code; an unknown word, "abs"
// included, means no anchor. Both outputs are reset first.
void ParsePositionExpression(bool isY, std::wstring_view expression, std::int32_t& code, float& offset);

struct AnchorCodePair {
    std::int32_t Horizontal = AnchorLeft;
    std::int32_t Vertical = AnchorTop;
};

// One expression for both axes or two separated by ","; further items are
// ignored; no item gives codes (left, top) and offsets (0, 0).
void ParsePositionPair(std::wstring_view value, Vec2F& pair, AnchorCodePair* codes = nullptr);
void ParsePlacementPosition(std::wstring_view value, GraphicPlacement& placement);

// A fraction of a size: the offset plus 1 for right/bottom, plus 0.5 for center.
float ParseCenterExpression(std::wstring_view expression);
void ParseCenterPair(std::wstring_view value, Vec2F& pair);

// The leading number, or 1 when there is none.
float ParseScaleValue(std::wstring_view text);
void ParseScalePair(std::wstring_view value, Vec2F& pair);

} // namespace vux

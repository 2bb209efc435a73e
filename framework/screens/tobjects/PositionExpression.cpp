// Placement value texts: anchored position expressions, centre fractions and scale factors.
#include "screens/tobjects/PositionExpression.h"

#include <vector>

#include "core/Conversions.h"

namespace vux {

namespace {

// An empty word gives the default left or top; "center" depends on the axis, while "right" and
// "bottom" are returned on either axis.
std::int32_t AnchorCodeOf(bool isY, const std::wstring& word) {
    if (word.empty()) return isY ? AnchorTop : AnchorLeft;
    if (word == L"left") return AnchorLeft;
    if (word == L"top") return AnchorTop;
    if (word == L"right") return AnchorRight;
    if (word == L"bottom") return AnchorBottom;
    if (word == L"center") return isY ? AnchorVerticalCenter : AnchorHorizontalCenter;
    return AnchorNone;
}

std::vector<std::wstring> SplitItems(std::wstring_view value) {
    std::vector<std::wstring> items;
    SplitCommaList(value, items);
    return items;
}

} // namespace

void ParsePositionExpression(bool isY, std::wstring_view expression, std::int32_t& code, float& offset) {
    code = AnchorNone;
    offset = 0.0f;
    // Everything before the first sign, dot or digit is the anchor word: "right-10" gives right
    // and -10, and "abs 5" gives no anchor and 5.
    const std::size_t numberStart = expression.find_first_of(L"+-.0123456789");
    code = AnchorCodeOf(isY, TrimWideString(expression.substr(0, numberStart), L" \t"));
    // Without a number, as in "center", the offset stays 0.
    if (numberStart == std::wstring_view::npos) return;

    std::size_t position = numberStart;
    float sign = 1.0f;
    // A leading "-" and then an optional "+" are taken by hand, so "+5" gives 5 and "-+5" gives
    // -5.
    if (expression[position] == L'-') {
        sign = -1.0f;
        ++position;
    }
    if (position < expression.size() && expression[position] == L'+') ++position;
    float number = 0.0f;
    // If the rest does not parse, the offset stays 0 and the anchor code is kept.
    if (ParseFloat(expression.substr(position), number)) offset = number * sign;
}

void ParsePositionPair(std::wstring_view value, Vec2F& pair, AnchorCodePair* codes) {
    const std::vector<std::wstring> items = SplitItems(value);
    AnchorCodePair parsed;
    if (items.empty()) {
        pair = Vec2F(0.0f, 0.0f);
    } else {
        // One item is used for both axes, so "center" centres on both.
        const std::wstring& second = items.size() > 1 ? items[1] : items[0];
        ParsePositionExpression(false, items[0], parsed.Horizontal, pair.x);
        ParsePositionExpression(true, second, parsed.Vertical, pair.y);
    }
    if (codes) *codes = parsed;
}

void ParsePlacementPosition(std::wstring_view value, GraphicPlacement& placement) {
    AnchorCodePair codes;
    ParsePositionPair(value, placement.Position, &codes);
    placement.HorizontalAnchor = codes.Horizontal;
    placement.VerticalAnchor = codes.Vertical;
}

float ParseCenterExpression(std::wstring_view expression) {
    std::int32_t code = AnchorNone;
    float offset = 0.0f;
    ParsePositionExpression(false, expression, code, offset);
    // "right-0.25" gives 0.75 and "center" gives 0.5. The axis is always x here, so "bottom" still
    // adds 1 while "top" adds nothing.
    if (code == AnchorRight || code == AnchorBottom) return offset + 1.0f;
    if (code == AnchorHorizontalCenter || code == AnchorVerticalCenter) return offset + 0.5f;
    return offset;
}

void ParseCenterPair(std::wstring_view value, Vec2F& pair) {
    const std::vector<std::wstring> items = SplitItems(value);
    if (items.empty()) {
        pair = Vec2F(0.0f, 0.0f);
        return;
    }
    pair.x = ParseCenterExpression(items[0]);
    // One item gives the same fraction on both axes.
    pair.y = items.size() > 1 ? ParseCenterExpression(items[1]) : pair.x;
}

float ParseScaleValue(std::wstring_view text) {
    float value = 1.0f;
    // A text that does not parse scales by 1.
    return ParseFloat(text, value) ? value : 1.0f;
}

void ParseScalePair(std::wstring_view value, Vec2F& pair) {
    const std::vector<std::wstring> items = SplitItems(value);
    if (items.empty()) {
        // An empty value leaves the scale at (1, 1).
        pair = Vec2F(1.0f, 1.0f);
        return;
    }
    pair.x = ParseScaleValue(items[0]);
    pair.y = items.size() > 1 ? ParseScaleValue(items[1]) : pair.x;
}

} // namespace vux

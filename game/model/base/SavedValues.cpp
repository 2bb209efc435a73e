// Writers and required readers of the saved states' value forms: pairs, areas, enums, GUIDs
#include "model/base/SavedValues.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "core/Exception.h"
#include "model/base/EnumNames.h"

namespace CityCore {

std::wstring SavedFloatText(float value) { return vux::FloatToRoundTripString(value); }

void WriteSavedText(vux::XmlNode& node, const std::wstring& path, const std::wstring& text) {
    vux::WriteXmlValue<std::wstring>(node, path, text);
}

void WriteSavedFloat(vux::XmlNode& node, const std::wstring& path, float value) {
    WriteSavedText(node, path, SavedFloatText(value));
}

void WriteSavedBool(vux::XmlNode& node, const std::wstring& path, bool value) {
    vux::WriteXmlValue<bool>(node, path, value);
}

// Written as "first, second", so {3, -2} gives "3, -2", the form ReadRequiredIntPair parses.
void WriteIntPair(vux::XmlNode& node, const std::wstring& path, const IntPair& value) {
    WriteSavedText(node, path, vux::IntToString(value.first) + L", " + vux::IntToString(value.second));
}

void WriteFloatPair(vux::XmlNode& node, const std::wstring& path, const FloatPair& value) {
    WriteSavedText(node, path, SavedFloatText(value.first) + L", " + SavedFloatText(value.second));
}

// The order is left, right, top, bottom, not the struct's field order, and ReadRequiredCellArea
// reads it back the same way: left 2, top 5, right 4, bottom 7 gives "2, 4, 5, 7".
void WriteCellArea(vux::XmlNode& node, const std::wstring& path, const CellArea& value) {
    WriteSavedText(node, path,
                   vux::IntToString(value.left) + L", " + vux::IntToString(value.right) + L", " +
                       vux::IntToString(value.top) + L", " + vux::IntToString(value.bottom));
}

// Colour, service kind and state are saved by name, not by number, and read back with the matching
// Parse function of the shared table.
void WriteColor(vux::XmlNode& node, const std::wstring& path, BuildingColor color) {
    WriteSavedText(node, path, ColorToName(color));
}

void WriteServiceKind(vux::XmlNode& node, const std::wstring& path, ClickManagementKind kind) {
    WriteSavedText(node, path, ClickManagementToName(kind));
}

void WriteActorState(vux::XmlNode& node, const std::wstring& path, ActorState state) {
    WriteSavedText(node, path, ActorStateToName(state));
}

void WriteGuid(vux::XmlNode& node, const std::wstring& path, const vux::Guid& guid) {
    WriteSavedText(node, path, vux::GuidToString(guid));
}

float ReadRequiredFiniteFloat(vux::XmlNode& node, const std::wstring& path) {
    const float value = vux::ReadRequiredXmlValue<float>(node, path);
    // A NaN or an infinity fails the same way as an absent element.
    if (!std::isfinite(value)) node.RaiseMissingChild(path);
    return value;
}

int ReadRequiredIntInRange(vux::XmlNode& node, const std::wstring& path, int minimum, int maximum) {
    const int value = vux::ReadRequiredXmlValue<int>(node, path);
    // Both bounds are inclusive; with minimum 0, maximum 10 and a saved 12, the message names the
    // node path and element path joined by "/" and ends "12 is not within 0..10.".
    if (value < minimum || value > maximum) {
        vux::ThrowException(L"Saved value out of range in \"" + node.GetPath() + L"/" + path + L"\": " +
                            vux::IntToString(value) + L" is not within " + vux::IntToString(minimum) + L".." +
                            vux::IntToString(maximum) + L".");
    }
    return value;
}

bool ReadRequiredBool(vux::XmlNode& node, const std::wstring& path) {
    bool value = false;
    vux::ParseBool(node.GetRequiredChildText(path), value);
    return value;
}

bool ReadOptionalBool(vux::XmlNode& node, const std::wstring& path, bool fallback) {
    return vux::ReadXmlValue<bool>(node, path, fallback);
}

std::wstring ReadRequiredText(vux::XmlNode& node, const std::wstring& path) { return node.GetRequiredChildText(path); }

IntPair ReadRequiredIntPair(vux::XmlNode& node, const std::wstring& path) {
    IntPair pair;
    // Unparseable text is reported as the missing-child error, so callers see one error kind for
    // pairs that are absent and pairs that are malformed.
    if (!vux::ParseIntPair(node.GetRequiredChildText(path), pair.first, pair.second)) node.RaiseMissingChild(path);
    return pair;
}

FloatPair ReadRequiredFloatPair(vux::XmlNode& node, const std::wstring& path) {
    FloatPair pair;
    // Besides parsing, each half must be finite, so a pair that parses to an infinity or NaN fails
    // like a missing element.
    if (!vux::ParseFloatPair(node.GetRequiredChildText(path), pair.first, pair.second) || !std::isfinite(pair.first) ||
        !std::isfinite(pair.second))
        node.RaiseMissingChild(path);
    return pair;
}

FloatPair ReadRequiredMapPosition(vux::XmlNode& node, const std::wstring& path, const vux::RectT<int>& mapCells) {
    FloatPair position = ReadRequiredFloatPair(node, path);
    // This clamp includes right and bottom, unlike the exclusive footprint rectangles: with left 0
    // and right 40, a saved x of 55.5 becomes 40 and -3 becomes 0. std::clamp needs left <= right
    // and top <= bottom.
    position.first = std::clamp(position.first, static_cast<float>(mapCells.left), static_cast<float>(mapCells.right));
    position.second =
        std::clamp(position.second, static_cast<float>(mapCells.top), static_cast<float>(mapCells.bottom));
    return position;
}

bool ReadOptionalFloatPair(vux::XmlNode& node, const std::wstring& path, FloatPair& value) {
    bool missing = false;
    // GetChildText reports absence through the flag instead of throwing, which lets this reader
    // return false.
    const std::wstring text = node.GetChildText(path, std::wstring(), &missing);
    // Parsed into a local pair so that a failed or non-finite read leaves the caller's value
    // untouched.
    FloatPair pair;
    if (missing || !vux::ParseFloatPair(text, pair.first, pair.second) || !std::isfinite(pair.first) ||
        !std::isfinite(pair.second))
        return false;
    value = pair;
    return true;
}

CellArea ReadRequiredCellArea(vux::XmlNode& node, const std::wstring& path) {
    std::vector<std::wstring> items;
    vux::SplitCommaList(node.GetRequiredChildText(path), items);
    int values[4] = {0, 0, 0, 0};
    // The count check comes before the loop because the loop indexes items[0] to items[3]. The
    // raise throws, so a list with fewer than four items never reaches the loop, and five or more
    // items fail too.
    if (items.size() != 4) node.RaiseMissingChild(path);
    for (std::size_t k = 0; k < 4; ++k)
        if (!vux::ParseInt(items[k], values[k])) node.RaiseMissingChild(path);
    // Values map back in the saved order, so the second number is right and the third is top.
    CellArea area;
    area.left = values[0];
    area.right = values[1];
    area.top = values[2];
    area.bottom = values[3];
    return area;
}

BuildingColor ReadRequiredColor(vux::XmlNode& node, const std::wstring& path) {
    // Parse* leaves the output unchanged on failure and the raise throws, so the initial ColorNone
    // is never returned for unknown text.
    int color = ColorNone;
    if (!ParseColorName(node.GetRequiredChildText(path), color)) node.RaiseMissingChild(path);
    return static_cast<BuildingColor>(color);
}

ClickManagementKind ReadRequiredServiceKind(vux::XmlNode& node, const std::wstring& path) {
    int kind = ClickNone;
    if (!ParseClickManagement(node.GetRequiredChildText(path), kind)) node.RaiseMissingChild(path);
    return static_cast<ClickManagementKind>(kind);
}

ActorState ReadRequiredActorState(vux::XmlNode& node, const std::wstring& path) {
    int state = StateIdle;
    if (!ParseActorState(node.GetRequiredChildText(path), state)) node.RaiseMissingChild(path);
    return static_cast<ActorState>(state);
}

vux::Guid ReadRequiredGuid(vux::XmlNode& node, const std::wstring& path) {
    vux::Guid guid;
    if (!vux::ParseGuidText(node.GetRequiredChildText(path), guid)) node.RaiseMissingChild(path);
    return guid;
}

} // namespace CityCore

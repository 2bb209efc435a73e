#pragma once
// Value forms of the saved game states: pairs, areas, enumerations and GUIDs
// as element text. Every required reader throws the node's
// missing-child error for a missing or unreadable element.

#include <string>

#include "core/Conversions.h"
#include "core/Guid.h"
#include "core/Rect.h"
#include "core/XmlNode.h"
#include "model/base/EnumNames.h"
#include "model/base/ValueTypes.h"

namespace CityCore {

using XmlNodePtr = vux::RefCounterPtr<vux::XmlNode>;

// The shortest text of a float that reads back to the same value.
std::wstring SavedFloatText(float value);

void WriteSavedText(vux::XmlNode& node, const std::wstring& path, const std::wstring& text);
void WriteSavedFloat(vux::XmlNode& node, const std::wstring& path, float value);
void WriteSavedBool(vux::XmlNode& node, const std::wstring& path, bool value);
void WriteIntPair(vux::XmlNode& node, const std::wstring& path, const IntPair& value);
void WriteFloatPair(vux::XmlNode& node, const std::wstring& path, const FloatPair& value);
void WriteCellArea(vux::XmlNode& node, const std::wstring& path, const CellArea& value);
void WriteColor(vux::XmlNode& node, const std::wstring& path, BuildingColor color);
void WriteServiceKind(vux::XmlNode& node, const std::wstring& path, ClickManagementKind kind);
void WriteActorState(vux::XmlNode& node, const std::wstring& path, ActorState state);
void WriteGuid(vux::XmlNode& node, const std::wstring& path, const vux::Guid& guid);

// Floats must also be finite: an infinite position or time would hang the
// route finder or overflow a conversion.
float ReadRequiredFiniteFloat(vux::XmlNode& node, const std::wstring& path);
// Whole numbers outside [minimum, maximum] fail like a missing element, naming
// the value: a garbled count would overflow the arithmetic that uses it.
int ReadRequiredIntInRange(vux::XmlNode& node, const std::wstring& path, int minimum, int maximum);
// Only a missing element fails; "true", "True" and "1" read as true.
bool ReadRequiredBool(vux::XmlNode& node, const std::wstring& path);
bool ReadOptionalBool(vux::XmlNode& node, const std::wstring& path, bool fallback);
std::wstring ReadRequiredText(vux::XmlNode& node, const std::wstring& path);
IntPair ReadRequiredIntPair(vux::XmlNode& node, const std::wstring& path);
FloatPair ReadRequiredFloatPair(vux::XmlNode& node, const std::wstring& path);
// False, leaving the value unchanged, when absent or not two finite numbers.
bool ReadOptionalFloatPair(vux::XmlNode& node, const std::wstring& path, FloatPair& value);
// A saved position in cells, finite and clamped to the map's cells: a garbled
// position far off the map would make the route search walk ring after ring.
FloatPair ReadRequiredMapPosition(vux::XmlNode& node, const std::wstring& path, const vux::RectT<int>& mapCells);
CellArea ReadRequiredCellArea(vux::XmlNode& node, const std::wstring& path);
BuildingColor ReadRequiredColor(vux::XmlNode& node, const std::wstring& path);
ClickManagementKind ReadRequiredServiceKind(vux::XmlNode& node, const std::wstring& path);
// Accepts every state name, actions included: a game saved while the
// character works must load again.
ActorState ReadRequiredActorState(vux::XmlNode& node, const std::wstring& path);
vux::Guid ReadRequiredGuid(vux::XmlNode& node, const std::wstring& path);

} // namespace CityCore

// Tidewell::TutorArrow: the direction names and drawing one arrow.
#include "game/screens/tutorial/TutorArrow.h"

namespace Tidewell {

namespace {

struct DirectionName {
    std::wstring_view text;
    ArrowDirection direction;
};

// The eight names are distinct and matched exactly, so their order does not affect the result.
constexpr DirectionName kDirectionNames[] = {
    {L"north", ArrowDirection::North}, {L"northeast", ArrowDirection::NorthEast},
    {L"east", ArrowDirection::East},   {L"southeast", ArrowDirection::SouthEast},
    {L"south", ArrowDirection::South}, {L"southwest", ArrowDirection::SouthWest},
    {L"west", ArrowDirection::West},   {L"northwest", ArrowDirection::NorthWest},
};

} // namespace

ArrowDirection ParseArrowDirection(std::wstring_view text) {
    for (const DirectionName& name : kDirectionNames)
        if (name.text == text) return name.direction;
    // Falling back to East matches the default direction of ArrowKey.
    return ArrowDirection::East;
}

void TutorArrow::Draw() const {
    // Each picture is checked on its own, so one empty picture does not stop the other from
    // drawing.
    if (arrow) arrow->Draw();
    if (mouse) mouse->Draw();
}

} // namespace Tidewell

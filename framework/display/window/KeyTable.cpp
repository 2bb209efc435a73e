// Scancode to key code table: the same physical keys on every layout.
#include "display/window/KeyTable.h"

#include <SDL2/SDL_scancode.h>

#include <array>

namespace vux::impl {
namespace {

// One row of the table. Several scancodes may share a code, as both Shift, both Ctrl and both Alt
// keys do.
struct KeyTableEntry {
    SDL_Scancode scancode;
    // The codes run from 0 to 91. These are the physical codes that KeyboardInput accepts, below
    // KeyCodeCount.
    int code;
};

// Searched in order. Both Shifts, Ctrls and Alts share a code; arrows and
// the keypad digits do not, although the keyboard sends them on the same
// base scancodes.
constexpr std::array<KeyTableEntry, 94> KeyTable{{
    {SDL_SCANCODE_ESCAPE, 0},       {SDL_SCANCODE_F1, 1},           {SDL_SCANCODE_F2, 2},
    {SDL_SCANCODE_F3, 3},           {SDL_SCANCODE_F4, 4},           {SDL_SCANCODE_F5, 5},
    {SDL_SCANCODE_F6, 6},           {SDL_SCANCODE_F7, 7},           {SDL_SCANCODE_F8, 8},
    {SDL_SCANCODE_GRAVE, 9},        {SDL_SCANCODE_1, 10},           {SDL_SCANCODE_2, 11},
    {SDL_SCANCODE_3, 12},           {SDL_SCANCODE_4, 13},           {SDL_SCANCODE_5, 14},
    {SDL_SCANCODE_6, 15},           {SDL_SCANCODE_7, 16},           {SDL_SCANCODE_8, 17},
    {SDL_SCANCODE_9, 18},           {SDL_SCANCODE_0, 19},           {SDL_SCANCODE_MINUS, 20},
    {SDL_SCANCODE_EQUALS, 21},      {SDL_SCANCODE_BACKSPACE, 22},   {SDL_SCANCODE_TAB, 23},
    {SDL_SCANCODE_Q, 24},           {SDL_SCANCODE_W, 25},           {SDL_SCANCODE_E, 26},
    {SDL_SCANCODE_R, 27},           {SDL_SCANCODE_T, 28},           {SDL_SCANCODE_Y, 29},
    {SDL_SCANCODE_U, 30},           {SDL_SCANCODE_I, 31},           {SDL_SCANCODE_O, 32},
    {SDL_SCANCODE_P, 33},           {SDL_SCANCODE_LEFTBRACKET, 34}, {SDL_SCANCODE_RIGHTBRACKET, 35},
    {SDL_SCANCODE_BACKSLASH, 36},   {SDL_SCANCODE_A, 37},           {SDL_SCANCODE_S, 38},
    {SDL_SCANCODE_D, 39},           {SDL_SCANCODE_F, 40},           {SDL_SCANCODE_G, 41},
    {SDL_SCANCODE_H, 42},           {SDL_SCANCODE_J, 43},           {SDL_SCANCODE_K, 44},
    {SDL_SCANCODE_L, 45},           {SDL_SCANCODE_SEMICOLON, 46},   {SDL_SCANCODE_APOSTROPHE, 47},
    {SDL_SCANCODE_RETURN, 48},      {SDL_SCANCODE_Z, 49},           {SDL_SCANCODE_X, 50},
    {SDL_SCANCODE_C, 51},           {SDL_SCANCODE_V, 52},           {SDL_SCANCODE_B, 53},
    {SDL_SCANCODE_N, 54},           {SDL_SCANCODE_M, 55},           {SDL_SCANCODE_COMMA, 56},
    {SDL_SCANCODE_PERIOD, 57},      {SDL_SCANCODE_SLASH, 58},       {SDL_SCANCODE_LSHIFT, 59},
    {SDL_SCANCODE_RSHIFT, 59},      {SDL_SCANCODE_LCTRL, 60},       {SDL_SCANCODE_RCTRL, 60},
    {SDL_SCANCODE_LALT, 61},        {SDL_SCANCODE_RALT, 61},        {SDL_SCANCODE_SPACE, 63},
    {SDL_SCANCODE_PRINTSCREEN, 64}, {SDL_SCANCODE_PAUSE, 65},       {SDL_SCANCODE_INSERT, 66},
    {SDL_SCANCODE_DELETE, 67},      {SDL_SCANCODE_PAGEUP, 68},      {SDL_SCANCODE_PAGEDOWN, 69},
    {SDL_SCANCODE_HOME, 70},        {SDL_SCANCODE_END, 71},         {SDL_SCANCODE_LEFT, 72},
    {SDL_SCANCODE_RIGHT, 73},       {SDL_SCANCODE_UP, 74},          {SDL_SCANCODE_DOWN, 75},
    {SDL_SCANCODE_KP_DIVIDE, 76},   {SDL_SCANCODE_KP_MULTIPLY, 77}, {SDL_SCANCODE_KP_MINUS, 78},
    {SDL_SCANCODE_KP_7, 79},        {SDL_SCANCODE_KP_8, 80},        {SDL_SCANCODE_KP_9, 81},
    {SDL_SCANCODE_KP_PLUS, 82},     {SDL_SCANCODE_KP_4, 83},        {SDL_SCANCODE_KP_5, 84},
    {SDL_SCANCODE_KP_6, 85},        {SDL_SCANCODE_KP_1, 86},        {SDL_SCANCODE_KP_2, 87},
    {SDL_SCANCODE_KP_3, 88},        {SDL_SCANCODE_KP_ENTER, 89},    {SDL_SCANCODE_KP_0, 90},
    {SDL_SCANCODE_KP_PERIOD, 91},
}};

} // namespace

// Scans the 94 rows in order and returns the first match. Any int that no row holds, such as a
// negative value or an unlisted scancode, yields −1. KeyboardInput::OnKeyDown ignores −1 because
// it is not a physical code.
int LookUpKeyCode(int scancode) {
    for (const KeyTableEntry& entry : KeyTable) {
        // Compared as int, so callers can pass a raw scancode value without converting it to the
        // SDL enum.
        if (static_cast<int>(entry.scancode) == scancode) return entry.code;
    }
    // No row holds this scancode; the key has no layout-independent code.
    return -1;
}

} // namespace vux::impl

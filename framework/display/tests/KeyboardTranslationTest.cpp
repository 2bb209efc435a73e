// Key table, keyboard translation and the keyboard input's events.
#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "display/testing/RecordingInputSinks.h"
#include "display/window/KeyTable.h"
#include "display/window/KeyboardInput.h"
#include "display/window/WindowMessageTranslation.h"

namespace vux {
namespace {

using impl::WindowMessage;
using impl::WindowMessageKind;
using test::RecordingKeyboardSink;
using Events = std::vector<std::string>;

// Builds a key message whose scancode is stored as a plain int; fields not set here keep their
// defaults.
WindowMessage Key(WindowMessageKind kind, SDL_Scancode scancode, bool repeat = false) {
    WindowMessage message;
    message.Kind = kind;
    message.Scancode = static_cast<int>(scancode);
    message.Repeat = repeat;
    return message;
}

WindowMessage Down(SDL_Scancode scancode, bool repeat = false) {
    return Key(WindowMessageKind::KeyDown, scancode, repeat);
}
// A release never carries the repeat flag.
WindowMessage Up(SDL_Scancode scancode) { return Key(WindowMessageKind::KeyUp, scancode); }

// Carries only a kind, for focus, paint and mouse messages.
WindowMessage Message(WindowMessageKind kind) {
    WindowMessage message;
    message.Kind = kind;
    return message;
}

// A character message; the control-character filtering is checked in EventSequences.
WindowMessage Char(char32_t character) {
    WindowMessage message = Message(WindowMessageKind::Char);
    message.Character = character;
    return message;
}

// The sink is added to the relay on construction and removed on destruction, so every TEST_F here
// records through it.
class KeyboardTranslationTest : public ::testing::Test {
protected:
    KeyboardTranslationTest() { keyboard.GetRelay().AddEventSink(&sink); }
    ~KeyboardTranslationTest() override { keyboard.GetRelay().RemoveEventSink(&sink); }

    // Every message must come back unhandled (false) from translation, whatever events it raised.
    void Send(const std::vector<WindowMessage>& messages) {
        for (const WindowMessage& message : messages)
            EXPECT_FALSE(impl::TranslateKeyboardMessage(message, keyboard))
                << "translation must leave messages unhandled";
    }

    KeyboardInput keyboard;
    RecordingKeyboardSink sink;
};

// Left and right Shift, Ctrl and Alt share one code each (59, 60, 61). Keys outside the table, F9
// to F12, the locks, GUI and Menu among them, give -1.
TEST(KeyTableTest, MapsPhysicalKeysToLayoutIndependentCodes) {
    const struct {
        SDL_Scancode scancode;
        int code;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 0},       {SDL_SCANCODE_F1, 1},         {SDL_SCANCODE_F8, 8},
        {SDL_SCANCODE_GRAVE, 9},        {SDL_SCANCODE_1, 10},         {SDL_SCANCODE_0, 19},
        {SDL_SCANCODE_BACKSPACE, 22},   {SDL_SCANCODE_TAB, 23},       {SDL_SCANCODE_Q, 24},
        {SDL_SCANCODE_P, 33},           {SDL_SCANCODE_BACKSLASH, 36}, {SDL_SCANCODE_A, 37},
        {SDL_SCANCODE_L, 45},           {SDL_SCANCODE_RETURN, 48},    {SDL_SCANCODE_Z, 49},
        {SDL_SCANCODE_SLASH, 58},       {SDL_SCANCODE_LSHIFT, 59},    {SDL_SCANCODE_RSHIFT, 59},
        {SDL_SCANCODE_LCTRL, 60},       {SDL_SCANCODE_RCTRL, 60},     {SDL_SCANCODE_LALT, 61},
        {SDL_SCANCODE_RALT, 61},        {SDL_SCANCODE_SPACE, 63},     {SDL_SCANCODE_PRINTSCREEN, 64},
        {SDL_SCANCODE_PAUSE, 65},       {SDL_SCANCODE_INSERT, 66},    {SDL_SCANCODE_DELETE, 67},
        {SDL_SCANCODE_PAGEUP, 68},      {SDL_SCANCODE_PAGEDOWN, 69},  {SDL_SCANCODE_HOME, 70},
        {SDL_SCANCODE_END, 71},         {SDL_SCANCODE_LEFT, 72},      {SDL_SCANCODE_RIGHT, 73},
        {SDL_SCANCODE_UP, 74},          {SDL_SCANCODE_DOWN, 75},      {SDL_SCANCODE_KP_DIVIDE, 76},
        {SDL_SCANCODE_KP_MULTIPLY, 77}, {SDL_SCANCODE_KP_MINUS, 78},  {SDL_SCANCODE_KP_7, 79},
        {SDL_SCANCODE_KP_9, 81},        {SDL_SCANCODE_KP_PLUS, 82},   {SDL_SCANCODE_KP_4, 83},
        {SDL_SCANCODE_KP_6, 85},        {SDL_SCANCODE_KP_1, 86},      {SDL_SCANCODE_KP_3, 88},
        {SDL_SCANCODE_KP_ENTER, 89},    {SDL_SCANCODE_KP_0, 90},      {SDL_SCANCODE_KP_PERIOD, 91},
    };
    // A failure names the scancode that mapped wrongly.
    for (const auto& c : cases) EXPECT_EQ(impl::LookUpKeyCode(c.scancode), c.code) << SDL_GetScancodeName(c.scancode);

    // The named letters are the codes of their physical keys.
    EXPECT_EQ(impl::LookUpKeyCode(SDL_SCANCODE_W), KeyCodeW);
    EXPECT_EQ(impl::LookUpKeyCode(SDL_SCANCODE_A), KeyCodeA);
    EXPECT_EQ(impl::LookUpKeyCode(SDL_SCANCODE_S), KeyCodeS);
    EXPECT_EQ(impl::LookUpKeyCode(SDL_SCANCODE_D), KeyCodeD);

    // Keys without a code.
    for (SDL_Scancode scancode :
         {SDL_SCANCODE_F9, SDL_SCANCODE_F12, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_SCROLLLOCK,
          SDL_SCANCODE_LGUI, SDL_SCANCODE_RGUI, SDL_SCANCODE_MENU, SDL_SCANCODE_UNKNOWN})
        EXPECT_EQ(impl::LookUpKeyCode(scancode), -1) << SDL_GetScancodeName(scancode);
}

// 94 scancodes map, but three left/right pairs share a code: 94 - 3 = 91 distinct codes. They span
// 0..91, which is 92 values with only 62 unused.
TEST(KeyTableTest, CoversEveryCodeOnceExceptTheUnassigned) {
    std::set<int> codes;
    int mapped = 0;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const int code = impl::LookUpKeyCode(scancode);
        if (code < 0) continue;
        ++mapped;
        codes.insert(code);
    }
    EXPECT_EQ(mapped, 94);
    EXPECT_EQ(codes.size(), 91u);
    EXPECT_EQ(codes.count(62), 0u);
    EXPECT_EQ(*codes.begin(), 0);
    EXPECT_EQ(*codes.rbegin(), 91);
}

TEST_F(KeyboardTranslationTest, EventSequences) {
    const struct {
        const char* name;
        std::vector<WindowMessage> messages;
        Events expected;
    } cases[] = {
        {"main Enter", {Down(SDL_SCANCODE_RETURN), Up(SDL_SCANCODE_RETURN)}, {"down 48", "down 93", "up 48", "up 93"}},
        {"keypad Enter",
         {Down(SDL_SCANCODE_KP_ENTER), Up(SDL_SCANCODE_KP_ENTER)},
         {"down 89", "down 93", "up 89", "up 93"}},
        {"both Shifts", {Down(SDL_SCANCODE_LSHIFT), Down(SDL_SCANCODE_RSHIFT)}, {"down 59", "down 59"}},
        {"arrow and keypad digit", {Down(SDL_SCANCODE_LEFT), Down(SDL_SCANCODE_KP_4)}, {"down 72", "down 83"}},
        {"key without code", {Down(SDL_SCANCODE_F11), Up(SDL_SCANCODE_F11), Down(SDL_SCANCODE_CAPSLOCK)}, {}},
        {"auto-repeat",
         {Down(SDL_SCANCODE_A), Down(SDL_SCANCODE_A, true), Down(SDL_SCANCODE_A, true), Up(SDL_SCANCODE_A)},
         {"down 37", "down 37", "down 37", "up 37"}},
        {"release of a key never pressed", {Up(SDL_SCANCODE_B)}, {}},
        {"characters", {Char(U'a'), Char(U'\u00e4'), Char(U'\U0001F600')}, {"char 97", "char 228", "char 128512"}},
        {"control characters dropped",
         {Char(U'\t'), Char(U'\r'), Char(U'\b'), Char(0x1B), Char(0x7F), Char(0x85), Char(0x9F), Char(0xA0)},
         {"char 160"}},
        {"other messages ignored", {Message(WindowMessageKind::Paint), Message(WindowMessageKind::MouseMove)}, {}},
    };
    // A new input and recorder per case, so keys held in one case cannot change the next.
    for (const auto& c : cases) {
        KeyboardInput fresh;
        RecordingKeyboardSink recorder;
        fresh.GetRelay().AddEventSink(&recorder);
        for (const WindowMessage& message : c.messages) EXPECT_FALSE(impl::TranslateKeyboardMessage(message, fresh));
        EXPECT_EQ(recorder.Events, c.expected) << c.name;
        fresh.GetRelay().RemoveEventSink(&recorder);
    }
}

TEST_F(KeyboardTranslationTest, VirtualEnterIsPressedWhileEitherEnterIs) {
    Send({Down(SDL_SCANCODE_KP_ENTER)});
    EXPECT_TRUE(keyboard.IsPressed(KeyCodeEnter));
    EXPECT_TRUE(keyboard.IsPressed(KeyCodeEnterKeypad));
    // Only the keypad Enter is held, so the main Enter reads as released while the shared Enter
    // reads as pressed.
    EXPECT_FALSE(keyboard.IsPressed(KeyCodeEnterMain));
    Send({Up(SDL_SCANCODE_KP_ENTER)});
    EXPECT_FALSE(keyboard.IsPressed(KeyCodeEnter));
}

TEST_F(KeyboardTranslationTest, FocusLossReleasesEveryHeldKeyOnceAndIgnoresKeysUntilFocusReturns) {
    Send(
        {Down(SDL_SCANCODE_RCTRL), Down(SDL_SCANCODE_RETURN), Down(SDL_SCANCODE_ESCAPE), Down(SDL_SCANCODE_KP_PERIOD)});
    sink.Events.clear();

    // The second KillFocus finds nothing held and adds no events.
    Send({Message(WindowMessageKind::KillFocus), Message(WindowMessageKind::KillFocus)});
    // Ascending code order, with the Enter echo after 48.
    EXPECT_EQ(sink.Events, (Events{"up 0", "up 48", "up 93", "up 60", "up 91"}));
    EXPECT_FALSE(keyboard.Enabled);
    for (int code = 0; code < KeyCodeCount; ++code) EXPECT_FALSE(keyboard.Pressed[code]) << code;

    sink.Events.clear();
    // While Enabled is false, presses, characters and releases raise nothing.
    Send({Down(SDL_SCANCODE_A), Char(U'a'), Up(SDL_SCANCODE_A)});
    EXPECT_TRUE(sink.Events.empty());

    // SetFocus turns input back on, so the same keys are heard at once.
    Send({Message(WindowMessageKind::SetFocus), Down(SDL_SCANCODE_A), Char(U'a')});
    EXPECT_EQ(sink.Events, (Events{"down 37", "char 97"}));
}

// Events go both to the input's own sinks and to its relay's sinks.
TEST_F(KeyboardTranslationTest, OwnSourceAndRelayBothSeeEvents) {
    RecordingKeyboardSink direct;
    keyboard.AddEventSink(&direct);
    Send({Down(SDL_SCANCODE_SPACE)});
    EXPECT_EQ(direct.Events, (Events{"down 63"}));
    EXPECT_EQ(sink.Events, (Events{"down 63"}));
    keyboard.RemoveEventSink(&direct);
}

// A shortcut that takes Enter while Alt is held, and records what it hears.
class AltEnterShortcut : public KeyboardShortcutSink {
public:
    std::vector<std::string> Events;

    // Takes either Enter only while Alt is held; the shortcut's KeyDown still hears every press
    // offered to it.
    bool TakesKey(const KeyboardInput& input, int code) const override {
        return (code == KeyCodeEnterMain || code == KeyCodeEnterKeypad) && input.IsPressed(KeyCodeAlt);
    }
    // Records presses only; releases are never recorded.
    void KeyDown(KeyboardInput&, int code) override { Events.push_back("down " + std::to_string(code)); }
};

// A press a shortcut takes is the shortcut's alone: the ordinary listeners hear neither it, nor its Enter echo, nor
// its release, also when the focus goes while it is held; Alt itself and every other press reach them as before.
TEST_F(KeyboardTranslationTest, APressAShortcutTakesReachesNoOrdinaryListener) {
    // The shortcut hears every press, Alt, A and Enter included, with Enter's echo 93 after it. It
    // never hears a release. A taken Enter's release stays withheld from ordinary listeners even
    // after Alt goes up first, or after a focus loss. A repeat sent once Alt is up is no longer
    // taken, so it reaches them as a plain Enter.
    const struct {
        const char* name;
        std::vector<WindowMessage> messages;
        Events heard;    // by the ordinary listeners
        Events shortcut; // by the shortcut
    } cases[] = {
        {"Alt+Enter",
         {Down(SDL_SCANCODE_LALT), Down(SDL_SCANCODE_RETURN), Up(SDL_SCANCODE_RETURN), Up(SDL_SCANCODE_LALT)},
         {"down 61", "up 61"},
         {"down 61", "down 48", "down 93"}},
        {"Alt+keypad Enter, Alt let go first",
         {Down(SDL_SCANCODE_RALT), Down(SDL_SCANCODE_KP_ENTER), Up(SDL_SCANCODE_RALT), Up(SDL_SCANCODE_KP_ENTER)},
         {"down 61", "up 61"},
         {"down 61", "down 89", "down 93"}},
        {"Enter alone",
         {Down(SDL_SCANCODE_RETURN), Up(SDL_SCANCODE_RETURN)},
         {"down 48", "down 93", "up 48", "up 93"},
         {"down 48", "down 93"}},
        {"Enter held on after Alt's release repeats as Enter",
         {Down(SDL_SCANCODE_LALT), Down(SDL_SCANCODE_RETURN), Up(SDL_SCANCODE_LALT), Down(SDL_SCANCODE_RETURN, true),
          Up(SDL_SCANCODE_RETURN)},
         {"down 61", "up 61", "down 48", "down 93", "up 48", "up 93"},
         {"down 61", "down 48", "down 93", "down 48", "down 93"}},
        {"focus lost with Alt+Enter held",
         {Down(SDL_SCANCODE_LALT), Down(SDL_SCANCODE_RETURN), Message(WindowMessageKind::KillFocus),
          Message(WindowMessageKind::SetFocus), Down(SDL_SCANCODE_RETURN), Up(SDL_SCANCODE_RETURN)},
         {"down 61", "up 61", "down 48", "down 93", "up 48", "up 93"},
         {"down 61", "down 48", "down 93", "down 48", "down 93"}},
        {"Alt+A", {Down(SDL_SCANCODE_LALT), Down(SDL_SCANCODE_A)}, {"down 61", "down 37"}, {"down 61", "down 37"}},
    };
    // Three listeners per case: the relay's, the input's own, and the shortcut among the
    // shortcuts. The first two must hear the same events.
    for (const auto& c : cases) {
        KeyboardInput fresh;
        RecordingKeyboardSink recorder;
        RecordingKeyboardSink direct;
        AltEnterShortcut shortcut;
        fresh.GetRelay().AddEventSink(&recorder);
        fresh.AddEventSink(&direct);
        fresh.GetShortcuts().AddEventSink(&shortcut);
        for (const WindowMessage& message : c.messages) EXPECT_FALSE(impl::TranslateKeyboardMessage(message, fresh));
        EXPECT_EQ(recorder.Events, c.heard) << c.name;
        EXPECT_EQ(direct.Events, c.heard) << c.name << ": the input's own listeners";
        EXPECT_EQ(shortcut.Events, c.shortcut) << c.name;
        // Sinks are removed in the reverse order of adding.
        fresh.GetShortcuts().RemoveEventSink(&shortcut);
        fresh.RemoveEventSink(&direct);
        fresh.GetRelay().RemoveEventSink(&recorder);
    }
}

} // namespace
} // namespace vux

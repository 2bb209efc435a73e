// SDL events as neutral window messages.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "display/window/sdl/SdlEventAdapter.h"

namespace vux {
namespace {

using impl::WindowMessage;
using impl::WindowMessageKind;

// Any non-null value: the events below never look at the window itself.
SDL_Window* const SomeWindow = reinterpret_cast<SDL_Window*>(std::uintptr_t{64});

// Reduces messages to their kinds so a whole translation can be compared in one expectation.
std::vector<WindowMessageKind> Kinds(const std::vector<WindowMessage>& messages) {
    std::vector<WindowMessageKind> kinds;
    for (const WindowMessage& message : messages) kinds.push_back(message.Kind);
    return kinds;
}

// Translates one event against a non-null window; TranslateSdlEvent appends to the vector it is
// given.
std::vector<WindowMessage> Translate(const SDL_Event& event) {
    std::vector<WindowMessage> messages;
    impl::TranslateSdlEvent(event, SomeWindow, messages);
    return messages;
}

// The event is zero-initialised, so every field not set here reads as 0.
SDL_Event WindowEvent(Uint8 kind, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

// Most window events map to one message. Focus loss gives two, Activate then KillFocus, and a move
// gives none.
TEST(SdlEventAdapterTest, WindowEvents) {
    using K = WindowMessageKind;
    EXPECT_EQ(Kinds(Translate(WindowEvent(SDL_WINDOWEVENT_EXPOSED))), std::vector<K>{K::Paint});
    EXPECT_EQ(Kinds(Translate(WindowEvent(SDL_WINDOWEVENT_CLOSE))), std::vector<K>{K::Close});
    EXPECT_EQ(Kinds(Translate(WindowEvent(SDL_WINDOWEVENT_MAXIMIZED))), std::vector<K>{K::Maximize});
    EXPECT_EQ(Kinds(Translate(WindowEvent(SDL_WINDOWEVENT_LEAVE))), std::vector<K>{K::MouseLeave});
    EXPECT_EQ(Kinds(Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST))), (std::vector<K>{K::Activate, K::KillFocus}));
    EXPECT_TRUE(Translate(WindowEvent(SDL_WINDOWEVENT_MOVED)).empty());

    // A size change carries data1 and data2 as width and height, with the Restored size kind.
    const std::vector<WindowMessage> resized = Translate(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0].Kind, K::Size);
    EXPECT_EQ(resized[0].SizeKind, impl::WindowSizeKind::Restored);
    EXPECT_EQ(resized[0].Width, 800);
    EXPECT_EQ(resized[0].Height, 600);

    const std::vector<WindowMessage> minimized = Translate(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    ASSERT_EQ(minimized.size(), 1u);
    EXPECT_EQ(minimized[0].SizeKind, impl::WindowSizeKind::Minimized);

    const std::vector<WindowMessage> lost = Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(lost[0].Activation, impl::WindowActivation::Inactive);
}

// A key release keeps the SDL scancode and the repeat flag.
TEST(SdlEventAdapterTest, KeysTextAndMouse) {
    SDL_Event key{};
    key.type = SDL_KEYUP;
    key.key.keysym.scancode = SDL_SCANCODE_RALT;
    key.key.repeat = 1;
    std::vector<WindowMessage> messages = Translate(key);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Kind, WindowMessageKind::KeyUp);
    EXPECT_EQ(messages[0].Scancode, static_cast<int>(SDL_SCANCODE_RALT));
    EXPECT_TRUE(messages[0].Repeat);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // Each character decoded from the text becomes its own message, three here, in order.
    SDL_strlcpy(text.text.text, "z\xe2\x82\xac\xf0\x9f\x98\x80", sizeof(text.text.text));
    messages = Translate(text);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].Character, U'z');
    EXPECT_EQ(messages[1].Character, U'\u20ac');
    EXPECT_EQ(messages[2].Character, U'\U0001F600');

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = -3;
    motion.motion.y = 700;
    // X1 is held, but ButtonStates carries only the left and right bits.
    motion.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_X1MASK;
    messages = Translate(motion);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Kind, WindowMessageKind::MouseMove);
    EXPECT_EQ(messages[0].X, -3);
    EXPECT_EQ(messages[0].Y, 700);
    EXPECT_EQ(messages[0].ButtonStates, impl::MouseStateLeft | impl::MouseStateRight);

    // Left, middle and right become buttons 0, 1 and 2. X1 and X2 become Other, and no button
    // index is checked for them.
    const struct {
        Uint8 sdlButton;
        WindowMessageKind kind;
        int button;
    } buttons[] = {
        {SDL_BUTTON_LEFT, WindowMessageKind::MouseButtonDown, 0},
        {SDL_BUTTON_MIDDLE, WindowMessageKind::MouseButtonDown, 1},
        {SDL_BUTTON_RIGHT, WindowMessageKind::MouseButtonDown, 2},
        {SDL_BUTTON_X1, WindowMessageKind::Other, 0},
        {SDL_BUTTON_X2, WindowMessageKind::Other, 0},
    };
    for (const auto& c : buttons) {
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = c.sdlButton;
        press.button.x = 4;
        press.button.y = 5;
        messages = Translate(press);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Kind, c.kind) << int{c.sdlButton};
        if (c.kind != WindowMessageKind::Other) {
            EXPECT_EQ(messages[0].Button, c.button);
        }
    }
}

// With a null window, even a close event adds no message.
TEST(SdlEventAdapterTest, NoWindowNoMessages) {
    std::vector<WindowMessage> messages;
    impl::TranslateSdlEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE), nullptr, messages);
    EXPECT_TRUE(messages.empty());
}

TEST(SdlEventAdapterTest, Utf8Decoding) {
    EXPECT_EQ(impl::DecodeUtf8("A\xc3\xa4\xe2\x82\xac"), U"A\u00e4\u20ac");
    // A lone continuation byte and a cut sequence become replacement characters.
    EXPECT_EQ(impl::DecodeUtf8("\x80x\xe2\x82"), U"\uFFFDx\uFFFD\uFFFD");
    EXPECT_EQ(impl::DecodeUtf8(""), U"");
}

} // namespace
} // namespace vux

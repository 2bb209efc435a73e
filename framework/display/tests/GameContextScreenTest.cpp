// The application context on the real desktop with each real renderer back end, looked at on the X screen.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "core/Color.h"
#include "core/testing/UserDataSandbox.h"
#include "display/context/GameContext.h"
#include "display/testing/ContextFixture.h"
#include "display/testing/ScreenCapture.h"
#include "display/testing/ScreenLock.h"
#include "display/testing/SoundTesting.h"
#include "testing/AwaitTrue.h"

namespace vux {
namespace {

bool CloseTo(std::uint32_t a, std::uint32_t b) {
    // Only the three low bytes, the packed colour, are compared, each within 3; the top byte is
    // ignored.
    for (int shift = 0; shift < 24; shift += 8) {
        const int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(difference) > 3) return false;
    }
    return true;
}

TEST(GameContextScreenTest, EachBackEndClearsTheWindowItOpened) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (run under xvfb-run)";
    // The lock is held for the whole test, across both back ends.
    test::ScreenLock screenLock;
    const struct {
        const char* useGL;
        const wchar_t* title;
        Color color;
        std::uint32_t expected;
    } cases[] = {
        {"false", L"Bayvane (Debug, Direct3D8)", Color(32, 160, 176), 0x20A0B0},
        {"true", L"Bayvane (Debug, OpenGL)", Color(176, 64, 32), 0xB04020},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.useGL);
        // Each back end gets a fresh user-data sandbox, sound service and debug scope, because all
        // three are scoped to the loop body.
        test::UserDataSandbox sandbox;
        test::ScopedSoundService sound(false);
        test::DebugModeScope debug(true);
        GameContextServices services;
        services.SoundService = &sound.Get();
        services.ApplicationTitle = [] { return std::wstring(L"Bayvane"); };
        services.DataFolder = L"/data/Bayvane";
        services.MainMusic = RefCounterPtr<TavoSoundXml>();
        RefCounterPtr<GameContext> context(
            new GameContext(*test::SettingsFromXml(std::string("<framework><Window><Fullscreen>false</Fullscreen>"
                                                               "</Window><Renderer><UseGL>") +
                                                   c.useGL + "</UseGL></Renderer></framework>"),
                            services));
        Window& window = context->GetWindow();
        EXPECT_FALSE(window.IsFullScreen());
        EXPECT_EQ(window.GetTitle(), c.title);
        const bool openGL = std::string(c.useGL) == "true";
        // Only the OpenGL back end opens its SDL window with the OpenGL flag.
        EXPECT_EQ((SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_OPENGL) != 0, openGL);

        Renderer& renderer = *context->GetRenderer();
        int x = 0;
        int y = 0;
        // The position and the mode are read once, and every capture below takes that rectangle of
        // the screen.
        SDL_GetWindowPosition(window.GetHandle(), &x, &y);
        const VideoMode mode = window.GetMode();
        test::Picture picture;
        // The X server maps the window in its own time: drawn again until it shows, under a hang guard.
        const bool shown = bayvane::test::AwaitTrue(
            [&] {
                renderer.BeginFrame();
                renderer.Clear(c.color);
                renderer.EndDrawing();
                renderer.Present();
                SDL_PumpEvents();
                // Both the centre and a point two pixels from the corner must show the clear
                // colour, so a half-painted window does not pass.
                return test::CaptureScreen(x, y, mode.Width, mode.Height, picture) &&
                       CloseTo(picture.RgbAt(mode.Width / 2, mode.Height / 2), c.expected) &&
                       CloseTo(picture.RgbAt(2, 2), c.expected);
            },
            std::chrono::milliseconds(50));
        // The capture is written as a PNG when the window never showed the colour, or when the
        // variable asks to keep pictures.
        if (!shown || std::getenv("BAYVANE_KEEP_PICTURES") != nullptr)
            test::WritePng(std::string("GameContextScreen-") + (openGL ? "OpenGL" : "Direct3D8") + ".png", picture);
        EXPECT_TRUE(shown) << "the window does not show the cleared picture";
        context.Reset();
    }
}

} // namespace
} // namespace vux

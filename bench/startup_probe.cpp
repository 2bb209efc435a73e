// The whole program, started by the start-up benchmark: it runs as Bayvane runs, on the process's own services,
// and reports on the descriptor in BAYVANE_STARTUP_FD the moment the main menu's first frame has been presented,
// then ends at once, as a run that ended (no crash noted for the next start). The intro is closed as soon as it
// shows (a player may click it away; its seconds of slides are not start-up), and the language question of a first
// start is answered with its default.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/Conversions.h"
#include "core/posix/AllocatorSettings.h"
#include "display/window/WindowMessagePump.h"
#include "game/screens/ProgramMain.h"
#include "runtime/crash/CrashMonitor.h"
#include "runtime/engine/RuntimePlatform.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/TModalScreen.h"

namespace {

constexpr const wchar_t* kMainMenu = L"project/Screens/MainMenu";
constexpr const wchar_t* kLanguage = L"framework/Screens/Language";
constexpr const wchar_t* kIntro = L"framework/Screens/Intro";

std::wstring LayoutPathOf(vux::Screen* screen) {
    const auto* layout = dynamic_cast<const vux::TScreen*>(screen);
    return layout != nullptr ? layout->GetLayoutPath() : std::wstring();
}

// Notes the main menu shown and the intro or the language question waiting for an answer.
class StartWatch : public vux::ScreenEventSink {
public:
    void Shown(vux::Screen* screen, bool again) override {
        if (!again && LayoutPathOf(screen) == kMainMenu) menuShown = true;
    }
    void Activated(vux::Screen* screen) override {
        const std::wstring path = LayoutPathOf(screen);
        if (path == kLanguage || path == kIntro) waiting = dynamic_cast<vux::TModalScreen*>(screen);
    }

    bool menuShown = false;
    vux::TModalScreen* waiting = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    vux::ApplyAllocatorSettings();
    const char* fdText = std::getenv("BAYVANE_STARTUP_FD");
    const int fd = fdText != nullptr ? std::atoi(fdText) : -1;
    StartWatch watch;
    vux::ScreenManager* manager = nullptr;

    vux::RuntimePlatform platform;
    platform.ScreenManagerChanged = [&](vux::ScreenManager* changed) {
        if (manager != nullptr) manager->GetScreenEventSource().RemoveEventSink(&watch);
        manager = changed;
        if (manager != nullptr) manager->GetScreenEventSource().AddEventSink(&watch);
    };
    // The pump runs at the start of every frame: once the menu was shown, the frame before has presented it.
    platform.Pump = [&](bool& waitFlag, bool allowWait) {
        if (watch.menuShown) {
            if (fd >= 0) {
                const char ready[] = "ready\n";
                (void)!::write(fd, ready, sizeof ready - 1);
            }
            // Left running, the guard would show the crash screen at the next start.
            vux::CrashMonitor::Instance().Stop();
            std::_Exit(0);
        }
        if (watch.waiting != nullptr) {
            vux::TModalScreen* waiting = watch.waiting;
            watch.waiting = nullptr;
            waiting->Close(vux::ModalResult());
        }
        vux::PumpWindowMessages(waitFlag, allowWait);
    };
    return Tidewell::RunProgram(argc, argv, std::move(platform));
}

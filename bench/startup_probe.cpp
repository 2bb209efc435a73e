// The whole program, started by the start-up benchmark: it runs as Bayvane runs, on the process's own services,
// and reports on the descriptor in BAYVANE_STARTUP_FD the moment the main menu's first frame has been presented,
// then ends at once. The language question of a first start is answered with its default.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/Conversions.h"
#include "display/window/WindowMessagePump.h"
#include "game/screens/ProgramMain.h"
#include "runtime/engine/RuntimePlatform.h"
#include "runtime/shell/AllocatorTunables.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/TModalScreen.h"

namespace {

constexpr const wchar_t* kMainMenu = L"project/Screens/MainMenu";
constexpr const wchar_t* kLanguage = L"framework/Screens/Language";

std::wstring LayoutPathOf(vux::Screen* screen) {
    const auto* layout = dynamic_cast<const vux::TScreen*>(screen);
    return layout != nullptr ? layout->GetLayoutPath() : std::wstring();
}

// Notes the main menu shown and the language question asked.
class StartWatch : public vux::ScreenEventSink {
public:
    void Shown(vux::Screen* screen, bool again) override {
        if (!again && LayoutPathOf(screen) == kMainMenu) menuShown = true;
    }
    void Activated(vux::Screen* screen) override {
        if (LayoutPathOf(screen) == kLanguage) language = dynamic_cast<vux::TModalScreen*>(screen);
    }

    bool menuShown = false;
    vux::TModalScreen* language = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    vux::RestartWithAllocatorTunables(argv);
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
            std::_Exit(0);
        }
        if (watch.language != nullptr) {
            vux::TModalScreen* language = watch.language;
            watch.language = nullptr;
            language->Close(vux::ModalResult());
        }
        vux::PumpWindowMessages(waitFlag, allowWait);
    };
    return Tidewell::RunProgram(argc, argv, std::move(platform));
}

// The framework's first services, the layout types and the address opened at exit.
#include "runtime/engine/ProgramStart.h"

#include "core/DebugLog.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/SettingsLoader.h"
#include "core/SettingsNode.h"
#include "core/System.h"
#include "runtime/crash/FaultGuardPosix.h"
#include "runtime/engine/LayoutTypes.h"
#include "runtime/shell/FileOpen.h"
#include "runtime/standard/StandardScreenFactories.h"

namespace vux {

void StartFramework() {
    System::Instance();
    FileSystem::Instance();
    DebugLog::Instance();
    // Before anything can fault: the guard's stack and buffers exist from here on.
    impl::FaultGuardPosix::Prepare();
    RegisterLayoutTypes();
    RegisterStandardScreens();
}

void VisitExitUrl() {
    try {
        const std::wstring url = GetFrameworkSettings()->GetValue(L"GameExitVisitURL", std::wstring());
        Log(LogInfo) << L"Browsing URL on game exit: \"" << url << L"\"";
        if (!url.empty()) {
            FileOpen::Instance().OpenUrl(url, nullptr);
            Log(LogInfo) << L"URL browsed successfully.";
        }
    } catch (const Exception& e) {
        Log(LogError) << L"Error browsing URL on game exit." << L" Error:" << e.GetMessage();
    }
}

} // namespace vux

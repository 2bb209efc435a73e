// The framework configuration, the start banner, the context of a run and the ordered tear-down.
#include "runtime/engine/RuntimeEnvironment.h"

#include "core/ApplicationDataStorage.h"
#include "core/BalanceTrackingStorage.h"
#include "core/DebugLog.h"
#include "core/FileSystem.h"
#include "core/FrameworkSingleton.h"
#include "core/Log.h"
#include "core/PlayerManager.h"
#include "core/ResourceDataSource.h"
#include "core/ResourceLoader.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/SettingsNode.h"
#include "core/System.h"
#include "display/context/GameContext.h"
#include "runtime/crash/CrashMonitor.h"
#include "runtime/crash/FaultGuardPosix.h"
#include "runtime/crash/UnsafeFunction.h"
#include "runtime/engine/GameEngine.h"

namespace vux {

namespace {

// A function-local static, so the banner exists from its first use to the end of the program; it
// stays empty until SetStartBanner stores one.
std::wstring& StartBanner() {
    static std::wstring banner;
    return banner;
}

// An empty value counts the same as an absent one and is reported through the node's
// RaiseMissingChild; the value is returned only when that call returns.
std::wstring RequiredText(const SettingsNode& node, const std::wstring& key) {
    std::wstring value = node.GetValue(key, std::wstring());
    if (value.empty()) node.RaiseMissingChild(key);
    return value;
}

// Wraps DestroyAllSingletons as an UnsafeFunction so the fault guard's RunTeardown can run the
// deletion under its watch.
class DeleteAllObjectsDelegate : public UnsafeFunction {
public:
    void Call() override {
        Log(LogInfo) << L"RuntimeEnvironment shutdown. All framework object will be destroyed now.";
        DestroyAllSingletons();
    }
};

} // namespace

// Company and project are read first because both the banner and the per-user data location are
// built from them.
void RuntimeEnvironment::LoadConfiguration(GameEngine& engine) {
    const RefCounterPtr<SettingsNode> framework = LoadSettingsNode(L"framework");
    const std::wstring company = RequiredText(*framework, L"Company");
    const std::wstring project = RequiredText(*framework, L"Project");
    const bool crashHandling = ReadSettingValue<bool>(*framework, L"CrashHandling/Enable", false);
    // Crash handling switches the debug log on by itself: DebugLog false and CrashHandling/Enable
    // true still gives an enabled log.
    DebugLog::Instance().SetEnabled(ReadSettingValue<bool>(*framework, L"DebugLog", false) || crashHandling);
    SetStartBanner(engine, company, project);
    // Refresh must come after SetLocation, so the fault guard picks up the folder set here.
    ApplicationDataStorage::Instance().SetLocation(company, project);
    // The crash report goes where the log goes now.
    impl::FaultGuardPosix::Refresh();
    // Stop is called when crash handling is off, so a later call with it switched off stops a
    // monitor an earlier call started.
    if (crashHandling)
        CrashMonitor::Instance().Start();
    else
        CrashMonitor::Instance().Stop();
    BalanceTrackingStorage& balance = BalanceTrackingStorage::Instance();
    balance.SetEnabled(ReadSettingValue<bool>(*framework, L"BalanceTracking/Enable", false));
    balance.SetTablesPrefix(framework->GetValue(L"BalanceTracking/TablesPrefix", std::wstring()));
    // Logs "Player data compression changed: " with the new value itself.
    PlayerManager::Instance().SetCompressionEnabled(
        ReadSettingValue<bool>(*framework, L"PlayerDataCompression", false));
}

// A game reporting 2.3.14 with resource version 7 gives "Build: 2.3.14" and "Resources: 7". The
// same text goes to the debug log's header, the fault guard and the stored banner.
void RuntimeEnvironment::SetStartBanner(GameEngine& engine, const std::wstring& company, const std::wstring& project) {
    int major = 0;
    int minor = 0;
    int build = 0;
    // With no game yet, the build stays 0.0.0.
    if (Game* game = engine.GetGame()) game->GetVersion(major, minor, build);
    const int resources = ResourceLoader::Instance().GetDataSource().GetResourceVersion();
    std::wstring banner = L"Product: " + company + L" " + project + L" Build: " + std::to_wstring(major) + L"." +
                          std::to_wstring(minor) + L"." + std::to_wstring(build) + L" Framework: " +
                          std::to_wstring(FrameworkMajor) + L"." + std::to_wstring(FrameworkMinor) + L"." +
                          std::to_wstring(FrameworkBuild) + L" Resources: " + std::to_wstring(resources);
    DebugLog::Instance().SetHeaderLines({banner});
    impl::FaultGuardPosix::SetBanner(banner);
    // Moved only last, because the two calls above still read the banner.
    StartBanner() = std::move(banner);
}

// A copy of the stored banner; empty before SetStartBanner has run.
std::wstring RuntimeEnvironment::GetStartBanner() { return StartBanner(); }

void RuntimeEnvironment::LogSystemInformation() {
    System& system = System::Instance();
    Log(LogInfo) << L"Operation System: " << system.GetOperatingSystemInfo();
    Log(LogInfo) << L"Application directory: " << FileSystem::Instance().GetApplicationDirectory();
    Log(LogInfo) << L"Hardware: " << system.GetHardwareInfo();
}

// The "framework" node is loaded again on every call. keepTextures matters only when a context
// already exists.
void RuntimeEnvironment::CreateWindowAndRenderer(GameEngine& engine, bool keepTextures) {
    const RefCounterPtr<SettingsNode> framework = LoadSettingsNode(L"framework");
    // The engine becomes the window's event sink only here, so a re-apply does not register it a
    // second time.
    if (engine.m_context.IsNull()) {
        engine.m_context = RefCounterPtr<GameContext>(new GameContext(*framework, engine.m_platform.Context));
        Window& window = engine.m_context->GetWindow();
        window.AddEventSink(&engine);
        // Alt+Enter and F5 work wherever the player is, also while a screen holds the keyboard.
        window.GetKeyboardInput().GetShortcuts().AddEventSink(&engine);
    } else {
        engine.m_context->ApplySettings(*framework, keepTextures);
    }
}

// TryGet keeps a monitor that was never created from being created just to be stopped.
void RuntimeEnvironment::DestroyStaticVariables() {
    if (CrashMonitor* monitor = SingletonHolderT<CrashMonitor>::TryGet()) monitor->Stop();
    DeleteAllObjectsDelegate deleteAll;
    impl::FaultGuardPosix::RunTeardown(deleteAll);
    // Runs only after every singleton is gone, once RunTeardown has returned.
    impl::FaultGuardPosix::InstallFinalHandlers();
}

} // namespace vux

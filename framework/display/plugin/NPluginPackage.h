#pragma once
// vux::impl::NPluginPackage: the loaded movie plug-in module with its two function tables; and its factory.

#include <string>

#include "core/FrameworkSingleton.h"
#include "core/RefCounter.h"
#include "npapi_min.h"

namespace vux::impl {

// The module's file name; it is loaded from the program's folder only.
inline constexpr const char* kFlashModuleName = "VuxFlash.so";

class NPluginPackage : public virtual RefCounter {
public:
    // Loads `moduleName` (a bare file name) from the folder of the program.
    explicit NPluginPackage(const std::string& moduleName = kFlashModuleName);
    ~NPluginPackage() override;
    NPluginPackage(const NPluginPackage&) = delete;
    NPluginPackage& operator=(const NPluginPackage&) = delete;

    NPPluginFuncs& GetPluginFunctions() { return m_pluginFunctions; }
    NPNetscapeFuncs& GetBrowserFunctions() { return m_browserFunctions; }
    // The raw module handle, for the tests' own look-ups.
    void* GetModule() const { return m_module; }

private:
    void* m_module = nullptr;
    NP_ShutdownFunc m_shutdown = nullptr;
    Flash_DisableLocalSecurityFunc m_disableLocalSecurity = nullptr;
    NPPluginFuncs m_pluginFunctions{};
    NPNetscapeFuncs m_browserFunctions{};
};

// The browser functions this host offers to plug-ins.
void BrowserFunctionTable(NPNetscapeFuncs& table);
// The class of the host window object offered for NPNVWindowNPObject.
NPClass& HostWindowObjectClass();

class NPluginPackageFactory : public FrameworkSingleton {
public:
    static NPluginPackageFactory& Instance();
    // Loads the module on first use; it stays for the rest of the run.
    RefCounterPtr<NPluginPackage> GetPackage();

private:
    RefCounterPtr<NPluginPackage> m_package;
};

} // namespace vux::impl

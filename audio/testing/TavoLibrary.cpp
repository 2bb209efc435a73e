// Opening the shared library with dlopen and finding its exports
#include "testing/TavoLibrary.h"

#include <dlfcn.h>

#include "testing/EnvironmentGuard.h"

namespace Kest::test {

namespace {

template <typename tFunction>
void Find(void* handle, const char* name, tFunction*& function, std::string& error) {
    function = reinterpret_cast<tFunction*>(dlsym(handle, name));
    // Misses accumulate, joined by "; ", so a library that lacks two exports reports both at once.
    if (!function) error += std::string(error.empty() ? "" : "; ") + "no export " + name;
}

} // namespace

// RTLD_NOW resolves every symbol at load, so an unresolved dependency fails here. RTLD_LOCAL keeps
// the exports out of the global symbol scope.
cTavoLibrary::cTavoLibrary(const char* path) : mHandle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (!mHandle) {
        const char* why = dlerror();
        mError = why ? why : "dlopen failed";
        return;
    }
    Find(mHandle, "TavoInit", mInit, mError);
    Find(mHandle, "TavoShutdown", mShutdown, mError);
    Find(mHandle, "TavoEvent", mEvent, mError);
}

cTavoLibrary::~cTavoLibrary() {
    if (mHandle) dlclose(mHandle);
}

void cTavoLibrary::InitRecordingTo(const std::string& folder, const std::string& wav) const {
    bayvane::test::EnvironmentGuard output("TAVO_AUDIO_OUTPUT", "wav:" + wav);
    // The guard lives until this call returns, so the output setting is in place while mInit runs.
    // Callers must check IsLoaded first, since mInit is called unconditionally.
    mInit(folder.c_str(), nullptr);
}

} // namespace Kest::test

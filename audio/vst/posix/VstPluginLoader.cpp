// Loading plug-in libraries with dlopen, local binding, and finding their own symbols
#include "vst/VstPluginLoader.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include "base/BlockingCheck.h"
#include "base/FrameworkMessage.h"

namespace KestVst {

cVstPluginLoader::~cVstPluginLoader() {
    if (mHandle) dlclose(mHandle);
}

int cVstPluginLoader::Load(const Kest::cString& path) {
    if (mHandle) {
        dlclose(mHandle);
        mHandle = nullptr;
    }
    // Local binding: one plug-in's symbols never satisfy another's.
    Kest::NoteBlockingCall("dlopen of an effect plug-in");
    mHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!mHandle) {
        const char* why = dlerror();
        Kest::ShowFrameworkMessage("TAVO: Failed to load effect plug-in '%s': %s\n", path.c_str(), why ? why : "");
        return 2;
    }
    return 0;
}

void* cVstPluginLoader::FindOwnSymbol(const char* name) const {
    if (!mHandle) return nullptr;
    void* symbol = dlsym(mHandle, name);
    if (!symbol) return nullptr;
    // dlsym also searches the library's dependencies; an entry point must be
    // the plug-in's own, not a function of the host or a system library.
    Dl_info where{};
    link_map* self = nullptr;
    if (dladdr(symbol, &where) == 0 || dlinfo(mHandle, RTLD_DI_LINKMAP, &self) != 0 || !self) return nullptr;
    if (!where.dli_fname || !self->l_name || std::strcmp(where.dli_fname, self->l_name) != 0) return nullptr;
    return symbol;
}

} // namespace KestVst

#pragma once
// Holds one loaded plug-in library and finds the functions it defines itself

#include "base/cString.h"

namespace KestVst {

// Holds one loaded plug-in library; deleting the loader frees it.
class cVstPluginLoader {
public:
    cVstPluginLoader() = default;
    ~cVstPluginLoader();
    cVstPluginLoader(const cVstPluginLoader&) = delete;
    cVstPluginLoader& operator=(const cVstPluginLoader&) = delete;

    // 0, or 2 when the library cannot be loaded (the reason goes to the message channel).
    int Load(const Kest::cString& path);
    // The named function of the library itself; null when the library does not
    // define it (a name found only in some other loaded module does not count).
    void* FindOwnSymbol(const char* name) const;
    bool IsLoaded() const { return mHandle != nullptr; }

private:
    void* mHandle = nullptr;
};

} // namespace KestVst

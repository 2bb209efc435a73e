#pragma once
// The shared library as the game loads it: opened with dlopen, its exports found by name

#include <string>

namespace Kest::test {

// The library opened with dlopen and three of its exports; closed again when this goes.
class cTavoLibrary {
public:
    explicit cTavoLibrary(const char* path);
    ~cTavoLibrary();
    cTavoLibrary(const cTavoLibrary&) = delete;
    cTavoLibrary& operator=(const cTavoLibrary&) = delete;

    // Whether the library and every export were found; else Error() says what was not.
    bool IsLoaded() const { return mInit && mShutdown && mEvent; }
    const std::string& Error() const { return mError; }

    // Starts the runtime on the folder with the WAV sink recording into `wav`.
    void InitRecordingTo(const std::string& folder, const std::string& wav) const;
    void Event(const char* name) const { mEvent(name); }
    void Shutdown() const { mShutdown(); }

private:
    void* mHandle = nullptr;
    void (*mInit)(const char*, void*) = nullptr;
    void (*mShutdown)() = nullptr;
    void (*mEvent)(const char*, ...) = nullptr;
    std::string mError;
};

} // namespace Kest::test

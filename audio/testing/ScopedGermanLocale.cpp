/*
 * Switches the process locale to German for a scope. Whether de_DE.UTF-8 loads is probed once per
 * process and the answer cached; if it does not load, it is compiled with localedef into a
 * per-process temporary folder that LOCPATH then names.
 */
#include "testing/ScopedGermanLocale.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <clocale>
#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace Kest::Testing {

namespace {

constexpr const char* kLocaleName = "de_DE.UTF-8";

bool CompileLocale(const std::filesystem::path& folder) {
    std::string target = (folder / kLocaleName).string();
    const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), nullptr};
    pid_t pid = 0;
    // localedef is found through PATH and inherits the environment; success needs only a normal
    // exit and the target to exist afterwards.
    if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && std::filesystem::exists(target);
}

bool MakeGermanAvailable() {
    static const bool sAvailable = [] {
        const char* current = std::setlocale(LC_ALL, nullptr);
        std::string saved = current ? current : "C";
        bool ok = std::setlocale(LC_ALL, kLocaleName) != nullptr;
        // The caller's locale is restored right after the probe, so checking leaves the locale
        // unchanged.
        std::setlocale(LC_ALL, saved.c_str());
        if (ok) return true;
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("tavo-locale-" + std::to_string(static_cast<long>(getpid())));
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        if (!CompileLocale(folder)) return false;
        // With LOCPATH set, later setlocale calls in this process look in the compiled folder.
        setenv("LOCPATH", folder.c_str(), 1);
        return true;
    }();
    return sAvailable;
}

} // namespace

ScopedGermanLocale::ScopedGermanLocale() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    mPrevious = current ? current : "C";
    // mActive stays false when German cannot be made available or the switch fails, so callers can
    // test Active before relying on decimal commas.
    if (MakeGermanAvailable()) mActive = std::setlocale(LC_ALL, kLocaleName) != nullptr;
}

ScopedGermanLocale::~ScopedGermanLocale() { std::setlocale(LC_ALL, mPrevious.c_str()); }

} // namespace Kest::Testing

// LocaleGuard: switches the process locale (C and C++) for one scope and restores both.
#include "testing/LocaleGuard.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace bayvane::test {

namespace {

constexpr const char* kGermanName = "de_DE.UTF-8";

template <class Char>
class DecimalCommaNumpunct : public std::numpunct<Char> {
protected:
    Char do_decimal_point() const override { return static_cast<Char>(','); }
    Char do_thousands_sep() const override { return static_cast<Char>('.'); }
    std::string do_grouping() const override { return "\3"; }
};

bool CompileGerman(const std::filesystem::path& folder) {
    const std::string target = (folder / kGermanName).string();
    std::string program = "localedef", input = "-i", source = "de_DE", charmapFlag = "-f", charmap = "UTF-8";
    char* argv[] = {program.data(), input.data(),
                    source.data(),  charmapFlag.data(),
                    charmap.data(), const_cast<char*>(target.c_str()),
                    nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "localedef", nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && std::filesystem::exists(target);
}

// The folder a locale was compiled into, removed when the process that made it ends
// (not by a forked child that exits early, while its parent still reads it).
class CompiledLocaleFolder {
public:
    CompiledLocaleFolder() : m_owner(getpid()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "bayvane-locale-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~CompiledLocaleFolder() {
        std::error_code ignored;
        if (!m_path.empty() && getpid() == m_owner) std::filesystem::remove_all(m_path, ignored);
    }
    CompiledLocaleFolder(const CompiledLocaleFolder&) = delete;
    CompiledLocaleFolder& operator=(const CompiledLocaleFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    pid_t m_owner;
    std::filesystem::path m_path;
};

// Whether setlocale can find the German locale, compiling it when the system lacks it.
// The compiled locale stays for the life of the process (LOCPATH points at it).
bool MakeGermanAvailable() {
    static const bool available = [] {
        const char* current = std::setlocale(LC_ALL, nullptr);
        const std::string saved = current ? current : "C";
        const bool installed = std::setlocale(LC_ALL, kGermanName) != nullptr;
        std::setlocale(LC_ALL, saved.c_str());
        if (installed) return true;
        static const CompiledLocaleFolder folder;
        if (folder.Path().empty() || !CompileGerman(folder.Path())) return false;
        ::setenv("LOCPATH", folder.Path().c_str(), 1);
        return true;
    }();
    return available;
}

} // namespace

LocaleGuard::LocaleGuard() : m_global(std::locale()) {
    const char* current = std::setlocale(LC_ALL, nullptr);
    m_cLocale = current ? current : "C";
}

LocaleGuard::~LocaleGuard() {
    // A named global locale also sets the C locale, so the C locale comes back last.
    std::locale::global(m_global);
    std::setlocale(LC_ALL, m_cLocale.c_str());
}

bool LocaleGuard::UseNamed(const std::string& name, int category) {
    return std::setlocale(category, name.c_str()) != nullptr;
}

bool LocaleGuard::UseGerman(int category) { return MakeGermanAvailable() && UseNamed(kGermanName, category); }

void LocaleGuard::UseGlobal(const std::locale& locale) { std::locale::global(locale); }

void LocaleGuard::UseDecimalCommaGlobal() { UseGlobal(DecimalCommaLocale()); }

const char* LocaleGuard::GermanName() { return kGermanName; }

std::locale LocaleGuard::DecimalCommaLocale() {
    return std::locale(std::locale(std::locale::classic(), new DecimalCommaNumpunct<char>),
                       new DecimalCommaNumpunct<wchar_t>);
}

} // namespace bayvane::test

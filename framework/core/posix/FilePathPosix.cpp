// The POSIX path helpers: absolute existing paths, the program's path and system error texts
#include "core/FilePath.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>

#include "core/Conversions.h"

namespace vux {

namespace {

std::mutex g_moduleMutex;
std::wstring g_moduleOverride;

// Full, without ".", ".." or empty segments and without a trailing "/".
bool IsNormalisedAbsolute(const std::wstring& path) {
    if (path.empty() || path[0] != L'/') return false;
    if (path == L"/") return true;
    std::size_t start = 1;
    for (;;) {
        const std::size_t end = path.find(L'/', start);
        const std::wstring segment = path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (segment.empty() || segment == L"." || segment == L"..") return false;
        if (end == std::wstring::npos) return true;
        start = end + 1;
    }
}

} // namespace

bool IsExistingAbsolutePath(const std::wstring& path) {
    // Taken as written: "\" is an ordinary character of a name here.
    if (!IsNormalisedAbsolute(path)) return false;
    struct stat info {};
    return ::stat(WideToUtf8(path).c_str(), &info) == 0;
}

std::wstring GetModulePath() {
    {
        std::lock_guard<std::mutex> lock(g_moduleMutex);
        if (!g_moduleOverride.empty()) return g_moduleOverride;
    }
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return std::wstring();
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return Utf8ToWide(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

void OverrideModulePath(const std::wstring& path) {
    std::lock_guard<std::mutex> lock(g_moduleMutex);
    g_moduleOverride = path;
}

std::wstring OsErrorText(int code) {
    char buffer[256] = {};
    const char* text = strerror_r(code, buffer, sizeof buffer);
    // glibc makes up "Unknown error N" for codes it has no text for.
    if (code == 0 || !text || !*text || std::strncmp(text, "Unknown error", 13) == 0) {
        std::wostringstream out;
        out << L" OS Error: 0x" << std::hex << code;
        return out.str();
    }
    return Utf8ToWide(text);
}

} // namespace vux

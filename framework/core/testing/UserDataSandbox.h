#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include "core/ApplicationDataStorage.h"
#include "core/Conversions.h"
#include "core/FrameworkSingleton.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vux::testing {

// A temporary per-user data location for one test: XDG_DATA_HOME points into a
// fresh temporary folder and the application data storage is moved there.
// The destructor tears the framework singletons down and removes the folder.
class UserDataSandbox {
public:
    UserDataSandbox();
    ~UserDataSandbox();
    UserDataSandbox(const UserDataSandbox&) = delete;
    UserDataSandbox& operator=(const UserDataSandbox&) = delete;

    const std::filesystem::path& GetRoot() const { return m_root; }
    // The storage location: <root>/BayvaneTests/<project>.
    std::filesystem::path GetLocation() const;
    std::filesystem::path GetUserData() const { return GetLocation() / "UserData"; }

    // Moves the application data storage to another project folder.
    void MoveTo(const std::wstring& project);

private:
    std::filesystem::path m_root;
    std::wstring m_project = L"People";
    std::string m_previousDataHome;
    bool m_hadDataHome = false;
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

inline UserDataSandbox::UserDataSandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bayvane-people-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    m_root = pattern;
    if (const char* previous = std::getenv("XDG_DATA_HOME")) {
        m_hadDataHome = true;
        m_previousDataHome = previous;
    }
    setenv("XDG_DATA_HOME", m_root.c_str(), 1);
    MoveTo(m_project);
}

inline UserDataSandbox::~UserDataSandbox() {
    DestroyAllSingletons();
    if (m_hadDataHome)
        setenv("XDG_DATA_HOME", m_previousDataHome.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

inline std::filesystem::path UserDataSandbox::GetLocation() const {
    return m_root / "BayvaneTests" / WideToUtf8(m_project);
}

inline void UserDataSandbox::MoveTo(const std::wstring& project) {
    m_project = project;
    ApplicationDataStorage::Instance().SetLocation(L"BayvaneTests", project);
}

inline std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace vux::testing

// A temporary per-user data location for one test, and helpers to read and write its files
//
// UserDataSandbox: the per-user data location inside a temporary folder for one test.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/ApplicationDataStorage.h"
#include "core/Conversions.h"
#include "core/FrameworkSingleton.h"
#include "testing/EnvironmentGuard.h"
#include "testing/TempFolder.h"

namespace vux::test {

// A temporary per-user data location for one test: XDG_DATA_HOME points into a
// fresh temporary folder and the application data storage is moved there.
// The destructor tears the framework singletons down and removes the folder.
class UserDataSandbox {
public:
    UserDataSandbox();
    ~UserDataSandbox();
    UserDataSandbox(const UserDataSandbox&) = delete;
    UserDataSandbox& operator=(const UserDataSandbox&) = delete;

    const std::filesystem::path& GetRoot() const { return m_root.Path(); }
    // The storage location: <root>/BayvaneTests/<project>.
    std::filesystem::path GetLocation() const;
    std::filesystem::path GetUserData() const { return GetLocation() / "UserData"; }

    // Moves the application data storage to another project folder.
    void MoveTo(const std::wstring& project);

private:
    bayvane::test::TempFolder m_root{"bayvane-people"};
    bayvane::test::EnvironmentGuard m_environment;
    std::wstring m_project = L"People";
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

inline UserDataSandbox::UserDataSandbox() {
    m_environment.Set("XDG_DATA_HOME", m_root.Str());
    MoveTo(m_project);
}

// The singletons go first; the environment and then the folder follow as members.
inline UserDataSandbox::~UserDataSandbox() { DestroyAllSingletons(); }

inline std::filesystem::path UserDataSandbox::GetLocation() const {
    return m_root.Path() / "BayvaneTests" / WideToUtf8(m_project);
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

} // namespace vux::test

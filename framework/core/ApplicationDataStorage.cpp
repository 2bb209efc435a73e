// Computing the per-user data folder, beside the program or under Saved Games, with safe names
#include "core/ApplicationDataStorage.h"

#include "core/FileSystem.h"
#include "core/Log.h"

namespace vux {

namespace {

bool IsBlank(const std::wstring& text) { return text.find_first_not_of(L" \t\r\n") == std::wstring::npos; }

// One folder name: the names come from configuration and end up in paths
// whose folders are deleted recursively, so they must stay one level deep.
bool IsSafeFolderName(const std::wstring& name) {
    return !IsBlank(name) && name.find_first_of(L"/\\") == std::wstring::npos && name != L"." && name != L"..";
}

} // namespace

ApplicationDataStorage& ApplicationDataStorage::Instance() {
    return SingletonHolderT<ApplicationDataStorage>::Instance();
}

ApplicationDataStorage::ApplicationDataStorage() {
    FileSystem& fileSystem = FileSystem::Instance();
    std::wstring folder = fileSystem.GetApplicationDirectory();
    if (folder.empty()) folder = L".";
    m_location = folder + L"/" + fileSystem.GetApplicationName() + L".ApplicationData";
}

void ApplicationDataStorage::SetLocation(const std::wstring& company, const std::wstring& project) {
    FileSystem& fileSystem = FileSystem::Instance();
    const std::wstring projectName = project.empty() ? fileSystem.GetApplicationName() : project;
    if (!IsSafeFolderName(company) || !IsSafeFolderName(projectName)) {
        Log(LogWarning) << L"Application data storage location not changed: company \"" << company
                        << L"\" and project \"" << project << L"\" must be plain folder names.";
        return;
    }
    const std::wstring savedGames = fileSystem.GetSavedGamesFolder();
    if (savedGames.empty()) {
        // Without a per-user folder the location would become the file
        // system's root; keeping the folder beside the program loses nothing.
        Log(LogWarning) << L"Application data storage location not changed: no per-user folder found. Location: "
                        << m_location;
        return;
    }
    const std::wstring location = savedGames + L"/" + company + L"/" + projectName;
    if (location == m_location) return;
    m_location = location;
    FireEvent(&ApplicationDataStorageEventSink::ApplicationDataLocationChanged, *this);
    Log(LogInfo) << L"Application data storage location changed: " << m_location;
}

std::wstring ApplicationDataStorage::GetPath(const std::wstring& name) const { return m_location + L"/" + name; }

} // namespace vux

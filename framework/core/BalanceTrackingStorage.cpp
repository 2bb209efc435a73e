// Writing balance-tracking records as one-byte ";"-separated lines, and the stored user id
#include "core/BalanceTrackingStorage.h"

#include "core/Conversions.h"
#include "core/DamagedFileKeeper.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/SafeFileWriter.h"

#include <cstdint>
#include <sstream>

namespace vux {

namespace {

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t at = path.find_last_of(L"/\\");
    return at == std::wstring::npos ? std::wstring() : path.substr(0, at);
}

void CreateFolderOf(const std::wstring& path) {
    const std::wstring folder = FolderOf(path);
    if (!folder.empty()) FileSystem::Instance().CreateDirectories(folder);
}

// One byte per character; line breaks inside a field would split the record,
// so they become blanks. ";" stays: the receiving side reads the format as is.
void AppendField(std::string& line, const std::wstring& text) {
    for (wchar_t c : text) {
        if (c == L'\r' || c == L'\n')
            line += ' ';
        else if (static_cast<unsigned long>(c) > 0xFF)
            line += '?';
        else
            line += static_cast<char>(static_cast<unsigned char>(c));
    }
}

} // namespace

std::wstring GetBalanceTrackingFolder() { return ApplicationDataStorage::Instance().GetPath(L"BalanceTracking"); }

std::wstring GetBalancingDataPath() { return GetBalanceTrackingFolder() + L"/BalancingData.csv"; }

std::wstring GetBalanceTrackingUserIdPath() { return GetBalanceTrackingFolder() + L"/UserId.txt"; }

BalanceTrackingStorage& BalanceTrackingStorage::Instance() {
    return SingletonHolderT<BalanceTrackingStorage>::Instance();
}

BalanceTrackingStorage::BalanceTrackingStorage() { ApplicationDataStorage::Instance().AddEventSink(this); }

BalanceTrackingStorage::~BalanceTrackingStorage() {
    m_file.reset();
    // Never re-create the storage while the framework is being torn down.
    if (auto* storage = SingletonHolderT<ApplicationDataStorage>::TryGet()) storage->RemoveEventSink(this);
}

void BalanceTrackingStorage::SetEnabled(bool enabled) {
    m_enabled = enabled;
    if (!m_enabled) {
        Log(LogInfo) << L"Balance tracking disabled.";
        return;
    }
    const Guid& id = GetUserId();
    Log(LogInfo) << L"Balance tracking enabled. UserId: " << GuidToString(id);
}

void BalanceTrackingStorage::SetTablesPrefix(const std::wstring& prefix) {
    m_tablesPrefix = prefix;
    Log(LogInfo) << L"Balance tracking tables prefix: " << prefix;
}

void BalanceTrackingStorage::AddRecord(const BalanceTrackingRecord& record) {
    if (!m_enabled) return;

    if (!m_file) {
        m_file = std::make_unique<std::ofstream>();
        const std::wstring path = GetBalancingDataPath();
        CreateFolderOf(path);
        m_file->open(WideToUtf8(path), std::ios::out | std::ios::binary | std::ios::trunc);
        if (!m_file->is_open()) {
            std::wostringstream message;
            message << L"Error opening balance tracking file for writing." << L" Path: " << path;
            ThrowException(message);
        }
    }
    // A file that could not be opened stays unopened for the rest of the run.
    if (!m_file->is_open()) return;

    const std::wstring table = m_tablesPrefix + record.GetTableName();
    std::string line;
    AppendField(line, table);
    for (const auto& counter : record.GetCounters()) {
        if (!counter) continue;
        line += ';';
        AppendField(line, counter->GetName());
        line += ';';
        AppendField(line, counter->GetTypeName());
        line += ';';
        AppendField(line, counter->GetValueText());
    }
    line += "\r\n";
    m_file->write(line.data(), static_cast<std::streamsize>(line.size()));
    m_file->flush();
    if (!*m_file) {
        // A full disk loses this record; say so rather than report it as added.
        Log(LogWarning) << L"Error writing balance tracking file. Path: " << GetBalancingDataPath();
        m_file->clear();
        return;
    }

    Log(LogInfo) << L"Add balance tracking record. Table: " << table;
}

void BalanceTrackingStorage::CloseFile() { m_file.reset(); }

void BalanceTrackingStorage::ApplicationDataLocationChanged(ApplicationDataStorage& /*storage*/) {
    m_file.reset();
    m_userId = Guid{};
}

const Guid& BalanceTrackingStorage::GetUserId() {
    if (m_enabled && m_userId.IsZero()) LoadOrCreateUserId();
    return m_userId;
}

void BalanceTrackingStorage::LoadOrCreateUserId() {
    const std::wstring path = GetBalanceTrackingUserIdPath();
    {
        std::ifstream in(WideToUtf8(path), std::ios::in | std::ios::binary);
        std::string firstLine;
        if (in && std::getline(in, firstLine)) {
            if (!firstLine.empty() && firstLine.back() == '\r') firstLine.pop_back();
            Guid parsed{};
            if (GuidFactory::Instance().Parse(Utf8ToWide(firstLine), parsed) && !parsed.IsZero()) {
                m_userId = parsed;
                return;
            }
        }
        // A file there that names no id is kept aside by the write of the new one.
        if (in.is_open()) NoteRefusedFile(path, L"The balance-tracking user id file");
    }

    GuidFactory::Instance().Create(m_userId);
    // A user id that cannot be stored still serves this run.
    try {
        CreateFolderOf(path);
        const std::string text = WideToUtf8(GuidToString(m_userId));
        SafeFileWriter writer(path);
        writer.GetStream().Write(text.data(), static_cast<std::uint32_t>(text.size()));
        writer.Commit();
    } catch (const Exception&) {
        // Logged by the exception.
    }
}

} // namespace vux

// The debug log's channels and files: line prefixes, the current and previous run's folders

#include "core/DebugLog.h"

#include <ctime>
#include <iomanip>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/System.h"

namespace vux {

namespace {

const char* const kLineEnd = "\r\n";

LogChannel& ProvideChannel(std::string_view channelName, int level) {
    if (DebugLog* log = SingletonHolderT<DebugLog>::TryGet()) return log->GetLogChannel(channelName, level);
    return GetNullLogChannel();
}

std::string LocalDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[50] = {};
    if (::localtime_r(&now, &local)) std::strftime(text, sizeof text, "%m/%d/%y %H:%M:%S", &local);
    return text;
}

} // namespace

DebugLog& DebugLog::Instance() {
    // The services the log writes with are created first, so that they are
    // torn down after it.
    System::Instance();
    FileSystem::Instance();
    ApplicationDataStorage::Instance();
    return SingletonHolderT<DebugLog>::Instance();
}

DebugLog::DebugLog() {
    ApplicationDataStorage::Instance().AddEventSink(this);
    SetLogChannelProvider(&ProvideChannel);
}

DebugLog::~DebugLog() {
    GetLogChannel(DefaultLogChannelName, LogInfo) << "DebugLog stopped.";
    CloseAllChannels();
    if (GetLogChannelProvider() == &ProvideChannel) SetLogChannelProvider(nullptr);
    if (ApplicationDataStorage* storage = SingletonHolderT<ApplicationDataStorage>::TryGet())
        storage->RemoveEventSink(this);
}

LogChannel& DebugLog::GetLogChannel(std::string_view channelName, int level) {
    if (!m_enabled || m_busy) return GetNullLogChannel();
    if (!m_rotated) PrepareFolders();
    // Looked up after the preparation, which may have logged into this channel.
    auto found = m_channels.find(channelName);
    Channel& channel = found != m_channels.end() ? *found->second : OpenChannel(channelName);
    EndLine(channel);
    WritePrefix(channel, level);
    return channel.channel;
}

void DebugLog::WritePrefix(Channel& channel, int level) {
    channel.file << LocalDateTime() << ' ' << std::fixed << std::setprecision(6) << System::Instance().GetTime() << ' '
                 << GetLogLevelTag(level) << ' ';
}

void DebugLog::EndLine(Channel& channel) {
    channel.file << kLineEnd;
    channel.file.flush();
}

std::wstring DebugLog::GetProgramLogFolder(int which) const {
    const ApplicationDataStorage* storage = SingletonHolderT<ApplicationDataStorage>::TryGet();
    if (!storage) return std::wstring();
    return storage->GetPath(L"ProgramLog") + (which == 1 ? L"/Previous" : L"/Current");
}

void DebugLog::ApplicationDataLocationChanged(ApplicationDataStorage&) {
    CloseAllChannels();
    // The first line in the new place rotates the files found there.
    m_rotated = false;
}

void DebugLog::PrepareFolders() {
    m_rotated = true;
    const std::wstring current = GetProgramLogFolder(0);
    if (current.empty() || !m_rotatedFolders.insert(current).second) return;
    m_busy = true;
    try {
        FileSystem& fileSystem = FileSystem::Instance();
        const std::wstring previous = GetProgramLogFolder(1);
        if (fileSystem.Exists(current)) {
            fileSystem.RemoveDirectoryTree(previous);
            fileSystem.Move(current, previous);
        } else {
            std::wstring programLog;
            SplitPath(current, &programLog, nullptr);
            fileSystem.RemoveDirectoryTree(programLog);
        }
    } catch (const Exception&) {
        // Already in the log; the run goes on with whatever folders exist.
    } catch (...) {
    }
    m_busy = false;
}

DebugLog::Channel& DebugLog::OpenChannel(std::string_view channelName) {
    auto created = std::make_unique<Channel>();
    Channel& channel = *created;
    m_channels[std::string(channelName)] = std::move(created);
    const std::wstring folder = GetProgramLogFolder(0);
    m_busy = true;
    try {
        FileSystem::Instance().CreateDirectories(folder);
    } catch (...) {
        // Opening below fails too and leaves the channel silent.
    }
    m_busy = false;
    if (!folder.empty()) {
        const std::wstring path = folder + L"/" + Utf8ToWide(std::string(channelName)) + L".log";
        channel.file.open(WideToUtf8(path), std::ios::out | std::ios::binary | std::ios::trunc);
    }
    // A file that did not open fails every write silently.
    channel.channel.SetStream(&channel.file);
    // Each piece reaches the file at once: a line still being written when
    // the process dies is not lost in the stream's buffer.
    channel.file.setf(std::ios::unitbuf);
    for (const std::wstring& line : m_headerLines) {
        WritePrefix(channel, LogInfo);
        channel.channel << line;
        EndLine(channel);
    }
    WritePrefix(channel, LogInfo);
    channel.channel << "Log file: " << channelName;
    EndLine(channel);
    return channel;
}

void DebugLog::CloseAllChannels() {
    for (auto& [name, channel] : m_channels) {
        EndLine(*channel);
        WritePrefix(*channel, LogInfo);
        channel->file << "Log file closed.";
        channel->file.close();
    }
    m_channels.clear();
}

} // namespace vux

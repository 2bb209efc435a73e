#pragma once
// Writes log lines into one UTF-8 file per channel under the per-user "ProgramLog" folder

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/ApplicationDataStorage.h"
#include "core/FrameworkSingleton.h"
#include "core/Log.h"

namespace vux {

// Writes log lines into one UTF-8 file per channel under
// "ProgramLog/Current" of the per-user data folder; the previous run's files
// are kept in "ProgramLog/Previous". Off until switched on: while off every
// channel discards its lines and nothing on disk is touched.
class DebugLog : public FrameworkSingleton, public ApplicationDataStorageEventSink {
public:
    // Creates the storage first, so that it outlives the log.
    static DebugLog& Instance();

    DebugLog();
    ~DebugLog() override;

    // The channel positioned after the prefix of one new line.
    LogChannel& GetLogChannel(std::string_view channelName, int level);

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }

    // The start banner written at the top of every log file.
    void SetHeaderLines(const std::vector<std::wstring>& lines) { m_headerLines = lines; }

    // 1: the previous run's folder; anything else: the current run's.
    std::wstring GetProgramLogFolder(int which) const;

    void ApplicationDataLocationChanged(ApplicationDataStorage& storage) override;

private:
    struct Channel {
        std::ofstream file;
        LogChannel channel;
    };

    void PrepareFolders();
    Channel& OpenChannel(std::string_view channelName);
    void WritePrefix(Channel& channel, int level);
    void EndLine(Channel& channel);
    void CloseAllChannels();

    bool m_enabled = false;
    // The folders of the current location have been prepared.
    bool m_rotated = false;
    // Set while folders are prepared or a file is opened: log lines of
    // failures met meanwhile are discarded instead of recursing.
    bool m_busy = false;
    std::vector<std::wstring> m_headerLines;
    std::map<std::string, std::unique_ptr<Channel>, std::less<>> m_channels;
    // Log folders already rotated in this run, so a location visited twice
    // does not push this run's files over the previous run's.
    std::set<std::wstring> m_rotatedFolders;
};

} // namespace vux

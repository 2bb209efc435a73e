/*
 * Captures log output for a test by installing its own channel provider and putting the previous
 * provider back on destruction. Every call to the provider ends the line in progress and starts a
 * new one with the level tag and a blank. Lines returns the finished lines plus the open one. The
 * provider is a static function, so it reaches the instance through m_current.
 */
#pragma once
// Collects the lines written through vux::Log while it lives, one entry per
// line: the level tag, a blank, then what the caller appended.

#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"

namespace vux::test {

class LogRecorder {
public:
    // m_previous is read before the provider is replaced, so the destructor puts back whatever
    // provider was installed before.
    LogRecorder() : m_previous(GetLogChannelProvider()) {
        m_current = this;
        SetLogChannelProvider(&Provide);
    }
    ~LogRecorder() {
        SetLogChannelProvider(m_previous);
        m_current = nullptr;
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines = m_finished;
        // The open line is added only if one was started, so a recorder with no log calls returns
        // an empty vector.
        if (m_started) lines.push_back(m_line.str());
        return lines;
    }

    std::vector<std::string> ChannelNames() const { return m_channels; }

    // True when any recorded line holds `fragment`.
    bool Contains(const std::string& fragment) const {
        for (const std::string& line : Lines()) {
            if (line.find(fragment) != std::string::npos) return true;
        }
        return false;
    }

    void Clear() {
        m_finished.clear();
        m_channels.clear();
        m_started = false;
        m_line.str("");
    }

private:
    // Two calls, for example, leave one finished line and one open line, and ChannelNames holds
    // both channel names in call order.
    static LogChannel& Provide(std::string_view channelName, int level) {
        LogRecorder& self = *m_current;
        if (self.m_started) self.m_finished.push_back(self.m_line.str());
        self.m_line.str("");
        // str("") empties the buffer; clear() resets the stream's error flags so later writes are
        // not ignored.
        self.m_line.clear();
        self.m_started = true;
        self.m_channels.emplace_back(channelName);
        self.m_line << GetLogLevelTag(level) << ' ';
        self.m_channel.SetStream(&self.m_line);
        return self.m_channel;
    }

    static inline LogRecorder* m_current = nullptr;
    LogChannelProvider m_previous;
    std::ostringstream m_line;
    bool m_started = false;
    std::vector<std::string> m_finished;
    std::vector<std::string> m_channels;
    LogChannel m_channel;
};

} // namespace vux::test

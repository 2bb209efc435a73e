#pragma once
// vux::HttpFormUpload: files posted to a web address as one multipart form, advanced one step per poll.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "runtime/upload/CurlHandles.h"

namespace vux {

class UploadProgressListener;

// One request: add the files, then poll once a frame until the reply is in.
// Nothing is sent before the first poll; destroying the session cancels its
// transfer. Every failure throws vux::Exception with a fixed text. Main thread
// only; no thread is started.
class HttpFormUpload {
public:
    // The most of a reply that is kept. Only "SUCCESS" or the first 200
    // characters are ever used, and 200 characters take at most 800 bytes.
    static constexpr std::size_t kReplyLimit = 4096;
    // How long the transfer may go without sending or receiving a byte.
    static constexpr std::chrono::milliseconds kDefaultAnswerTimeout{60000};
    // What the answer time-out is counted on.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Starts libcurl when needed. The address goes to libcurl as UTF-8, with
    // "?" for a character that has none; no redirect is followed and no
    // proxy or TLS option is set.
    explicit HttpFormUpload(const std::wstring& url);
    ~HttpFormUpload();
    HttpFormUpload(const HttpFormUpload&) = delete;
    HttpFormUpload& operator=(const HttpFormUpload&) = delete;

    // Reads the whole file into a part named `partName`, whose file name is
    // the path's last component only (the rest of the path stays on this
    // machine). An empty file is sent as one blank. The file's size in bytes;
    // before the first poll only.
    std::int64_t AddFile(const std::wstring& partName, const std::wstring& path);

    // One step of the transfer without waiting: false while it runs; true
    // when it ended with status 200, `reply` then holding the body (UTF-8).
    // Any other status throws "Server send invalid response. Code: <n>. URL: <url>.";
    // a body longer than kReplyLimit stops the transfer and throws
    // "Server reply too long: over <limit> bytes. URL: <url>."; a transfer that
    // neither sends nor receives anything for the answer time-out (counted
    // from the first poll) throws "Server did not answer in <s> seconds. URL: <url>.".
    bool Poll(std::wstring& reply);

    // Before the first poll; kDefaultAnswerTimeout unless set.
    void SetAnswerTimeout(std::chrono::milliseconds timeout) { m_answerTimeout = timeout; }
    // Before the first poll; the steady clock unless set (a test's clock makes the time-out its own).
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // Set by the first poll, cleared by a successful reply: something was sent.
    bool IsStarted() const { return m_started; }
    const std::wstring& GetUrl() const { return m_url; }
    // The reply's bytes taken so far (at most kReplyLimit).
    std::size_t GetReplyBytes() const { return m_response->GetBytes().size(); }
    // Not owned; none by default.
    void SetProgressListener(UploadProgressListener* listener) { m_progressListener = listener; }

private:
    static int OnTransferInfo(void* session, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                              curl_off_t uploaded);

    // Throws the time-out's error when nothing moved for too long.
    void CheckAnswerTime() const;

    std::wstring m_url;
    UploadProgressListener* m_progressListener = nullptr;
    bool m_started = false;
    std::chrono::milliseconds m_answerTimeout = kDefaultAnswerTimeout;
    Clock m_clock = [] { return std::chrono::steady_clock::now(); };
    // When a byte last went out or came in, and the counts libcurl gave then.
    std::chrono::steady_clock::time_point m_lastActivity;
    curl_off_t m_lastCounts[4] = {0, 0, 0, 0};
    std::unique_ptr<impl::CurlEasySession> m_easy;
    std::unique_ptr<impl::ResponseBuffer> m_response;
    std::unique_ptr<impl::CurlForm> m_form;
    std::unique_ptr<impl::CurlMultiSession> m_multi;
};

// The last component of a path, after its last "/" or "\".
std::wstring GetPathBaseName(const std::wstring& path);

} // namespace vux

#pragma once
// vux::impl::UploadDataSender and its two kinds: the crash logs and the balance-tracking table, each sent in one form.

#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "runtime/upload/HttpFormUpload.h"

namespace vux::impl {

// One attempt at sending: the form is gathered at construction and sent by
// polling. The server confirms with status 200 and the body "SUCCESS".
class UploadDataSender : public RefCounter {
public:
    UploadDataSender(const UploadDataSender&) = delete;
    UploadDataSender& operator=(const UploadDataSender&) = delete;

    // False while the transfer runs, true once the server confirmed. Any other
    // reply throws "Server error: " + the reply made printable.
    bool Poll();
    // Something was sent and no reply is in yet.
    bool IsStarted() const { return m_upload.IsStarted(); }
    const std::wstring& GetUrl() const { return m_upload.GetUrl(); }

protected:
    explicit UploadDataSender(const std::wstring& url) : m_upload(url) {}
    ~UploadDataSender() override = default;

    // Adds the file and logs `loadedLine` + " Size: " + its size + " Path: " + the path.
    void AddFile(const std::wstring& partName, const std::wstring& path, const wchar_t* loadedLine);

private:
    HttpFormUpload m_upload;
};

// Every file of the previous run's log folder, as "dataFile1", "dataFile2" …
// in listing order, to "CrashHandling/AutoURL" of the framework settings.
class CrashDataSender : public UploadDataSender {
public:
    CrashDataSender();
};

// The balance-tracking table as "dataFile", to "BalanceTracking/AutoURL".
class BalanceTrackingDataSender : public UploadDataSender {
public:
    BalanceTrackingDataSender();
};

// Every file (no folder) of the previous run's log folder, in listing order.
std::vector<std::wstring> ListPreviousLogFiles();

// A server's reply as it may be shown and logged: cut after 200 characters
// (marked "..."), control characters written as "\n", "\r", "\t" or "\x.."
// escapes and the text's line-break tags ("<br>", "</br>") kept from acting.
std::wstring MakeReplyPrintable(const std::wstring& reply);

} // namespace vux::impl

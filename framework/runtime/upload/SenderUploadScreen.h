#pragma once
// vux::impl::SenderUploadScreen: an upload screen whose transfer is a sender of one kind of data, with its addresses
// and log lines.

#include <string>

#include "core/RefCounter.h"
#include "runtime/upload/UploadDataSender.h"
#include "runtime/upload/UploadScreen.h"

namespace vux {

class Mail;

namespace impl {

// What tells the kinds of data apart: the settings keys of the fall-backs, the
// log lines and the mail's subject.
struct UploadScreenTexts {
    // Framework settings keys of the manual-upload page and the mail address.
    const wchar_t* ManualUrlKey;
    const wchar_t* SendToKey;
    // Each line is followed by the address where it ends in ": ".
    const wchar_t* StartLine;
    const wchar_t* SuccessLine;
    const wchar_t* AbortLine;
    const wchar_t* WebLine;
    const wchar_t* MailLine;
    const wchar_t* MailSubject;
};

class SenderUploadScreen : public UploadScreen {
public:
    // Replaces (and so cancels) the previous sender; logs the start line with the address.
    void BeginTransfer() override;
    bool PollTransfer() override;
    // Logs the abort line only when the sender had sent something.
    void AbortTransfer() override;
    bool IsTransferring() override { return !m_sender.IsNull(); }
    bool CanUseWeb() override { return !m_manualUrl.empty(); }
    // Opens the configured page through the desktop.
    void UseWeb() override;
    bool CanSendMail() override { return !m_sendTo.empty(); }
    // A new mail to the configured address with the data attached, handed to the mail program.
    void SendMail() override;

    const std::wstring& GetManualUrl() const { return m_manualUrl; }
    const std::wstring& GetSendTo() const { return m_sendTo; }
    UploadDataSender* GetSender() const { return m_sender.Get(); }

protected:
    SenderUploadScreen(ScreenManager& manager, const std::wstring& layoutPath, LoadProgress progress,
                       const UploadScreenTexts& texts);
    ~SenderUploadScreen() override;

    virtual RefCounterPtr<UploadDataSender> CreateSender() = 0;
    virtual void AddMailAttachments(Mail& mail) = 0;

private:
    const UploadScreenTexts& m_texts;
    std::wstring m_manualUrl;
    std::wstring m_sendTo;
    RefCounterPtr<UploadDataSender> m_sender;
};

} // namespace impl
} // namespace vux

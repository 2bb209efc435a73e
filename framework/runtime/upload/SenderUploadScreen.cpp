// SenderUploadScreen: the sender's life on the screen, the web page and the mail fall-backs.
#include "runtime/upload/SenderUploadScreen.h"

#include "core/Log.h"
#include "core/SettingsLoader.h"
#include "runtime/shell/FileOpen.h"
#include "runtime/shell/Mail.h"
#include "screens/core/ScreenManager.h"

namespace vux::impl {

// The screen keeps a reference to `texts`, not a copy, so that object must outlive the screen.
// Both addresses are read once, here, with an empty default; an empty one turns its fall-back off
// through CanUseWeb or CanSendMail.
SenderUploadScreen::SenderUploadScreen(ScreenManager& manager, const std::wstring& layoutPath, LoadProgress progress,
                                       const UploadScreenTexts& texts)
    : UploadScreen(manager, layoutPath, progress), m_texts(texts) {
    const RefCounterPtr<SettingsNode> settings = GetFrameworkSettings();
    m_manualUrl = settings->GetValue(texts.ManualUrlKey, std::wstring());
    m_sendTo = settings->GetValue(texts.SendToKey, std::wstring());
}

SenderUploadScreen::~SenderUploadScreen() = default;

// If CreateSender throws while gathering its files, the assignment never happens: the previous
// sender stays and no start line is logged. StartUpload catches the error and shows it on the
// failure panel.
void SenderUploadScreen::BeginTransfer() {
    m_sender = CreateSender();
    Log(LogInfo) << m_texts.StartLine << m_sender->GetUrl();
}

// Errors from the sender's Poll are not caught here; they reach Update, which shows them on the
// failure panel.
bool SenderUploadScreen::PollTransfer() {
    if (m_sender.IsNull() || !m_sender->Poll()) return false;
    Log(LogInfo) << m_texts.SuccessLine;
    return true;
}

void SenderUploadScreen::AbortTransfer() {
    if (m_sender.IsNull()) return;
    if (m_sender->IsStarted()) Log(LogInfo) << m_texts.AbortLine;
    // Drops only this screen's reference to the sender.
    m_sender.Reset();
}

void SenderUploadScreen::UseWeb() {
    // If opening the page throws, the log line is skipped and RunFallBack shows the error.
    FileOpen::Instance().OpenUrl(m_manualUrl, &GetContext().GetWindow());
    Log(LogInfo) << m_texts.WebLine << m_manualUrl;
}

void SenderUploadScreen::SendMail() {
    Mail& mail = Mail::Instance();
    // Clearing first means nothing set for an earlier mail carries over into this one.
    mail.Clear();
    mail.SetRecipient(m_sendTo);
    mail.SetSubject(m_texts.MailSubject);
    AddMailAttachments(mail);
    mail.Send(&GetContext().GetWindow());
    Log(LogInfo) << m_texts.MailLine << m_sendTo;
}

} // namespace vux::impl

// CrashHandlingScreen: the crash logs' sender, mail attachments and showing the screen.
#include "runtime/upload/CrashHandlingScreen.h"

#include "runtime/shell/Mail.h"
#include "screens/core/ScreenManager.h"

namespace vux {

namespace impl {
namespace {

// These are positional like kBalanceTexts: the settings addresses, then the log messages, then the
// mail subject.
const UploadScreenTexts kCrashTexts = {
    L"CrashHandling/ManualURL",           L"CrashHandling/SendTo",
    L"Crash log start uploading. URL: ",  L"Crash log uploaded successfully.",
    L"Crash log transition aborted.",     L"Crash log uploaded manually. URL: ",
    L"Crash log sent by mail. Address: ", L"Game crash log",
};

} // namespace

CrashHandlingScreen::CrashHandlingScreen(ScreenManager& manager, LoadProgress progress)
    : SenderUploadScreen(manager, L"framework/Screens/CrashHandling", progress, kCrashTexts) {}

RefCounterPtr<UploadDataSender> CrashHandlingScreen::CreateSender() {
    return RefCounterPtr<UploadDataSender>(new CrashDataSender());
}

void CrashHandlingScreen::AddMailAttachments(Mail& mail) {
    // Each listed path becomes one attachment; an empty list leaves the mail without attachments.
    for (const std::wstring& path : ListPreviousLogFiles()) mail.AddAttachment(path);
}

} // namespace impl

void ShowCrashHandlingScreen(ScreenManager& manager) {
    // The screen is built fresh on every call, with a default LoadProgress, and held by the
    // ref-counted pointer while ShowScreen runs.
    ScreenRefCounterPtr<impl::CrashHandlingScreen> screen(new impl::CrashHandlingScreen(manager, LoadProgress()));
    manager.ShowScreen(screen.Get(), true, 0.0);
}

} // namespace vux

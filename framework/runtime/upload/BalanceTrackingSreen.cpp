// BalanceTrackingSreen: the balance table's sender, its mail attachment and showing the screen at the game's end.
#include "runtime/upload/BalanceTrackingSreen.h"

#include "core/BalanceTrackingStorage.h"
#include "display/context/GameContext.h"
#include "runtime/shell/Mail.h"
#include "screens/core/ScreenManager.h"

namespace vux {

namespace impl {
namespace {

// Aggregate initialization fills the UploadScreenTexts fields by position, so these strings must
// stay in the struct's field order: the two settings addresses, then the log messages, then the
// mail subject.
const UploadScreenTexts kBalanceTexts = {
    L"BalanceTracking/ManualURL",
    L"BalanceTracking/SendTo",
    L"Balancing data start uploading. URL: ",
    L"Balancing data uploaded successfully.",
    L"Balancing data transition aborted.",
    L"Balancing data uploaded manually. URL: ",
    L"Balancing data sent by mail. Address: ",
    L"Balance tracking data",
};

// Puts the running flag back as it was, also when the screen throws.
class RunningFlagScope {
public:
    // The previous value is read in the initializer list, before the body sets the flag to true,
    // so the destructor can restore whatever was there, including an already-true flag.
    explicit RunningFlagScope(GameContext& context) : m_context(context), m_previous(context.IsRunning()) {
        context.SetRunning(true);
    }
    ~RunningFlagScope() { m_context.SetRunning(m_previous); }
    // Copying is deleted so the restore in the destructor runs exactly once.
    RunningFlagScope(const RunningFlagScope&) = delete;
    RunningFlagScope& operator=(const RunningFlagScope&) = delete;

private:
    GameContext& m_context;
    bool m_previous;
};

} // namespace

BalanceTrackingSreen::BalanceTrackingSreen(ScreenManager& manager, LoadProgress progress)
    : SenderUploadScreen(manager, L"framework/Screens/BalanceTracking", progress, kBalanceTexts) {}

RefCounterPtr<UploadDataSender> BalanceTrackingSreen::CreateSender() {
    return RefCounterPtr<UploadDataSender>(new BalanceTrackingDataSender());
}

void BalanceTrackingSreen::AddMailAttachments(Mail& mail) {
    BalanceTrackingStorage::Instance().CloseFile();
    mail.AddAttachment(GetBalancingDataPath());
}

} // namespace impl

void ShowBalanceTrackingScreen(ScreenManager& manager) {
    // When tracking is disabled, nothing happens: no screen is created and the running flag is
    // left untouched.
    if (!BalanceTrackingStorage::Instance().IsEnabled()) return;
    // The scope lives until the function returns, so the flag is restored after ShowScreen returns
    // or throws.
    const impl::RunningFlagScope running(manager.GetContext());
    ScreenRefCounterPtr<impl::BalanceTrackingSreen> screen(new impl::BalanceTrackingSreen(manager, LoadProgress()));
    manager.ShowScreen(screen.Get(), true, 0.0);
}

} // namespace vux

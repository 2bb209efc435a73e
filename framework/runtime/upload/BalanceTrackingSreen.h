#pragma once
// vux::impl::BalanceTrackingSreen: the offer to send the balance-tracking table of the run at its end.

#include "runtime/upload/SenderUploadScreen.h"

namespace vux {

namespace impl {

// The layout "framework/Screens/BalanceTracking"; the addresses
// "BalanceTracking/ManualURL" and "BalanceTracking/SendTo" of the framework settings.
class BalanceTrackingSreen : public SenderUploadScreen {
public:
    BalanceTrackingSreen(ScreenManager& manager, LoadProgress progress);

protected:
    RefCounterPtr<UploadDataSender> CreateSender() override;
    // Closes the storage's table file, so that it is whole, and attaches it.
    void AddMailAttachments(Mail& mail) override;
};

} // namespace impl

// Only while balance tracking is enabled: shows the screen and waits until it
// closes, with the context's running flag set meanwhile (so that its frames
// run after the game ended) and restored afterwards.
void ShowBalanceTrackingScreen(ScreenManager& manager);

} // namespace vux

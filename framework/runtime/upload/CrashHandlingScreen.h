#pragma once
// vux::impl::CrashHandlingScreen: the offer to send the logs of a previous run that did not end in order.

#include "runtime/upload/SenderUploadScreen.h"

namespace vux {

namespace impl {

// The layout "framework/Screens/CrashHandling"; the addresses
// "CrashHandling/ManualURL" and "CrashHandling/SendTo" of the framework settings.
class CrashHandlingScreen : public SenderUploadScreen {
public:
    CrashHandlingScreen(ScreenManager& manager, LoadProgress progress);

protected:
    RefCounterPtr<UploadDataSender> CreateSender() override;
    // Every file of the previous run's log folder.
    void AddMailAttachments(Mail& mail) override;
};

} // namespace impl

// Shows the crash report screen and waits until it closes.
void ShowCrashHandlingScreen(ScreenManager& manager);

} // namespace vux

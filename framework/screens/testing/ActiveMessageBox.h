#pragma once
// The message box a test must answer: the shown, active message screen of the popup layer, if any.

#include <vector>

#include "screens/core/MessageScreen.h"
#include "screens/core/ScreenList.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/TransitionSequence.h"

namespace vux::test {

inline MessageScreen* ActiveMessageBox(ScreenManager& manager) {
    std::vector<ScreenRefCounterPtr<Screen>> entries;
    manager.GetPopupLayer()->GetScreenList().GetScreens(entries);
    for (const auto& entry : entries) {
        auto* sequence = dynamic_cast<impl::TransitionSequence*>(entry.Get());
        ScreenRefCounterPtr<Screen> current;
        if (sequence == nullptr || !sequence->GetCurrentScreen(current)) continue;
        auto* box = dynamic_cast<MessageScreen*>(current.Get());
        if (box != nullptr && box->IsActive() && box->IsShown()) return box;
    }
    return nullptr;
}

} // namespace vux::test

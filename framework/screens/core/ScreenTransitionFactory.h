#pragma once
// Reading a screen's transition descriptions from its layout and building transitions from them.

#include "core/RefCounter.h"
#include "core/SettingsNode.h"
#include "screens/core/ScreenTransition.h"
#include "screens/core/ScreenTransitionInfo.h"

namespace vux {

// The type code of a "Type" text, compared without regard to letter case.
ScreenTransitionType GetScreenTransitionType(const std::wstring& typeName);

// Index 1 reads "CloseTransition", any other "OpenTransition"; either falls
// back to "Transition"; without any the description stays as it is.
void ReadScreenTransitionInfo(const SettingsNode& node, ScreenTransitionInfo& info, int index);

// A custom kind whose factory is missing or fails gives the instant transition.
void CreateScreenTransition(Screen* screen, bool opening, const ScreenTransitionInfo& info, ScreenTransition* previous,
                            RefCounterPtr<ScreenTransition>& out);

} // namespace vux

#pragma once
// vux::TControl: a T-object that takes input through its screen's relays while it is interactive.

#include "display/window/KeyboardInputEventRelay.h"
#include "display/window/KeyboardInputEventSink.h"
#include "display/window/MouseInputEventFilter.h"
#include "display/window/MouseInputEventRelay.h"
#include "display/window/MouseInputEventSink.h"
#include "screens/tobjects/TControlEventSinks.h"
#include "screens/tobjects/TObject.h"

namespace vux {

class TControl : public TObject,
                 public KeyboardInputEventSink,
                 public MouseInputEventSink,
                 public MouseInputEventFilter {
public:
    TControl(Screen* owner, SettingsNode* layoutNode);
    ~TControl() override;

    // Interactive and enabled, with its containers, and not blocked by the
    // context's allowed-controls filter (panels never are).
    bool IsInteractive();
    bool IsPassing() override { return IsInteractive(); }

    // Panels are never blocked by the allowed-controls filter.
    virtual bool IsPanel() const { return false; }
    // Subscribes (or unsubscribes) a control list to the events this control
    // fires: buttons, check boxes, sliders, edits and the relays of panels.
    virtual void ConnectControlListSink(TControlListEventSink* sink, bool connect) {
        (void)sink;
        (void)connect;
    }

    KeyboardInputEventRelay& GetKeyboardRelay() { return m_keyboardRelay; }
    MouseInputEventRelay& GetMouseRelay() { return m_mouseRelay; }

private:
    bool m_interactive = true;
    KeyboardInputEventRelay m_keyboardRelay;
    MouseInputEventRelay m_mouseRelay;
};

} // namespace vux

#pragma once
// Re-fires mouse events to its own listeners, through an optional filter.

#include "core/EventSource.h"
#include "display/window/MouseInputEventFilter.h"
#include "display/window/MouseInputEventSink.h"

namespace vux {

class MouseInputEventRelay : public MouseInputEventSink, public EventSourceT<MouseInputEventSink> {
public:
    void ButtonDown(MouseInput& input, const MouseButtonEvent& event) override;
    void ButtonUp(MouseInput& input, const MouseButtonEvent& event) override;
    void Move(MouseInput& input, const MouseOverInfo& info) override;
    void Enter(MouseInput& input, const MouseOverInfo& info) override;
    void Leave(MouseInput& input) override;
    void MouseOverQuery(MouseInput& input, MouseOverInfo& info) override;

    // Not owned: whoever sets a filter clears it before the filter goes away.
    void SetFilter(MouseInputEventFilter* filter) { m_filter = filter; }
    MouseInputEventFilter* GetFilter() const { return m_filter; }

private:
    MouseInputEventFilter* m_filter = nullptr;
};

} // namespace vux

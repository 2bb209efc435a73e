// Mouse relay firing through its filter.
#include "display/window/MouseInputEventRelay.h"

namespace vux {

void MouseInputEventRelay::ButtonDown(MouseInput& input, const MouseButtonEvent& event) {
    // Without a filter every event passes. With one, a refused event reaches none of the relay's
    // listeners, while sinks subscribed to the MouseInput itself still get it.
    if (m_filter && !m_filter->IsButtonDownPassing(input, event)) return;
    FireEvent(&MouseInputEventSink::ButtonDown, input, event);
}

void MouseInputEventRelay::ButtonUp(MouseInput& input, const MouseButtonEvent& event) {
    if (m_filter && !m_filter->IsButtonUpPassing(input, event)) return;
    FireEvent(&MouseInputEventSink::ButtonUp, input, event);
}

void MouseInputEventRelay::Move(MouseInput& input, const MouseOverInfo& info) {
    if (m_filter && !m_filter->IsMovePassing(input, info)) return;
    FireEvent(&MouseInputEventSink::Move, input, info);
}

void MouseInputEventRelay::Enter(MouseInput& input, const MouseOverInfo& info) {
    if (m_filter && !m_filter->IsEnterPassing(input, info)) return;
    FireEvent(&MouseInputEventSink::Enter, input, info);
}

void MouseInputEventRelay::Leave(MouseInput& input) {
    if (m_filter && !m_filter->IsLeavePassing(input)) return;
    FireEvent(&MouseInputEventSink::Leave, input);
}

// A refused query is not offered to this relay's listeners. The stamp that MouseInput returns then
// comes only from sinks attached to the input directly.
void MouseInputEventRelay::MouseOverQuery(MouseInput& input, MouseOverInfo& info) {
    if (m_filter && !m_filter->IsMouseOverQueryPassing(input, info)) return;
    FireEvent(&MouseInputEventSink::MouseOverQuery, input, info);
}

} // namespace vux

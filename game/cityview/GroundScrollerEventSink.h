#pragma once
// Listener interface of the map scroller: the view moved, an automatic scroll arrived.

namespace CityCore {

class GroundScroller;

class GroundScrollerEventSink {
public:
    virtual ~GroundScrollerEventSink() = default;

    // Fired for every scroll step, including steps the map's edge cancelled.
    virtual void Scrolled(GroundScroller* scroller) { (void)scroller; }
    virtual void AutoScrollFinished(GroundScroller* scroller) { (void)scroller; }
};

} // namespace CityCore

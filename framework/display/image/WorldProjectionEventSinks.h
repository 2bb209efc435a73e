#pragma once
// Listener interfaces of world views, viewports and world projections.

namespace vux {

class WorldView;
class Viewport;
class WorldProjection;

// Flags of WorldProjectionEventSink::ProjectionChanged.
enum WorldProjectionChange : int {
    ProjectionViewChanged = 1,
    ProjectionViewportChanged = 2,
    ProjectionReplaced = ProjectionViewChanged | ProjectionViewportChanged,
};

class WorldViewEventSink {
public:
    virtual ~WorldViewEventSink() = default;
    virtual void ViewChanged(WorldView& /*view*/) {}
};

class ViewportEventSink {
public:
    virtual ~ViewportEventSink() = default;
    virtual void ViewportChanged(Viewport& /*viewport*/) {}
};

class WorldProjectionEventSink {
public:
    virtual ~WorldProjectionEventSink() = default;
    // flags: WorldProjectionChange bits.
    virtual void ProjectionChanged(WorldProjection& /*projection*/, int /*flags*/) {}
};

} // namespace vux

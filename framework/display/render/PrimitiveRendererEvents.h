#pragma once
// The one event source every primitive renderer fires before it draws.

#include "core/EventSource.h"
#include "core/FrameworkSingleton.h"

namespace vux {

class PrimitiveRenderer;

class PrimitiveRendererEventSink {
public:
    virtual ~PrimitiveRendererEventSink() = default;
    virtual void BeforeDraw(PrimitiveRenderer& /*primitiveRenderer*/) {}
};

class PrimitiveRendererEvents : public FrameworkSingleton, public EventSourceT<PrimitiveRendererEventSink> {
public:
    static PrimitiveRendererEvents& Instance();

    // Called by every DrawQuads before anything is drawn.
    void FireBeforeDraw(PrimitiveRenderer& primitiveRenderer);
};

} // namespace vux

#pragma once
// vux::PrimitiveBatcher: collects consecutive quads of equal render state in
// one vertex store and draws each run with one call.

#include <cstdint>

#include "core/RefCounter.h"
#include "display/render/PrimitiveRenderer.h"
#include "display/render/PrimitiveRendererEvents.h"
#include "display/render/RenderState.h"
#include "display/render/Renderer.h"
#include "display/render/RendererEventSink.h"

namespace vux {

class PrimitiveBatcher : public virtual RefCounter, public RendererEventSink, public PrimitiveRendererEventSink {
public:
    static constexpr std::int32_t DefaultCapacity = 4096;
    // Sprite vertices: x, y, z and u, v of stage 0, all floats.
    static constexpr std::int32_t SpriteStride = 20;

    PrimitiveBatcher(Renderer* renderer, int stride);
    ~PrimitiveBatcher() override;
    PrimitiveBatcher(const PrimitiveBatcher&) = delete;
    PrimitiveBatcher& operator=(const PrimitiveBatcher&) = delete;

    // Queues one quad of four vertices (colours red first) under `state`, or
    // draws it at once when its transform is not identity. The vertices are
    // converted in place for the device.
    void AddQuad(const RenderState& state, void* vertices);
    // Draws the pending quads.
    void Flush();

    PrimitiveRenderer& GetPrimitiveRenderer() const { return *m_primitiveRenderer; }
    const RenderState& GetCurrentState() const { return m_currentState; }
    std::int32_t GetWritePosition() const { return m_writePosition; }
    std::int32_t GetPendingCount() const { return m_pendingCount; }

    void OnDrawingEnded(Renderer& renderer) override;
    void OnProjectionChanged(Renderer& renderer, int flags) override;
    void OnRenderStateChanging(Renderer& renderer) override;
    void BeforeDraw(PrimitiveRenderer& primitiveRenderer) override;

    const std::int32_t Capacity = DefaultCapacity;
    const std::int32_t Stride;

private:
    bool CanBatch(const RenderState& state);
    void Append(void* vertices);
    void DrawAlone(const RenderState& state, void* vertices);
    // Writes one quad at the write position; false when the lock failed.
    bool WriteQuad(void* vertices);

    RefCounterPtr<Renderer> m_renderer;
    RefCounterPtr<PrimitiveRenderer> m_primitiveRenderer;
    RenderState m_currentState;
    bool m_stateDirty = true;
    std::int32_t m_writePosition = 0;
    std::int32_t m_pendingCount = 0;
};

} // namespace vux

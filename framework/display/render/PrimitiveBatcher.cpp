// vux::PrimitiveBatcher: batching, flushing and the events that flush.

#include "display/render/PrimitiveBatcher.h"

#include <cstring>

namespace vux {

PrimitiveBatcher::PrimitiveBatcher(Renderer* renderer, int stride) : Stride(stride), m_renderer(renderer) {
    InitRenderState(TextureFilterLinear, m_currentState);
    // One store of Capacity vertices, each holding a position and stage-0 texture coordinates, is
    // reused for every batch.
    m_renderer->GetGraphicFactory().CreatePrimitiveRenderer(Capacity, Stride, VertexPosition | VertexTexture0,
                                                            m_primitiveRenderer);
    m_renderer->AddEventSink(this);
    // Also listens to every primitive renderer's draws, so that another renderer drawing first
    // flushes this batch and keeps the drawing order.
    PrimitiveRendererEvents::Instance().AddEventSink(this);
}

PrimitiveBatcher::~PrimitiveBatcher() {
    m_renderer->RemoveEventSink(this);
    // The events singleton may already be gone at this point; the batcher unregisters only if it
    // still exists.
    if (PrimitiveRendererEvents* events = SingletonHolderT<PrimitiveRendererEvents>::TryGet())
        events->RemoveEventSink(this);
}

void PrimitiveBatcher::AddQuad(const RenderState& state, void* vertices) {
    if (CanBatch(state)) {
        Append(vertices);
        return;
    }
    Flush();
    // Dirty lets the next CanBatch adopt the new state. It then fails only for a non-identity
    // transform, which goes to DrawAlone.
    m_stateDirty = true;
    if (CanBatch(state))
        Append(vertices);
    else
        DrawAlone(state, vertices);
}

void PrimitiveBatcher::Flush() {
    if (m_pendingCount <= 0) return;
    // The pending quads are the last vertices written; with write position 40 and 12 pending,
    // vertices 28..39 are drawn.
    const std::int32_t first = m_writePosition - m_pendingCount;
    const std::int32_t count = m_pendingCount;
    // Cleared first: the draw fires BeforeDraw, which must find nothing pending.
    m_pendingCount = 0;
    m_primitiveRenderer->DrawQuads(first, count, m_currentState);
}

bool PrimitiveBatcher::CanBatch(const RenderState& state) {
    if (!state.HasIdentityTransform()) return false;
    if (m_stateDirty) {
        m_stateDirty = false;
        m_currentState = state;
        return true;
    }
    // The transform is left out of this comparison because only identity transforms get this far.
    return state.SameLookAs(m_currentState);
}

bool PrimitiveBatcher::WriteQuad(void* vertices) {
    m_primitiveRenderer->PrepareVertices(vertices, 4, ColorOrderRGBA);
    // At position 0 a new pass over the store begins, so the device may discard the old contents.
    void* store = m_primitiveRenderer->LockVertices(m_writePosition, 4, m_writePosition != 0);
    // On a failed lock the quad is dropped and the write position stays put.
    if (store == nullptr) return false;
    std::memcpy(store, vertices, static_cast<std::size_t>(4 * Stride));
    m_primitiveRenderer->UnlockVertices();
    m_writePosition += 4;
    return true;
}

void PrimitiveBatcher::Append(void* vertices) {
    // With 4096 vertices the store holds 1024 quads. The 1025th flushes the run and restarts at 0.
    if (m_writePosition + 4 > Capacity) {
        Flush();
        m_writePosition = 0;
    }
    if (WriteQuad(vertices)) m_pendingCount += 4;
}

void PrimitiveBatcher::DrawAlone(const RenderState& state, void* vertices) {
    // Nothing is pending here: AddQuad flushed before.
    if (m_writePosition + 4 > Capacity) m_writePosition = 0;
    // Draws the four vertices just written, under the quad's own state including its transform.
    if (WriteQuad(vertices)) m_primitiveRenderer->DrawQuads(m_writePosition - 4, 4, state);
}

void PrimitiveBatcher::OnDrawingEnded(Renderer& /*renderer*/) {
    Flush();
    m_stateDirty = true;
    // The next frame starts writing at 0, which allows the discard on its first lock.
    m_writePosition = 0;
}

void PrimitiveBatcher::OnProjectionChanged(Renderer& /*renderer*/, int /*flags*/) {
    Flush();
    m_stateDirty = true;
}

void PrimitiveBatcher::OnRenderStateChanging(Renderer& /*renderer*/) {
    Flush();
    m_stateDirty = true;
}

void PrimitiveBatcher::BeforeDraw(PrimitiveRenderer& primitiveRenderer) {
    // Its own DrawQuads from Flush lands here too and is ignored; only another renderer's draw
    // forces a flush.
    if (&primitiveRenderer == m_primitiveRenderer.Get()) return;
    Flush();
    m_stateDirty = true;
}

} // namespace vux

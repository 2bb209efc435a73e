// vux::Renderer base: projections, clocks, frame counters and texture-memory accounting.

#include "display/render/Renderer.h"

#include <algorithm>

#include "core/Log.h"
#include "core/System.h"
#include "display/render/Texture.h"

namespace vux {

namespace {

RectF ModeRect(Window& window) {
    const VideoMode mode = window.GetMode();
    // Spans from the origin to the video mode's width and height.
    return RectF(0.0f, 0.0f, static_cast<float>(mode.Width), static_cast<float>(mode.Height));
}

double MegaBytes(std::int32_t bytes) { return static_cast<double>(bytes) / 1024.0 / 1024.0; }

} // namespace

Renderer::Renderer(Window* window) : m_window(window) {
    // Taken first, so elapsed time counts from the renderer's creation.
    m_frameTimer.CreationTime = System::Instance().GetTime();
    m_defaultProjection = new WorldProjection(ModeRect(*m_window));
    // No projection is current yet, so this registers the renderer as a sink and fires
    // OnProjectionChanged with ProjectionReplaced.
    SetWorldProjection(m_defaultProjection.Get());
    CreateClock(m_defaultClock);
    m_window->AddEventSink(static_cast<WindowEventSink*>(this));
}

Renderer::~Renderer() {
    // Sinks hear of the destruction before the renderer unregisters from its projection and
    // window. A nonzero usage means textures still exist.
    FireEvent(&RendererEventSink::OnRendererDestroyed, *this);
    m_projection->RemoveEventSink(this);
    m_window->RemoveEventSink(static_cast<WindowEventSink*>(this));
    Log(LogInfo) << L"Peak texture memory usage: " << MegaBytes(m_peakTextureMemoryUsage) << L" MB";
    if (m_textureMemoryUsage != 0)
        Log(LogError) << L"Not all textures were destroyed! Texture memory leaks: " << MegaBytes(m_textureMemoryUsage)
                      << L" MB";
}

void Renderer::ProjectionChanged(WorldProjection& /*projection*/, int flags) {
    FireEvent(&RendererEventSink::OnProjectionChanged, *this, flags);
}

void Renderer::ClearWhole(const Color& color) {
    // Each swap fires a projection change. If the default was already current, both calls return
    // early and nothing fires.
    RefCounterPtr<WorldProjection> previous = SetWorldProjection(m_defaultProjection.Get());
    Clear(color);
    SetWorldProjection(previous.Get());
}

void Renderer::OnWindowChanged(Window& window, int /*flags*/) {
    // Changes the default projection in place, whether or not it is current.
    WorldView& view = m_defaultProjection->GetView();
    view.WorldRect = ModeRect(window);
    view.Reset();
}

RefCounterPtr<WorldProjection> Renderer::SetWorldProjection(WorldProjection* projection) {
    if (projection == nullptr) projection = m_defaultProjection.Get();
    RefCounterPtr<WorldProjection> previous = m_projection;
    // Setting the current projection again fires nothing and returns it as the previous one.
    if (projection == m_projection.Get()) return previous;
    // Only the current projection's changes reach ProjectionChanged.
    if (m_projection) m_projection->RemoveEventSink(this);
    m_projection = projection;
    m_projection->AddEventSink(this);
    ProjectionChanged(*m_projection, ProjectionReplaced);
    return previous;
}

void Renderer::CreateClock(RefCounterPtr<RendererClock>& clock) {
    clock = new RendererClock;
    // The list holds its own reference, which RemoveClock drops.
    m_clocks.push_back(clock);
}

void Renderer::RemoveClock(RendererClock* clock) {
    if (clock == nullptr) return;
    auto found = std::find(m_clocks.begin(), m_clocks.end(), clock);
    // Only the first match is removed.
    if (found != m_clocks.end()) m_clocks.erase(found);
}

void Renderer::OnTextureCreated(Texture& texture) {
    TextureMemoryInfo info;
    texture.GetMemoryInfo(info);
    std::wstring name;
    texture.GetName(name);
    m_textureMemoryUsage += info.Bytes;
    m_peakTextureMemoryUsage = std::max(m_peakTextureMemoryUsage, m_textureMemoryUsage);
    std::wstring pages;
    // Page sizes are joined as "(256x256),(128x64)".
    for (const auto& [width, height] : info.PageSizes) {
        if (!pages.empty()) pages += L",";
        pages += L"(" + std::to_wstring(width) + L"x" + std::to_wstring(height) + L")";
    }
    Log(LogInfo) << L"Texture created " << name << L": " << info.Bytes << L" bytes, " << L"pixel size: "
                 << info.BytesPerTexel << L"(" << info.SourceBytesPerPixel << L") [" << pages << L"]";
}

void Renderer::OnTextureDestroyed(Texture& texture) {
    TextureMemoryInfo info;
    texture.GetMemoryInfo(info);
    // The texture must report the same byte count as at creation, or the usage drifts.
    m_textureMemoryUsage -= info.Bytes;
}

void Renderer::AdvanceClocks(bool windowPresented) {
    if (!windowPresented) return;
    m_frameTimer.PreviousElapsed = m_frameTimer.CurrentElapsed;
    m_frameTimer.CurrentElapsed = System::Instance().GetTime() - m_frameTimer.CreationTime;
    // The time between the last two presented frames; elapsed 2.000 and then 2.016 gives 0.016.
    const auto delta = static_cast<float>(m_frameTimer.CurrentElapsed - m_frameTimer.PreviousElapsed);
    for (const RefCounterPtr<RendererClock>& clock : m_clocks) {
        // A paused clock keeps both its Delta and its Time.
        if (clock->PauseCount != 0) continue;
        if (clock->SkipNextFrame) {
            // A skipped frame clears the flag and leaves Delta at its previous value.
            clock->SkipNextFrame = 0;
        } else {
            clock->Delta = delta;
            clock->Time += delta;
        }
    }
    // From -1, the first presented frame makes this 0.
    ++FrameNumber;
    PassNumber = 0;
    DrawCounter = 0;
}

DrawStamp Renderer::StampDraw() {
    // Incremented before stamping, so the first draw of a pass gets 1.
    ++DrawCounter;
    return DrawStamp{FrameNumber, PassNumber, DrawCounter};
}

RectF Renderer::OffsetViewportRect(const RectF& rect, const Vec2F& offset) {
    // The offset is a fraction of the rectangle's size: 800×600 at (0, 0) with offset (0.1, 0)
    // becomes (-80, 0, 720, 600).
    const float dx = -offset.x * rect.Width();
    const float dy = -offset.y * rect.Height();
    return RectF(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
}

} // namespace vux

// The plug-in movie player: feeding, movie control, per-frame view handling and FSCommands.
#include "display/plugin/FlashPlayerNPluginImpl.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/Exception.h"
#include "display/image/Image.h"
#include "display/image/WorldProjection.h"
#include "display/media/ImageSizeLimit.h"
#include "display/plugin/NPluginPackage.h"
#include "display/render/PrimitiveRenderer.h"
#include "display/render/RenderState.h"
#include "display/render/Texture.h"

namespace vux::impl {

namespace {

// A movie's declared width or height in whole pixels; -1 for what is no size
// (negative, not a number, or too large to count).
long long WholePixels(double value) {
    // For example, 640.7 gives 640.
    return std::isfinite(value) && value >= 0.0 && value < 1e12 ? static_cast<long long>(value) : -1;
}

} // namespace

FlashPlayerNPluginImpl::FlashPlayerNPluginImpl(Renderer& renderer, const RectI& viewRect) : m_renderer(&renderer) {
    RefCounterPtr<NPluginPackage> package = NPluginPackageFactory::Instance().GetPackage();
    m_instance = std::make_unique<NPluginInstanceEventHandler>("application/x-shockwave-flash", package);
    // The view and the renderer sink are set up only after this check. A failed construction drops
    // the instance and leaves no sink registered.
    if (!m_instance->GetScriptableObject(m_scriptable)) {
        m_instance.reset();
        throw Exception(L"Failed to create flash scriptable object.");
    }
    m_view = std::make_unique<NPluginView>(viewRect, renderer.GetWindow(), *m_instance);
    m_renderer->AddEventSink(this);
}

// Teardown runs in order: the stream closes before the view, and the scriptable object is released
// before the instance it came from. m_renderer is null once the renderer was destroyed first, so
// removal is then skipped.
FlashPlayerNPluginImpl::~FlashPlayerNPluginImpl() {
    if (m_renderer) m_renderer->RemoveEventSink(this);
    m_movieStream.reset();
    m_view.reset();
    m_instance->ReleaseScriptableObject();
    m_instance.reset();
    m_input = nullptr;
}

void FlashPlayerNPluginImpl::SetWindowRect(const RectI& rect, bool /*force*/) { m_view->SetRect(rect); }

void FlashPlayerNPluginImpl::Load(const RefCounterPtr<InputStream>& stream) {
    StopPlay();
    m_movieStream.reset();
    m_input = stream;
    // Any previous stream is closed first. The new stream tells the plug-in the whole size of the
    // input.
    m_movieStream = std::make_unique<NPluginStream>(*m_instance, "Flash.swf", stream->GetSize());
    m_bytesDelivered = 0;
    // Feeds blocks until the plug-in reports a nonzero width and height, or until FeedMovie closes
    // the stream at its end.
    while (m_movieStream) {
        if (m_scriptable->GetWidth() != 0 && m_scriptable->GetHeight() != 0) break;
        FeedMovie();
    }
    // The view's buffer is made at the movie's size: bounded like pictures.
    const long long width = WholePixels(m_scriptable->GetWidth());
    const long long height = WholePixels(m_scriptable->GetHeight());
    // A 0x0 size passes. Any other rejected size drops the stream and input before CheckImageSize
    // gets the stream name and size.
    if ((width != 0 || height != 0) && !IsAcceptableImageSize(width, height)) {
        m_movieStream.reset();
        m_input = nullptr;
        CheckImageSize(stream->GetName(), width, height);
    }
}

void FlashPlayerNPluginImpl::FeedMovie() {
    if (!m_movieStream) return;
    std::vector<std::uint8_t> block(kMovieBlockSize);
    std::uint32_t read = 0;
    m_input->Read(block.data(), kMovieBlockSize, read);
    // A zero-byte read means the movie has ended: the stream closes, the input is released, and
    // later calls return at once.
    if (read == 0) {
        m_movieStream.reset();
        m_input = nullptr;
        return;
    }
    NPPluginFuncs& plugin = m_instance->GetPluginFunctions();
    const std::int32_t count = static_cast<std::int32_t>(read);
    const std::int32_t ready = plugin.writeready(m_instance->GetNPP(), &m_movieStream->GetStream());
    // The plug-in must accept the whole block. With 4096 bytes delivered and ready 100, the
    // message says "stopped at: 4196".
    if (ready < count)
        throw Exception(L"Flash movie file cannot be loaded by plug-in, stopped at: " +
                        std::to_wstring(static_cast<std::int64_t>(ready) + m_bytesDelivered) + L".");
    const std::int32_t written = plugin.write(m_instance->GetNPP(), &m_movieStream->GetStream(),
                                              static_cast<std::int32_t>(m_bytesDelivered), count, block.data());
    if (written != count)
        throw Exception(L"Flash movie file cannot be loaded by plug-in, stopped at write: " +
                        std::to_wstring(m_bytesDelivered) + L".");
    // The counter grows only after a full write, so it is always the offset given for the next
    // block.
    m_bytesDelivered += read;
}

void FlashPlayerNPluginImpl::GetMovieSize(std::int32_t& width, std::int32_t& height) {
    const long long movieWidth = WholePixels(m_scriptable->GetWidth());
    const long long movieHeight = WholePixels(m_scriptable->GetHeight());
    const bool usable = IsAcceptableImageSize(movieWidth, movieHeight);
    // A size that fails the check is reported as 0x0.
    width = usable ? static_cast<std::int32_t>(movieWidth) : 0;
    height = usable ? static_cast<std::int32_t>(movieHeight) : 0;
}

std::int32_t FlashPlayerNPluginImpl::TotalFrames() {
    NPVariant result{};
    const bool ok = m_scriptable->Invoke("TotalFrames", result);
    const std::int32_t frames = ok && result.type == NPVariantType::Int32 ? result.value.intValue : 0;
    // The variant is released on every path, including a failed Invoke, which is why it starts
    // zeroed. Any result other than Int32 gives 0 frames.
    m_instance->GetBrowserFunctions().releasevariantvalue(&result);
    return frames;
}

std::int32_t FlashPlayerNPluginImpl::CurrentFrame() {
    NPVariant result{};
    const bool ok = m_scriptable->Invoke("CurrentFrame", result);
    const std::int32_t frame = ok && result.type == NPVariantType::Int32 ? result.value.intValue : -1;
    m_instance->GetBrowserFunctions().releasevariantvalue(&result);
    return frame;
}

void FlashPlayerNPluginImpl::Play() { m_scriptable->Play(); }
void FlashPlayerNPluginImpl::StopPlay() { m_scriptable->StopPlay(); }
void FlashPlayerNPluginImpl::Rewind() { m_scriptable->Rewind(); }
void FlashPlayerNPluginImpl::GotoFrame(std::int32_t frame) { m_scriptable->GotoFrame(frame); }

bool FlashPlayerNPluginImpl::IsPlaying() {
    NPVariant result{};
    bool playing = false;
    // Bool, a nonzero Int32 or the string "true" count as playing. Any other type, or a failed
    // Invoke, gives false.
    if (m_scriptable->Invoke("IsPlaying", result)) {
        if (result.type == NPVariantType::Bool)
            playing = result.value.boolValue;
        else if (result.type == NPVariantType::Int32)
            playing = result.value.intValue != 0;
        else if (result.type == NPVariantType::String) {
            std::string text;
            playing = VariantToString(result, text) && text == "true";
        }
    }
    m_instance->GetBrowserFunctions().releasevariantvalue(&result);
    return playing;
}

// OnDrawingEnded reads this flag and OnBeforePresent clears it, so it lasts one frame.
void FlashPlayerNPluginImpl::Show(bool /*invalidate*/) { m_visibleThisFrame = true; }

// Once the countdown is positive, OnDrawingEnded stops drawing and OnBeforePresent counts presents
// down to the deletion.
void FlashPlayerNPluginImpl::Release() { m_releaseCountdown = kReleasePresents; }

void FlashPlayerNPluginImpl::OnDrawingEnded(Renderer& renderer) {
    if (m_releaseCountdown > 0) return;
    m_view->Tick();
    // Draws only when Show was called this frame and no new rectangle is still waiting to be
    // applied.
    if (m_visibleThisFrame && !m_view->HasPendingRect()) Composite(renderer);
}

// Draws the view's pixels, opaque as a child window would be, over everything drawn in this frame.
void FlashPlayerNPluginImpl::Composite(Renderer& renderer) {
    const NPDrawable& view = m_view->GetDrawable();
    if (view.width <= 0 || view.height <= 0) return;
    RefCounterPtr<Image> image = new Image(view.width, view.height, PixelRGBA);
    // Copies pitch times height bytes, so a pitch of 2560 and height 480 copies 1228800 bytes.
    std::memcpy(image->GetPixels(), view.pixels,
                static_cast<std::size_t>(view.pitch) * static_cast<std::size_t>(view.height));
    RefCounterPtr<Texture> texture;
    renderer.GetGraphicFactory().CreateTextureFromRect(0, image, RectI(0, 0, view.width, view.height), texture);
    if (!texture) return;

    // The world projection is cleared so the view's screen corners map back through a mapping made
    // without one. An empty view or a failed texture returns before this, so nothing needs
    // restoring then.
    RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(nullptr);
    const ProjectionMapping mapping = WorldProjection::GetMapping(renderer.GetWindow(), renderer.GetWorldProjection());
    const RectI& rect = m_view->GetRect();
    const Vec2F topLeft = WorldProjection::ScreenToWorld(rect.left, rect.top, mapping);
    const Vec2F bottomRight = WorldProjection::ScreenToWorld(rect.right, rect.bottom, mapping);

    struct Vertex {
        float x, y, z;
        std::uint8_t rgba[4];
        float u, v;
    };
    // The corners run top-left, top-right, bottom-right, bottom-left. Each is opaque white, and
    // the UVs span the whole texture from 0 to 1.
    Vertex quad[4] = {{topLeft.x, topLeft.y, 0, {255, 255, 255, 255}, 0, 0},
                      {bottomRight.x, topLeft.y, 0, {255, 255, 255, 255}, 1, 0},
                      {bottomRight.x, bottomRight.y, 0, {255, 255, 255, 255}, 1, 1},
                      {topLeft.x, bottomRight.y, 0, {255, 255, 255, 255}, 0, 1}};
    const std::int32_t format = VertexPosition | VertexColor | VertexTexture0;
    RefCounterPtr<PrimitiveRenderer> primitives;
    renderer.GetGraphicFactory().CreatePrimitiveRenderer(4, VertexFormatSize(format), format, primitives);
    if (primitives) {
        primitives->PrepareVertices(quad, 4, ColorOrderRGBA);
        if (void* store = primitives->LockVertices(0, 4, false)) {
            std::memcpy(store, quad, sizeof quad);
            primitives->UnlockVertices();
            RenderState state;
            // Blending off and nearest filtering put the view's pixels down unchanged, as a child
            // window would show them.
            state.BlendEnabled = 0;
            state.Filter = TextureFilterNearest;
            state.Textures[0] = texture;
            // Counts are in vertices here: vertex 0, four vertices, one quad.
            primitives->DrawQuads(0, 4, state);
        }
    }
    renderer.SetWorldProjection(previous.Get());
}

void FlashPlayerNPluginImpl::OnBeforePresent(Renderer& /*renderer*/) {
    m_view->ApplyRect();
    // Visibility follows whether Show was called this frame. Clearing the flag hides the view
    // after any frame without Show.
    if (m_view->IsVisible() != m_visibleThisFrame) m_view->SetVisible(m_visibleThisFrame);
    m_visibleThisFrame = false;
    // Each present after Release counts down, and at zero the object deletes itself. No member is
    // touched after the delete.
    if (m_releaseCountdown > 0 && --m_releaseCountdown == 0) delete this;
}

void FlashPlayerNPluginImpl::OnRendererDestroyed(Renderer& renderer) {
    renderer.RemoveEventSink(this);
    m_renderer = nullptr;
    // No presents come once the renderer is gone, so a released player is deleted here. One not
    // yet released is kept.
    if (m_releaseCountdown > 0) delete this;
}

bool HandleFSCommand(NPP npp, const NPVariant* args, std::uint32_t count, NPVariant* result) {
    // The result is set to Void before any check. Only a "gotoFrame" string with at least one more
    // argument goes on; everything else returns false.
    if (result) result->type = NPVariantType::Void;
    NPluginInstanceEventHandler* instance = NPluginInstanceEventHandler::FromNPP(npp);
    if (!instance || !args || count < 2 || args[0].type != NPVariantType::String) return false;
    std::string command;
    if (!VariantToString(args[0], command) || command != "gotoFrame") return false;
    NPluginScriptableObject* scriptable = nullptr;
    if (!instance->GetScriptableObject(scriptable)) return false;
    double number = 0;
    std::int32_t frame = 0;
    // Frame numbers beyond a 32-bit count are no frame: the command fails.
    if (!VariantToNumber(args[1], number) || !FrameNumberOf(number, frame)) return false;
    return scriptable->GotoFrame(frame);
}

bool FrameNumberOf(double value, std::int32_t& frame) {
    // Truncation toward zero sets the range: -2147483648.9 gives -2147483648 and 2147483647.5
    // gives 2147483647. 2147483648.0, -2147483649.0, infinities and NaN fail.
    if (!std::isfinite(value) || value <= -2147483649.0 || value >= 2147483648.0) return false;
    frame = static_cast<std::int32_t>(value);
    return true;
}

} // namespace vux::impl

// The recording null renderer: primitive renderers, textures, targets and the renderer.

#include "display/testing/RecordingRenderer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "display/render/PrimitiveRendererEvents.h"

namespace vux::test {

// The vertex store is one flat buffer of capacity times stride bytes; both are widened to size_t
// before multiplying so large values do not overflow int. For example, capacity 4 and stride 20
// give an 80-byte store.
RecordingPrimitiveRenderer::RecordingPrimitiveRenderer(RecordingRenderer* renderer, int capacity, int stride,
                                                       std::int32_t format, ColorOrder colorOrder)
    : Capacity(capacity),
      Stride(stride),
      Format(format),
      m_renderer(renderer),
      m_colorOrder(colorOrder),
      m_store(static_cast<std::size_t>(capacity) * static_cast<std::size_t>(stride)) {}

void RecordingPrimitiveRenderer::PrepareVertices(void* vertices, int count, ColorOrder colorOrder) {
    // Vertices already in this renderer's color order are left as they are. Otherwise they are
    // handed to SwapVertexColorBytes with this renderer's Stride and Format, which locate each
    // vertex's color bytes.
    if (colorOrder != m_colorOrder) SwapVertexColorBytes(vertices, count, Stride, Format);
}

void* RecordingPrimitiveRenderer::LockVertices(int first, int count, bool keepContents) {
    // The request is recorded before any check, so failed and out-of-range locks still appear in
    // Locks.
    Locks.push_back(RecordedLock{first, count, keepContents});
    // A range is accepted only inside the store: with Capacity 4, first 2 and count 2 gives a
    // pointer, while first 3 and count 2 gives null.
    if (FailLocks || first < 0 || count < 0 || first + count > Capacity) return nullptr;
    // The pointer goes straight into the store, Stride bytes per vertex, so what the caller writes
    // is what DrawQuads later snapshots.
    return m_store.data() + static_cast<std::ptrdiff_t>(first) * Stride;
}

void RecordingPrimitiveRenderer::DrawQuads(int first, int count, const RenderState& state) {
    // The event fires before the snapshot is taken, so anything a listener writes into the store
    // before returning is part of the recorded draw.
    PrimitiveRendererEvents::Instance().FireBeforeDraw(*this);
    RecordedDraw draw;
    draw.First = first;
    draw.Count = count;
    draw.State = state;
    const auto begin = m_store.begin() + static_cast<std::ptrdiff_t>(first) * Stride;
    // Copies count times Stride bytes starting at vertex first, so the recording keeps the
    // vertices as they were at this draw even if the store is overwritten later.
    draw.Vertices.assign(begin, begin + static_cast<std::ptrdiff_t>(count) * Stride);
    Draws.push_back(std::move(draw));
    // Also logged on the owning renderer, so draws appear interleaved with its other calls in one
    // ordered list.
    m_renderer->Calls.push_back("DrawQuads " + Name + " " + std::to_string(first) + " " + std::to_string(count));
}

NullTexture::NullTexture(RecordingRenderer* renderer, TextureLayout layout, ImagePixelType pixelType, std::wstring name)
    : m_renderer(renderer), m_layout(std::move(layout)), m_pixelType(pixelType), m_name(std::move(name)) {
    // Each page starts out with a reference to its source image and the rectangle to cut from it;
    // Pixels stays null until GetPage runs.
    for (const TexturePage& page : m_layout.Pages) m_pages.push_back(Page{page.PageImage, page.PageRect, nullptr});
    ReleasePageImages(m_layout);
    // A picture someone else still holds may change after this: its pages are cut out now.
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        const Image* source = m_pages[i].Source.Get();
        if (source == nullptr) continue;
        // Counts how many of this texture's pages share this source, since each of them holds one
        // reference to it.
        const auto sharing = std::count_if(m_pages.begin(), m_pages.end(),
                                           [source](const Page& page) { return page.Source.Get() == source; });
        // More references than sharing pages means the image is also held elsewhere, so it is cut
        // now. For example, three pages of one image with a count of 4 are all cut, because each
        // cut drops one reference and one sharer together; with a count of 3 the cut waits for
        // first use.
        if (source->GetRefCount() > sharing) GetPage(static_cast<int>(i));
    }
    // The creation priority 0 is the default and does not count as explicit.
    m_renderer->OnTextureCreated(*this);
}

// The texture holds a counted reference to the renderer, so the renderer is still there to be told
// of the destruction.
NullTexture::~NullTexture() { m_renderer->OnTextureDestroyed(*this); }

Image& NullTexture::GetPage(int index) {
    Page& page = m_pages[static_cast<std::size_t>(index)];
    // On first read or write, a page-sized image of the texture's pixel type is allocated and the
    // source rectangle is copied into it at 0,0.
    if (!page.Pixels) {
        page.Pixels = new Image(page.SourceRect.Width(), page.SourceRect.Height(), m_pixelType);
        if (page.Source) Image::CopyRect(page.SourceRect, *page.Pixels, *page.Source, 0, 0);
        // Dropping the source releases this page's reference and marks the page as cut, so later
        // calls return the same Pixels.
        page.Source = nullptr;
    }
    return *page.Pixels;
}

const TextureFrame* NullTexture::Frame(int frame) const {
    // A negative or too-large index gives null, which each caller below treats as a missing frame:
    // zero or default sizes, a default rect, or false.
    if (frame < 0 || frame >= static_cast<int>(m_layout.Frames.size())) return nullptr;
    return &m_layout.Frames[static_cast<std::size_t>(frame)];
}

void NullTexture::GetFrameSize(int& width, int& height, int frame) {
    const TextureFrame* f = Frame(frame);
    width = f ? f->SourceRect.Width() : 0;
    height = f ? f->SourceRect.Height() : 0;
}

void NullTexture::GetFrameRect(RectI& rect, int frame) {
    const TextureFrame* f = Frame(frame);
    rect = f ? f->FrameRect : RectI();
}

void NullTexture::GetMemoryInfo(TextureMemoryInfo& info) {
    info = TextureMemoryInfo();
    // Memory is reported as 4 bytes per texel whatever the source pixel type, and whole pages are
    // counted: one 256 by 128 page gives 131072 bytes.
    info.BytesPerTexel = 4;
    info.SourceBytesPerPixel = TextureMemoryInfo::SourceBytesFor(m_pixelType);
    for (const TexturePage& page : m_layout.Pages) {
        info.PageSizes.emplace_back(page.PageRect.Width(), page.PageRect.Height());
        info.Bytes += page.PageRect.Width() * page.PageRect.Height() * info.BytesPerTexel;
    }
}

bool NullTexture::UpdateFrameImage(int frame, const Image& image) {
    const TextureFrame* f = Frame(frame);
    // Only an image with exactly the frame's size and the texture's pixel type is accepted.
    if (f == nullptr || image.PixelType != m_pixelType || image.Width != f->SourceRect.Width() ||
        image.Height != f->SourceRect.Height())
        return false;
    // Writes the whole image into the frame's page at the frame's offset, cutting the page from
    // its source first if needed.
    return Image::CopyRect(RectI(0, 0, image.Width, image.Height), GetPage(f->PageIndex), image, f->SourceRect.left,
                           f->SourceRect.top);
}

bool NullTexture::ReadFrameImage(int frame, RefCounterPtr<Image>& image, const RectI& rect) {
    const TextureFrame* f = Frame(frame);
    if (f == nullptr) return false;
    RefCounterPtr<Image> result = new Image(rect.Width(), rect.Height(), m_pixelType);
    // The rect is in page coordinates and is copied to 0,0 of a new image of its size; if the copy
    // fails, the caller's image is left unchanged.
    if (!Image::CopyRect(rect, *result, GetPage(f->PageIndex), 0, 0)) return false;
    image = result;
    return true;
}

bool NullTexture::GetPixelType(ImagePixelType& pixelType) {
    pixelType = m_pixelType;
    return true;
}

void NullTexture::GetPageSize(int& width, int& height, int frame) {
    const TextureFrame* f = Frame(frame);
    // Gives the size of the whole page holding the frame, which can be larger than the frame
    // itself.
    const RectI page = f ? m_layout.Pages[static_cast<std::size_t>(f->PageIndex)].PageRect : RectI();
    width = page.Width();
    height = page.Height();
}

void NullWindowRenderTarget::GetSize(int& width, int& height) {
    const VideoMode mode = m_window.GetMode();
    width = mode.Width;
    height = mode.Height;
}

NullTextureRenderTarget::NullTextureRenderTarget(RecordingRenderer* renderer, int width, int height) {
    LayoutOptions options;
    // Render target textures use the renderer's MaxTextureSize directly, without the 1024 cap that
    // the factory's Options applies.
    options.MaxTextureSize = renderer->MaxTextureSize;
    options.NonPowerOfTwo = renderer->NonPowerOfTwo ? 1 : 0;
    TextureLayout layout;
    LayoutEmpty(options, width, height, layout);
    // The pixel type is RGBA to match GetPixelType.
    m_texture = new NullTexture(renderer, std::move(layout), PixelRGBA, L"RenderTarget");
}

// Reports the size of frame 0 as LayoutEmpty laid it out.
void NullTextureRenderTarget::GetSize(int& width, int& height) { m_texture->GetFrameSize(width, height, 0); }

RecordingRenderer::RecordingRenderer(Window* window) : Renderer(window) {
    // The window target is created once and is the fallback whenever a null target is set.
    m_windowTarget = new NullWindowRenderTarget(GetWindow());
    m_currentTarget = m_windowTarget;
}

RecordingRenderer::~RecordingRenderer() {
    // The device objects go before the base announces the renderer's end.
    m_currentTarget = nullptr;
    m_windowTarget = nullptr;
}

RefCounterPtr<RenderTarget> RecordingRenderer::SetRenderTarget(RenderTarget* target) {
    RefCounterPtr<RenderTarget> previous = m_currentTarget;
    // A null target means the window, so SetRenderTarget(nullptr) records "SetRenderTarget
    // window".
    m_currentTarget = target ? target : m_windowTarget.Get();
    Calls.push_back(IsWindowTarget() ? "SetRenderTarget window" : "SetRenderTarget texture");
    // The previous target is returned so the caller can restore it.
    return previous;
}

void RecordingRenderer::BeginFrame() {
    Calls.push_back("BeginFrame");
    FireEvent(&RendererEventSink::OnFrameBegun, *this);
}

void RecordingRenderer::EndDrawing() {
    // Drawing-ended listeners run before "EndDrawing" is logged, just as frame-begun listeners run
    // after "BeginFrame", so anything they draw shows up inside the frame in Calls.
    FireEvent(&RendererEventSink::OnDrawingEnded, *this);
    Calls.push_back("EndDrawing");
}

void RecordingRenderer::Clear(const Color& /*color*/) {
    Calls.push_back("Clear");
    // Stores the address of the current world projection rather than a copy, so a test can check
    // which projection object was current at the clear.
    ClearProjections.push_back(&GetWorldProjection());
}

void RecordingRenderer::Present() {
    FireEvent(&RendererEventSink::OnBeforePresent, *this);
    const bool window = IsWindowTarget();
    if (!window) {
        // Presenting to a texture marks its content valid. Only NullTextureRenderTarget carries
        // that flag, so other texture targets are skipped.
        if (auto* target = dynamic_cast<NullTextureRenderTarget*>(m_currentTarget.Get())) target->MarkPresented();
    }
    Calls.push_back(window ? "Present window" : "Present texture");
    FireEvent(&RendererEventSink::OnAfterPresent, *this);
    // Runs after the after-present listeners and is passed whether this present was to the window.
    AdvanceClocks(window);
}

float RecordingRenderer::SetGlobalAlpha(float alpha) {
    // Listeners are told before the value changes; std::exchange stores the new alpha and returns
    // the old one.
    FireEvent(&RendererEventSink::OnRenderStateChanging, *this);
    Calls.push_back("SetGlobalAlpha");
    return std::exchange(m_globalAlpha, alpha);
}

Vec2F RecordingRenderer::SetViewportOffset(const Vec2F& offset) {
    FireEvent(&RendererEventSink::OnRenderStateChanging, *this);
    Calls.push_back("SetViewportOffset");
    return std::exchange(m_viewportOffset, offset);
}

LayoutOptions RecordingRenderer::Factory::Options(std::int32_t options) const {
    LayoutOptions layout;
    // Factory textures are laid out with at most 1024 pixels per side even if MaxTextureSize is
    // higher; a lower setting such as 512 is used as it is.
    layout.MaxTextureSize = std::min(m_renderer.MaxTextureSize, 1024);
    layout.NonPowerOfTwo = m_renderer.NonPowerOfTwo ? 1 : 0;
    layout.Options = options;
    return layout;
}

void RecordingRenderer::Factory::CreatePrimitiveRenderer(int capacity, int stride, std::int32_t vertexFormat,
                                                         RefCounterPtr<PrimitiveRenderer>& primitiveRenderer) {
    // Primitive renderers made here are always RGBA, so PrepareVertices swaps bytes only for
    // vertices in another order.
    primitiveRenderer = new RecordingPrimitiveRenderer(&m_renderer, capacity, stride, vertexFormat, ColorOrderRGBA);
}

// Matches the cap in Options, so callers who size their images by this answer get the same layout.
int RecordingRenderer::Factory::GetMaxTextureSize() { return std::min(m_renderer.MaxTextureSize, 1024); }

void RecordingRenderer::Factory::GetScreenSize(int& width, int& height) {
    const VideoMode mode = m_renderer.GetWindow().GetMode();
    width = mode.Width;
    height = mode.Height;
}

void RecordingRenderer::Factory::CreateTextureFromRect(std::int32_t options, const RefCounterPtr<Image>& image,
                                                       const RectI& rect, RefCounterPtr<Texture>& texture) {
    TextureLayout layout;
    LayoutFrame(Options(options), image, rect, layout);
    // The texture takes its pixel type and name from the image, and that name is what GetName
    // later reports.
    texture = new NullTexture(&m_renderer, std::move(layout), image->PixelType, image->Name);
}

void RecordingRenderer::Factory::CreateTexture(std::int32_t options, const RefCounterPtr<Image>& image, int frameCount,
                                               RefCounterPtr<Texture>& texture) {
    TextureLayout layout;
    LayoutFramePages(Options(options), image, frameCount, layout);
    texture = new NullTexture(&m_renderer, std::move(layout), image->PixelType, image->Name);
}

void RecordingRenderer::Factory::CreateTextureRenderTarget(int width, int height,
                                                           RefCounterPtr<TextureRenderTarget>& target) {
    target = new NullTextureRenderTarget(&m_renderer, width, height);
}

} // namespace vux::test

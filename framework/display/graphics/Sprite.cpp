// vux::Sprite: frame rectangles, frame positions, colour and alpha, drawing; the per-renderer batcher registry.

#include "display/graphics/Sprite.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "display/render/GraphicFactory.h"
#include "display/render/PrimitiveBatcher.h"
#include "display/render/PrimitiveRenderer.h"
#include "display/render/Renderer.h"
#include "display/render/Texture.h"

namespace vux {

namespace {

// One batcher and one four-vertex store per renderer, shared by its sprites.
struct SpriteBatcherEntry {
    // The number of live sprites made for this renderer; the entry is erased when it reaches zero.
    int SpriteCount = 0;
    RefCounterPtr<PrimitiveBatcher> Batcher;
    // Holds four vertices in the 32-byte BlendVertex layout and is used only by DrawBlended.
    RefCounterPtr<PrimitiveRenderer> BlendRenderer;
};

using SpriteBatcherRegistry = std::map<Renderer*, SpriteBatcherEntry>;

// Made on first use and deleted when its last entry goes, so that nothing is
// left for the process exit to tear down after the renderers.
std::unique_ptr<SpriteBatcherRegistry>& Registry() {
    static std::unique_ptr<SpriteBatcherRegistry> registry;
    return registry;
}

// One observer for all renderers. It is not owned here, and null means no notification.
SpriteDrawObserver* g_drawObserver = nullptr;

constexpr int BlendVertexStride = 32;
constexpr std::int32_t BlendVertexFormat = VertexPosition | VertexColor | VertexTexture0 | VertexTexture1;

struct BlendVertex {
    float x, y, z;
    std::uint8_t color[4];
    float u0, v0, u1, v1;
};
// Three floats, four colour bytes and four floats make 12 + 4 + 16 = 32 bytes.
static_assert(sizeof(BlendVertex) == BlendVertexStride);

SpriteBatcherEntry& JoinRegistry(Renderer* renderer) {
    auto& registry = Registry();
    if (!registry) registry = std::make_unique<SpriteBatcherRegistry>();
    SpriteBatcherEntry& entry = (*registry)[renderer];
    // The batcher and blend renderer are made only when the count is zero: for the renderer's
    // first sprite, or after its entry was erased. Later sprites share them.
    if (entry.SpriteCount == 0) {
        entry.Batcher = MakeRef<PrimitiveBatcher>(renderer, PrimitiveBatcher::SpriteStride);
        renderer->GetGraphicFactory().CreatePrimitiveRenderer(4, BlendVertexStride, BlendVertexFormat,
                                                              entry.BlendRenderer);
    }
    ++entry.SpriteCount;
    return entry;
}

void LeaveRegistry(Renderer* renderer) {
    auto& registry = Registry();
    if (!registry) return;
    auto found = registry->find(renderer);
    if (found == registry->end()) return;
    // Erasing the entry drops the registry's references to the batcher and the blend renderer.
    if (--found->second.SpriteCount <= 0) registry->erase(found);
    if (registry->empty()) registry.reset();
}

} // namespace

// Returns the previous observer so the caller can put it back.
SpriteDrawObserver* SetSpriteDrawObserver(SpriteDrawObserver* observer) {
    SpriteDrawObserver* previous = g_drawObserver;
    g_drawObserver = observer;
    return previous;
}

int GetSpriteCount(Renderer* renderer) {
    const auto& registry = Registry();
    if (!registry) return 0;
    auto found = registry->find(renderer);
    return found == registry->end() ? 0 : found->second.SpriteCount;
}

// Any other text, including "leftright" and an empty string, gives RevealLeftRight.
RevealDirection ParseRevealDirection(std::wstring_view text) {
    if (text == L"rightleft") return RevealRightLeft;
    if (text == L"topbottom") return RevealTopBottom;
    if (text == L"bottomtop") return RevealBottomTop;
    return RevealLeftRight;
}

void ComputeSpriteFrameRects(Texture* texture, const RectI& visibleRect, int frameIndex, RectF& vertexRect,
                             RectF& textureRect) {
    // The outputs are zeroed first, so every early return leaves an empty quad.
    vertexRect = RectF();
    textureRect = RectF();
    if (texture == nullptr || frameIndex < 0 || frameIndex >= texture->GetFrameCount()) return;
    RectI box;
    texture->GetFrameRect(box, frameIndex);
    int contentWidth = 0, contentHeight = 0, pageWidth = 0, pageHeight = 0;
    texture->GetFrameSize(contentWidth, contentHeight, frameIndex);
    texture->GetPageSize(pageWidth, pageHeight, frameIndex);
    const int ox = box.left;
    const int oy = box.top;
    // The stored content placed in frame coordinates. Example: box left 4 and top 2, content 10 ×
    // 8, visible rect (0, 0, 16, 12) give stored (-4, -2, 6, 6), drawn (0, 0, 6, 6), and texture
    // coordinates (4/pw, 2/ph, 10/pw, 8/ph) as fractions of the page.
    const RectI stored(-ox, -oy, contentWidth - ox, contentHeight - oy);
    RectI drawn;
    RectI::Intersect(stored, visibleRect, &drawn);
    if (drawn.IsEmpty() || pageWidth <= 0 || pageHeight <= 0) return;
    vertexRect = RectF(static_cast<float>(drawn.left), static_cast<float>(drawn.top), static_cast<float>(drawn.right),
                       static_cast<float>(drawn.bottom));
    const auto pw = static_cast<float>(pageWidth);
    const auto ph = static_cast<float>(pageHeight);
    textureRect = RectF(static_cast<float>(drawn.left + ox) / pw, static_cast<float>(drawn.top + oy) / ph,
                        static_cast<float>(drawn.right + ox) / pw, static_cast<float>(drawn.bottom + oy) / ph);
}

Sprite::Sprite(const RefCounterPtr<Texture>& texture, Renderer* renderer) : m_renderer(renderer) {
    InitRenderState(TextureFilterLinear, m_renderState);
    m_renderState.Textures[0] = texture;
    m_renderState.TextureFrames[0] = 0;
    SpriteBatcherEntry& entry = JoinRegistry(renderer);
    m_batcher = entry.Batcher;
    m_primitiveRenderer = entry.BlendRenderer;
    // The frame size is taken before the visible rect is set, so the default visible rect covers
    // the whole first frame.
    TakeFrameSize();
    m_visibleRect = RectI(0, 0, m_frameWidth, m_frameHeight);
    UpdateRects();
}

Sprite::~Sprite() {
    // The sprite's own references are cleared before leaving the registry, so when this is the
    // renderer's last sprite the erase in LeaveRegistry releases the registry's references with
    // none of this sprite's still held.
    m_batcher = nullptr;
    m_primitiveRenderer = nullptr;
    LeaveRegistry(m_renderer);
}

void Sprite::TakeFrameSize() {
    m_frameWidth = 0;
    m_frameHeight = 0;
    Texture* texture = m_renderState.Textures[0].Get();
    // Without a texture or with no frames, the frame size is 0 × 0.
    if (texture == nullptr || texture->GetFrameCount() <= 0) return;
    RectI box;
    texture->GetFrameRect(box, 0);
    m_frameWidth = box.Width();
    m_frameHeight = box.Height();
}

void Sprite::UpdateRects() {
    ComputeSpriteFrameRects(m_renderState.Textures[0].Get(), m_visibleRect, m_frameIndex, m_vertexRect, m_textureRect);
}

void Sprite::UpdateAlphaByte() {
    // The alpha byte is alpha times the colour's alpha, truncated: 0.5 × 255 = 127.5 gives 127.
    m_renderState.Color.a = static_cast<std::uint8_t>(m_alpha * static_cast<float>(m_color.a));
}

void Sprite::GetRect(RectF& rect, bool resolved) {
    rect = GetPlacement().GetRect(GetFrameWidth(), GetFrameHeight(), resolved);
}

void Sprite::GetScaledRect(RectF& rect, bool resolved) {
    // Only the size is multiplied by Scale; the placement snaps only the corner.
    rect = GetPlacement().GetRect(GetFrameWidth() * m_renderState.Scale.x, GetFrameHeight() * m_renderState.Scale.y,
                                  resolved);
}

void Sprite::SetTexture(const RefCounterPtr<Texture>& texture) {
    // The visible rect is kept, so a reveal rectangle already set applies unchanged to the new
    // texture's frames.
    m_renderState.Textures[0] = texture;
    TakeFrameSize();
    UpdateRects();
}

void Sprite::SetVisibleRect(const RectI& rect) {
    m_visibleRect = rect;
    UpdateRects();
}

void Sprite::SetFramePosition(float position) {
    // An unchanged position returns before the texture is looked at.
    if (position == m_framePosition) return;
    Texture* texture = m_renderState.Textures[0].Get();
    const int count = texture ? texture->GetFrameCount() : 0;
    if (count <= 0) return;
    const auto n = static_cast<float>(count);
    // Wraps into [0, count). With 4 frames, -0.5 becomes -0.5 + 4 = 3.5, giving index 3, and 9.2
    // becomes 1.2, giving index 1.
    float wrapped = position - std::floor(position / n) * n;
    // Rounding can land a tiny negative position exactly on n.
    if (wrapped >= n) wrapped = 0.0f;
    m_framePosition = wrapped;
    const int index = static_cast<int>(std::floor(wrapped));
    // The rects are recomputed only when the whole frame index changes, not for every fractional
    // step.
    if (index != m_frameIndex) {
        m_frameIndex = index;
        m_renderState.TextureFrames[0] = index;
        UpdateRects();
    }
}

void Sprite::SetAlpha(float alpha) {
    m_alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    UpdateAlphaByte();
}

void Sprite::SetColor(const Color& color, bool additive) {
    m_color = color;
    m_renderState.Color = color;
    // The alpha byte is recomputed because assigning Color overwrote it with the colour's own
    // alpha.
    m_renderState.AddColor = additive ? 1 : 0;
    UpdateAlphaByte();
}

void Sprite::SetScale(float x, float y) { m_renderState.Scale = Vec2F(x, y); }

void Sprite::SetRotation(float degrees) { m_renderState.Rotation = degrees; }

RectF Sprite::PrepareDraw() {
    StampDraw(*m_renderer);
    const float w = GetFrameWidth();
    const float h = GetFrameHeight();
    Vec2F anchor, topLeft;
    GetPlacement().GetTopLeftAndAnchor(w, h, anchor, topLeft);
    // Scaling centres on the anchored position. Rotation pivots on the RotationCenter fraction of
    // the snapped frame box.
    m_renderState.ScaleCenter = anchor;
    m_renderState.RotationPivot = Vec2F(topLeft.x + RotationCenter.x * w, topLeft.y + RotationCenter.y * h);
    RectF quad = m_vertexRect;
    // The quad is the visible part of the frame in frame coordinates, moved to the top-left
    // corner.
    quad.Offset(topLeft.x, topLeft.y);
    return quad;
}

void Sprite::Draw() {
    const RectF q = PrepareDraw();
    const RectF& t = m_textureRect;
    // The vertices run bottom-left, top-left, top-right, bottom-right, each as x, y, z, u, v.
    float vertices[4][5] = {{q.left, q.bottom, 0.0f, t.left, t.bottom},
                            {q.left, q.top, 0.0f, t.left, t.top},
                            {q.right, q.top, 0.0f, t.right, t.top},
                            {q.right, q.bottom, 0.0f, t.right, t.bottom}};
    m_batcher->AddQuad(m_renderState, vertices);
    if (g_drawObserver != nullptr) g_drawObserver->SpriteDrawn(*this, q, nullptr);
}

void Sprite::DrawBlended(Sprite& other, float value) {
    const RectF q = PrepareDraw();
    const RectF& t = m_textureRect;
    RectF unusedVertices, o;
    // The other sprite's texture coordinates are cut with this sprite's visible rect, so both
    // textures sample the same region; the vertex rect is not used.
    ComputeSpriteFrameRects(other.GetTexture().Get(), m_visibleRect, other.m_frameIndex, unusedVertices, o);
    BlendVertex vertices[4] = {{q.left, q.bottom, 0.0f, {255, 255, 255, 255}, t.left, t.bottom, o.left, o.bottom},
                               {q.left, q.top, 0.0f, {255, 255, 255, 255}, t.left, t.top, o.left, o.top},
                               {q.right, q.top, 0.0f, {255, 255, 255, 255}, t.right, t.top, o.right, o.top},
                               {q.right, q.bottom, 0.0f, {255, 255, 255, 255}, t.right, t.bottom, o.right, o.bottom}};
    m_primitiveRenderer->PrepareVertices(vertices, 4, ColorOrderRGBA);
    void* store = m_primitiveRenderer->LockVertices(0, 4, false);
    // When the lock fails, nothing is drawn, the observer is not told, and the second texture is
    // not set.
    if (store == nullptr) return;
    std::memcpy(store, vertices, sizeof(vertices));
    m_primitiveRenderer->UnlockVertices();
    m_renderState.Textures[1] = other.GetTexture();
    m_renderState.TextureFrames[1] = other.m_frameIndex;
    m_renderState.TextureMix = value;
    m_primitiveRenderer->DrawQuads(0, 4, m_renderState);
    // The second texture is cleared after the quad is drawn, so the render state that later Draw
    // calls batch holds only texture 0.
    m_renderState.Textures[1] = nullptr;
    if (g_drawObserver != nullptr) g_drawObserver->SpriteDrawn(*this, q, &other);
}

void Sprite::SetRevealFraction(std::int32_t direction, int whole, float fraction) {
    // `whole` adds complete frame sizes. For LeftRight with w 100, whole 0 and fraction 0.25,
    // right is 25 and the left quarter shows; whole 1 with fraction 0 shows all of it. For
    // RightLeft, whole 0 and fraction 0.25 give left 75.
    const int w = m_frameWidth;
    const int h = m_frameHeight;
    RectI rect(0, 0, w, h);
    switch (direction) {
    case RevealRightLeft:
        rect.left = (1 - whole) * w - static_cast<int>(fraction * static_cast<float>(w));
        break;
    case RevealTopBottom:
        rect.bottom = static_cast<int>(fraction * static_cast<float>(h)) + whole * h;
        break;
    case RevealBottomTop:
        rect.top = (1 - whole) * h - static_cast<int>(fraction * static_cast<float>(h));
        break;
    default:
        rect.right = static_cast<int>(fraction * static_cast<float>(w)) + whole * w;
        break;
    }
    SetVisibleRect(rect);
}

void AdvanceSpriteFrame(Sprite& sprite, float rate, float elapsed, float startFrame, bool& passedEnd) {
    Texture* texture = sprite.GetTexture().Get();
    const int count = texture ? texture->GetFrameCount() : 0;
    const auto n = static_cast<float>(count);
    // The distance already run from startFrame, wrapped once when negative. Example: 8 frames,
    // start 2, position 1 gives run 7. A rate of 10 over 0.1 reaches 8, SetFramePosition(10) wraps
    // to 2, and passedEnd is true.
    float run = sprite.GetFramePosition() - startFrame;
    if (run < 0.0f) run += n;
    const float reached = run + rate * elapsed;
    sprite.SetFramePosition(startFrame + reached);
    passedEnd = reached >= n;
}

} // namespace vux

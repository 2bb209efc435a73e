// The cursor layer: the cursor list, the current cursor, the system arrow and the frame-rate line.
#include "screens/core/CursorScreen.h"

#include <cstdio>

#include "core/Debug.h"
#include "core/Log.h"
#include "display/context/GameContext.h"
#include "display/graphics/BitmapFont.h"
#include "display/image/WorldProjection.h"
#include "display/render/Renderer.h"
#include "display/render/RendererClock.h"
#include "display/window/MouseInput.h"
#include "display/window/Window.h"
#include "screens/tobjects/TCursor.h"
#include "screens/tobjects/TSpriteAni.h"

namespace vux::impl {
namespace {

const wchar_t* const kFrameRateFont = L"gfx/framework/fonts/FPS14";

} // namespace

CursorScreen::CursorScreen(GameContext& context) : Screen(context) {
    try {
        // The strict load throws on a broken or absent layout; the catch turns that into an empty
        // cursor state instead of a failed construction.
        m_list = TObjectList::LoadFromResourceStrict(L"framework/TCursor", this, LoadProgress());
    } catch (const std::exception& e) {
        Log(LogWarning) << L"No cursors: " << e.what();
        m_list = nullptr;
    }
    m_dirty = true;
    // With no list or an empty list the layer starts hidden, so UpdateSystemCursor leaves the
    // system arrow on while visible.
    m_hidden = !m_list || m_list->GetObjects().empty();
    // A fresh object always has an empty current name, so the first cursor in the list becomes the
    // initial one; m_requestedName stays empty, so GetCursor returns an empty name until SetCursor
    // succeeds.
    if (m_currentName.empty() && m_list && !m_list->GetObjects().empty())
        m_currentName = m_list->GetObjects().front()->GetName();
    // Registration happens in the constructor, so a replacement built by Reload takes the manager
    // slot before the old layer is destroyed.
    context.SetCursorManager(this);
    if (IsDebugMode()) {
        try {
            const RefCounterPtr<BitmapFont> font = BitmapFont::Create(context.GetFontManager(), kFrameRateFont);
            m_frameRateText = new Text(200.0f, 100.0f, font, std::wstring(), TextAlignCenter, 0.0f, 0.0f);
            // The centre at the top middle makes the position set in Draw the text's top-centre
            // point.
            m_frameRateText->GetPlacement().Center = Vec2F(0.5f, 0.0f);
        } catch (const std::exception& e) {
            Log(LogWarning) << L"No frame-rate counter: " << e.what();
            m_frameRateText = nullptr;
        }
    }
    SetActive(true);
}

CursorScreen::~CursorScreen() {
    // The slot is cleared only while it still points here, so destroying a replaced layer does not
    // unregister its successor.
    if (GetContext().GetCursorManager() == this) GetContext().SetCursorManager(nullptr);
    m_frameRateText = nullptr;
    m_current = nullptr;
    m_list = nullptr;
}

TObject* CursorScreen::FindCursor(const std::wstring& name) const {
    // An empty name never matches, and with duplicate names the first object in list order wins.
    if (!m_list || name.empty()) return nullptr;
    for (const auto& object : m_list->GetObjects())
        if (object->GetName() == name) return object.Get();
    return nullptr;
}

namespace {

// The current cursor's picture is the last texture a full cache may drop.
void SetCursorTexturePriority(TObject* cursor, int priority) {
    // Objects that are not TCursor are skipped, so a plain TObject in the cursor list never has a
    // texture priority changed.
    auto* typed = dynamic_cast<TCursor*>(cursor);
    if (typed == nullptr) return;
    if (const RefCounterPtr<Texture>& texture = typed->GetImage().GetSprite()->GetTexture())
        texture->SetPriority(priority, false);
}

} // namespace

void CursorScreen::ReleaseCurrent() {
    // The old cursor's texture drops back to priority 0 before the reference goes, and m_dirty
    // makes the next GetCurrentCursor look the name up again.
    SetCursorTexturePriority(m_current.Get(), 0);
    m_current = nullptr;
    m_dirty = true;
}

TObject* CursorScreen::GetCurrentCursor() {
    // The lookup runs lazily, once after each change: the texture priority is raised for the new
    // cursor and the system arrow is re-evaluated in the same step.
    if (m_dirty) {
        m_dirty = false;
        m_current = FindCursor(m_currentName);
        SetCursorTexturePriority(m_current.Get(), 32767);
        UpdateSystemCursor();
    }
    return m_current.Get();
}

void CursorScreen::UpdateSystemCursor() {
    // The arrow shows when the layer is visible but draws no layout cursor: either it is hidden or
    // no cursor by that name was found.
    const bool arrow = m_visible && (m_hidden || !m_current);
    Window& window = GetContext().GetWindow();
    if (window.HasSystemCursor() != arrow) window.SetSystemCursor(arrow);
}

bool CursorScreen::SetCursor(const std::wstring& name) {
    // An unknown name changes nothing, so a hidden cursor stays hidden after a failed call.
    if (FindCursor(name) == nullptr) return false;
    m_currentName = name;
    m_requestedName = name;
    m_hidden = false;
    ReleaseCurrent();
    return true;
}

void CursorScreen::SetCursorHidden(bool hidden) {
    m_hidden = hidden;
    // ReleaseCurrent sets m_dirty, so the arrow state is recomputed on the next GetCurrentCursor,
    // which Update calls every frame.
    ReleaseCurrent();
}

void CursorScreen::SetCursorVisible(bool visible) {
    m_visible = visible;
    // Visibility does not touch the current cursor, so only the arrow needs recomputing.
    UpdateSystemCursor();
}

void CursorScreen::Reload(LoadProgress) {
    // The replacement reloads the cursor layout from scratch; the current name, hidden and visible
    // flags of this layer are not carried over.
    RefCounterPtr<CursorScreen> replacement(new CursorScreen(GetContext()));
    Replace(replacement.Get());
}

std::wstring CursorScreen::FormatRates(float frameRate, float updateRate) {
    char text[64];
    // For example, rates 60.04 and 250 give "60.0 250.0", while an update rate of 1500 gives only
    // "60.0".
    if (updateRate < 1000.0f)
        std::snprintf(text, sizeof text, "%.1f %.1f", static_cast<double>(frameRate), static_cast<double>(updateRate));
    else
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(frameRate));
    // Each narrow char is widened one by one, which keeps the digits, dots and space the formats
    // produce.
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

std::wstring CursorScreen::GetRatesText() const {
    return FormatRates(m_frameRate.GetResult(), m_updateRate.GetResult());
}

void CursorScreen::Update() {
    // Calling GetCurrentCursor here applies pending cursor changes each frame, even when Draw
    // skips the cursor.
    if (TObject* cursor = GetCurrentCursor()) cursor->Update();
    const float delta = GetClock().Delta;
    m_frameRate.AddSample(delta);
    if (m_frameRateText) m_frameRateText->SetText(GetRatesText());
    // The countdown starts at 0, so the first update logs at once, and then again after every 10
    // seconds of summed frame deltas.
    m_logCountdown -= delta;
    if (m_logCountdown <= 0.0f) {
        m_logCountdown = 10.0f;
        Log(LogInfo) << L"FrameRate: " << GetRatesText();
    }
}

void CursorScreen::Draw() {
    Screen::Draw();
    Renderer& renderer = *GetContext().GetRenderer();
    // Everything below is drawn in this layer's projection; the previous projection is put back at
    // the end.
    RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(GetWorldProjection());
    if (m_frameRateText) {
        const VideoMode mode = GetContext().GetWindow().GetMode();
        RectF world;
        RectF screen;
        if (WorldProjection* projection = GetWorldProjection())
            projection->GetRects(mode.Width, mode.Height, world, screen);
        // The position is recomputed each frame from the current window mode, so the counter stays
        // at the top centre of the world rectangle after a resize.
        m_frameRateText->GetPlacement().Position = Vec2F((world.left + world.right) * 0.5f, world.top);
        m_frameRateText->Draw();
    }
    // The cursor is drawn only while the mouse is inside the window and the layer is visible and
    // not hidden.
    if (m_visible && !m_hidden && GetContext().GetWindow().GetMouseInput().Inside) {
        if (TObject* cursor = GetCurrentCursor()) cursor->Draw();
    }
    renderer.SetWorldProjection(previous.Get());
}

} // namespace vux::impl

// The Flash movie T-object: layout keys, fitting to the screen, start, feeding and looping.
#include "screens/tobjects/TFlash.h"

#include <cmath>
#include <string>

#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "display/image/WorldProjection.h"
#include "display/window/MouseInput.h"
#include "display/window/Window.h"
#include "screens/core/CursorManagerImpl.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TObjectRegistry.h"

namespace vux {

// Load must come before the size reads, because Width and Height default to the loaded movie's own
// size. FitToScreen may then replace the player's size with the screen's. The placement is loaded
// afterwards, and the censor is set on it.
TFlash::TFlash(Screen* owner, SettingsNode* layoutNode) : TObject(owner, layoutNode) {
    const std::wstring source = ReadSettingValue<std::wstring>(*layoutNode, L"Source", std::wstring());
    if (source.empty()) layoutNode->RaiseMissingChild(L"Source");
    m_player = new FlashPlayer(owner->GetContext().GetRenderer().Get(), owner->GetWorldProjection());
    m_player->Load(source);
    m_keepAspectRatio = ReadSettingValue<bool>(*layoutNode, L"KeepAspectRatio", false);
    m_fitToScreen = ReadSettingValue<bool>(*layoutNode, L"FitToScreen", false);
    m_width = ReadSettingValue<std::int32_t>(*layoutNode, L"Width", m_player->MovieWidth);
    m_height = ReadSettingValue<std::int32_t>(*layoutNode, L"Height", m_player->MovieHeight);
    m_player->MovieWidth = m_width;
    m_player->MovieHeight = m_height;
    FitToScreen();
    LoadPlacement(*layoutNode, m_player->GetPlacement());
    m_player->GetPlacement().ParentCensor = this;
    m_loop = ReadSettingValue<bool>(*layoutNode, L"Loop", false);
}

// The player's placement drops its pointer to this object before the player is released.
TFlash::~TFlash() {
    m_player->GetPlacement().ParentCensor = nullptr;
    m_player = nullptr;
}

// Only a relative source that contains "{lng}" is loaded again. Example: "movies/{lng}/intro"
// reloads, but "/movies/intro" and "c:/intro" do not.
void TFlash::Reload() {
    const std::wstring source = ReadSettingValue<std::wstring>(*GetLayoutNode(), L"Source", std::wstring());
    const bool relative = !source.empty() && source.front() != L'/' && source.find(L':') == std::wstring::npos;
    if (relative && source.find(L"{lng}") != std::wstring::npos) m_player->Load(source);
}

TObject* TFlash::Clone() { return new TFlash(GetOwner(), GetLayoutNode()); }

// The screen size is rounded to whole pixels. With KeepAspectRatio, the height first follows the
// width; if that is too tall, the height is fitted instead. Example: an 800 by 600 layout size on
// a 1920 by 1080 screen gives 1440 high, which is too tall, so the result is 1440 by 1080. The
// division truncates, and a zero layout size skips the ratio.
void TFlash::FitToScreen() {
    if (!m_fitToScreen) return;
    RectF rect;
    GetOwner()->GetRect(rect);
    const auto width = static_cast<std::int32_t>(std::floor(rect.Width() + 0.5f));
    const auto height = static_cast<std::int32_t>(std::floor(rect.Height() + 0.5f));
    m_player->MovieWidth = width;
    m_player->MovieHeight = height;
    if (m_keepAspectRatio && m_width != 0 && m_height != 0) {
        m_player->MovieHeight = m_height * width / m_width;
        if (height < m_player->MovieHeight) {
            m_player->MovieHeight = height;
            m_player->MovieWidth = height * m_width / m_height;
        }
    }
}

// When m_startPending is set, playback starts here and the "Loop" setting is applied, so looping
// can only begin after the start. The movie is refitted every frame so it follows changes in the
// screen's size, and a looping movie that has stopped is rewound and played again.
void TFlash::Update() {
    impl::FlashPlayerImpl& movie = m_player->GetImpl();
    if (m_startPending) {
        m_startPending = false;
        movie.Play();
        m_player->Loop = m_loop;
    }
    FitToScreen();
    movie.FeedMovie();
    m_player->UpdateWindowRect(false);
    if (m_player->Loop && !movie.IsPlaying()) {
        movie.Rewind();
        movie.Play();
    }
    HideCursorOverMovie();
}

// Needs both a cursor manager and a world projection. The cursor is hidden while the mouse is
// inside the movie's rectangle; nothing here shows it again.
void TFlash::HideCursorOverMovie() {
    GameContext& context = GetOwner()->GetContext();
    impl::CursorManagerImpl* cursors = context.GetCursorManager();
    WorldProjection* projection = GetOwner()->GetWorldProjection();
    if (cursors == nullptr || projection == nullptr) return;
    const MousePoint& mouse = context.GetWindow().GetMouseInput().Position;
    const Vec2F point =
        WorldProjection::ScreenToWorld(mouse.X, mouse.Y, WorldProjection::GetMapping(context.GetWindow(), *projection));
    RectF rect;
    m_player->GetRect(rect, true);
    if (rect.Contains(point.x, point.y)) cursors->SetCursorHidden(true);
}

void TFlash::Draw() {
    m_player->GetImpl().Show(false);
    m_player->StampDrawn(*GetOwner()->GetContext().GetRenderer());
}

void TFlash::GetGraphic(RefCounterPtr<Graphic>& out) { out = m_player.Get(); }

void RegisterTFlash() { RegisterTObjectType<TFlash>(L"TFlash"); }

} // namespace vux

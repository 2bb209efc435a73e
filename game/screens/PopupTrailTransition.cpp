// Tidewell::PopupTrailTransition: a popup rises from below into place and leaves upward, trailing particles.
#include "game/screens/PopupTrailTransition.h"

#include "PyroParticles.h"
#include "core/SettingValue.h"
#include "display/image/WorldProjection.h"
#include "display/render/RenderTarget.h"
#include "display/render/Renderer.h"

namespace Tidewell {

namespace {

// The trail's "Width" when the layout gives none, or one that is not positive.
constexpr float DefaultTrailWidth = 100.0f;

// Height of the world rectangle the screen's projection shows on the current render target.
float VisibleWorldHeight(vux::Screen& screen) {
    vux::WorldProjection* projection = screen.GetWorldProjection();
    vux::RefCounterPtr<vux::RenderTarget> target = screen.GetContext().GetRenderer()->GetRenderTarget();
    if (projection == nullptr || !target) return 0.0f;
    int width = 0;
    int height = 0;
    target->GetSize(width, height);
    vux::RectF world;
    vux::RectF view;
    projection->GetRects(width, height, world, view);
    return world.bottom - world.top;
}

} // namespace

PopupTrailTransition::PopupTrailTransition(vux::Screen* screen, bool opening, vux::ScreenTransition* other,
                                           float duration, vux::SettingsNode* node)
    : ScreenTransitionImpl(screen, opening, duration),
      m_sign(opening ? 1.0f : -1.0f),
      m_movingScreen(dynamic_cast<vux::TScreen*>(screen)) {
    if (m_movingScreen) {
        vux::RectF rect;
        m_movingScreen->GetRect(rect);
        // Starts (or ends) just outside the visible world.
        m_distance = 0.5f * (rect.bottom - rect.top) + 0.5f * VisibleWorldHeight(*m_movingScreen);

        // The trail of the opening transition goes on while the popup leaves. A trail made for another
        // screen stays where it is: it must not outlive the screen it belongs to.
        auto* previous = dynamic_cast<PopupTrailTransition*>(other);
        if (!opening && previous && previous->m_trail && previous->m_trail->GetOwner() == screen)
            m_trail = std::move(previous->m_trail);

        vux::RefCounterPtr<vux::SettingsNode> trailNode;
        if (!m_trail && node && node->GetChild(L"TrailEmitter", true, trailNode))
            CreateTrail(*m_movingScreen, trailNode.Get());
        if (m_trail) m_trail->SetClock(vux::RefCounterPtr<vux::RendererClock>(&GetClock()));
    }
    m_subscribed = screen;
    m_subscribed->GetEventSource().AddEventSink(this);
}

PopupTrailTransition::~PopupTrailTransition() {
    if (m_subscribed) m_subscribed->GetEventSource().RemoveEventSink(this);
    m_trail = nullptr;
}

void PopupTrailTransition::CreateTrail(vux::TScreen& screen, vux::SettingsNode* trailNode) {
    m_trail = new vux::TParticleEmitter(&screen, trailNode);
    float width = vux::ReadSettingValue<float>(*trailNode, L"Width", DefaultTrailWidth);
    // A zero width would give an endless scale and a negative one a mirrored trail.
    if (!(width > 0.0f)) width = DefaultTrailWidth;
    vux::RectF rect;
    screen.GetRect(rect);
    m_trail->GetEmitter()->SetScale((rect.right - rect.left) / width);
}

bool PopupTrailTransition::HasTrailDiedOut() const {
    // An emitter counting its particles exactly neither moves nor draws them while it is switched off.
    if (!m_trail->Emitting && m_trail->IsExactParticleCountEmitter()) return true;
    // No live particles left, whether or not any were ever seen: an endless emitter switched off
    // before its first particle must not hold the popup on screen for good.
    const vux::ParticleEmitter& emitter = *m_trail->GetEmitter();
    return emitter.IsStarted() && emitter.GetLibraryEmitter().GetParticleState() != PyroParticles::ParticlesLive;
}

bool PopupTrailTransition::IsFinished() {
    if (!IsProgressOver()) return false;
    if (IsOpening() || !m_trail) return true;
    return HasTrailDiedOut();
}

bool PopupTrailTransition::End() {
    if (!IsProgressOver()) return false;
    GetScreen()->EndTransition(this);
    return true;
}

void PopupTrailTransition::Update() {
    if (m_movingScreen) {
        vux::Vec2F translation = m_movingScreen->GetTranslation();
        translation.y = m_distance * m_sign * (1.0f - GetProgress());
        m_movingScreen->SetTranslation(translation);
    }
    if (m_trail) {
        const bool moving = !IsProgressOver();
        if (!m_trail->Emitting && moving) m_trail->PlaySound();
        m_trail->Emitting = moving;
        m_trail->Update();
    }
    ScreenTransitionImpl::Update();
}

void PopupTrailTransition::Draw() {
    GetScreen()->Draw();
    if (!m_trail) return;
    // Drawn in the screen's world, like the screen's own objects.
    vux::Renderer& renderer = *GetScreen()->GetContext().GetRenderer();
    vux::RefCounterPtr<vux::WorldProjection> previous = renderer.SetWorldProjection(GetScreen()->GetWorldProjection());
    m_trail->Draw();
    renderer.SetWorldProjection(previous.Get());
}

void PopupTrailTransition::Replaced(vux::Screen* oldScreen, vux::Screen* replacement) {
    m_trail = nullptr;
    if (replacement == nullptr || oldScreen != m_subscribed) return;
    // Keeps listening to the screen this transition now runs on.
    m_subscribed->GetEventSource().RemoveEventSink(this);
    m_subscribed = replacement;
    m_subscribed->GetEventSource().AddEventSink(this);
}

} // namespace Tidewell

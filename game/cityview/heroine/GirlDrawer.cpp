// The heroine's drawer: her clip sets, the choice of animator by her state, her cells and the whirl protocol.
#include "game/cityview/heroine/GirlDrawer.h"

#include <cmath>

#include "screens/core/Screen.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

namespace {

// The name and clip shape of one state's set.
struct ClipSetName {
    const wchar_t* name;
    GirlClipSet shape;
};

// Indexed by her state; idle has the routine instead.
constexpr std::array<ClipSetName, GirlDrawer::kStateCount> kStateSets = {{
    {nullptr, GirlClipSet::Simple},
    {L"RunEast", GirlClipSet::Simple},
    {L"RunWest", GirlClipSet::Simple},
    {L"RunNorth", GirlClipSet::Simple},
    {L"RunSouth", GirlClipSet::Simple},
    {L"Build", GirlClipSet::FourPhase},
    {L"Demolish", GirlClipSet::FourPhase},
    {L"Paint", GirlClipSet::FourPhase},
    {L"Clean", GirlClipSet::FourPhase},
    {L"Repair", GirlClipSet::FourPhase},
    {L"Deliver", GirlClipSet::FourPhase},
}};

// Each idle set is loaded with the four-phase shape, so each needs Enter, Loop1 and Exit among the
// objects.
constexpr const wchar_t* kIdleSets[] = {L"IdleWave", L"IdleSwing", L"IdleRope"};

} // namespace

GirlDrawer::GirlDrawer(CityCore::MapDrawingContext* context, CityCore::ActorGirl* girl, vux::LoadProgress progress)
    : MapItemDrawer(context), m_girl(girl) {
    // The extra drawer is created before any set is loaded, since every clip keeps it to receive
    // its effect copies.
    m_extraDrawer = new GirlExtraDrawer(this);
    m_objects = vux::TObjectList::LoadFromResource(kObjectsPath, context->GetScreen(), progress);
    for (const wchar_t* name : kIdleSets)
        m_idleStates.emplace_back(new GirlStateAni(name, m_objects.Get(), m_extraDrawer.Get(), GirlClipSet::FourPhase));
    // State 0 is skipped. Its slot has no name and stays null, and StateClips never returns it;
    // idle uses the sets above instead.
    for (std::size_t state = 1; state < kStateCount; ++state)
        m_stateAnis[state] =
            new GirlStateAni(kStateSets[state].name, m_objects.Get(), m_extraDrawer.Get(), kStateSets[state].shape);
    m_whirlAni = new GirlStateAni(L"Whirl", m_objects.Get(), m_extraDrawer.Get(), GirlClipSet::Simple);
    // The walk sound is optional; without it, Update stops before the sound handling.
    vux::FindTObject(*m_objects, L"WalkAround", m_walkSound);
    // A whirl already running is handed to this drawer at once (StartWirl).
    if (m_girl->GetWirlHandler() != this) m_girl->SetWirlHandler(this);
}

GirlDrawer::~GirlDrawer() {
    // Without a handler the model takes the pending state of a running whirl.
    if (m_girl->GetWirlHandler() == this) m_girl->SetWirlHandler(nullptr);
    if (m_walkSound) m_walkSound->Stop();
    m_whirlAnimator = nullptr;
    m_stateAnimator = nullptr;
    m_idleAnimator = nullptr;
    m_currentSprite = nullptr;
}

const GirlStateAni* GirlDrawer::StateClips(int state) const {
    // Zero, negative and out-of-range states give null, which UpdateAnimators turns into no
    // sprite.
    if (state <= 0 || static_cast<std::size_t>(state) >= kStateCount) return nullptr;
    return m_stateAnis[static_cast<std::size_t>(state)].Get();
}

CityCore::MapPoint GirlDrawer::GetActorGirlPosition() const {
    return GetContext()->GetGrid().CellToPoint(m_girl->Position.first, m_girl->Position.second);
}

vux::TSpriteAni* GirlDrawer::UpdateAnimators() {
    // A running whirl overrides her state: while it yields a sprite, neither the state nor the
    // idle animator is updated.
    if (m_whirlAnimator) {
        if (vux::TSpriteAni* sprite = m_whirlAnimator->Update()) return sprite;
        // Every phase has played: the model takes the pending state.
        m_whirlAnimator = nullptr;
        m_girl->FinishWirl();
    }
    const int state = m_girl->State;
    // Any non-idle state drops the idle animator, so returning to idle starts a fresh one.
    if (state != CityCore::StateIdle) {
        m_idleAnimator = nullptr;
        const GirlStateAni* clips = StateClips(state);
        if (clips == nullptr) return nullptr;
        // A new state animator is made only when the state differs from the current one's; the
        // previous animator is passed to it.
        if (!m_stateAnimator || m_stateAnimator->GetState() != state)
            m_stateAnimator = new GirlStateAnimator(m_hidden, *m_girl, *clips, m_stateAnimator.Get());
        return m_stateAnimator->Update(m_hidden);
    }
    // In idle the state animator is dropped, and the idle animator is kept across frames until she
    // leaves idle.
    m_stateAnimator = nullptr;
    if (!m_idleAnimator)
        m_idleAnimator = new GirlIdleAnimator(
            vux::RefCounterPtr<vux::RendererClock>(&GetContext()->GetScreen()->GetClock()), &m_idleStates);
    return m_idleAnimator->Update(m_hidden);
}

void GirlDrawer::Update(bool& /*finished*/) {
    const CityCore::FloatPair position = m_girl->Position;
    // The covered cells run from the floor of the position to the ceiling of position plus one.
    // Example: at (2.5, 3.0) the rect runs from (2, 3) to (4, 4).
    const vux::RectI cells(static_cast<int>(std::floor(position.first)), static_cast<int>(std::floor(position.second)),
                           static_cast<int>(std::ceil(position.first + 1.0f)),
                           static_cast<int>(std::ceil(position.second + 1.0f)));
    // Listeners hear only when the covered cells change, not on every move within them.
    if (cells != m_cellRect) {
        m_cellRect = cells;
        FireEvent(&CityCore::MapItemDrawerEventSink::ItemDrawerChanged, this);
    }

    m_currentSprite = UpdateAnimators();
    // The sprite follows her position every frame even while she is hidden; hiding only suppresses
    // Draw and the walk sound.
    if (m_currentSprite) {
        const CityCore::MapPoint point = GetActorGirlPosition();
        m_currentSprite->GetSprite()->GetPlacement().Position = vux::Vec2F(point.x, point.y);
    }

    if (!m_walkSound) return;
    // The walk sound runs only while she walks and is visible; otherwise the occasion is told to
    // stop every frame.
    if (!m_hidden && m_girl->IsWalking())
        m_walkOccasion.Start(*m_walkSound);
    else
        m_walkOccasion.Stop(*m_walkSound);
}

void GirlDrawer::Draw(bool /*plain*/) {
    if (!m_hidden && m_currentSprite) m_currentSprite->Draw();
}

void GirlDrawer::StartWirl(CityCore::ActorState state) {
    // Replace first, so the old whirl's effects and sound stop before the new one starts its own.
    m_whirlAnimator = nullptr;
    // The whirl gets the clips of her current state and of the target state; either may be null,
    // as for idle.
    m_whirlAnimator = new GirlWhirlAnimator(m_hidden, StateClips(m_girl->State), *m_whirlAni, StateClips(state));
    // The state animator is dropped so that a fresh one starts for her state once the whirl is
    // over.
    m_stateAnimator = nullptr;
}

// The whirl is dropped without calling FinishWirl, so the model is not told of its end from here.
void GirlDrawer::CancelWirl() { m_whirlAnimator = nullptr; }

} // namespace Tidewell

// Tidewell::PlannedButton: one task of the heroine's queue in the planned-task strip.
#include "game/screens/hud/planned/PlannedButton.h"

#include <string>

#include "display/graphics/Sprite.h"
#include "display/particles/ParticleEmitter.h"
#include "game/screens/hud/planned/PlannedButtonStates.h"
#include "model/buildings/BuildingStates.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TParticleEmitter.h"

namespace Tidewell {

bool IsPlannedTaskBlocked(const CityCore::PlayTask& task) {
    const CityCore::BuildingClickState* request = task.GetClickRequest();
    // Blocks only while the request is pending and its overdue progress has reached 1; a pending
    // request at 0.99 still lets the task run.
    return request != nullptr && request->IsPending() && request->OverdueProgress >= 1.0f;
}

PlannedButton::PlannedButton(const PlannedButtonSettings& settings, const vux::TObjectList& samples,
                             const vux::RefCounterPtr<CityCore::PlayTask>& task, int index)
    : m_settings(&settings),
      m_samples(&samples),
      m_task(task),
      m_index(index),
      m_slotPosition(static_cast<float>(index)) {
    m_progressEmpty = ClonePlannedSample<vux::TImage>(samples, L"ProgressEmpty");
    m_progressFull = ClonePlannedSample<vux::TImage>(samples, L"ProgressFull");
    // m_direction starts at 1, so the first state chosen is the sliding-in one.
    ChooseState();
    m_queue.emplace_back(new ButtonSlideAnimation(1.0f, settings.ButtonSlideTime));
}

PlannedButton::~PlannedButton() {
    // Unhooked so that the state keeps no sink pointing at a destroyed button.
    if (m_state) m_state->RemoveEventSink(this);
    vux::ClearFadingEffects(m_fadingEffects);
}

vux::Vec2F PlannedButton::SlotOffset() const {
    // Example: slot 2 with ButtonDistance 40 and ButtonTopOffset 5 gives (80, 5); fractional slots
    // during a move land between slots.
    return vux::Vec2F{m_slotPosition * static_cast<float>(m_settings->ButtonDistance),
                      static_cast<float>(m_settings->ButtonTopOffset)};
}

void PlannedButton::SetSlotPosition(float position) {
    m_slotPosition = position;
    const vux::Vec2F offset = SlotOffset();
    m_state->SetSlotOffset(offset);
    // The bars follow only the horizontal offset, not the top offset.
    const vux::Vec2F bar{offset.x, 0.0f};
    m_progressEmpty->GetSprite()->GetPlacement().Position = bar;
    m_progressFull->GetSprite()->GetPlacement().Position = bar;
    // Pulses already playing move along with the slot.
    for (const auto& effect : m_fadingEffects)
        if (vux::TObject* object = effect->GetTObject()) SetObjectPosition(*object, offset);
}

void PlannedButton::SetAlpha(float alpha) {
    m_alpha = alpha;
    m_state->SetAlpha(alpha);
    m_progressEmpty->GetSprite()->SetAlpha(alpha);
    m_progressFull->GetSprite()->SetAlpha(alpha);
}

void PlannedButton::SetSlideProgress(float progress) {
    m_slideProgress = progress;
    m_state->SetSlideProgress(progress);
}

void PlannedButton::SetShift(vux::Vec2F shift) {
    m_shift = shift;
    m_state->SetShift(shift);
}

void PlannedButton::ShowCaptionNumber() { m_state->SetCaption(std::to_wstring(m_index + 1)); }

void PlannedButton::ChooseState() {
    if (m_state) m_state->RemoveEventSink(this);
    m_state = nullptr;
    // Priority: any motion picks the sliding state (outward when the direction is negative), then
    // the unblocked head of the queue works, and every other button waits. The new state then
    // receives the current slot, alpha, slide, shift and caption so that the swap does not show.
    if (m_direction != 0)
        m_state = new PlannedButtonSlidingState(*m_samples, *m_task, m_direction < 0);
    else if (m_index == 0 && !IsPlannedTaskBlocked(*m_task))
        m_state = new PlannedButtonInProgressState(*m_samples, *m_task);
    else
        m_state = new PlannedButtonWaitingState(*m_samples, *m_task, IsPlannedTaskBlocked(*m_task));
    SetSlotPosition(m_slotPosition);
    SetAlpha(m_alpha);
    m_state->SetSlideProgress(m_slideProgress);
    m_state->SetShift(m_shift);
    m_state->ShowCaption(m_captionVisible);
    ShowCaptionNumber();
    m_state->AddEventSink(this);
}

void PlannedButton::Update(float dt) {
    // The blink runs beside the queue and is dropped once its Update reports it done.
    if (m_blink && m_blink->Update(dt, *this)) m_blink = nullptr;
    // Queued animations run one at a time, in the order they were added.
    if (!m_current && !m_queue.empty()) {
        m_current = m_queue.front();
        m_queue.pop_front();
    }
    if (m_current && m_current->Update(dt, *this)) {
        m_current = nullptr;
        // The end of the slide-in sets the direction to 0; a direction of -1 stays, so a
        // sliding-out button keeps its sliding state. Every finished animation re-chooses the
        // state.
        if (m_direction == 1) m_direction = 0;
        ChooseState();
    }
    const bool blocked = IsPlannedTaskBlocked(*m_task);
    // Blocking is polled every frame, and a change swaps the state.
    if (blocked != m_blocked) {
        m_blocked = blocked;
        ChooseState();
    }
    m_state->Update(dt);
    if (const CityCore::BuildingClickState* request = m_task->GetClickRequest()) {
        // Example: progress 0.5 on a 120-pixel frame shows 60 pixels; progress above 1 shows the
        // whole bar.
        const float fill = std::min(request->OverdueProgress, 1.0f);
        vux::Sprite& bar = *m_progressFull->GetSprite();
        bar.SetVisibleRect(
            vux::RectI(0, 0, static_cast<int>(bar.GetFrameWidth() * fill), static_cast<int>(bar.GetFrameHeight())));
    }
    // The caption is hidden while an animation is running or queued.
    m_captionVisible = !IsAnimating();
    m_state->ShowCaption(m_captionVisible);
    vux::UpdateFadingEffects(m_fadingEffects);
}

void PlannedButton::Draw() {
    m_state->Draw();
    vux::DrawFadingEffects(m_fadingEffects);
}

void PlannedButton::DrawProgress() {
    const CityCore::BuildingClickState* request = m_task->GetClickRequest();
    // Nothing is drawn without a pending request or before the slide has reached 1.
    if (request == nullptr || !request->IsPending() || m_slideProgress < 1.0f) return;
    m_progressEmpty->Draw();
    m_progressFull->Draw();
}

void PlannedButton::MoveTo(int index) {
    // A sliding-out button ignores moves.
    if (m_direction == -1 || index == m_index) return;
    const int old = m_index;
    m_index = index;
    // Only a move into or out of the first slot can switch between the in-progress and waiting
    // states.
    if (old == 0 || index == 0) ChooseState();
    // A move to a larger index steps back to ButtonGoToBackAlpha and ButtonGoToBackShift first; a
    // move forward keeps alpha 1 and no shift in that step.
    const bool back = index > old;
    const float alpha = back ? m_settings->ButtonGoToBackAlpha : 1.0f;
    const vux::Vec2F shift = back ? m_settings->ButtonGoToBackShift : vux::Vec2F();
    m_queue.emplace_back(new ButtonBackAnimation(alpha, m_settings->ButtonGoToBackTime, shift));
    m_queue.emplace_back(
        new ButtonMoveAnimation(static_cast<float>(old), static_cast<float>(index), m_settings->ButtonMoveTime));
    m_queue.emplace_back(new ButtonBackAnimation(1.0f, m_settings->ButtonGoToBackTime, vux::Vec2F()));
    // The caption shows the new index plus one at once, before the queued animations play.
    ShowCaptionNumber();
}

void PlannedButton::SlideOut() {
    m_direction = -1;
    ChooseState();
    // Queued behind the animations already waiting, so those finish first.
    m_queue.emplace_back(new ButtonSlideAnimation(-1.0f, m_settings->ButtonSlideTime));
}

// A new blink replaces one still running.
void PlannedButton::Blink(float duration, float frequency) { m_blink = new ButtonBlinkAnimation(duration, frequency); }

void PlannedButton::Pulse(float delay) {
    vux::RefCounterPtr<vux::TParticleEmitter> sample;
    // Looked up first so that samples without a pulse simply give none.
    if (!vux::FindTObject(*m_samples, L"PlannedButtonPulse", sample)) return;
    const auto pulse = ClonePlannedSample<vux::TParticleEmitter>(*m_samples, L"PlannedButtonPulse");
    pulse->GetEmitter()->SetStartDelay(delay);
    SetObjectPosition(*pulse, SlotOffset());
    vux::AddParticleEmitterFadingEffect(m_fadingEffects, pulse.Get());
}

void PlannedButton::Click(vux::TButton* sender) {
    // "PlannedCancel" cancels; any other button of the state counts as a click on the task, while
    // a right click always cancels.
    if (sender->GetName() == L"PlannedCancel")
        FireEvent(&PlannedButtonEventSink::OnPlannedButtonCancel, this);
    else
        FireEvent(&PlannedButtonEventSink::OnPlannedButtonClicked, this);
}

void PlannedButton::RightClick(vux::TButton* /*sender*/) {
    FireEvent(&PlannedButtonEventSink::OnPlannedButtonCancel, this);
}

} // namespace Tidewell

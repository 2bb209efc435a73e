// The three looks of a planned-task button: waiting, running and sliding.
#include "game/screens/hud/planned/PlannedButtonStates.h"

#include <cmath>

#include "display/context/GameContext.h"
#include "display/graphics/Sprite.h"
#include "display/graphics/Text.h"
#include "display/window/MouseInput.h"
#include "display/window/Window.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TButtonCore.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TParticleEmitter.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

namespace {

vux::Vec2F Plus(vux::Vec2F a, vux::Vec2F b) { return vux::Vec2F{a.x + b.x, a.y + b.y}; }

vux::RefCounterPtr<vux::TText> CaptionOf(vux::TButton& button) {
    vux::RefCounterPtr<vux::TText> caption;
    button.GetCaption(caption);
    return caption;
}

bool Hits(vux::TButton& button, const vux::MousePoint& point) { return button.GetCore().HitTest(point.X, point.Y); }

vux::MouseInput& MouseOf(vux::TButton& button) { return button.GetOwner()->GetContext().GetWindow().GetMouseInput(); }

// Both pictures of a state show the same frame size.
int FrameHeight(vux::TImage& picture) { return static_cast<int>(picture.GetSprite()->GetFrameHeight()); }
int FrameWidth(vux::TImage& picture) { return static_cast<int>(picture.GetSprite()->GetFrameWidth()); }

} // namespace

PlannedButtonWaitingState::PlannedButtonWaitingState(const vux::TObjectList& samples, CityCore::PlayTask& task,
                                                     bool blocked) {
    const std::wstring kind = task.GetKindName();
    // The sample name comes from the kind: kind "X" gives "PlannedX", or "PlannedX_Blocked" when
    // blocked.
    m_button = ClonePlannedSample<vux::TButton>(samples, L"Planned" + kind + (blocked ? L"_Blocked" : L""));
    if (task.IsCancellable()) {
        m_cancel = ClonePlannedSample<vux::TButton>(samples, L"PlannedCancel");
        // Anchored on the main button: it moves and hides with it.
        m_cancel->SetParentLink(m_button.Get());
    }
    vux::RefCounterPtr<vux::TParticleEmitter> pulse;
    // The lookup only tests whether the optional pulse sample exists. The found pointer is dropped
    // and a separate clone is kept, so a strip without "PlannedButtonPulse" simply has no pulse.
    if (blocked && vux::FindTObject(samples, L"PlannedButtonPulse", pulse))
        m_pulse = ClonePlannedSample<vux::TParticleEmitter>(samples, L"PlannedButtonPulse");
    // The clone's own position is the base that every slot offset is added to, so an offset of
    // zero puts the button back where the sample stood.
    m_base = GetObjectPosition(*m_button);
    // Registered on both buttons so their state changes and clicks reach this object and are
    // passed on to its own listeners.
    m_button->AddEventSink(this);
    if (m_cancel) m_cancel->AddEventSink(this);
}

// Undoes the constructor's registrations and the cancel button's parent link, so buttons that
// outlive this state neither call it nor stay linked to the main button.
PlannedButtonWaitingState::~PlannedButtonWaitingState() {
    m_button->RemoveEventSink(this);
    if (m_cancel) {
        m_cancel->RemoveEventSink(this);
        m_cancel->SetParentLink(nullptr);
    }
}

// dt is not passed on. Every part is updated even when disabled, while Draw skips the disabled
// ones.
void PlannedButtonWaitingState::Update(float /*dt*/) {
    m_button->Update();
    if (m_pulse) m_pulse->Update();
    if (m_cancel) m_cancel->Update();
}

void PlannedButtonWaitingState::Draw() {
    if (m_button->IsEnabled()) m_button->Draw();
    if (m_pulse && m_pulse->IsEnabled()) m_pulse->Draw();
    if (m_cancel && m_cancel->IsEnabled()) m_cancel->Draw();
}

void PlannedButtonWaitingState::SetAlpha(float alpha) { m_button->SetOpacity(alpha); }

// The pulse keeps to the button's place. The cancel button is not moved here because its parent
// link carries it along.
void PlannedButtonWaitingState::SetSlotOffset(vux::Vec2F offset) {
    SetObjectPosition(*m_button, Plus(m_base, offset));
    if (m_pulse) SetObjectPosition(*m_pulse, Plus(m_base, offset));
}

// The shift goes to the translation, apart from the position, so the step-back shift and the slot
// offset add up without overwriting each other.
void PlannedButtonWaitingState::SetShift(vux::Vec2F shift) { SetObjectTranslation(*m_button, shift); }

// A button whose sample has no caption ignores both caption calls.
void PlannedButtonWaitingState::ShowCaption(bool visible) {
    if (const auto caption = CaptionOf(*m_button)) caption->SetEnabled(visible);
}

void PlannedButtonWaitingState::SetCaption(const std::wstring& text) {
    if (const auto caption = CaptionOf(*m_button)) {
        caption->SetKeepText(true);
        caption->GetText()->SetText(text);
    }
}

bool PlannedButtonWaitingState::HitTest(const vux::MousePoint& point) { return Hits(*m_button, point); }

// Mirrors the look of one button on the other. Without a cancel button there is nothing to mirror.
// The sender is told apart by name: a sender named like the main button makes the cancel button
// the other one. A call made while another is running sees m_reentered true and skips the work of
// states 2 and 3. The saved value is put back at the end, so the outermost call leaves the flag
// false.
void PlannedButtonWaitingState::StateChanged(vux::TButton* sender, int state) {
    if (!m_cancel) return;
    vux::TButton& other = sender->GetName() == m_button->GetName() ? *m_cancel : *m_button;
    const bool reentered = m_reentered;
    m_reentered = true;
    vux::MouseInput& mouse = MouseOf(*sender);
    switch (state) {
    case 0:
        other.SetHighlighted(false);
        other.SetPressedLook(false);
        // The sender takes the pressed look when the left mouse button is down over the other
        // button.
        if (mouse.Buttons[vux::MouseButtonLeft] && Hits(other, mouse.Position)) sender->SetPressedLook(true);
        break;
    case 1:
        other.SetHighlighted(true);
        other.SetPressedLook(false);
        break;
    case 2:
        // The sender loses its highlight only when the mouse is not over the other button.
        if (!reentered && !Hits(other, mouse.Position)) sender->SetHighlighted(false);
        break;
    case 3:
        if (!reentered) {
            other.SetHighlighted(false);
            other.SetPressedLook(true);
        }
        break;
    default:
        break;
    }
    m_reentered = reentered;
}

// Clicks are passed on with the original sender, so listeners tell the main button from the cancel
// button by it.
void PlannedButtonWaitingState::Click(vux::TButton* sender) { FireEvent(&vux::TButtonEventSink::Click, sender); }

void PlannedButtonWaitingState::RightClick(vux::TButton* sender) {
    FireEvent(&vux::TButtonEventSink::RightClick, sender);
}

// For kind "X" the samples are "X_Standard", "X_Done" and "PlannedX". The task is held for its
// progress.
PlannedButtonInProgressState::PlannedButtonInProgressState(const vux::TObjectList& samples, CityCore::PlayTask& task)
    : m_task(&task) {
    const std::wstring kind = task.GetKindName();
    m_standard = ClonePlannedSample<vux::TImage>(samples, kind + L"_Standard");
    m_done = ClonePlannedSample<vux::TImage>(samples, kind + L"_Done");
    m_button = ClonePlannedSample<vux::TButton>(samples, L"Planned" + kind);
    if (const auto caption = CaptionOf(*m_button)) {
        // The caption is cloned so that this state can draw it itself, after the two pictures and
        // the control's core.
        vux::RefCounterPtr<vux::TObject> clone(caption->Clone());
        m_caption = dynamic_cast<vux::TText*>(clone.Get());
        if (m_caption) {
            m_caption->SetEnabled(true);
            m_caption->SetKeepText(true);
            // The clone takes the sample caption's text placement but keeps its own ParentCensor
            // pointer, which the whole-struct copy would otherwise replace.
            vux::GraphicPlacement& placement = m_caption->GetText()->GetPlacement();
            vux::PositionCensor* censor = placement.ParentCensor;
            placement = caption->GetText()->GetPlacement();
            placement.ParentCensor = censor;
            // Linked to the button so it moves with it. The destructor clears the link.
            m_caption->SetParentLink(m_button.Get());
        }
    }
    m_base = GetObjectPosition(*m_button);
    m_button->AddEventSink(this);
}

PlannedButtonInProgressState::~PlannedButtonInProgressState() {
    m_button->RemoveEventSink(this);
    if (m_caption) m_caption->SetParentLink(nullptr);
}

void PlannedButtonInProgressState::Update(float /*dt*/) {
    // The done picture shows the bottom cut rows and the standard picture the rest. With a
    // 64-pixel frame and progress 0.25, cut is 16, so done shows rows 48 to 64 and standard rows 0
    // to 48. The cut is truncated, so 0.99 of 64 gives 63.
    const int h = FrameHeight(*m_standard);
    const int cut = static_cast<int>(static_cast<float>(h) * m_task->GetProgress());
    m_done->GetSprite()->SetVisibleRect(vux::RectI(0, h - cut, FrameWidth(*m_done), h));
    m_standard->GetSprite()->SetVisibleRect(vux::RectI(0, 0, FrameWidth(*m_standard), h - cut));
    m_button->Update();
}

// Both pictures are drawn first, then the control's core, with the caption on top.
void PlannedButtonInProgressState::Draw() {
    m_standard->Draw();
    m_done->Draw();
    // The control keeps working; its own picture is not drawn.
    m_button->DrawCore();
    if (m_caption && m_caption->IsEnabled()) m_caption->Draw();
}

// Only the two pictures fade; the control and the caption keep their alpha.
void PlannedButtonInProgressState::SetAlpha(float alpha) {
    m_standard->GetSprite()->SetAlpha(alpha);
    m_done->GetSprite()->SetAlpha(alpha);
}

// All three share one position, so the hit area stays over the pictures. The caption follows
// through its parent link.
void PlannedButtonInProgressState::SetSlotOffset(vux::Vec2F offset) {
    const vux::Vec2F position = Plus(m_base, offset);
    SetObjectPosition(*m_standard, position);
    SetObjectPosition(*m_done, position);
    SetObjectPosition(*m_button, position);
}

void PlannedButtonInProgressState::ShowCaption(bool visible) {
    if (m_caption) m_caption->SetEnabled(visible);
}

void PlannedButtonInProgressState::SetCaption(const std::wstring& text) {
    if (m_caption) m_caption->GetText()->SetText(text);
}

bool PlannedButtonInProgressState::HitTest(const vux::MousePoint& point) { return Hits(*m_button, point); }

void PlannedButtonInProgressState::Click(vux::TButton* sender) { FireEvent(&vux::TButtonEventSink::Click, sender); }

void PlannedButtonInProgressState::RightClick(vux::TButton* sender) {
    FireEvent(&vux::TButtonEventSink::RightClick, sender);
}

PlannedButtonSlidingState::PlannedButtonSlidingState(const vux::TObjectList& samples, CityCore::PlayTask& task,
                                                     bool out)
    : m_task(&task) {
    // Sliding out shows the finished picture; sliding in shows the unfinished one.
    m_picture = ClonePlannedSample<vux::TImage>(samples, task.GetKindName() + (out ? L"_Done" : L"_Standard"));
    m_base = GetObjectPosition(*m_picture);
    // The sample's visible bottom is kept once, so every Update measures from the same edge rather
    // than from the rect it changed last time.
    m_frameBottom = m_picture->GetSprite()->GetVisibleRect().bottom;
}

// SetSlideProgress and SetShift only store their values; they show once this runs.
void PlannedButtonSlidingState::Update(float /*dt*/) {
    vux::Sprite& sprite = *m_picture->GetSprite();
    const int h = FrameHeight(*m_picture);
    // Progress 0 gives an empty rect, with top equal to bottom, and 1 gives the whole frame. With
    // a 64-pixel frame at 0.5, cut is 32: the lowest 32 rows show, raised by 32 pixels plus
    // m_shift.
    const int cut = static_cast<int>(m_progress * static_cast<float>(h));
    vux::RectI rect = sprite.GetVisibleRect();
    rect.bottom = m_frameBottom;
    rect.top = m_frameBottom - cut;
    sprite.SetVisibleRect(rect);
    // Only the lowest rows show, moved up to the top of the picture's box.
    SetObjectTranslation(*m_picture, vux::Vec2F{m_shift.x, m_shift.y + static_cast<float>(cut - h)});
}

void PlannedButtonSlidingState::Draw() { m_picture->Draw(); }

void PlannedButtonSlidingState::SetAlpha(float alpha) { m_picture->GetSprite()->SetAlpha(alpha); }

// Only the position changes here. The slide's raise lives in the translation, so the two do not
// clash.
void PlannedButtonSlidingState::SetSlotOffset(vux::Vec2F offset) {
    SetObjectPosition(*m_picture, Plus(m_base, offset));
}

} // namespace Tidewell

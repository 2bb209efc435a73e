#pragma once
// The three looks of a planned-task button: waiting in the queue (with its cancel button, blocked or not), running
// (the picture fills from the bottom with the task's progress) and sliding in or out.

#include "core/RefCounter.h"
#include "game/screens/hud/planned/PlannedButtonState.h"
#include "model/work/PlayTask.h"

namespace vux {
class TButton;
class TImage;
class TParticleEmitter;
class TText;
} // namespace vux

namespace Tidewell {

class PlannedButtonWaitingState : public PlannedButtonState, public vux::TButtonEventSink {
public:
    // "Planned" + kind (+ "_Blocked"), "PlannedCancel" for a task that can be cancelled, and the optional
    // "PlannedButtonPulse" while blocked.
    PlannedButtonWaitingState(const vux::TObjectList& samples, CityCore::PlayTask& task, bool blocked);
    ~PlannedButtonWaitingState() override;

    void Update(float dt) override;
    void Draw() override;
    void SetAlpha(float alpha) override;
    void SetSlotOffset(vux::Vec2F offset) override;
    void SetSlideProgress(float /*progress*/) override {}
    void SetShift(vux::Vec2F shift) override;
    void ShowCaption(bool visible) override;
    void SetCaption(const std::wstring& text) override;
    bool HitTest(const vux::MousePoint& point) override;

    // The main button and its cancel button light up and press together.
    void StateChanged(vux::TButton* sender, int state) override;
    void Click(vux::TButton* sender) override;
    void RightClick(vux::TButton* sender) override;

    vux::TButton& GetButton() const { return *m_button; }
    vux::TButton* GetCancelButton() const { return m_cancel.Get(); }
    vux::TParticleEmitter* GetPulse() const { return m_pulse.Get(); }

private:
    vux::RefCounterPtr<vux::TButton> m_button;
    vux::RefCounterPtr<vux::TButton> m_cancel;
    vux::RefCounterPtr<vux::TParticleEmitter> m_pulse;
    vux::Vec2F m_base;
    bool m_reentered = false;
};

class PlannedButtonInProgressState : public PlannedButtonState, public vux::TButtonEventSink {
public:
    // kind + "_Standard" and kind + "_Done" under the button "Planned" + kind, whose picture is not drawn.
    PlannedButtonInProgressState(const vux::TObjectList& samples, CityCore::PlayTask& task);
    ~PlannedButtonInProgressState() override;

    void Update(float dt) override;
    void Draw() override;
    void SetAlpha(float alpha) override;
    void SetSlotOffset(vux::Vec2F offset) override;
    void SetSlideProgress(float /*progress*/) override {}
    void SetShift(vux::Vec2F /*shift*/) override {}
    void ShowCaption(bool visible) override;
    void SetCaption(const std::wstring& text) override;
    bool HitTest(const vux::MousePoint& point) override;

    void Click(vux::TButton* sender) override;
    void RightClick(vux::TButton* sender) override;

    vux::TImage& GetStandardPicture() const { return *m_standard; }
    vux::TImage& GetDonePicture() const { return *m_done; }
    vux::TButton& GetButton() const { return *m_button; }
    vux::TText* GetCaption() const { return m_caption.Get(); }

private:
    vux::RefCounterPtr<CityCore::PlayTask> m_task;
    vux::RefCounterPtr<vux::TImage> m_standard;
    vux::RefCounterPtr<vux::TImage> m_done;
    vux::RefCounterPtr<vux::TButton> m_button;
    vux::RefCounterPtr<vux::TText> m_caption;
    vux::Vec2F m_base;
    vux::Vec2F m_captionBase;
};

class PlannedButtonSlidingState : public PlannedButtonState {
public:
    // kind + "_Done" when sliding out, else kind + "_Standard".
    PlannedButtonSlidingState(const vux::TObjectList& samples, CityCore::PlayTask& task, bool out);

    void Update(float dt) override;
    void Draw() override;
    void SetAlpha(float alpha) override;
    void SetSlotOffset(vux::Vec2F offset) override;
    void SetSlideProgress(float progress) override { m_progress = progress; }
    void SetShift(vux::Vec2F shift) override { m_shift = shift; }
    bool HitTest(const vux::MousePoint& /*point*/) override { return false; }

    vux::TImage& GetPicture() const { return *m_picture; }

private:
    vux::RefCounterPtr<CityCore::PlayTask> m_task;
    vux::RefCounterPtr<vux::TImage> m_picture;
    float m_progress = 0.0f;
    vux::Vec2F m_shift;
    vux::Vec2F m_base;
    int m_frameBottom = 0;
};

} // namespace Tidewell

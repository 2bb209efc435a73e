#pragma once
// Tidewell::PlannedButton: one task of the heroine's queue in the planned-task strip: its look (a replaceable state),
// its motions (a queue of animations and a blink beside them), its pulses and its service-request bar.

#include <deque>

#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "display/image/Vec2.h"
#include "game/screens/hud/planned/PlannedButtonAnimation.h"
#include "game/screens/hud/planned/PlannedButtonSettings.h"
#include "game/screens/hud/planned/PlannedButtonState.h"
#include "model/work/PlayTask.h"
#include "screens/tobjects/FadingEffect.h"
#include "screens/tobjects/TControlEventSinks.h"

namespace vux {
class TImage;
class TObjectList;
} // namespace vux

namespace Tidewell {

class PlannedButton;

class PlannedButtonEventSink {
public:
    virtual ~PlannedButtonEventSink() = default;
    virtual void OnPlannedButtonClicked(PlannedButton* button) = 0;
    virtual void OnPlannedButtonCancel(PlannedButton* button) = 0;
};

// The task waits for a service the player has not accepted and that is overdue.
bool IsPlannedTaskBlocked(const CityCore::PlayTask& task);

class PlannedButton : public virtual vux::RefCounter,
                      public vux::EventSourceT<PlannedButtonEventSink>,
                      public vux::TButtonEventSink {
public:
    // Sliding in at queue position `index`; the settings and samples belong to the strip, which outlives the button.
    // Raises the not-found error without "ProgressEmpty", "ProgressFull" or the pictures of the task's kind.
    PlannedButton(const PlannedButtonSettings& settings, const vux::TObjectList& samples,
                  const vux::RefCounterPtr<CityCore::PlayTask>& task, int index);
    ~PlannedButton() override;

    // Steps back, moves and steps forward again; nothing while sliding out or when the index stays.
    void MoveTo(int index);
    // For good: the button leaves after the animations already queued.
    void SlideOut();
    void Blink(float duration, float frequency);
    // A pulse effect after `delay` seconds, when the samples hold one.
    void Pulse(float delay);

    void Update(float dt);
    void Draw();
    // The service-request bar, only while the request waits for the player and the button is fully in.
    void DrawProgress();

    void SetSlotPosition(float position);
    void SetAlpha(float alpha);
    void SetSlideProgress(float progress);
    void SetShift(vux::Vec2F shift);

    void Click(vux::TButton* sender) override;
    void RightClick(vux::TButton* sender) override;

    const vux::RefCounterPtr<CityCore::PlayTask>& GetTask() const { return m_task; }
    int GetIndex() const { return m_index; }
    int GetDirection() const { return m_direction; }
    float GetAlpha() const { return m_alpha; }
    float GetSlotPosition() const { return m_slotPosition; }
    float GetSlideProgress() const { return m_slideProgress; }
    vux::Vec2F GetShift() const { return m_shift; }
    bool IsBlocked() const { return m_blocked; }
    bool IsCaptionVisible() const { return m_captionVisible; }
    PlannedButtonState& GetState() const { return *m_state; }
    bool IsAnimating() const { return m_current || !m_queue.empty(); }
    bool IsBlinking() const { return static_cast<bool>(m_blink); }
    vux::TImage& GetProgressEmpty() const { return *m_progressEmpty; }
    vux::TImage& GetProgressFull() const { return *m_progressFull; }
    const vux::FadingEffectList& GetFadingEffects() const { return m_fadingEffects; }

private:
    void ChooseState();
    void ShowCaptionNumber();
    vux::Vec2F SlotOffset() const;

    const PlannedButtonSettings* m_settings;
    const vux::TObjectList* m_samples;
    vux::RefCounterPtr<CityCore::PlayTask> m_task;
    int m_index;
    int m_direction = 1;
    float m_alpha = 1.0f;
    float m_slotPosition;
    float m_slideProgress = 0.0f;
    vux::Vec2F m_shift;
    bool m_blocked = false;
    bool m_captionVisible = true;
    vux::RefCounterPtr<vux::TImage> m_progressEmpty;
    vux::RefCounterPtr<vux::TImage> m_progressFull;
    vux::FadingEffectList m_fadingEffects;
    vux::RefCounterPtr<PlannedButtonState> m_state;
    vux::RefCounterPtr<PlannedButtonAnimation> m_blink;
    vux::RefCounterPtr<PlannedButtonAnimation> m_current;
    std::deque<vux::RefCounterPtr<PlannedButtonAnimation>> m_queue;
};

} // namespace Tidewell

#pragma once
// The lessons about the change-building popup: opening it on the lesson's building and painting that building.

#include "game/screens/tutorial/runners/BuildLessonRunners.h"
#include "screens/core/ScreenEventSink.h"
#include "screens/tobjects/TControlEventSinks.h"

namespace Tidewell {

// Points at the lesson's building and makes it the one building the player may click, with the change-building popup
// shifted aside (−300) so that the building stays in view; finished once the popup has opened (at once without a
// building). Clicks on the building earn no "denied" marker.
class TutorLessonRunnerBungalow5 : public TutorLessonRunnerBuild, public vux::ScreenEventSink {
public:
    using TutorLessonRunnerBuild::TutorLessonRunnerBuild;
    ~TutorLessonRunnerBungalow5() override;

    void Start() override;
    // The allowed building, the popup's offset and the screen events: all let go.
    void Stop() override;
    bool IsFinished() override;
    bool IsClickDenied(const vux::MouseOverInfo& info) override;

    void Opened(vux::Screen* screen) override;
    void TransitionBegan(vux::Screen* screen, vux::RefCounterPtr<vux::ScreenTransition> transition) override;

    bool IsPopupOpened() const { return m_popupOpened; }

private:
    void StopListening();

    bool m_popupOpened = false;
    bool m_listening = false;
};

// "bungalow7": as its base; also finished once the player character has a paint task for the building.
class TutorLessonRunnerBungalow7 : public TutorLessonRunnerBungalow5 {
public:
    using TutorLessonRunnerBungalow5::TutorLessonRunnerBungalow5;

    bool IsFinished() override;
};

// "paint": finished once the building is yellow (at once without a building). Clicking "Yellow" in the popup shows
// the stage-1 arrows; once the popup is no longer active the arrows go and the clock runs.
class TutorLessonRunnerPaint : public TutorLessonRunnerBuild, public vux::TButtonEventSink {
public:
    using TutorLessonRunnerBuild::TutorLessonRunnerBuild;

    void Start() override;
    void Stop() override;
    void Update(float seconds) override;
    bool IsFinished() override;
    void Click(vux::TButton* button) override;

    vux::TButton* GetColorButton() const { return m_colorButton.GetButton(); }

private:
    bool m_done = false;
    ButtonListening m_colorButton{*this};
};

} // namespace Tidewell

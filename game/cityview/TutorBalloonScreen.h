#pragma once
// Tidewell::TutorBalloonScreen: the speech balloon beside a tutor panel, a message box that reports clicks on its text.

#include <string>

#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "screens/core/MessageScreen.h"

namespace Tidewell {

class TutorBalloonScreen;

class TutorBalloonScreenEventSink {
public:
    virtual ~TutorBalloonScreenEventSink() = default;
    // The balloon's text was clicked (only a clickable balloon reports it).
    virtual void BalloonClicked(TutorBalloonScreen* /*balloon*/) {}
};

class TutorBalloonScreen : public vux::MessageScreen, public vux::EventSourceT<TutorBalloonScreenEventSink> {
public:
    TutorBalloonScreen(vux::GameContext& context, const std::wstring& path, vux::LoadProgress progress);
    // A balloon on another balloon's layout, for one text.
    TutorBalloonScreen(vux::GameContext& context, TutorBalloonScreen* prototype,
                       const vux::TScreenDescription& description, vux::LoadProgress progress);

    void OnHeaderClick(const vux::MouseButtonEvent& event) override;
};

// A new balloon on the template's layout showing `message`; a clickable one reports clicks on its text.
vux::RefCounterPtr<TutorBalloonScreen> CreateTutorBalloon(TutorBalloonScreen& templateBalloon,
                                                          const vux::MessageDescription& message, bool clickable);

// The project text of `textId` with "{playername}" replaced by the active
// player's name, without header, buttons or sound.
vux::MessageDescription MakeTutorMessage(const std::wstring& textId);

} // namespace Tidewell

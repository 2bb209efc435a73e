// The tutor's speech balloon and the texts it shows.
#include "game/cityview/TutorBalloonScreen.h"

#include "core/Conversions.h"
#include "core/PlayerManager.h"
#include "core/TextTable.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

TutorBalloonScreen::TutorBalloonScreen(vux::GameContext& context, const std::wstring& path, vux::LoadProgress progress)
    : MessageScreen(context, path, nullptr, progress) {}

TutorBalloonScreen::TutorBalloonScreen(vux::GameContext& context, TutorBalloonScreen* prototype,
                                       const vux::TScreenDescription& description, vux::LoadProgress progress)
    : MessageScreen(context, prototype, description, progress) {}

void TutorBalloonScreen::OnHeaderClick(const vux::MouseButtonEvent&) {
    vux::RefCounterPtr<TutorBalloonScreen> self(this);
    FireEvent(&TutorBalloonScreenEventSink::BalloonClicked, this);
}

vux::RefCounterPtr<TutorBalloonScreen> CreateTutorBalloon(TutorBalloonScreen& templateBalloon,
                                                          const vux::MessageDescription& message, bool clickable) {
    vux::RefCounterPtr<TutorBalloonScreen> balloon(new TutorBalloonScreen(
        templateBalloon.GetContext(), &templateBalloon, templateBalloon.GetDescription(), vux::LoadProgress()));
    balloon->SetMessage(message, clickable);
    return balloon;
}

vux::MessageDescription MakeTutorMessage(const std::wstring& textId) {
    std::wstring text = vux::GetProjectText(textId);
    const vux::RefCounterPtr<vux::Player>& player = vux::PlayerManager::Instance().GetActivePlayer();
    vux::ReplaceAllWide(text, L"{playername}", player ? player->GetName() : std::wstring());
    return vux::MessageDescription(std::wstring(), text, {}, std::string());
}

} // namespace Tidewell

// The tutor's speech balloon and the texts it shows.
#include "game/cityview/TutorBalloonScreen.h"

#include "core/Conversions.h"
#include "core/PlayerManager.h"
#include "core/TextTable.h"
#include "display/graphics/Text.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

namespace {

// Between a title and the first line of the text under it.
constexpr float kHeaderGap = 6.0f;

// The layout places the text for a balloon without a title; a title pushes it down below the title's last line.
// Returns whether the text moved.
bool PlaceMessageBelowHeader(TutorBalloonScreen& balloon) {
    const vux::TObjectList& objects = balloon.GetTObjectList();
    vux::RefCounterPtr<vux::TText> header;
    vux::RefCounterPtr<vux::TText> message;
    if (!vux::FindTObject(objects, L"Header", header) || !vux::FindTObject(objects, L"Message", message)) return false;
    vux::Text& title = *header->GetText();
    vux::GraphicPlacement& below = message->GetText()->GetPlacement();
    const vux::GraphicPlacement& above = title.GetPlacement();
    if (title.GetText().empty() || above.VerticalAnchor != below.VerticalAnchor) return false;
    const float height = title.GetLayout().GetMeasuredSize().y;
    const float titleBottom = above.Position.y + (1.0f - above.Center.y) * height;
    const float textHeight = message->GetText()->GetLayout().GetMeasuredSize().y;
    const float textTop = below.Position.y - below.Center.y * textHeight;
    if (textTop >= titleBottom + kHeaderGap) return false;
    below.Position.y += titleBottom + kHeaderGap - textTop;
    return true;
}

} // namespace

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
    // Laid out again, so that the balloon grows by what the text moved.
    if (PlaceMessageBelowHeader(*balloon)) balloon->SetMessage(message, clickable);
    return balloon;
}

vux::MessageDescription MakeTutorMessage(const std::wstring& textId) {
    std::wstring text = vux::GetProjectText(textId);
    const vux::RefCounterPtr<vux::Player>& player = vux::PlayerManager::Instance().GetActivePlayer();
    vux::ReplaceAllWide(text, L"{playername}", player ? player->GetName() : std::wstring());
    return vux::MessageDescription(std::wstring(), text, {}, std::string());
}

} // namespace Tidewell

// The to-do tutor popup: the decade in its pictures, and one modal run per text.
#include "game/screens/tutorial/TodoTutorPopup.h"

#include "core/Conversions.h"
#include "core/XmlNode.h"
#include "display/sound/TavoSoundXml.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TTavoSound.h"

namespace Tidewell {

void TodoTutorPreprocessor::Rewrite(vux::XmlNode& firstLayer, vux::XmlNode& valueElement, std::wstring& text) {
    // Only "Source" values change; every other element's text passes through untouched.
    if (valueElement.GetName() != L"Source") return;
    bool picture = false;
    // The attribute defaults to "false", so an element without "picture" keeps its text as
    // written.
    vux::ParseBool(firstLayer.GetAttribute(L"picture", L"false"), picture);
    // Every "{decade}" is replaced. With decade text "1960s", "img/{decade}/sun" becomes
    // "img/1960s/sun".
    if (picture) vux::ReplaceAllWide(text, L"{decade}", m_decadeText);
}

void CreateTodoTutorPopup(const std::wstring& decadeText, vux::GameContext& context,
                          vux::ScreenRefCounterPtr<vux::MessageScreen>& out, vux::LoadProgress progress) {
    vux::RefCounterPtr<TodoTutorPreprocessor> preprocessor(new TodoTutorPreprocessor(decadeText));
    // Whatever `out` held is replaced by the new prototype screen.
    out = new vux::MessageScreen(context, kTodoTutorPopupPath, preprocessor.Get(), progress);
}

void ShowTodoTutorPopup(const std::wstring& text, vux::ScreenManager& manager, vux::MessageScreen& prototype,
                        const std::wstring& header) {
    vux::MessageDescription message(header, text, vux::MessageDescription::DefaultButtons(), std::string());
    vux::RefCounterPtr<vux::TTavoSound> sound;
    // Each link is checked before use: the object found, its player, the player's description. If
    // any is missing, message.Sound keeps what the constructor gave it.
    if (vux::FindTObject(prototype.GetTObjectList(), kTodoTutorSoundName, sound) && sound->GetPlayer() &&
        sound->GetPlayer()->GetDescription())
        message.Sound = sound->GetPlayer()->GetDescription()->GetStartEvent();
    // A fresh clone per call leaves the prototype unchanged for the next text.
    vux::RefCounterPtr<vux::MessageScreen> popup = vux::MessageScreen::CloneWithMessage(&prototype, message);
    manager.RunModalScreen(popup.Get(), true, 0.0);
}

} // namespace Tidewell

#pragma once
// The to-do tutor popup: a message box whose pictures follow the decade, made once as a prototype and cloned for
// every text it shows.

#include <string>

#include "core/LoadProgress.h"
#include "core/ScreenRefCounterPtr.h"
#include "core/SettingsNodePreprocessor.h"
#include "display/context/GameContext.h"
#include "screens/core/MessageScreen.h"
#include "screens/core/ScreenManager.h"

namespace Tidewell {

// Puts the decade into the "Source" of every layout element marked picture="true" ("True" or "1" also do).
class TodoTutorPreprocessor : public vux::SettingsNodePreprocessor {
public:
    explicit TodoTutorPreprocessor(std::wstring decadeText) : m_decadeText(std::move(decadeText)) {}

    void Rewrite(vux::XmlNode& firstLayer, vux::XmlNode& valueElement, std::wstring& text) override;

    const std::wstring& GetDecadeText() const { return m_decadeText; }

private:
    std::wstring m_decadeText;
};

inline constexpr const wchar_t* kTodoTutorPopupPath = L"project/Popups/TodoTutor";
inline constexpr const wchar_t* kTodoTutorSoundName = L"TutorSound";

// The prototype popup on "project/Popups/TodoTutor" with the pictures of the decade.
void CreateTodoTutorPopup(const std::wstring& decadeText, vux::GameContext& context,
                          vux::ScreenRefCounterPtr<vux::MessageScreen>& out, vux::LoadProgress progress);

// Shows the text in a new popup from the prototype, with its "TutorSound" when
// the layout has one, and returns once the player has closed it. The header
// goes into the layout's "Header" text, when it has one; a to-do's word has none.
void ShowTodoTutorPopup(const std::wstring& text, vux::ScreenManager& manager, vux::MessageScreen& prototype,
                        const std::wstring& header = std::wstring());

} // namespace Tidewell

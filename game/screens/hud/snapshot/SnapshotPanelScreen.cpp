// Tidewell::SnapshotPanelScreen: the snapshot popup's message and its desktop actions.
#include "game/screens/hud/snapshot/SnapshotPanelScreen.h"

#include "core/Exception.h"
#include "core/TextTable.h"
#include "display/graphics/Text.h"
#include "game/screens/hud/snapshot/SnapshotFiles.h"
#include "runtime/shell/FileOpen.h"
#include "runtime/shell/Mail.h"
#include "screens/core/MessageDescription.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TMessage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

namespace {

// Everything after the last slash or backslash; the whole path when it has none, and an empty name
// when it ends with a separator.
std::wstring FileNameOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The text comes by value, so the template the caller passes keeps its "{Filename}"; the search
// resumes after each inserted name so a name containing the placeholder is not replaced again.
std::wstring WithFileName(std::wstring text, const std::wstring& fileName) {
    const std::wstring placeholder = L"{Filename}";
    for (std::size_t at = text.find(placeholder); at != std::wstring::npos;
         at = text.find(placeholder, at + fileName.size()))
        text.replace(at, placeholder.size(), fileName);
    return text;
}

} // namespace

// Members are set in declaration order, so m_message already exists when m_messageTemplate reads
// the layout's unfilled text from it.
SnapshotPanelScreen::SnapshotPanelScreen(vux::ScreenManager& manager, vux::LoadProgress progress)
    : vux::TModalScreen(vux::TScreenDescription(LayoutPath, vux::TScreenKindPopup), manager.GetContext(), progress),
      m_manager(&manager),
      m_message(vux::RequireTObject<vux::TText>(GetTObjectList(), L"Message")),
      m_messageTemplate(m_message->GetText()->GetText()) {}

// Rebuilds the popup from the layout, then carries over the path and fills the message before the
// swap, so the new popup shows the same file name.
void SnapshotPanelScreen::Reload(vux::LoadProgress progress) {
    const vux::RefCounterPtr<SnapshotPanelScreen> replacement(new SnapshotPanelScreen(*m_manager, progress));
    replacement->SetSnapshotPath(m_snapshotPath);
    replacement->UpdateMessage();
    Replace(replacement.Get());
}

// Temporary changes are ignored; after ReloadAll the "Message" object holds the new language's
// unfilled text, which becomes the template.
void SnapshotPanelScreen::LanguageChanged(vux::Locale& /*locale*/, bool temporary) {
    if (temporary) return;
    GetTObjectList().ReloadAll();
    // The placeholder is filled again at the next snapshot.
    m_messageTemplate = m_message->GetText()->GetText();
}

void SnapshotPanelScreen::UpdateMessage() {
    // Always fills from the template, never from the shown text, so repeated calls or a changed
    // path keep working.
    m_message->GetText()->SetText(WithFileName(m_messageTemplate, FileNameOf(m_snapshotPath)));
}

// Buttons with any other name do nothing.
void SnapshotPanelScreen::Click(vux::TButton* button) {
    const std::wstring& name = button->GetName();
    if (name == L"Close")
        Cancel();
    else if (name == L"Open")
        OpenSnapshot();
    else if (name == L"Browse")
        BrowseSnapshot();
    else if (name == L"SendMail")
        SendMail();
}

void SnapshotPanelScreen::OpenSnapshot() {
    try {
        vux::FileOpen::Instance().OpenFile(m_snapshotPath, &GetContext().GetWindow());
    } catch (const vux::Exception&) {
        // The popup stays open; the failure message carries no detail for this action.
        ShowFailure(L"FailOpen", std::wstring());
    }
}

void SnapshotPanelScreen::BrowseSnapshot() {
    try {
        vux::FileOpen::Instance().OpenFolder(m_snapshotPath, &GetContext().GetWindow());
    } catch (const vux::Exception&) {
        ShowFailure(L"FailBrowse", std::wstring());
    }
}

// Clear runs first so nothing from an earlier mail is sent along. The body gets both the
// application name and today's date, not the snapshot's date; the subject gets only the name.
void SnapshotPanelScreen::SendMail() {
    try {
        vux::Mail& mail = vux::Mail::Instance();
        mail.Clear();
        mail.SetText(ReplaceDate(ReplaceAppName(vux::GetProjectText(kMailTextId)), LocalNow()));
        mail.SetSubject(ReplaceAppName(vux::GetProjectText(kMailSubjectId)));
        mail.AddAttachment(m_snapshotPath);
        mail.Send(&GetContext().GetWindow());
    } catch (const vux::Exception& e) {
        // The exception's own message is added below the layout's failure text.
        ShowFailure(L"FailEMail", e.GetMessage());
    }
}

void SnapshotPanelScreen::ShowFailure(const std::wstring& name, const std::wstring& detail) {
    vux::MessageDescription description;
    // Without a message of that name in the layout, the failure is shown nowhere.
    if (!vux::GetMessageDescription(GetTObjectList(), name, description)) return;
    if (!detail.empty()) description.Message += L"\n" + detail;
    m_manager->ShowMessage(description, 0.0);
}

} // namespace Tidewell

#pragma once
// Tidewell::SnapshotPanelScreen: the popup after a city snapshot: its file name, and opening, showing or mailing it.

#include <string>

#include "core/RefCounter.h"
#include "screens/core/TModalScreen.h"
#include "screens/tobjects/TText.h"

namespace vux {
class ScreenManager;
} // namespace vux

namespace Tidewell {

// "Message" (required) names the file through "{Filename}"; "Open", "Browse"
// and "SendMail" keep the popup open and show "FailOpen", "FailBrowse" or
// "FailEMail" when the desktop refuses; "Close" cancels it.
class SnapshotPanelScreen : public vux::TModalScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Popups/Snapshot";
    static constexpr const wchar_t* kMailTextId = L"Popups/Snapshot/MailText";
    static constexpr const wchar_t* kMailSubjectId = L"Popups/Snapshot/MailSubject";

    SnapshotPanelScreen(vux::ScreenManager& manager, vux::LoadProgress progress);

    // A new popup with the same path and message, in this one's place.
    void Reload(vux::LoadProgress progress) override;
    // A committed language change reloads the objects and takes the new template.
    void LanguageChanged(vux::Locale& locale, bool temporary) override;
    void Click(vux::TButton* button) override;

    const std::wstring& GetSnapshotPath() const { return m_snapshotPath; }
    void SetSnapshotPath(const std::wstring& path) { m_snapshotPath = path; }
    const std::wstring& GetMessageTemplate() const { return m_messageTemplate; }
    // "Message" := the template with the snapshot's file name.
    void UpdateMessage();

    void OpenSnapshot();
    void BrowseSnapshot();
    void SendMail();

private:
    // The layout's message of that name, with `detail` on a line of its own when given; nothing without one.
    void ShowFailure(const std::wstring& name, const std::wstring& detail);

    vux::RefCounterPtr<vux::ScreenManager> m_manager;
    vux::RefCounterPtr<vux::TText> m_message;
    std::wstring m_snapshotPath;
    std::wstring m_messageTemplate;
};

} // namespace Tidewell

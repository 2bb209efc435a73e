// UploadScreen: its panels, the sliding progress bar, the per-frame poll, keys and clicks.
#include "runtime/upload/UploadScreen.h"

#include "core/Exception.h"
#include "core/Log.h"
#include "display/graphics/Sprite.h"
#include "display/window/KeyboardInput.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TText.h"

namespace vux::impl {
namespace {

RectF ScaledRect(TImage& image) {
    RectF rect;
    image.GetSprite()->GetScaledRect(rect, true);
    return rect;
}

} // namespace

UploadScreen::UploadScreen(ScreenManager& manager, const std::wstring& layoutPath, LoadProgress progress)
    : TModalScreen(TScreenDescription(layoutPath, TScreenKindScreen), manager.GetContext(), progress),
      m_manager(&manager) {
    // The panel lookups search the whole screen. The rest search only their panel's children, so
    // an object of the same name elsewhere is not taken.
    const TObjectList& objects = GetTObjectList();
    m_wait = RequireTObjectRecursive<TPanel>(objects, L"Wait");
    m_fail = RequireTObjectRecursive<TPanel>(objects, L"Fail");
    m_success = RequireTObjectRecursive<TPanel>(objects, L"Success");
    const TObjectList& wait = m_wait->GetChildList();
    const TObjectList& fail = m_fail->GetChildList();
    // Unlike the other lookups, this one leaves m_upload null when the layout has no "Upload"
    // button. The rest of the screen checks for that.
    FindTObjectRecursive(wait, L"Upload", m_upload);
    m_progressEmpty = RequireTObjectRecursive<TImage>(wait, L"ProgressEmpty");
    m_progressDone = RequireTObjectRecursive<TImage>(wait, L"ProgressDone");
    m_reason = RequireTObjectRecursive<TText>(fail, L"Reason");
    m_useWeb = RequireTObjectRecursive<TButton>(fail, L"UseWeb");
    m_sendMail = RequireTObjectRecursive<TButton>(fail, L"SendMail");
    // Code puts the reason in; a language change must not take it out.
    m_reason->SetKeepText(true);
}

UploadScreen::~UploadScreen() = default;

bool UploadScreen::IsWaitShown() const { return m_wait->IsEnabled(); }
bool UploadScreen::IsFailShown() const { return m_fail->IsEnabled(); }
bool UploadScreen::IsSuccessShown() const { return m_success->IsEnabled(); }

void UploadScreen::ShowWait() {
    m_wait->SetEnabled(true);
    m_fail->SetEnabled(false);
    m_success->SetEnabled(false);
    // Both bar images stay hidden until a transfer starts. The bar is reset to the left end,
    // moving right.
    m_progressEmpty->SetEnabled(false);
    m_progressDone->SetEnabled(false);
    PlaceProgress(ProgressEnd::Left);
    if (m_upload)
        m_upload->SetPressedLook(false);
    else
        StartUpload();
}

void UploadScreen::StartUpload() {
    if (m_upload) {
        // The depressed state is the guard against a second transfer.
        if (m_upload->GetCore().Depressed) return;
        m_upload->SetPressedLook(true);
    }
    m_progressEmpty->SetEnabled(true);
    m_progressDone->SetEnabled(true);
    // Any failure to gather the data goes straight to the failure panel, while the bar images stay
    // enabled on the hidden wait panel.
    try {
        BeginTransfer();
    } catch (const Exception& error) {
        ShowFail(error.GetMessage());
    }
}

void UploadScreen::ShowFail(const std::wstring& reason) {
    m_wait->SetEnabled(false);
    m_success->SetEnabled(false);
    m_fail->SetEnabled(true);
    m_reason->GetText()->SetText(reason);
    // A fall-back that is not configured gets its button drawn pressed.
    m_useWeb->SetPressedLook(!CanUseWeb());
    m_sendMail->SetPressedLook(!CanSendMail());
}

void UploadScreen::ShowSuccess() {
    m_wait->SetEnabled(false);
    m_fail->SetEnabled(false);
    m_success->SetEnabled(true);
}

void UploadScreen::Cancel() {
    // The transfer is aborted before the modal screen closes.
    AbortTransfer();
    TModalScreen::Cancel();
}

void UploadScreen::PlaceProgress(ProgressEnd end) {
    const RectF empty = ScaledRect(*m_progressEmpty);
    const RectF done = ScaledRect(*m_progressDone);
    Sprite& sprite = *m_progressDone->GetSprite();
    if (end == ProgressEnd::Left) {
        // The offset puts the done image's left edge kProgressMargin inside the empty image's left
        // edge. For example, empty.left 100 and done.left 90 give a move of 15.
        MoveGraphicPosition(sprite, empty.left + kProgressMargin - done.left, 0.0f, 1.0f);
        m_velocity = kProgressSpeed;
    } else {
        MoveGraphicPosition(sprite, empty.right - kProgressMargin - done.right, 0.0f, 1.0f);
        m_velocity = -kProgressSpeed;
    }
}

void UploadScreen::StepProgress(float dt) {
    // After the step, the edge that passed its margin snaps back to the margin and the direction
    // flips, so the bar bounces between the two ends.
    MoveGraphicPosition(*m_progressDone->GetSprite(), m_velocity, 0.0f, dt);
    const RectF empty = ScaledRect(*m_progressEmpty);
    const RectF done = ScaledRect(*m_progressDone);
    if (m_velocity > 0.0f && done.right > empty.right - kProgressMargin)
        PlaceProgress(ProgressEnd::Right);
    else if (m_velocity < 0.0f && done.left < empty.left + kProgressMargin)
        PlaceProgress(ProgressEnd::Left);
}

void UploadScreen::Update() {
    try {
        // With an "Upload" button, only the transfer the player started is polled: a failed
        // sender kept from before must not throw its error again while the panel waits.
        const bool started = !m_upload || m_upload->GetCore().Depressed;
        // The bar moves only while the transfer is being polled. ShowSuccess hides the wait panel,
        // which stops both.
        if (IsWaitShown() && started && IsTransferring()) {
            StepProgress(GetClock().Delta);
            if (PollTransfer()) ShowSuccess();
        }
    } catch (const Exception& error) {
        ShowFail(error.GetMessage());
    }
    // The base update runs even after an error was caught.
    TScreen::Update();
}

void UploadScreen::KeyDown(KeyboardInput& input, int code) {
    TScreen::KeyDown(input, code);
    // Enter takes only the answer the screen shows: the success panel's one button. The waiting and failure panels
    // show none as chosen, so there it takes nothing, and the data goes out by the "Upload" button alone.
    if (code == KeyCodeEscape || (code == KeyCodeEnter && IsSuccessShown())) Cancel();
}

template <class Action>
void UploadScreen::RunFallBack(Action action) {
    try {
        action();
    } catch (const Exception& error) {
        // The current panel stays as it is; only a message box reports the failure.
        m_manager->ShowMessageBox(error.GetMessage());
    }
}

void UploadScreen::Click(TButton* button) {
    const std::wstring& name = button->GetName();
    if (name == L"OK" || name == L"Cancel")
        Cancel();
    else if (name == L"TryAgain")
        ShowWait();
    else if (name == L"UseWeb")
        RunFallBack([this] { UseWeb(); });
    else if (name == L"SendMail")
        RunFallBack([this] { SendMail(); });
    else if (name == L"Upload")
        StartUpload();
    else if (name == L"Fail")
        ShowFail(L"Just a test");
    else if (name == L"Success")
        ShowSuccess();
}

// The event's details are unused: any click outside closes the screen.
void UploadScreen::OnOutsideClick(const MouseButtonEvent&) { Cancel(); }

void UploadScreen::Reload(LoadProgress) {}

void UploadScreen::OnActivated() {
    TModalScreen::OnActivated();
    // Each activation starts again from the wait panel. Without an "Upload" button, that begins a
    // new transfer.
    ShowWait();
}

} // namespace vux::impl

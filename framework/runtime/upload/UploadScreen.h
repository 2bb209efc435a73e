#pragma once
// vux::impl::UploadScreen: the modal screen that sends diagnostic data once the player agrees, with web and mail
// fall-backs.

#include <string>

#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "screens/core/TModalScreen.h"

namespace vux {

class ScreenManager;
class TButton;
class TImage;
class TPanel;
class TText;

namespace impl {

// Three panels: "Wait" (a sliding progress bar and, in the default layouts,
// the "Upload" button that gives the player's consent), "Fail" (the reason,
// "UseWeb" and "SendMail") and "Success". The transfer advances one poll a
// frame while the wait panel shows. Every close gives code 0.
class UploadScreen : public TModalScreen {
public:
    static constexpr float kProgressMargin = 5.0f;
    static constexpr float kProgressSpeed = 65.0f;

    // A plain screen ("TScreen") from the layout; the objects named above are
    // required, except "Upload".
    UploadScreen(ScreenManager& manager, const std::wstring& layoutPath, LoadProgress progress);
    ~UploadScreen() override;

    // A new sender gathers its data and the transfer begins with the next poll.
    virtual void BeginTransfer() = 0;
    // True once the server confirmed.
    virtual bool PollTransfer() = 0;
    // Drops the sender, which cancels its transfer.
    virtual void AbortTransfer() = 0;
    virtual bool IsTransferring() = 0;
    virtual bool CanUseWeb() = 0;
    // Opens the manual-upload page.
    virtual void UseWeb() = 0;
    virtual bool CanSendMail() = 0;
    // Sends the same data by mail.
    virtual void SendMail() = 0;

    // The waiting panel; without an "Upload" button the transfer starts at once.
    void ShowWait();
    // Nothing while the "Upload" button is depressed: the upload it started
    // runs, and a repeated click must not send the data twice.
    void StartUpload();
    void ShowFail(const std::wstring& reason);
    void ShowSuccess();
    // Aborts the transfer and closes with code 0.
    void Cancel();

    // Escape closes; either Enter closes the success panel (its one button) and
    // does nothing on the others, which show no button as chosen: no key sends.
    void KeyDown(KeyboardInput& input, int code) override;
    // The layout stays as loaded.
    void Reload(LoadProgress progress) override;
    void Update() override;
    void Click(TButton* button) override;
    // Closes as Cancel does, with the transfer aborted.
    void OnOutsideClick(const MouseButtonEvent& event) override;

    bool IsWaitShown() const;
    bool IsFailShown() const;
    bool IsSuccessShown() const;
    TText& GetReasonText() const { return *m_reason; }
    TButton* GetUploadButton() const { return m_upload.Get(); }
    TButton& GetUseWebButton() const { return *m_useWeb; }
    TButton& GetSendMailButton() const { return *m_sendMail; }
    TImage& GetProgressDone() const { return *m_progressDone; }
    TImage& GetProgressEmpty() const { return *m_progressEmpty; }

protected:
    // The screen's log line, then the waiting panel again.
    void OnActivated() override;

    ScreenManager& GetManager() const { return *m_manager; }

private:
    enum class ProgressEnd { Left, Right };

    void PlaceProgress(ProgressEnd end);
    void StepProgress(float dt);
    // Runs a fall-back; its failure is shown in a message box.
    template <class Action>
    void RunFallBack(Action action);

    RefCounterPtr<ScreenManager> m_manager;
    RefCounterPtr<TPanel> m_wait;
    RefCounterPtr<TPanel> m_fail;
    RefCounterPtr<TPanel> m_success;
    RefCounterPtr<TButton> m_upload;
    RefCounterPtr<TButton> m_useWeb;
    RefCounterPtr<TButton> m_sendMail;
    RefCounterPtr<TImage> m_progressEmpty;
    RefCounterPtr<TImage> m_progressDone;
    RefCounterPtr<TText> m_reason;
    float m_velocity = kProgressSpeed;
};

} // namespace impl
} // namespace vux

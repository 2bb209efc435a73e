#pragma once
// Tidewell::TutorScreen: the tutor's panel with its picture and button, and the balloon that shows one text at a time.

#include <set>
#include <string>

#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "game/cityview/TutorBalloonScreen.h"
#include "model/city/CityModelEventSink.h"
#include "model/play/PlayCity.h"
#include "model/work/PlayActor.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/TScreen.h"

namespace vux {
class TButton;
class TImage;
} // namespace vux

namespace Tidewell {

// Told once when the text it came with ends, however it ends.
class TutorBalloonCloseHandler : public virtual vux::RefCounter {
public:
    virtual void TextClosed() = 0;
};

// Which of the game's two panels: the tutorial's, or the one for hints.
enum class TutorPanelKind { Hint, Tutorial };

class TutorScreen : public vux::TScreen,
                    public TutorBalloonScreenEventSink,
                    public CityCore::PlayCityEventSink,
                    public CityCore::PlayActorEventSink,
                    public CityCore::CityModelEventSink {
public:
    static constexpr const wchar_t* kLayoutPath = L"project/Screens/Tutor/Screens/Tutor";
    static constexpr const wchar_t* kBalloonLayoutPath = L"project/Screens/Tutor/Screens/Balloon";
    // Between the bottom of a balloon and the top of the button under it.
    static constexpr float kBalloonButtonGap = 6.0f;

    // Raises the missing-object error when the layout lacks "TutorPanelImage",
    // "TutorNext" or "TutorOK".
    TutorScreen(CityCore::PlayCity* playCity, vux::ScreenManager* screenManager, TutorPanelKind kind,
                vux::LoadProgress progress);
    ~TutorScreen() override;

    // Shows a text, replacing the one that is up (whose handler is released
    // without a call). A time of 0 or less in the hint panel becomes the
    // layout's "LifeTime"; in the tutorial panel it means "until Next".
    void ShowText(const vux::MessageDescription& message, float seconds, bool nextEnabled, bool hideOnClickCall,
                  TutorBalloonCloseHandler* handler);
    // Shows a text that the player reads once in a game: nothing when the text of the key was read to its end
    // before (closed by Next, by a click on it or by its time), as when a lesson starts again after the pause menu.
    // Returns whether the text is up. A game loaded or started anew reads its texts again.
    bool ShowTextOnce(const std::wstring& key, const vux::MessageDescription& message, float seconds, bool nextEnabled);
    bool WasTextRead(const std::wstring& key) const { return m_readTexts.count(key) != 0; }
    // Ends the current text; `closePanel` also takes the hint panel off the screen.
    void HideText(bool closePanel);

    // The panel in the popup layer (once), and out of it with any text it shows: the tutorial keeps its panel up
    // for as long as a lesson runs.
    void OpenPanel();
    void ClosePanel();

    bool IsTutorialPanel() const { return m_kind == TutorPanelKind::Tutorial; }
    // -1 while not shown.
    std::int32_t GetPanelPopupKey() const { return m_panelPopupKey; }
    std::int32_t GetBalloonPopupKey() const { return m_balloonPopupKey; }
    // No text is up, or it is not fully shown (either key is -1).
    bool IsFree() const { return m_panelPopupKey == -1 || m_balloonPopupKey == -1; }
    TutorBalloonScreen* GetBalloon() const { return m_balloon.Get(); }
    vux::TButton& GetNextButton() const { return *m_nextButton; }
    float GetLifeTime() const { return m_lifeTime; }
    float GetTimeLeft() const { return m_timeLeft; }
    bool IsTimerRunning() const { return m_timerRunning; }
    // What the player sees of the panel: the hint panel whenever it is up, the tutorial's only while it speaks, so
    // that a lesson waiting for the year's end (or the tutorial's last step) leaves no empty portrait and grey Next.
    bool IsPanelVisible() const { return m_panelPopupKey != -1 && (!IsTutorialPanel() || m_balloon); }

    // A request to deactivate is ignored: the panel keeps its input while popups open above it.
    void SetActive(bool active) override;
    void Reload(vux::LoadProgress progress) override;
    // Counts the text's display time down, then updates the objects.
    void Update() override;
    // Nothing while the panel is not visible.
    void Draw() override;
    void MouseOverQuery(vux::MouseInput& input, vux::MouseOverInfo& info) override;
    void Click(vux::TButton* button) override;

    using vux::TScreen::StateChanged;
    void BalloonClicked(TutorBalloonScreen* balloon) override;
    void StateChanged(CityCore::PlayCity* city, int flags) override;
    void LevelOver(CityCore::PlayCity* city) override;
    void MenuRequested(CityCore::PlayCity* city) override;
    void TaskAdded(CityCore::PlayActor* actor, int index) override;
    void ClickManage(CityCore::CityModel* model, CityCore::Building* building) override;

private:
    // Puts a fresh copy of "TutorPicture" in place of the old one, so that its picture names the new decade.
    void RefreshDecadePicture();
    // Moves the balloon up as far as its text reaches down over the panel's button.
    void PlaceBalloonAboveButton(TutorBalloonScreen& balloon) const;
    // The player has read the text to its end: its key, if it has one, is not shown again; then it goes.
    void EndReadText();

    TutorPanelKind m_kind;
    vux::RefCounterPtr<CityCore::PlayCity> m_playCity;
    // Not held: the manager holds the screens that hold this panel, and outlives them.
    vux::ScreenManager* m_screenManager;
    std::int32_t m_panelPopupKey = -1;
    vux::ScreenRefCounterPtr<TutorBalloonScreen> m_balloon;
    // The balloon taken down last, kept until the next update: it may be taken down from its own click, and must
    // not be destroyed while that click is still being handled.
    vux::ScreenRefCounterPtr<TutorBalloonScreen> m_closedBalloon;
    vux::ScreenRefCounterPtr<TutorBalloonScreen> m_balloonTemplate;
    vux::RefCounterPtr<vux::TImage> m_panelImage;
    vux::RefCounterPtr<vux::TButton> m_nextButton;
    std::int32_t m_balloonPopupKey = -1;
    bool m_timerRunning = false;
    float m_lifeTime = 0.0f;
    float m_timeLeft = 0.0f;
    bool m_hideOnClickCall = false;
    vux::RefCounterPtr<TutorBalloonCloseHandler> m_closeHandler;
    // The key of the text that is up, when it was shown once only; the keys of the texts read to their end.
    std::wstring m_textKey;
    std::set<std::wstring> m_readTexts;
};

} // namespace Tidewell

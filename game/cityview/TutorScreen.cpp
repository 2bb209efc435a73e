// The tutor panel: its button, its timer and the game events that end its text.
#include "game/cityview/TutorScreen.h"

#include "core/SettingValue.h"
#include "game/cityview/TutorScreenPreprocessor.h"
#include "model/work/PlayTask.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

namespace {

// When the time left falls to this value or below, the text counts as timed out.
constexpr float kTimeTolerance = 1e-4f;

// The layout description carries a preprocessor made for the play city.
vux::TScreenDescription TutorLayout(CityCore::PlayCity* playCity) {
    vux::RefCounterPtr<TutorScreenPreprocessor> preprocessor(new TutorScreenPreprocessor(playCity));
    return vux::TScreenDescription(TutorScreen::kLayoutPath, vux::TScreenKindScreen, preprocessor.Get());
}

// Raises through RaiseTObjectNotFound when the object is missing, so a layout without the panel
// image or either button fails the construction.
template <class T>
vux::RefCounterPtr<T> RequireObject(const vux::TObjectList& list, const wchar_t* name) {
    vux::RefCounterPtr<T> found;
    if (!vux::FindTObject(list, name, found)) vux::RaiseTObjectNotFound<T>(name);
    return found;
}

} // namespace

// Progress is split as layout 0–0.3 and balloon template 0.3–1.0. LifeTime falls back to 0 when
// the property is absent.
TutorScreen::TutorScreen(CityCore::PlayCity* playCity, vux::ScreenManager* screenManager, TutorPanelKind kind,
                         vux::LoadProgress progress)
    : TScreen(TutorLayout(playCity), screenManager->GetContext(), progress.SubRange(0.0f, 0.3f)),
      m_kind(kind),
      m_playCity(playCity),
      m_screenManager(screenManager) {
    const vux::RefCounterPtr<TutorBalloonScreen> balloonTemplate(
        new TutorBalloonScreen(GetContext(), kBalloonLayoutPath, progress.SubRange(0.3f, 1.0f)));
    m_balloonTemplate = balloonTemplate.Get();
    m_lifeTime = vux::ReadSettingValue<float>(*GetProperties(), L"LifeTime", 0.0f);

    const vux::TObjectList& objects = GetTObjectList();
    m_panelImage = RequireObject<vux::TImage>(objects, L"TutorPanelImage");
    vux::RefCounterPtr<vux::TButton> next = RequireObject<vux::TButton>(objects, L"TutorNext");
    vux::RefCounterPtr<vux::TButton> ok = RequireObject<vux::TButton>(objects, L"TutorOK");
    // The hint panel answers with OK; the tutorial goes on with Next.
    m_nextButton = IsTutorialPanel() ? next : ok;
    (IsTutorialPanel() ? ok : next)->SetEnabled(false);

    // The actor must exist here. The destructor leaves these three sinks in reverse order.
    m_playCity->AddEventSink(this);
    m_playCity->GetActor()->AddEventSink(this);
    m_playCity->GetCityModel()->AddEventSink(this);
}

TutorScreen::~TutorScreen() {
    m_playCity->GetCityModel()->RemoveEventSink(this);
    m_playCity->GetActor()->RemoveEventSink(this);
    m_playCity->RemoveEventSink(this);
    // Only a balloon that is showing still has this panel as its sink.
    if (m_balloon) m_balloon->RemoveEventSink(this);
}

void TutorScreen::ShowText(const vux::MessageDescription& message, float seconds, bool nextEnabled,
                           bool hideOnClickCall, TutorBalloonCloseHandler* handler) {
    // Keep the new handler alive while the old text goes.
    vux::RefCounterPtr<TutorBalloonCloseHandler> newHandler(handler);
    if (m_balloon) {
        // The replaced text's handler is dropped without a call.
        m_closeHandler.Reset();
        HideText(false);
    }
    // The panel is added as a popup only if it is not one already.
    OpenPanel();

    // The balloon can be clicked only when Next is enabled, so clicking it and pressing Next both
    // end the text.
    m_balloon = CreateTutorBalloon(*m_balloonTemplate, message, nextEnabled).Get();
    PlaceBalloonAboveButton(*m_balloon);
    m_balloonPopupKey = m_screenManager->AddPopup(m_balloon.Get());
    m_balloon->AddEventSink(this);

    m_nextButton->SetGrayed(!nextEnabled);

    // A hint with 0 seconds or fewer uses LifeTime: with seconds 0 and LifeTime 5, the text closes
    // after 5 seconds. A tutorial text keeps the value it was given, so 0 runs no timer there.
    if (!IsTutorialPanel() && seconds <= 0.0f) seconds = m_lifeTime;
    m_timeLeft = seconds;
    m_timerRunning = seconds > 0.0f;
    m_hideOnClickCall = hideOnClickCall;
    m_closeHandler = newHandler;
    // ShowTextOnce sets the key after this call; a plain ShowText has no key.
    m_textKey.clear();
}

bool TutorScreen::ShowTextOnce(const std::wstring& key, const vux::MessageDescription& message, float seconds,
                               bool nextEnabled) {
    // A key that is already read shows nothing and returns false.
    if (WasTextRead(key)) return false;
    ShowText(message, seconds, nextEnabled, false, nullptr);
    m_textKey = key;
    return true;
}

void TutorScreen::EndReadText() {
    // Only a text that is showing and has a key is marked read; texts closed by HideText from game
    // events are not marked, so they can be shown again.
    if (m_balloon && !m_textKey.empty()) m_readTexts.insert(m_textKey);
    HideText(true);
}

void TutorScreen::PlaceBalloonAboveButton(TutorBalloonScreen& balloon) const {
    // The layout places a balloon of a few lines; a longer text makes it taller, and it grows upwards so that its
    // last line stays clear of the panel's button.
    vux::RectF rect;
    balloon.GetRect(rect);
    vux::RectF button;
    m_nextButton->GetRect(button, true);
    // The balloon is moved only when it overlaps the button horizontally and its top lies above
    // the button's bottom.
    const bool besideButton = rect.left < button.right && button.left < rect.right && rect.top < button.bottom;
    // Example: with a balloon bottom of 500 and a button top of 490, the balloon moves up by 10 +
    // kBalloonButtonGap.
    const float overlap = rect.bottom + kBalloonButtonGap - button.top;
    if (!besideButton || overlap <= 0.0f) return;
    vux::Vec2F translation = balloon.GetTranslation();
    translation.y -= overlap;
    balloon.SetTranslation(translation);
}

void TutorScreen::OpenPanel() {
    // A key of -1 means the panel is not a popup.
    if (m_panelPopupKey == -1) m_panelPopupKey = m_screenManager->AddPopup(this);
}

void TutorScreen::ClosePanel() {
    HideText(true);
    // The panel is removed for both kinds; HideText above closes only a hint panel.
    if (m_panelPopupKey == -1) return;
    const std::int32_t panelKey = m_panelPopupKey;
    m_panelPopupKey = -1;
    m_screenManager->RemovePopup(panelKey);
}

void TutorScreen::HideText(bool closePanel) {
    // The timer and the key are cleared even when no balloon is showing.
    m_timerRunning = false;
    m_textKey.clear();
    if (!m_balloon) return;

    // Hold this panel: a handler or a popup layer may let go of it.
    vux::RefCounterPtr<TutorScreen> self(this);
    m_balloon->RemoveEventSink(this);
    // The closed balloon stays alive until the next Update releases it.
    m_closedBalloon = std::move(m_balloon);
    m_balloon.Reset();
    const std::int32_t balloonKey = m_balloonPopupKey;
    // The key is cleared before RemovePopup, so a reentrant call sees no balloon popup.
    m_balloonPopupKey = -1;
    m_screenManager->RemovePopup(balloonKey);

    m_nextButton->SetGrayed(true);

    // Only the hint panel goes away with its text; the tutorial panel stays open.
    if (!IsTutorialPanel() && closePanel && m_panelPopupKey != -1) {
        const std::int32_t panelKey = m_panelPopupKey;
        m_panelPopupKey = -1;
        m_screenManager->RemovePopup(panelKey);
    }
    if (m_closeHandler) {
        // The handler is taken out of the member before the call, so it runs only once and the
        // member is empty while TextClosed runs.
        vux::RefCounterPtr<TutorBalloonCloseHandler> handler = std::move(m_closeHandler);
        m_closeHandler.Reset();
        handler->TextClosed();
    }
    m_hideOnClickCall = false;
}

void TutorScreen::SetActive(bool active) {
    // Only activation is passed on; requests to deactivate the panel are ignored.
    if (active) TScreen::SetActive(true);
}

void TutorScreen::Reload(vux::LoadProgress progress) {
    // The replacement starts with no text showing and an empty set of read texts.
    vux::RefCounterPtr<TutorScreen> replacement(new TutorScreen(m_playCity.Get(), m_screenManager, m_kind, progress));
    Replace(replacement.Get());
}

void TutorScreen::Update() {
    // Releases the balloon kept by the last HideText.
    m_closedBalloon.Reset();
    if (m_balloon && m_timerRunning) {
        // Each frame's clock delta is subtracted; the tolerance check below ends the text.
        m_timeLeft -= GetClock().Delta;
        // Frame times summed in single precision fall a hair short of the
        // whole: 180 frames of 1/60 s end a 3-second text.
        if (m_timeLeft <= kTimeTolerance) EndReadText();
    }
    TScreen::Update();
}

void TutorScreen::Draw() {
    if (IsPanelVisible()) TScreen::Draw();
}

void TutorScreen::MouseOverQuery(vux::MouseInput& input, vux::MouseOverInfo& info) {
    // A hidden panel lets the map have the mouse.
    if (!IsPanelVisible()) return;
    TScreen::MouseOverQuery(input, info);
    // The panel image claims the mouse only while it is enabled.
    if (!m_panelImage->IsEnabled()) return;
    vux::WorldProjection* projection = GetWorldProjection();
    vux::Sprite* picture = m_panelImage->GetSprite();
    if (projection == nullptr || picture == nullptr) return;
    const vux::Vec2F point = vux::WorldProjection::ScreenToWorld(
        info.X, info.Y, vux::WorldProjection::GetMapping(GetContext().GetWindow(), *projection));
    vux::RectF rect;
    picture->GetScaledRect(rect, true);
    // The test runs in world coordinates against the sprite's scaled rectangle.
    if (rect.Contains(point.x, point.y)) info.Claim(picture->GetDrawStamp(), L"TutorPanelImage");
}

void TutorScreen::Click(vux::TButton* button) {
    // m_nextButton is Next on the tutorial panel and OK on the hint panel, so either one ends the
    // text.
    if (button == m_nextButton.Get()) EndReadText();
}

void TutorScreen::BalloonClicked(TutorBalloonScreen*) { EndReadText(); }

void TutorScreen::StateChanged(CityCore::PlayCity*, int flags) {
    // A replaced state forgets which texts were read, and a new decade refreshes the picture; a
    // hint panel drops its text on any state change.
    if ((flags & CityCore::PlayCityEventSink::kStateReplaced) != 0) m_readTexts.clear();
    if ((flags & CityCore::PlayCityEventSink::kDecadeChanged) != 0) RefreshDecadePicture();
    if (!IsTutorialPanel()) HideText(true);
}

void TutorScreen::LevelOver(CityCore::PlayCity*) {
    if (!IsTutorialPanel()) HideText(true);
}

void TutorScreen::MenuRequested(CityCore::PlayCity*) {
    if (!IsTutorialPanel()) HideText(true);
}

void TutorScreen::TaskAdded(CityCore::PlayActor* actor, int index) {
    // Only texts with a close handler end on a new task. An index outside the queue is ignored.
    if (!m_closeHandler) return;
    const CityCore::PlayActor::Queue& queue = actor->GetQueue();
    if (index < 0 || index >= static_cast<int>(queue.size())) return;
    // A hint that asked for an action ends when the player acts; answering a
    // building's call is not that action.
    if (queue[static_cast<std::size_t>(index)]->GetTypeName() != L"ClickManagement") HideText(true);
}

void TutorScreen::ClickManage(CityCore::CityModel*, CityCore::Building*) {
    // m_hideOnClickCall is set by ShowText and cleared by HideText.
    if (m_hideOnClickCall) HideText(true);
}

void TutorScreen::RefreshDecadePicture() {
    vux::TObjectList& objects = GetTObjectList();
    vux::RefCounterPtr<vux::TImage> picture;
    if (!vux::FindTObject(objects, L"TutorPicture", picture)) return;
    // The picture is swapped for its clone, and the clone ends up last in the object list.
    vux::RefCounterPtr<vux::TObject> copy(picture->Clone());
    objects.Remove(picture.Get());
    objects.Append({copy});
}

} // namespace Tidewell

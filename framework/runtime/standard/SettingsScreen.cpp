// SettingsScreen: showing the current state, switching full screen, choosing a mode, volumes and reverting.
#include "runtime/standard/SettingsScreen.h"

#include "core/Locale.h"
#include "core/TextTable.h"
#include "display/context/GameContext.h"
#include "display/graphics/Sprite.h"
#include "display/graphics/Text.h"
#include "display/sound/Sound.h"
#include "display/sound/SoundEventSink.h"
#include "display/window/KeyboardInput.h"
#include "display/window/Window.h"
#include "display/window/WindowModeController.h"
#include "runtime/standard/ConfirmVideoModeScreen.h"
#include "runtime/standard/ResolutionDropdown.h"
#include "runtime/standard/VideoModeText.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TButtonAnimation.h"
#include "screens/tobjects/TButtonCore.h"
#include "screens/tobjects/TCheckBox.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TSlider.h"
#include "screens/tobjects/TTavoSoundList.h"
#include "screens/tobjects/TText.h"

namespace vux {

namespace {

// Button states as the thumb and button cores take them: pressed marks the resolution button while
// its list is open, and depressed greys the knob of a slider that cannot be used.
constexpr int kStateNormal = 0;
constexpr int kStatePressed = 3;
constexpr int kStateDepressed = 5;

// Sets the thumb's state only when it differs, so a refresh leaves a thumb that is already in the
// right state untouched.
void ShowSliderState(const RefCounterPtr<TSlider>& slider, bool available) {
    const int state = available ? kStateNormal : kStateDepressed;
    if (slider->GetThumb().GetState() != state) slider->GetThumb().SetState(state);
}

// The groove of an unavailable slider fades with its knob.
constexpr float kUnavailableTrackAlpha = 0.4f;

// Either a missing track or a track without a sprite is skipped. The alpha is set again on every
// call, so a groove comes back to full opacity once sound becomes available.
void ShowTrackState(const RefCounterPtr<TImage>& track, bool available) {
    if (Sprite* picture = track ? track->GetSprite() : nullptr)
        picture->SetAlpha(available ? 1.0f : kUnavailableTrackAlpha);
}

} // namespace

SettingsScreen::SettingsScreen(ScreenManager& manager, const std::wstring& layoutPath, LoadProgress progress)
    : TModalScreen(TScreenDescription(layoutPath, TScreenKindPopup), manager.GetContext(), progress),
      m_manager(&manager) {
    const TObjectList& objects = GetTObjectList();
    FindTObject(objects, L"Fullscreen", m_fullscreen);
    FindTObject(objects, L"MusicVolume", m_music);
    FindTObject(objects, L"SoundVolume", m_sound);
    FindTObject(objects, L"Language", m_language);
    FindTObject(objects, L"Resolution", m_resolution);
    FindTObject(objects, L"ResolutionLabel", m_resolutionLabel);
    FindTObject(objects, L"ResolutionRatioLabel", m_ratioLabel);
    FindTObject(objects, L"NoSoundDevice", m_noSoundDevice);
    FindTObject(objects, L"MusicVolumeTrack", m_musicTrack);
    FindTObject(objects, L"SoundVolumeTrack", m_soundTrack);
    // The list exists only when the layout has a "Resolution" button, and ChooseResolution does
    // nothing without it. The load progress is handed to the list, so the confirmation popup below
    // gets a fresh one.
    if (m_resolution)
        m_list = new impl::ResolutionDropdown(manager, layoutPath + L"/ResolutionDropdown", std::move(progress));
    m_confirmation = new impl::ConfirmVideoModeScreen(GetContext(), LoadProgress());
    // Enter answers as "OK" does: the player sees that answer chosen.
    if (FindTObject(objects, L"OK", m_ok)) m_ok->SetHighlighted(true);
    // Refreshing here lets the controls show the window and sound state before the first OnShow.
    Refresh();
}

SettingsScreen::~SettingsScreen() = default;

bool SettingsScreen::IsFullScreen() const { return GetContext().GetWindow().IsFullScreen(); }

void SettingsScreen::OnShow(bool again) {
    TScreen::OnShow(again);
    // These show-time values are what Revert restores. They are taken on every show, so a Cancel
    // undoes only the changes made since this popup was last opened.
    m_volumes = SoundVolumeSnapshot::Create(GetContext().GetSound());
    WindowModeController& controller = *GetContext().GetWindowModeController();
    m_modeAtShow = controller.GetPreferredMode();
    m_fullscreenAtShow = IsFullScreen();
    // With no modes to offer, the resolution button is disabled rather than opening an empty list.
    if (m_resolution) m_resolution->SetEnabled(!controller.GetAvailableModes().empty());
    // The last hiding put the button to rest: its highlight comes back.
    if (m_ok) m_ok->GetCore().UpdateState();
    Refresh();
}

void SettingsScreen::Refresh() {
    // Records the window's state so that FollowWindowMode reacts only to later changes.
    m_windowFullScreen = IsFullScreen();
    if (m_fullscreen) m_fullscreen->SetChecked(m_windowFullScreen);
    Sound& sound = GetContext().GetSound();
    // The knobs grey out when the hardware is missing or when sound is switched off. The volumes
    // are still shown in both cases.
    const bool soundAvailable = sound.IsHardwareAvailable() && sound.IsEnabled();
    if (m_music) {
        m_music->SetValue(sound.GetVolume(SoundChannelMusic));
        ShowSliderState(m_music, soundAvailable);
    }
    if (m_sound) {
        m_sound->SetValue(sound.GetVolume(SoundChannelSfx));
        ShowSliderState(m_sound, soundAvailable);
    }
    ShowTrackState(m_musicTrack, soundAvailable);
    ShowTrackState(m_soundTrack, soundAvailable);
    // Only a missing device is worth a line: sound switched off in the settings file was the player's own choice.
    if (m_noSoundDevice) m_noSoundDevice->SetEnabled(!sound.IsHardwareAvailable());
    if (m_language) {
        const Locale& locale = Locale::Instance();
        const bool available = locale.IsChoiceEnabled() && locale.GetLanguages().size() >= 2;
        // The look is changed only when it is wrong. For example, with the choice unavailable
        // (false) and the button not depressed (false), the two match, so the button is given the
        // pressed look.
        if (m_language->GetCore().Depressed == available) m_language->SetPressedLook(!available);
        m_language->SetEnabled(available);
    }
    RefreshLabels();
}

void SettingsScreen::Update() {
    TModalScreen::Update();
    FollowWindowMode();
}

void SettingsScreen::FollowWindowMode() {
    // Only a change of the window's mode: a switch the window refused leaves the box as the player set it.
    const bool fullScreen = IsFullScreen();
    // The stored state is updated even when the layout has no check box, so the next call compares
    // against the window's new mode.
    if (fullScreen == m_windowFullScreen) return;
    m_windowFullScreen = fullScreen;
    if (!m_fullscreen) return;
    // Changed ignores the box while this flag is set, so following the window neither switches it
    // again nor opens the confirmation.
    m_following = true;
    m_fullscreen->SetChecked(fullScreen);
    m_following = false;
}

void SettingsScreen::RefreshLabels() {
    std::wstring size;
    std::wstring ratio;
    FormatVideoMode(GetContext().GetWindowModeController()->GetPreferredMode(), size, ratio);
    if (m_resolutionLabel) m_resolutionLabel->GetText()->SetText(size);
    if (m_ratioLabel) m_ratioLabel->GetText()->SetText(ratio);
}

void SettingsScreen::SwitchFullscreen(bool fullScreen) {
    WindowModeController& controller = *GetContext().GetWindowModeController();
    // When the window refuses the switch, the player gets an error message and the box keeps the
    // value the player set.
    if (!controller.ApplyMode(fullScreen)) {
        m_manager->ShowMessageBox(GetText(L"Errors/FullScreenSwitch"));
        return;
    }
    // Going back to a window needs no confirmation. The flag keeps a second switch made while the
    // confirmation is open from asking again.
    if (!fullScreen || m_confirming) return;
    m_confirming = true;
    // When this popup is not the active screen, the switch stays without asking.
    if (IsActive()) {
        m_manager->RunModalScreen(m_confirmation.Get(), false, 0.0);
        ModalResult result;
        m_confirmation->GetResult(result);
        // Any answer other than code 2 returns to a window and unticks the box. The box change is
        // then ignored by Changed, because m_confirming is still set.
        if (result.Code != 2) {
            controller.ApplyMode(false);
            if (m_fullscreen) m_fullscreen->SetChecked(false);
        }
    }
    m_confirming = false;
}

void SettingsScreen::ChooseResolution() {
    if (!m_list) return;
    // The button looks pressed while its list is open.
    impl::TButtonCore& core = m_resolution->GetCore();
    // The pressed state lasts while the list runs modally; UpdateState then puts back the state
    // that matches the mouse.
    core.SetState(kStatePressed);
    m_manager->RunModalScreen(m_list.Get(), false, 0.0);
    core.UpdateState();
    ModalResult result;
    m_list->GetResult(result);
    if (result.Code != ModalAccepted) return;
    WindowModeController& controller = *GetContext().GetWindowModeController();
    const VideoMode chosen = m_list->GetSelectedMode();
    const VideoMode previous = controller.GetPreferredMode();
    // Choosing the mode already in use neither applies it again nor asks for confirmation.
    if (chosen == previous) return;
    // The new mode is applied with the window's current full-screen state, so the resolution
    // changes but the window type does not.
    controller.SetPreferredMode(chosen, IsFullScreen());
    if (IsActive()) {
        m_manager->RunModalScreen(m_confirmation.Get(), false, 0.0);
        ModalResult answer;
        m_confirmation->GetResult(answer);
        // On a refusal, the old mode comes back and the labels are left alone, since they still
        // describe that old mode.
        if (answer.Code != 2) {
            controller.SetPreferredMode(previous, IsFullScreen());
            return;
        }
    }
    RefreshLabels();
}

void SettingsScreen::Revert() {
    // The mode is restored even if it never changed. The volumes are restored only when a snapshot
    // was taken, which happens in OnShow.
    GetContext().GetWindowModeController()->SetPreferredMode(m_modeAtShow, m_fullscreenAtShow);
    if (m_volumes) m_volumes->Restore();
    Close(ModalResult(ModalCancelled, std::wstring()));
}

void SettingsScreen::KeyDown(KeyboardInput& input, int code) {
    // The base class handles the key first. Escape then behaves as Cancel, and Enter behaves as
    // OK.
    TScreen::KeyDown(input, code);
    if (code == KeyCodeEscape)
        Revert();
    else if (code == KeyCodeEnter)
        Accept();
}

void SettingsScreen::Click(TButton* button) {
    const std::wstring& name = button->GetName();
    if (name == L"OK")
        Accept();
    else if (name == L"Cancel")
        Revert();
    else if (name == L"Resolution")
        ChooseResolution();
    else
        CloseByControl(button);
}

void SettingsScreen::Changed(TCheckBox* checkBox) {
    if (checkBox == m_fullscreen.Get() && !m_following) SwitchFullscreen(checkBox->Checked);
}

void SettingsScreen::ValueChanged(TSlider* slider) {
    // The music volume follows the knob while it is dragged, so the change is heard at once.
    if (slider == m_music.Get()) GetContext().GetSound().SetVolume(SoundChannelMusic, slider->Value);
}

void SettingsScreen::ThumbReleased(TSlider* slider) {
    if (slider != m_sound.Get()) return;
    Sound& sound = GetContext().GetSound();
    // The effects volume is applied only on release, to both the effects and environment channels.
    // The test sound therefore plays once per adjustment at the new level, not on every step of
    // the drag.
    sound.SetVolume(SoundChannelSfx, slider->Value);
    sound.SetVolume(SoundChannelEnvironments, slider->Value);
    GetTObjectList().GetSoundList().Play(L"SoundVolumeTest");
}

void SettingsScreen::OnOutsideClick(const MouseButtonEvent&) {}

void SettingsScreen::Reload(LoadProgress progress) {
    // The new screen's constructor already refreshes the controls from the window and the sound.
    // Only the show-time snapshot has to be carried over, so a later Cancel still restores the
    // values from before the popup was opened.
    RefCounterPtr<SettingsScreen> replacement(new SettingsScreen(*m_manager, GetLayoutPath(), std::move(progress)));
    replacement->m_fullscreenAtShow = m_fullscreenAtShow;
    replacement->m_volumes = m_volumes;
    replacement->m_modeAtShow = m_modeAtShow;
    Replace(replacement.Get());
}

} // namespace vux

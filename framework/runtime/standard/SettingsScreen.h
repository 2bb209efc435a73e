#pragma once
// vux::SettingsScreen: the settings popup (full screen, volumes, resolution, language), undone by Cancel.

#include <string>

#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "display/sound/SoundVolumeSnapshot.h"
#include "display/window/VideoMode.h"
#include "screens/core/TModalScreen.h"

namespace vux {

class ScreenManager;
class TButton;
class TCheckBox;
class TImage;
class TSlider;
class TText;

namespace impl {
class ConfirmVideoModeScreen;
class ResolutionDropdown;
} // namespace impl

// Every change takes effect at once. Code 1 (OK, Enter) keeps them; code 0
// (Cancel, Escape) puts back the preferred mode, the full-screen state and the
// three volumes of the moment the popup was shown; any other button closes
// with code 4 and its name (the opener shows the language screen for
// "Language"). A switch to full screen or a new mode stays only when the
// confirmation popup answers Yes.
class SettingsScreen : public TModalScreen {
public:
    // Layout root "TPopup"; every object is optional and found at the top level
    // only: TCheckBox "Fullscreen", TSlider "MusicVolume" and "SoundVolume",
    // TButton "Language" and "Resolution", TText "ResolutionLabel" and
    // "ResolutionRatioLabel". The list is built from layoutPath +
    // "/ResolutionDropdown" when "Resolution" exists. Without sound hardware
    // the TText "NoSoundDevice" says so, and the sliders' grooves, TImage
    // "MusicVolumeTrack" and "SoundVolumeTrack", fade with their greyed knobs;
    // the text is hidden otherwise.
    SettingsScreen(ScreenManager& manager, const std::wstring& layoutPath, LoadProgress progress);
    ~SettingsScreen() override;

    void Refresh();
    void SwitchFullscreen(bool fullScreen);
    void ChooseResolution();
    void Revert();

    impl::ResolutionDropdown* GetResolutionList() const { return m_list.Get(); }
    impl::ConfirmVideoModeScreen& GetConfirmation() const { return *m_confirmation; }

    void KeyDown(KeyboardInput& input, int code) override;
    void Reload(LoadProgress progress) override;
    // The objects; then "Fullscreen" follows a switch of the window's mode made meanwhile (Alt+Enter).
    void Update() override;
    void Click(TButton* button) override;
    void Changed(TCheckBox* checkBox) override;
    void ValueChanged(TSlider* slider) override;
    void ThumbReleased(TSlider* slider) override;
    // A click beside the popup keeps it open, as the generic cancel does.
    void OnOutsideClick(const MouseButtonEvent& event) override;

protected:
    // Snapshots of the volumes, the mode and the full-screen state; the result is left alone.
    void OnShow(bool again) override;

private:
    void RefreshLabels();
    bool IsFullScreen() const;
    // Ticks or unticks the box as the window now is, without switching the window again or asking.
    void FollowWindowMode();

    ScreenManager* m_manager;
    RefCounterPtr<TCheckBox> m_fullscreen;
    RefCounterPtr<TSlider> m_music;
    RefCounterPtr<TSlider> m_sound;
    RefCounterPtr<TButton> m_language;
    RefCounterPtr<TButton> m_resolution;
    RefCounterPtr<TButton> m_ok;
    RefCounterPtr<TText> m_resolutionLabel;
    RefCounterPtr<TText> m_ratioLabel;
    RefCounterPtr<TText> m_noSoundDevice;
    RefCounterPtr<TImage> m_musicTrack;
    RefCounterPtr<TImage> m_soundTrack;
    ScreenRefCounterPtr<impl::ResolutionDropdown> m_list;
    ScreenRefCounterPtr<impl::ConfirmVideoModeScreen> m_confirmation;
    bool m_confirming = false;
    // The window's mode as the box last followed it, and whether the box is being set to follow it.
    bool m_windowFullScreen = false;
    bool m_following = false;
    RefCounterPtr<SoundVolumeSnapshot> m_volumes;
    VideoMode m_modeAtShow;
    bool m_fullscreenAtShow = false;
};

} // namespace vux

#pragma once
// Tidewell::NewspaperScreen: the front page that opens each decade, growing in and shrinking away.

#include "core/RefCounter.h"
#include "model/play/PlayCity.h"
#include "screens/core/TModalScreen.h"
#include "screens/tobjects/SoundOccasion.h"

namespace vux {
class ScreenManager;
class TImage;
class TTavoSound;
} // namespace vux

namespace Tidewell {

class NewspaperScreen : public vux::TModalScreen, public CityCore::PlayCityEventSink {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Popups/Newspaper";
    static constexpr float DefaultScaleStart = 0.1f;
    static constexpr float DefaultScaleSpeed = 2.0f;

    // The layout is read through a NewspaperPreprocessor on `game`; its "PaperImage" is required.
    NewspaperScreen(CityCore::PlayCity& game, vux::ScreenManager& manager, vux::LoadProgress progress);
    ~NewspaperScreen() override;

    void Reload(vux::LoadProgress progress) override;
    void Update() override;
    // The layout's objects, then the paper above them.
    void Draw() override;
    // Escape starts the zoom-out; other keys do nothing.
    void KeyDown(vux::KeyboardInput& input, int code) override;
    // Any button pressed starts the zoom-out.
    void ButtonDown(vux::MouseInput& input, const vux::MouseButtonEvent& event) override;
    // Any control of the layout starts the zoom-out.
    void Click(vux::TButton* button) override;
    using vux::TButtonEventSink::StateChanged;
    // A new decade or a loaded game: a fresh paper image with the decade's picture.
    void StateChanged(CityCore::PlayCity* city, int flags) override;

    float GetScaleStart() const { return m_scaleStart; }
    float GetScaleSpeed() const { return m_scaleSpeed; }
    float GetRotateSpeed() const { return m_rotateSpeed; }
    bool IsZoomingIn() const { return m_zoomingIn; }
    bool IsZoomingOut() const { return m_zoomingOut; }
    vux::TImage& GetPaperImage() const { return *m_paperImage; }

protected:
    // Starts the zoom-in from the smallest scale, upright.
    void OnShow(bool again) override;
    void OnOpened() override;

private:
    void TakePaperImage();
    void StartZoomIn();
    void StartClosing();
    void StartSound();
    void StopSound();
    void StepZoomIn(float dt);
    void StepZoomOut(float dt);
    void SetPaper(float scale, float rotation);

    vux::RefCounterPtr<vux::ScreenManager> m_manager;
    vux::RefCounterPtr<CityCore::PlayCity> m_game;
    float m_scaleStart = DefaultScaleStart;
    float m_scaleSpeed = DefaultScaleSpeed;
    float m_rotateSpeed = 0.0f;
    bool m_zoomingIn = false;
    bool m_zoomingOut = false;
    float m_scale = DefaultScaleStart;
    float m_rotation = 0.0f;
    vux::RefCounterPtr<vux::TImage> m_paperImage;
    vux::RefCounterPtr<vux::TTavoSound> m_sound;
    // The opening is one occasion of the sound, the closing (however many clicks ask for it) another.
    vux::SoundOccasion m_soundOccasion;
};

} // namespace Tidewell

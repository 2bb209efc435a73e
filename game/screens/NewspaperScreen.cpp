// Tidewell::NewspaperScreen: the paper's zoom and turn, its sound and its renewal for each decade.
#include "game/screens/NewspaperScreen.h"

#include <cmath>

#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "display/graphics/Sprite.h"
#include "display/render/Renderer.h"
#include "display/window/KeyboardInput.h"
#include "game/screens/NewspaperPreprocessor.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TTavoSound.h"

namespace Tidewell {

namespace {

vux::TScreenDescription NewspaperDescription(CityCore::PlayCity& game) {
    vux::RefCounterPtr<NewspaperPreprocessor> preprocessor(new NewspaperPreprocessor(game));
    return vux::TScreenDescription(NewspaperScreen::LayoutPath, vux::TScreenKindPopup, preprocessor.Get());
}

} // namespace

NewspaperScreen::NewspaperScreen(CityCore::PlayCity& game, vux::ScreenManager& manager, vux::LoadProgress progress)
    : vux::TModalScreen(NewspaperDescription(game), manager.GetContext(), progress),
      m_manager(&manager),
      m_game(&game) {
    // All three paper settings are read from the layout node under TImage/PaperImage, each with a
    // default when absent.
    const vux::RefCounterPtr<vux::SettingsNode> node = GetDescription().LayoutNode;
    const vux::SettingsNode& layout = *node;
    m_scaleStart = vux::ReadSettingValue<float>(layout, L"TImage/PaperImage/ScaleStart", DefaultScaleStart);
    // The zoom only multiplies the scale, so a start of zero or below would stay at zero or on the
    // wrong side and never reach 1.
    if (m_scaleStart <= 0.0f) m_scaleStart = 0.001f;
    m_scaleSpeed = vux::ReadSettingValue<float>(layout, L"TImage/PaperImage/ScaleSpeed", DefaultScaleSpeed);
    // Growth per second is the factor m_scaleSpeed, so 1 or less would never grow. With the
    // defaults 0.1 and 2, full size comes after about 3.3 seconds (2^3.32 ≈ 10).
    if (m_scaleSpeed <= 1.0f) m_scaleSpeed = DefaultScaleSpeed;
    m_rotateSpeed = vux::ReadSettingValue<float>(layout, L"TImage/PaperImage/RotateSpeed", 0.0f);
    m_scale = m_scaleStart;
    // The sound may be absent: StartSound and StopSound test m_sound before using it.
    vux::FindTObject(GetTObjectList(), L"Newspaper", m_sound);
    TakePaperImage();
    // Registered so that a decade change swaps the paper image; the destructor unregisters it.
    m_game->AddEventSink(this);
}

NewspaperScreen::~NewspaperScreen() { m_game->RemoveEventSink(this); }

void NewspaperScreen::TakePaperImage() {
    // The first call takes the image out of the object list so the base Draw skips it, and Draw
    // paints it last, above the rest.
    if (m_paperImage.IsNull()) {
        m_paperImage = vux::RequireTObject<vux::TImage>(GetTObjectList(), L"PaperImage");
        // Drawn by the newspaper itself, above everything else.
        GetTObjectList().Remove(m_paperImage.Get());
    } else {
        // The clone reads its layout again through the preprocessor: the picture of the decade now.
        m_paperImage = vux::RefCounterPtr<vux::TImage>(static_cast<vux::TImage*>(m_paperImage->Clone()));
    }
    // Gives a cloned image the current scale and turn, so a swap during an animation keeps the
    // paper's pose.
    SetPaper(m_scale, m_rotation);
}

void NewspaperScreen::Reload(vux::LoadProgress progress) {
    // Builds a fresh screen on the same game and manager, starts its zoom-in and puts it in this
    // screen's place.
    vux::RefCounterPtr<NewspaperScreen> replacement(new NewspaperScreen(*m_game, *m_manager, progress));
    replacement->OnShow(false);
    Replace(replacement.Get());
}

void NewspaperScreen::OnShow(bool again) {
    vux::TModalScreen::OnShow(again);
    StartZoomIn();
}

void NewspaperScreen::OnOpened() {
    vux::TModalScreen::OnOpened();
    // Ends whatever occasion ran before, so the opening sound starts as an occasion of its own.
    m_soundOccasion.End();
    StartSound();
}

void NewspaperScreen::StartZoomIn() {
    m_zoomingIn = true;
    m_zoomingOut = false;
    SetPaper(m_scaleStart, 0.0f);
}

void NewspaperScreen::StartClosing() {
    // Only the first close request ends the opening's occasion; later clicks during the zoom-out
    // call StartSound on the closing occasion.
    if (!m_zoomingOut) m_soundOccasion.End();
    m_zoomingIn = false;
    m_zoomingOut = true;
    StartSound();
}

void NewspaperScreen::StartSound() {
    if (m_sound) m_soundOccasion.Start(*m_sound);
}

void NewspaperScreen::StopSound() {
    if (m_sound) m_soundOccasion.Stop(*m_sound);
}

void NewspaperScreen::SetPaper(float scale, float rotation) {
    m_scale = scale;
    m_rotation = rotation;
    // With no image or no sprite, only the stored scale and rotation change.
    if (vux::Sprite* sprite = m_paperImage ? m_paperImage->GetSprite() : nullptr) {
        sprite->SetScale(scale, scale);
        sprite->SetRotation(rotation);
    }
}

void NewspaperScreen::Update() {
    vux::TModalScreen::Update();
    const float dt = GetClock().Delta;
    if (m_zoomingIn)
        StepZoomIn(dt);
    else if (m_zoomingOut)
        StepZoomOut(dt);
}

void NewspaperScreen::StepZoomIn(float dt) {
    // Raising the speed to the power dt ties growth to time and not to frames: 0.1 at speed 2
    // after 0.5 s becomes about 0.141.
    float scale = m_scale * std::pow(m_scaleSpeed, dt);
    const bool grown = scale >= 1.0f;
    if (grown) scale = 1.0f;
    const float old = m_rotation;
    // A wrap past 360 shows up as a smaller angle: 350 plus 90 °/s over 0.2 s gives 368, which
    // fmod turns into 8.
    float rotation = std::fmod(old + m_rotateSpeed * dt, 360.0f);
    // Full size and a full turn completed: the paper stops upright. Without turning it never ends by itself.
    const bool ended = grown && rotation < old;
    if (ended) rotation = 0.0f;
    SetPaper(scale, rotation);
    if (ended) {
        m_zoomingIn = false;
        StopSound();
    }
}

void NewspaperScreen::StepZoomOut(float dt) {
    const float scale = m_scale * std::pow(1.0f / m_scaleSpeed, dt);
    const float rotation = std::fmod(m_rotation - m_rotateSpeed * dt, 360.0f);
    // While the paper is still above its start scale it keeps shrinking and turning back; after
    // that it snaps upright to the start scale, the sound stops and the popup closes as accepted
    // with empty text.
    if (scale > m_scaleStart) {
        SetPaper(scale, rotation);
        return;
    }
    SetPaper(m_scaleStart, 0.0f);
    m_zoomingOut = false;
    StopSound();
    Close(vux::ModalResult(vux::ModalAccepted, std::wstring()));
}

void NewspaperScreen::Draw() {
    vux::TModalScreen::Draw();
    if (m_paperImage.IsNull()) return;
    vux::Renderer& renderer = *GetContext().GetRenderer();
    // The paper is drawn in this screen's world projection, and the previous projection is put
    // back so later drawing is unchanged.
    vux::RefCounterPtr<vux::WorldProjection> previous = renderer.SetWorldProjection(GetWorldProjection());
    m_paperImage->Draw();
    renderer.SetWorldProjection(previous.Get());
}

void NewspaperScreen::KeyDown(vux::KeyboardInput& /*input*/, int code) {
    if (code == vux::KeyCodeEscape) StartClosing();
}

void NewspaperScreen::ButtonDown(vux::MouseInput& /*input*/, const vux::MouseButtonEvent& /*event*/) { StartClosing(); }

void NewspaperScreen::Click(vux::TButton* /*button*/) { StartClosing(); }

void NewspaperScreen::StateChanged(CityCore::PlayCity* /*city*/, int flags) {
    // Other flags are ignored; only a decade change fetches a new image.
    if ((flags & CityCore::PlayCityEventSink::kDecadeChanged) != 0) TakePaperImage();
}

} // namespace Tidewell

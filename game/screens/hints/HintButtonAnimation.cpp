// The hint button's reload: the button hides, a picture fills from the left over the loading time, the button returns.
#include "game/screens/hints/HintButtonAnimation.h"

#include <cmath>

#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "screens/tobjects/TButtonAnimation.h"

namespace Tidewell {

HintButtonAnimation::HintButtonAnimation(vux::TButton* button, vux::TImage* waitImage, vux::TImage* fillImage)
    : m_button(button), m_waitImage(waitImage), m_fillImage(fillImage) {
    m_loadingTime = vux::ReadSettingValue<float>(*vux::GetProjectSettings(), kLoadingTimeKey, kDefaultLoadingTime);
    for (vux::TImage* image : {waitImage, fillImage})
        if (vux::Sprite* sprite = image->GetSprite()) sprite->GetPlacement() = button->GetPlacement();
    ShowReady();
    m_button->AddEventSink(this);
}

HintButtonAnimation::~HintButtonAnimation() { m_button->RemoveEventSink(this); }

void HintButtonAnimation::ShowReady() {
    m_progress = 1.0f;
    m_button->SetEnabled(true);
    m_button->SetGrayed(false);
    m_waitImage->SetEnabled(false);
    m_fillImage->SetEnabled(false);
}

void HintButtonAnimation::ShowFill() {
    vux::Sprite* sprite = m_fillImage->GetSprite();
    if (sprite == nullptr) return;
    const int width = static_cast<int>(std::lround(sprite->GetFrameWidth() * m_progress));
    sprite->SetVisibleRect(vux::RectI(0, 0, width, static_cast<int>(sprite->GetFrameHeight())));
}

void HintButtonAnimation::Click(vux::TButton*) {
    m_progress = 0.0f;
    ShowFill();
    m_fillImage->SetEnabled(true);
    m_waitImage->SetEnabled(true);
    m_button->SetEnabled(false);
    m_button->SetGrayed(true);
}

void HintButtonAnimation::Update(float seconds, bool gray) {
    if (m_progress < 1.0f) {
        // A loading time of 0 or less from the settings would never advance: such a button is ready at once.
        m_progress = m_loadingTime > 0.0f ? m_progress + seconds / m_loadingTime : 1.0f;
        if (m_progress < 1.0f)
            ShowFill();
        else
            ShowReady();
    }
    if (m_button->GetOwnEnabled() && m_button->GetCore().GetAnimation().GetFadeProgress() >= 1.0f)
        m_button->SetGrayed(gray);
}

void HintButtonAnimation::Draw() {
    if (m_progress >= 1.0f) return;
    vux::RefCounterPtr<vux::TText> caption;
    m_button->GetCaption(caption);
    // The hidden button reports its caption disabled through their link; the caption's own flag says whether the
    // layout shows one at all.
    if (caption && caption->GetOwnEnabled()) caption->Draw();
}

} // namespace Tidewell

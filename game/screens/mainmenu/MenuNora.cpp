// Tidewell::MenuNora: the heroine of the menu scene, approaching with the left row, then blinking and talking.
#include "game/screens/mainmenu/MenuNora.h"

#include "core/SettingValue.h"
#include "game/screens/mainmenu/MenuObjectRow.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

// The three sprites wrap the scene's images. The timings come from each image's layout node, and
// the mouth's period is read under its own "BlinkPeriod" key.
MenuNora::MenuNora(const vux::TObjectList& scene, MenuPerspective& perspective)
    : m_perspective(&perspective),
      m_nora(new PerspectiveSprite(*vux::RequireTObject<vux::TImage>(scene, L"Nora"))),
      m_eyes(new PerspectiveSprite(*vux::RequireTObject<vux::TImage>(scene, L"NoraEyes"))),
      m_mouth(new PerspectiveSprite(*vux::RequireTObject<vux::TSpriteAni>(scene, L"NoraMouth"))) {
    const vux::SettingsNode& eyesNode = *m_eyes->GetImage().GetLayoutNode();
    m_closedEyesDuration = vux::ReadSettingValue<float>(eyesNode, L"Parameters/ClosedEyesDuration", 0.25f);
    m_blinkPeriod = vux::ReadSettingValue<float>(eyesNode, L"Parameters/BlinkPeriod", 3.0f);
    m_mouthPeriod = vux::ReadSettingValue<float>(*m_mouth->GetImage().GetLayoutNode(), L"Parameters/BlinkPeriod", 6.0f);
}

// The constructor required NoraMouth to be a TSpriteAni, so this cast matches it; a reference cast
// that failed would throw std::bad_cast.
vux::TSpriteAni& MenuNora::MouthImage() const { return dynamic_cast<vux::TSpriteAni&>(m_mouth->GetImage()); }

void MenuNora::Approach(float dt) {
    // Depth 0 means not placed; the negated test also stops on a NaN depth.
    if (!(m_nora->GetDepth() > 0.0f)) return;
    // The same step is used for all three sprites, so eyes and mouth stay on the body while she
    // nears, each placed as a left-row object.
    const float step = m_perspective->GetDepthStep(dt);
    for (PerspectiveSprite* sprite : {m_nora.Get(), m_eyes.Get(), m_mouth.Get()}) {
        sprite->SetDepth(sprite->GetDepth() * step);
        MenuObjectRow::PlaceSprite(m_side, *m_perspective, *sprite);
    }
}

// The eyes image is the closed-eyes overlay: with the defaults it stays off for 3 seconds, then on
// for 0.25. The timer restarts at each switch, dropping any overshoot.
void MenuNora::Animate(float dt) {
    vux::TSpriteBase& eyes = m_eyes->GetImage();
    m_eyesTimer += dt;
    if (eyes.IsEnabled()) {
        if (m_eyesTimer >= m_closedEyesDuration) {
            m_eyesTimer = 0.0f;
            eyes.SetEnabled(false);
        }
    } else if (m_eyesTimer >= m_blinkPeriod) {
        m_eyesTimer = 0.0f;
        eyes.SetEnabled(true);
    }

    vux::TSpriteAni& mouth = MouthImage();
    vux::SpriteAnimation& animation = *mouth.GetAnimation();
    // While shown, the mouth advances by its sprite's own clock delta rather than dt; when the
    // animation ends it hides.
    if (mouth.IsEnabled()) {
        if (animation.IsFinished()) {
            m_mouthTimer = 0.0f;
            mouth.SetEnabled(false);
        } else {
            animation.Update(mouth.GetClock().Delta);
        }
    } else {
        // The period counts only hidden time, so one cycle lasts the period plus the animation's
        // length, about 6 seconds plus the clip with the default.
        m_mouthTimer += dt;
        if (m_mouthTimer >= m_mouthPeriod) {
            animation.Reset();
            mouth.SetEnabled(true);
        }
    }
}

void MenuNora::Draw(bool farPass) {
    const float depth = m_nora->GetDepth();
    // A depth below the horizon's belongs to the far pass; the eyes and mouth are drawn over the
    // body in that order.
    if (!(depth > 0.0f) || (m_perspective->GetHorizonDepth() > depth) != farPass) return;
    m_nora->GetSprite().Draw();
    if (m_eyes->GetImage().IsEnabled()) m_eyes->GetSprite().Draw();
    if (m_mouth->GetImage().IsEnabled()) m_mouth->GetSprite().Draw();
}

} // namespace Tidewell

#pragma once
// Tidewell::MenuNora: the heroine of the menu scene, approaching with the left row, then blinking and talking.

#include "core/RefCounter.h"
#include "game/screens/mainmenu/MenuPerspective.h"
#include "game/screens/mainmenu/PerspectiveSprite.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TSpriteAni.h"

namespace Tidewell {

class MenuNora {
public:
    // Needs the TImages "Nora" and "NoraEyes" (the closed-eyes overlay) and the TSpriteAni "NoraMouth" of the
    // scene list. Nora stands at depth 0 (not shown) until the menu gives her three sprites a depth.
    MenuNora(const vux::TObjectList& scene, MenuPerspective& perspective);
    MenuNora(const MenuNora&) = delete;
    MenuNora& operator=(const MenuNora&) = delete;

    // During the intro: once placed, Nora moves nearer like the row objects of her side.
    void Approach(float dt);
    // After the intro: the eyes close for a moment every blink period; the mouth animation plays once per period.
    void Animate(float dt);
    // Drawn only once placed, in the pass her depth belongs to.
    void Draw(bool farPass);

    PerspectiveSprite& GetNora() const { return *m_nora; }
    PerspectiveSprite& GetEyes() const { return *m_eyes; }
    PerspectiveSprite& GetMouth() const { return *m_mouth; }
    float GetBlinkPeriod() const { return m_blinkPeriod; }
    float GetClosedEyesDuration() const { return m_closedEyesDuration; }
    float GetMouthPeriod() const { return m_mouthPeriod; }

private:
    vux::TSpriteAni& MouthImage() const;

    MenuSide m_side = MenuSide::Left;
    MenuPerspective* m_perspective;
    vux::RefCounterPtr<PerspectiveSprite> m_nora;
    vux::RefCounterPtr<PerspectiveSprite> m_eyes;
    vux::RefCounterPtr<PerspectiveSprite> m_mouth;
    float m_eyesTimer = 0.0f;
    float m_mouthTimer = 0.0f;
    float m_blinkPeriod = 3.0f;
    float m_closedEyesDuration = 0.25f;
    float m_mouthPeriod = 6.0f;
};

} // namespace Tidewell

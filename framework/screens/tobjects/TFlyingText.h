#pragma once
// vux::TFlyingText: a layout text that flies at a constant velocity and fades at a constant rate; and its factory.

#include "display/image/Vec2.h"
#include "screens/tobjects/TObjectFactory.h"
#include "screens/tobjects/TText.h"

namespace vux {

class TFlyingText : public TObject {
public:
    // A TText of the same element, "FlySpeed" ("x,y", a missing item 0) and "FadeSpeed".
    TFlyingText(Screen* owner, SettingsNode* layoutNode);
    ~TFlyingText() override;

    void Reload() override { m_text->Reload(); }
    TObject* Clone() override;
    // Back to the start position and alpha.
    void Restart() override;
    // Moves by FlySpeed × delta and loses FadeSpeed × delta of alpha (it may go below 0).
    void Update() override;
    void Draw() override { m_text->Draw(); }
    void GetGraphic(RefCounterPtr<Graphic>& out) override { m_text->GetGraphic(out); }

    const RefCounterPtr<TText>& GetText() const { return m_text; }
    Vec2F GetFlySpeed() const { return m_flySpeed; }
    float GetFadeSpeed() const { return m_fadeSpeed; }
    float GetAlpha() const { return m_text->GetText()->GetDrawer().GetAlpha(); }

    static void RegisterType();

private:
    RefCounterPtr<TText> m_text;
    Vec2F m_flySpeed;
    float m_fadeSpeed = 0.0f;
    Vec2F m_startPosition;
    float m_startAlpha = 1.0f;
};

namespace impl {

class TFlyingTextFactory : public TObjectFactoryT<TFlyingText> {
public:
    TFlyingTextFactory() : TObjectFactoryT<TFlyingText>(L"TFlyingText") {}
};

} // namespace impl

} // namespace vux

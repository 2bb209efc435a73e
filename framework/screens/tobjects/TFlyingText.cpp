// vux::TFlyingText: reading the flight keys and moving and fading the wrapped text over the screen clock.

#include "screens/tobjects/TFlyingText.h"

#include <memory>
#include <string>

#include "core/Conversions.h"
#include "core/SettingValue.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TObjectRegistry.h"

namespace vux {

namespace {

float ItemValue(const std::wstring& item) {
    float value = 0.0f;
    return ParseFloat(TrimWideString(item), value) ? value : 0.0f;
}

// "x,y" with blanks around the items; a missing item is 0.
Vec2F ParseFlySpeed(const std::wstring& text) {
    const std::size_t comma = text.find(L',');
    if (comma == std::wstring::npos) return Vec2F(ItemValue(text), 0.0f);
    const std::size_t end = text.find(L',', comma + 1);
    return Vec2F(ItemValue(text.substr(0, comma)),
                 ItemValue(text.substr(comma + 1, end == std::wstring::npos ? end : end - comma - 1)));
}

} // namespace

TFlyingText::TFlyingText(Screen* owner, SettingsNode* layoutNode) : TObject(owner, layoutNode) {
    m_text = new TText(owner, layoutNode);
    // The wrapped text is not in any list: its anchors go through this object, whose container is known.
    m_text->GetText()->GetPlacement().ParentCensor = this;
    m_flySpeed = ParseFlySpeed(layoutNode->GetValue(L"FlySpeed", std::wstring()));
    m_fadeSpeed = ReadSettingValue<float>(*layoutNode, L"FadeSpeed", 0.0f);
    m_startPosition = m_text->GetText()->GetPlacement().Position;
    m_startAlpha = GetAlpha();
}

TFlyingText::~TFlyingText() { m_text = nullptr; }

TObject* TFlyingText::Clone() { return new TFlyingText(GetOwner(), GetLayoutNode()); }

void TFlyingText::Restart() {
    m_text->GetText()->GetPlacement().Position = m_startPosition;
    m_text->GetText()->GetDrawer().SetAlpha(m_startAlpha);
}

void TFlyingText::Update() {
    const float elapsed = GetOwner()->GetClock().Delta;
    MoveGraphicPosition(*m_text->GetText(), m_flySpeed.x, m_flySpeed.y, elapsed);
    m_text->GetText()->GetDrawer().SetAlpha(GetAlpha() - elapsed * m_fadeSpeed);
    m_text->Update();
}

void TFlyingText::RegisterType() {
    TObjectRegistry::Instance().SetFactory(std::make_unique<impl::TFlyingTextFactory>());
}

} // namespace vux

// TCheckBox: building from the layout, toggling and the Changed event.
#include "screens/tobjects/TCheckBox.h"

#include "core/ResourceLocator.h"
#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TObjectRegistry.h"

namespace vux {

void TCheckBox::Register() { RegisterTObjectType<TCheckBox>(L"TCheckBox"); }

// The priority defaults to the owner screen's priority. The mask is sized from frame 0 of the
// checked theme's normal picture. The core starts on the unchecked theme, which matches Checked
// being false, and it listens to this object's own mouse relay.
TCheckBox::TCheckBox(Screen* owner, SettingsNode* layoutNode) : TControl(owner, layoutNode) {
    const std::int32_t priority =
        ReadSettingValue<std::int32_t>(*layoutNode, L"TexturePriority", owner->GetTexturePriority());
    GameContext& context = owner->GetContext();
    m_trueTheme = impl::TButtonTheme::Load(context, *layoutNode, L"_true", priority);
    m_falseTheme = impl::TButtonTheme::Load(context, *layoutNode, L"_false", priority);
    RectI frame;
    m_trueTheme->NormalTexture->GetFrameRect(frame, 0);
    RefCounterPtr<impl::TControlMask> mask =
        impl::LoadControlMask(context, *layoutNode, frame.right - frame.left, frame.bottom - frame.top);
    m_core = new impl::TButtonCore(owner, this, &GetMouseRelay(), m_falseTheme, mask);
    LoadPlacement(*layoutNode, m_core->GetPlacement());
    m_core->LoadSounds(*layoutNode);
    m_core->GetPlacement().ParentCensor = this;
    m_core->AddEventSink(this);
}

// Clears the placement link and unsubscribes, because the reference-counted core can be held
// elsewhere, for example through GetGraphic.
TCheckBox::~TCheckBox() {
    m_core->GetPlacement().ParentCensor = nullptr;
    m_core->RemoveEventSink(this);
}

// Reloads only a "Source" that contains "{lng}", is valid locator text and is not absolute.
// Otherwise it returns and changes nothing. Each theme keeps its current texture priority.
void TCheckBox::Reload() {
    const std::wstring source = GetLayoutNode()->GetValue(L"Source", std::wstring());
    if (source.find(L"{lng}") == std::wstring::npos || !IsValidLocatorText(source) ||
        ResourceLocator(source).IsAbsolute())
        return;
    GameContext& context = GetOwner()->GetContext();
    RefCounterPtr<impl::TButtonTheme> trueTheme =
        impl::TButtonTheme::Load(context, *GetLayoutNode(), L"_true", m_trueTheme->NormalTexture->GetPriority());
    RefCounterPtr<impl::TButtonTheme> falseTheme =
        impl::TButtonTheme::Load(context, *GetLayoutNode(), L"_false", m_falseTheme->NormalTexture->GetPriority());
    RectI frame;
    trueTheme->NormalTexture->GetFrameRect(frame, 0);
    m_core->SetMask(
        impl::LoadControlMask(context, *GetLayoutNode(), frame.right - frame.left, frame.bottom - frame.top));
    // Both themes and the mask are loaded before the stored themes are replaced. The picture then
    // follows Checked again.
    m_trueTheme = trueTheme;
    m_falseTheme = falseTheme;
    m_core->SetTheme(Checked ? m_trueTheme : m_falseTheme);
}

void TCheckBox::Draw() {
    m_core->Draw();
    m_core->DrawSounds();
}

// Control-list sinks subscribe to this check box's own Changed events, not to the core's.
void TCheckBox::ConnectControlListSink(TControlListEventSink* sink, bool connect) {
    if (connect)
        AddEventSink(sink);
    else
        RemoveEventSink(sink);
}

// Setting the same value fires nothing. The extra reference keeps the check box alive while
// Changed listeners run.
void TCheckBox::SetChecked(bool checked) {
    if (Checked == checked) return;
    Checked = checked;
    m_core->SetTheme(Checked ? m_trueTheme : m_falseTheme);
    RefCounterPtr<TCheckBox> self(this);
    FireEvent(&TCheckBoxEventSink::Changed, this);
}

// Ignores clicks while the check box is disabled or grayed, and ignores any button other than the
// left one. Vanishing clicks never get here, because the core drops them.
void TCheckBox::Click(impl::TButtonCore*, int mouseButton) {
    if (!IsEnabled() || m_core->Grayed || mouseButton != MouseButtonLeft) return;
    SetChecked(!Checked);
}

} // namespace vux

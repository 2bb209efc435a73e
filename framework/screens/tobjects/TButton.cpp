// TButton: building from the layout, flags, the click log line and the public events.
#include "screens/tobjects/TButton.h"

#include "core/Log.h"
#include "core/ResourceLocator.h"
#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "display/render/Renderer.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TObjectRegistry.h"

namespace vux {

void TButton::Register() { RegisterTObjectType<TButton>(L"TButton"); }

TButton::TButton(Screen* owner, SettingsNode* layoutNode) : TControl(owner, layoutNode) {
    const SettingsNode& node = *layoutNode;
    GameContext& context = owner->GetContext();
    const std::int32_t priority = ReadSettingValue<std::int32_t>(node, L"TexturePriority", owner->GetTexturePriority());
    RefCounterPtr<impl::TButtonTheme> theme = impl::TButtonTheme::Load(context, node, std::wstring(), priority);
    RectI frame;
    theme->NormalTexture->GetFrameRect(frame, 0);
    RefCounterPtr<impl::TControlMask> mask =
        impl::LoadControlMask(context, node, frame.right - frame.left, frame.bottom - frame.top);
    m_core = new impl::TButtonCore(owner, this, &GetMouseRelay(), theme, mask);
    LoadPlacement(node, m_core->GetPlacement());
    m_core->GetPlacement().ParentCensor = this;
    SetGrayed(ReadSettingValue<bool>(node, L"Grayed", false));
    SetPressedLook(ReadSettingValue<bool>(node, L"Depressed", false));
    m_core->AddEventSink(this);
}

TButton::~TButton() {
    m_core->GetPlacement().ParentCensor = nullptr;
    m_core->RemoveEventSink(this);
}

void TButton::Reload() {
    const std::wstring source = GetLayoutNode()->GetValue(L"Source", std::wstring());
    if (source.find(L"{lng}") == std::wstring::npos || !IsValidLocatorText(source) ||
        ResourceLocator(source).IsAbsolute())
        return;
    GameContext& context = GetOwner()->GetContext();
    const int priority = m_core->GetAnimation().GetTheme()->NormalTexture->GetPriority();
    RefCounterPtr<impl::TButtonTheme> theme = impl::TButtonTheme::Load(context, *GetLayoutNode(), L"", priority);
    RectI frame;
    theme->NormalTexture->GetFrameRect(frame, 0);
    m_core->SetTheme(theme);
    m_core->SetMask(
        impl::LoadControlMask(context, *GetLayoutNode(), frame.right - frame.left, frame.bottom - frame.top));
}

void TButton::ConnectControlListSink(TControlListEventSink* sink, bool connect) {
    if (connect)
        AddEventSink(sink);
    else
        RemoveEventSink(sink);
}

void TButton::SetGrayed(bool grayed) {
    if (m_core->Grayed == grayed) return;
    m_core->Grayed = grayed;
    m_core->UpdateState();
}

void TButton::SetPressedLook(bool depressed) {
    if (m_core->Depressed == depressed) return;
    m_core->Depressed = depressed;
    m_core->UpdateState();
}

void TButton::SetHighlighted(bool highlighted) {
    if (m_core->Highlighted == highlighted) return;
    m_core->Highlighted = highlighted;
    m_core->UpdateState();
}

void TButton::SetVanishing() {
    if (m_core->Vanishing) return;
    m_core->Vanishing = true;
    m_core->UpdateState();
}

void TButton::DrawCore() {
    if (!m_core->GetAnimation().IsVisible()) return;
    m_core->GetAnimation().StampAsDrawn();
}

void TButton::StateChanged(impl::TButtonCore*, int state) {
    if (!IsEnabled()) return;
    RefCounterPtr<TButton> self(this);
    FireEvent(&TButtonEventSink::StateChanged, this, state);
}

void TButton::Click(impl::TButtonCore*, int mouseButton) {
    if (!IsEnabled()) return;
    Log(LogInfo) << L"TButton click." << L" Mouse: " << GetMouseButtonName(mouseButton)
                 << (m_core->Grayed ? L". Grayed" : L"") << L". Id: " << GetLayoutNode()->GetPath();
    RefCounterPtr<TButton> self(this);
    FireEvent(&TButtonEventSink::AnyClick, this, mouseButton);
    if (m_core->Grayed) return;
    if (mouseButton == MouseButtonLeft)
        FireEvent(&TButtonEventSink::Click, this);
    else if (mouseButton == MouseButtonRight)
        FireEvent(&TButtonEventSink::RightClick, this);
}

} // namespace vux

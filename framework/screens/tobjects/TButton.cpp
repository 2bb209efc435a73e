// TButton: building from the layout, flags, the click log line and the public events.
#include "screens/tobjects/TButton.h"

#include "core/Log.h"
#include "core/ResourceLocator.h"
#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "display/render/Renderer.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/PositionExpression.h"
#include "screens/tobjects/TObjectRegistry.h"

namespace vux {

void TButton::Register() { RegisterTObjectType<TButton>(L"TButton"); }

TButton::TButton(Screen* owner, SettingsNode* layoutNode) : TControl(owner, layoutNode) {
    const SettingsNode& node = *layoutNode;
    GameContext& context = owner->GetContext();
    // TexturePriority falls back to the screen's texture priority.
    const std::int32_t priority = ReadSettingValue<std::int32_t>(node, L"TexturePriority", owner->GetTexturePriority());
    RefCounterPtr<impl::TButtonTheme> theme = impl::TButtonTheme::Load(context, node, std::wstring(), priority);
    RectI frame;
    // The mask is sized to frame 0 of the normal texture.
    theme->NormalTexture->GetFrameRect(frame, 0);
    RefCounterPtr<impl::TControlMask> mask =
        impl::LoadControlMask(context, node, frame.right - frame.left, frame.bottom - frame.top);
    m_core = new impl::TButtonCore(owner, this, &GetMouseRelay(), theme, mask);
    m_core->LoadSounds(node);
    LoadPlacement(node, m_core->GetPlacement());
    // The placement's ParentCensor points at this button; the destructor clears it.
    m_core->GetPlacement().ParentCensor = this;
    SetGrayed(ReadSettingValue<bool>(node, L"Grayed", false));
    SetPressedLook(ReadSettingValue<bool>(node, L"Depressed", false));
    // The sink is added after the grayed and pressed flags are set; the caption, loaded later,
    // picks up the current state through ApplyCaptionState.
    m_core->AddEventSink(this);
    // Only a caption of the button's own element; the other layers only add keys to it.
    RefCounterPtr<SettingsNode> caption;
    if (layoutNode->GetChild(L"Caption", false, caption)) LoadCaption(*caption);
}

void TButton::LoadCaption(SettingsNode& node) {
    m_caption = RefCounterPtr<TText>(new TText(GetOwner(), &node));
    m_caption->SetParentLink(this);
    Text& text = *m_caption->GetText();
    float width = 0.0f;
    float height = 0.0f;
    // The caption's text box takes the size of the button's animation frame.
    m_core->GetAnimation().GetFrameSize(width, height);
    text.SetSize(width, height);
    text.Relayout();

    // All looks start from the caption's laid-out placement, and each position key overrides only
    // its own look.
    m_captionPlacements.fill(text.GetPlacement());
    const auto applyPosition = [&node](const wchar_t* key, GraphicPlacement& placement) {
        const std::wstring value = node.GetValue(key, std::wstring());
        if (!value.empty()) ParsePlacementPosition(value, placement);
    };
    applyPosition(L"MouseOverPosition", m_captionPlacements[CaptionMouseOver]);
    // The pressed look first copies the mouse-over position and then applies its own key; the
    // grayed look starts from the normal one.
    m_captionPlacements[CaptionPressed] = m_captionPlacements[CaptionMouseOver];
    applyPosition(L"PressedPosition", m_captionPlacements[CaptionPressed]);
    applyPosition(L"GrayedPosition", m_captionPlacements[CaptionGrayed]);

    const std::wstring source = node.GetValue(L"Source", std::wstring());
    // Looks share the normal font unless their key names a different source.
    m_captionFonts[CaptionNormal] = BitmapFont::Create(source);
    const auto readFont = [&](const wchar_t* key) {
        const std::wstring name = node.GetValue(key, std::wstring());
        return name.empty() || name == source ? m_captionFonts[CaptionNormal] : BitmapFont::Create(name);
    };
    m_captionFonts[CaptionMouseOver] = readFont(L"MouseOverFont");
    m_captionFonts[CaptionPressed] = readFont(L"PressedFont");
    m_captionFonts[CaptionGrayed] = readFont(L"GrayedFont");
    ApplyCaptionState();
}

void TButton::ApplyCaptionState() {
    if (!m_caption) return;
    std::size_t look = CaptionNormal;
    // Mouse-over and highlighted share a look. While vanishing, the caption keeps whatever look it
    // had.
    switch (m_core->GetState()) {
    case impl::TButtonStateMouseOver:
    case impl::TButtonStateHighlighted:
        look = CaptionMouseOver;
        break;
    case impl::TButtonStatePressed:
        look = CaptionPressed;
        break;
    case impl::TButtonStateGrayed:
        look = CaptionGrayed;
        break;
    case impl::TButtonStateVanishing:
        return;
    default:
        break;
    }
    Text& text = *m_caption->GetText();
    text.GetPlacement() = m_captionPlacements[look];
    text.SetFontAndText(m_captionFonts[look], text.GetText());
    // A new layout draws opaque again.
    text.GetDrawer().SetAlpha(m_opacity);
}

void TButton::SetOpacity(float opacity) {
    m_opacity = opacity;
    // Opacity goes to the animation and to the caption, and is kept so ApplyCaptionState can apply
    // it again.
    m_core->GetAnimation().SetOpacity(opacity);
    if (m_caption) m_caption->GetText()->GetDrawer().SetAlpha(opacity);
}

void TButton::Update() {
    m_core->Update();
    if (m_caption) m_caption->Update();
}

void TButton::Draw() {
    m_core->Draw();
    // The caption is updated whether or not it is enabled, but drawn only when it is enabled.
    if (m_caption && m_caption->IsEnabled()) m_caption->Draw();
}

TButton::~TButton() {
    // The caption link, the parent censor and the event sink are undone so that the caption and
    // the core keep no pointer to the destroyed button.
    if (m_caption) m_caption->SetParentLink(nullptr);
    m_core->GetPlacement().ParentCensor = nullptr;
    m_core->RemoveEventSink(this);
}

void TButton::Reload() {
    if (m_caption) m_caption->Reload();
    const std::wstring source = GetLayoutNode()->GetValue(L"Source", std::wstring());
    // The caption is always reloaded, but the theme is reloaded only for a valid relative Source
    // containing "{lng}".
    if (source.find(L"{lng}") == std::wstring::npos || !IsValidLocatorText(source) ||
        ResourceLocator(source).IsAbsolute())
        return;
    GameContext& context = GetOwner()->GetContext();
    // The new theme keeps the priority of the current normal texture.
    const int priority = m_core->GetAnimation().GetTheme()->NormalTexture->GetPriority();
    RefCounterPtr<impl::TButtonTheme> theme = impl::TButtonTheme::Load(context, *GetLayoutNode(), L"", priority);
    RectI frame;
    theme->NormalTexture->GetFrameRect(frame, 0);
    m_core->SetTheme(theme);
    // The mask is rebuilt to the new theme's frame size.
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
    // An unchanged flag returns early, so UpdateState runs only on a real change; the other
    // setters below follow the same rule.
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
    // Vanishing can only be switched on here; nothing in this class clears it.
    if (m_core->Vanishing) return;
    m_core->Vanishing = true;
    m_core->UpdateState();
}

void TButton::DrawCore() {
    // Nothing is stamped and no sounds are handled while the animation is hidden.
    if (!m_core->GetAnimation().IsVisible()) return;
    m_core->GetAnimation().StampAsDrawn();
    m_core->DrawSounds();
}

void TButton::StateChanged(impl::TButtonCore*, int state) {
    ApplyCaptionState();
    // The caption follows the state even while the button is disabled; only the event is held
    // back.
    if (!IsEnabled()) return;
    // The local reference keeps the button alive if a sink releases it during the event.
    RefCounterPtr<TButton> self(this);
    FireEvent(&TButtonEventSink::StateChanged, this, state);
}

void TButton::Click(impl::TButtonCore*, int mouseButton) {
    if (!IsEnabled()) return;
    Log(LogInfo) << L"TButton click." << L" Mouse: " << GetMouseButtonName(mouseButton)
                 << (m_core->Grayed ? L". Grayed" : L"") << L". Id: " << GetLayoutNode()->GetPath();
    RefCounterPtr<TButton> self(this);
    // AnyClick fires for every mouse button, grayed or not; Click and RightClick fire only when
    // the button is not grayed, and other mouse buttons get only AnyClick.
    FireEvent(&TButtonEventSink::AnyClick, this, mouseButton);
    if (m_core->Grayed) return;
    if (mouseButton == MouseButtonLeft)
        FireEvent(&TButtonEventSink::Click, this);
    else if (mouseButton == MouseButtonRight)
        FireEvent(&TButtonEventSink::RightClick, this);
}

} // namespace vux

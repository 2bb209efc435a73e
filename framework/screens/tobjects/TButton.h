#pragma once
// vux::TButton: the clickable layout object, a button core with the public click and state events.

#include <array>

#include "core/EventSource.h"
#include "display/graphics/BitmapFont.h"
#include "display/graphics/Graphic.h"
#include "screens/tobjects/TButtonCore.h"
#include "screens/tobjects/TControl.h"
#include "screens/tobjects/TControlEventSinks.h"
#include "screens/tobjects/TParentObjectLink.h"
#include "screens/tobjects/TText.h"

namespace vux {

class TButton : public TControl,
                public Graphic,
                public EventSourceT<TButtonEventSink>,
                public TParentObjectLink,
                public impl::TButtonCoreEventSink {
public:
    // Keys: "TexturePriority", the theme keys ("Source" required), "SourceMask",
    // the placement keys, "Grayed", "Depressed".
    TButton(Screen* owner, SettingsNode* layoutNode);
    ~TButton() override;

    // Installs the factory of "TButton" in the registry; start-up calls it
    // with the other framework T-object types.
    static void Register();

    void Reload() override;
    TObject* Clone() override { return new TButton(GetOwner(), GetLayoutNode()); }
    void Update() override;
    void Draw() override;
    void GetGraphic(RefCounterPtr<Graphic>& out) override { out = m_core; }
    void ConnectControlListSink(TControlListEventSink* sink, bool connect) override;

    DrawStamp& GetDrawStamp() override { return m_core->GetDrawStamp(); }
    const GraphicPlacement& GetPlacement() const override { return m_core->GetPlacement(); }
    GraphicPlacement& GetPlacement() override { return m_core->GetPlacement(); }
    void GetRect(RectF& rect, bool resolved) override { m_core->GetRect(rect, resolved); }

    bool IsContainerEnabled() override { return IsEnabled(); }
    bool IsContainerInteractive() override { return IsInteractive(); }
    void GetContainerRect(RectF& rect) override { m_core->GetRect(rect, true); }

    // Each recomputes the state from the mouse when the value changes.
    void SetGrayed(bool grayed);
    void SetPressedLook(bool depressed);
    void SetHighlighted(bool highlighted);
    // One way: the button fades out (or plays its pressed frames once) and never clicks again.
    void SetVanishing();
    bool IsGrayed() const { return m_core->Grayed; }
    // The opacity of the picture and the caption (1 opaque); it stays through state changes.
    void SetOpacity(float opacity);
    float GetOpacity() const { return m_opacity; }

    // Stamps the picture as drawn without drawing it, so the button keeps taking the mouse.
    void DrawCore();

    impl::TButtonCore& GetCore() const { return *m_core; }
    // Null when the layout has no "Caption".
    void GetCaption(RefCounterPtr<TText>& out) const { out = m_caption; }

    void StateChanged(impl::TButtonCore* core, int state) override;
    void Click(impl::TButtonCore* core, int mouseButton) override;

private:
    enum CaptionLook : std::size_t { CaptionNormal, CaptionMouseOver, CaptionPressed, CaptionGrayed, CaptionLookCount };

    void LoadCaption(SettingsNode& node);
    // Placement and font of the caption for the core's state.
    void ApplyCaptionState();

    RefCounterPtr<impl::TButtonCore> m_core;
    RefCounterPtr<TText> m_caption;
    std::array<GraphicPlacement, CaptionLookCount> m_captionPlacements;
    std::array<RefCounterPtr<BitmapFont>, CaptionLookCount> m_captionFonts;
    float m_opacity = 1.0f;
};

} // namespace vux

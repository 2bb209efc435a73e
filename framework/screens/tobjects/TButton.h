#pragma once
// vux::TButton: the clickable layout object, a button core with the public click and state events.

#include "core/EventSource.h"
#include "display/graphics/Graphic.h"
#include "screens/tobjects/TButtonCore.h"
#include "screens/tobjects/TControl.h"
#include "screens/tobjects/TControlEventSinks.h"
#include "screens/tobjects/TParentObjectLink.h"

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
    void Update() override { m_core->Update(); }
    void Draw() override { m_core->Draw(); }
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

    // Stamps the picture as drawn without drawing it, so the button keeps taking the mouse.
    void DrawCore();

    impl::TButtonCore& GetCore() const { return *m_core; }

    void StateChanged(impl::TButtonCore* core, int state) override;
    void Click(impl::TButtonCore* core, int mouseButton) override;

private:
    RefCounterPtr<impl::TButtonCore> m_core;
};

} // namespace vux

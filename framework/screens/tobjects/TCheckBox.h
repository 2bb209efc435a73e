#pragma once
// vux::TCheckBox: a button with checked and unchecked pictures; a left click toggles it.

#include "core/EventSource.h"
#include "display/graphics/Graphic.h"
#include "screens/tobjects/TButtonCore.h"
#include "screens/tobjects/TControl.h"
#include "screens/tobjects/TControlEventSinks.h"
#include "screens/tobjects/TParentObjectLink.h"

namespace vux {

class TCheckBox : public TControl,
                  public Graphic,
                  public EventSourceT<TCheckBoxEventSink>,
                  public TParentObjectLink,
                  public impl::TButtonCoreEventSink {
public:
    // Keys: "TexturePriority", the theme keys read with "_true" and "_false"
    // ("Source" required), "SourceMask", the placement keys, the sounds
    // "SoundMouseover" and "SoundPressed".
    TCheckBox(Screen* owner, SettingsNode* layoutNode);
    ~TCheckBox() override;

    // Installs the factory of "TCheckBox" in the registry; start-up calls it
    // with the other framework T-object types.
    static void Register();

    void Reload() override;
    TObject* Clone() override { return new TCheckBox(GetOwner(), GetLayoutNode()); }
    void Update() override { m_core->Update(); }
    // The core's picture, then its sounds.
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

    // Swaps the pictures at once, keeping the mouse state; fires Changed on a change, from code too.
    void SetChecked(bool checked);

    impl::TButtonCore& GetCore() const { return *m_core; }

    void Click(impl::TButtonCore* core, int mouseButton) override;

    bool Checked = false;

private:
    RefCounterPtr<impl::TButtonTheme> m_trueTheme;
    RefCounterPtr<impl::TButtonTheme> m_falseTheme;
    RefCounterPtr<impl::TButtonCore> m_core;
};

} // namespace vux

/*
 * Two controls for the suites. ProbeControlButton fires the button events itself on Press, and a
 * control list connects its sink straight to the button's own event source. ProbeControlPanel
 * builds a child list from its layout node, makes itself the parent link of each child, and
 * subscribes m_relay to the children's control list. Outside sinks connect to that relay, so a
 * click on a button inside the panel reaches sinks connected to the panel. Neither control
 * updates, draws or has a graphic.
 */
#pragma once
// Controls for the suites: a button that clicks on request and a panel that holds groups and relays their events.

#include "core/EventSource.h"
#include "screens/tobjects/TControl.h"
#include "screens/tobjects/TControlList.h"
#include "screens/tobjects/TObjectContainer.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TParentObjectLink.h"

namespace vux::test {

class ProbeControlButton : public TControl, public EventSourceT<TButtonEventSink> {
public:
    using TControl::TControl;

    // What a button fires for a click with a mouse button (1 left, 2 right).
    void Press(int mouseButton) {
        auto* self = reinterpret_cast<TButton*>(this); // an opaque handle for the sinks
        // Button 2 fires RightClick; any other number, 1 or 3 alike, fires Click, and AnyClick
        // then follows with the number unchanged.
        if (mouseButton == 2)
            FireEvent(&TButtonEventSink::RightClick, self);
        else
            FireEvent(&TButtonEventSink::Click, self);
        FireEvent(&TButtonEventSink::AnyClick, self, mouseButton);
    }

    void ConnectControlListSink(TControlListEventSink* sink, bool connect) override {
        if (connect)
            AddEventSink(sink);
        else
            RemoveEventSink(sink);
    }

    void Reload() override {}
    TObject* Clone() override { return new ProbeControlButton(GetOwner(), GetLayoutNode()); }
    void Update() override {}
    void Draw() override {}
    void GetGraphic(RefCounterPtr<Graphic>& out) override { out.Reset(); }
};

class ProbeControlPanel : public TControl, public TParentObjectLink, public TObjectContainer {
public:
    ProbeControlPanel(Screen* owner, SettingsNode* node) : TControl(owner, node) {
        m_children = TObjectList::CreateFromNode(owner, node, LoadProgress());
        // Only the children loaded here get the link; objects added to the list later do not.
        for (const auto& child : m_children->GetObjects()) child->SetParentLink(this);
        m_children->GetControlList().AddEventSink(&m_relay);
    }
    // This runs in the destructor body, while m_children still holds the list the relay was added
    // to.
    ~ProbeControlPanel() override { m_children->GetControlList().RemoveEventSink(&m_relay); }

    bool IsPanel() const override { return true; }
    void ConnectControlListSink(TControlListEventSink* sink, bool connect) override {
        if (connect)
            m_relay.AddEventSink(sink);
        else
            m_relay.RemoveEventSink(sink);
    }

    bool IsContainerEnabled() override { return IsEnabled(); }
    bool IsContainerInteractive() override { return IsInteractive(); }
    void GetContainerRect(RectF& rect) override { rect = RectF(); }
    TObjectList& GetChildList() override { return *m_children; }

    void Reload() override {}
    // The clone loads a fresh child list from the same node rather than sharing the original's
    // children.
    TObject* Clone() override { return new ProbeControlPanel(GetOwner(), GetLayoutNode()); }
    void Update() override {}
    void Draw() override {}
    void GetGraphic(RefCounterPtr<Graphic>& out) override { out.Reset(); }

private:
    RefCounterPtr<TObjectList> m_children;
    TControlListEventRelay m_relay;
};

} // namespace vux::test

#pragma once
// vux::TPanel: a control that holds its own T-objects, anchors them on its rectangle and may fill or claim it.

#include "display/graphics/Graphic.h"
#include "display/window/MouseOverInfo.h"
#include "screens/tobjects/FillRect.h"
#include "screens/tobjects/TControl.h"
#include "screens/tobjects/TObjectContainer.h"
#include "screens/tobjects/TObjectFactory.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TObjectListEventSink.h"
#include "screens/tobjects/TParentObjectLink.h"

namespace vux {

class TPanel : public TControl,
               public Graphic,
               public TControlListEventRelay,
               public TParentObjectLink,
               public TObjectListEventSink,
               public TObjectContainer {
public:
    // Loads "Width", "Height", "ClickArea", the children of its own element and "BackgroundColor".
    TPanel(Screen* owner, SettingsNode* layoutNode);
    ~TPanel() override;

    void Reload() override;
    TObject* Clone() override;
    void Restart() override;
    void Update() override;
    void Draw() override;
    void GetGraphic(RefCounterPtr<Graphic>& out) override;

    // The placement's rectangle for Width × Height.
    void GetRect(RectF& rect, bool resolved) override;

    bool IsPanel() const override { return true; }
    void ConnectControlListSink(TControlListEventSink* sink, bool connect) override;

    bool IsContainerEnabled() override { return IsEnabled(); }
    bool IsContainerInteractive() override { return IsInteractive(); }
    void GetContainerRect(RectF& rect) override { GetRect(rect, true); }
    TObjectList& GetChildList() override { return *m_children; }

    // False while disabled; else the window point, mapped into the owner
    // screen's world, lies in the rectangle.
    bool IsUnderMouse(const MousePoint& point);
    void MouseOverQuery(MouseInput& input, MouseOverInfo& info) override;

    void Added(TObjectList* list, const std::vector<RefCounterPtr<TObject>>& objects) override;
    void Removed(TObjectList* list, const std::vector<RefCounterPtr<TObject>>& objects) override;

    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    bool IsClickArea() const { return m_clickArea; }
    const RefCounterPtr<FillRect>& GetBackground() const { return m_background; }

    // Installs the factories of "TPanel" and "TScrollPanel".
    static void RegisterType();

protected:
    // The panel's own drawing: background, its stamp, the children.
    void DrawPanel();

private:
    RefCounterPtr<TObjectList> m_children;
    RefCounterPtr<FillRect> m_background;
    float m_width = 0.0f;
    float m_height = 0.0f;
    bool m_clickArea = false;
};

namespace impl {

class TPanelFactory : public TObjectFactoryT<TPanel> {
public:
    TPanelFactory() : TObjectFactoryT<TPanel>(L"TPanel") {}
};

} // namespace impl

} // namespace vux

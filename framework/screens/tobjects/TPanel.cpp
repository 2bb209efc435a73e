// vux::TPanel: children, background, anchoring link and the mouse-over claim of a click area.

#include "screens/tobjects/TPanel.h"

#include <memory>

#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "display/image/WorldProjection.h"
#include "display/render/Renderer.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TControlList.h"
#include "screens/tobjects/TObjectRegistry.h"
#include "screens/tobjects/TScrollPanel.h"

namespace vux {

// A panel loads its size, its click-area flag and its child T-objects from its own layout element,
// then ties itself to them both ways. Each child's parent link points to the panel, and the
// panel's placement names the panel as ParentCensor. The panel listens to the child list, so Added
// and Removed keep parent links current, and it relays the list's control events to sinks attached
// through ConnectControlListSink. The destructor undoes each tie before releasing the children.
// Update copies the placement to the background before the children update, and DrawPanel draws
// background, stamp, then children, so children paint over the fill.
TPanel::TPanel(Screen* owner, SettingsNode* layoutNode) : TControl(owner, layoutNode) {
    const SettingsNode& node = *layoutNode;
    LoadPlacement(node, GetPlacement());
    m_width = ReadSettingValue<float>(node, L"Width", 0.0f);
    m_height = ReadSettingValue<float>(node, L"Height", 0.0f);
    m_clickArea = ReadSettingValue<bool>(node, L"ClickArea", false);
    m_children = TObjectList::CreateFromNode(owner, layoutNode, LoadProgress());
    for (const auto& child : m_children->GetObjects()) child->SetParentLink(this);
    GetPlacement().ParentCensor = this;
    m_children->AddEventSink(static_cast<TObjectListEventSink*>(this));
    m_children->GetControlList().AddEventSink(static_cast<TControlListEventRelay*>(this));
    const Color background = ReadSettingValue<Color>(node, L"BackgroundColor", Color(0, 0, 0, 0));
    // The default, fully transparent zero colour creates no FillRect, so m_background stays null
    // and both Update and DrawPanel skip it.
    if (!(background == Color(0, 0, 0, 0))) {
        m_background = new FillRect(owner->GetContext().GetRenderer().Get(), m_width, m_height, background);
        // The fill starts with the panel's placement, and Update copies it again each frame, so
        // later moves of the panel reach the fill as well.
        m_background->GetPlacement() = GetPlacement();
    }
}

TPanel::~TPanel() {
    m_children->RemoveEventSink(static_cast<TObjectListEventSink*>(this));
    m_children->GetControlList().RemoveEventSink(static_cast<TControlListEventRelay*>(this));
    for (const auto& child : m_children->GetObjects())
        if (child->GetParentLink() == this) child->SetParentLink(nullptr);
    GetPlacement().ParentCensor = nullptr;
    m_background = nullptr;
    m_children = nullptr;
}

void TPanel::Reload() {
    for (const auto& child : m_children->GetObjects()) child->Reload();
}

TObject* TPanel::Clone() { return new TPanel(GetOwner(), GetLayoutNode()); }

void TPanel::Restart() {
    for (const auto& child : m_children->GetObjects()) child->Restart();
}

void TPanel::Update() {
    if (m_background) m_background->GetPlacement() = GetPlacement();
    m_children->UpdateAll();
}

void TPanel::Draw() { DrawPanel(); }

void TPanel::DrawPanel() {
    if (m_background) m_background->Draw();
    // The stamp is taken after the background and before the children; MouseOverQuery claims the
    // mouse with this same stamp.
    StampDraw(*GetOwner()->GetContext().GetRenderer());
    m_children->DrawAll();
}

void TPanel::GetGraphic(RefCounterPtr<Graphic>& out) { out = static_cast<Graphic*>(this); }

void TPanel::GetRect(RectF& rect, bool resolved) { rect = GetPlacement().GetRect(m_width, m_height, resolved); }

void TPanel::ConnectControlListSink(TControlListEventSink* sink, bool connect) {
    if (connect)
        TControlListEventRelay::AddEventSink(sink);
    else
        TControlListEventRelay::RemoveEventSink(sink);
}

bool TPanel::IsUnderMouse(const MousePoint& point) {
    if (!IsEnabled()) return false;
    WorldProjection* projection = GetOwner()->GetWorldProjection();
    if (!projection) return false;
    // The mouse point is in window coordinates; mapping it into the owner screen's world puts it
    // in the same space as the resolved rectangle from GetRect.
    const ProjectionMapping mapping = WorldProjection::GetMapping(GetOwner()->GetContext().GetWindow(), *projection);
    const Vec2F world = WorldProjection::ScreenToWorld(point.X, point.Y, mapping);
    RectF rect;
    GetRect(rect, true);
    return rect.Contains(world.x, world.y);
}

void TPanel::MouseOverQuery(MouseInput& input, MouseOverInfo& info) {
    (void)input;
    // Only panels loaded with ClickArea claim the mouse; any other panel never claims it, whatever
    // lies under the point.
    if (m_clickArea && IsUnderMouse(MousePoint{info.X, info.Y})) info.Claim(GetDrawStamp());
}

void TPanel::Added(TObjectList* list, const std::vector<RefCounterPtr<TObject>>& objects) {
    (void)list;
    for (const auto& object : objects) object->SetParentLink(this);
}

void TPanel::Removed(TObjectList* list, const std::vector<RefCounterPtr<TObject>>& objects) {
    (void)list;
    for (const auto& object : objects) object->SetParentLink(nullptr);
}

void TPanel::RegisterType() {
    // The scroll panel's factory is installed by this same call, together with the plain panel's.
    TObjectRegistry::Instance().SetFactory(std::make_unique<impl::TPanelFactory>());
    TObjectRegistry::Instance().SetFactory(std::make_unique<impl::TScrollPanelFactory>());
}

} // namespace vux

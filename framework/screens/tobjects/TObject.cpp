// vux::TObject: what every object created from a screen layout has in common.
#include "screens/tobjects/TObject.h"

#include "core/SettingValue.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/PositionExpression.h"
#include "screens/tobjects/TParentObjectLink.h"

namespace vux {

// The owner's object count goes up here and down in the destructor, so it matches the live objects
// of that screen; with a null owner nothing is counted.
TObject::TObject(Screen* owner, SettingsNode* layoutNode) : m_owner(owner), m_layoutNode(layoutNode) {
    m_enabled = ReadSettingValue<bool>(*m_layoutNode, L"Enabled", true);
    if (m_owner) ++m_owner->m_ownedObjects;
}

TObject::~TObject() {
    if (m_owner) --m_owner->m_ownedObjects;
}

void TObject::AdjustPosition(std::int32_t horizontalAnchor, std::int32_t verticalAnchor, Vec2F& point) {
    // With both anchors AnchorNone the point is left as it is and no rectangle is read.
    if (horizontalAnchor == AnchorNone && verticalAnchor == AnchorNone) return;
    RectF rect;
    // The container's rectangle wins over the screen's; with neither a link nor an owner, the
    // default rectangle is used.
    if (m_parentLink)
        m_parentLink->GetContainerRect(rect);
    else if (m_owner)
        m_owner->GetRect(rect);
    AdjustByRect(rect, horizontalAnchor, verticalAnchor, point);
}

const std::wstring& TObject::GetName() {
    // Cached on first use: "Layouts/Main/Logo" gives "Logo", and a path with no slash is used
    // whole.
    if (m_name.empty()) {
        const std::wstring path = m_layoutNode->GetPath();
        const std::size_t slash = path.rfind(L'/');
        m_name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    }
    return m_name;
}

// A disabled container hides its children even when their own flag is true.
bool TObject::IsEnabled() { return m_enabled && (m_parentLink == nullptr || m_parentLink->IsContainerEnabled()); }

void TObject::LoadPlacement(const SettingsNode& node, GraphicPlacement& placement) {
    placement.MaintainIntegerPosition = ReadSettingValue<bool>(node, L"MaintainIntegerPosition", true);
    ParseCenterPair(ReadSettingValue<std::wstring>(node, L"Center", std::wstring()), placement.Center);
    ParsePlacementPosition(ReadSettingValue<std::wstring>(node, L"Position", std::wstring()), placement);
    ParsePositionPair(ReadSettingValue<std::wstring>(node, L"Translation", std::wstring()), placement.Translation);
}

} // namespace vux

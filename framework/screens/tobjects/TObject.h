#pragma once
// vux::TObject: what every object created from a screen layout has in common.

#include <cstdint>
#include <string>

#include "core/RefCounter.h"
#include "core/SettingsNode.h"
#include "display/graphics/Graphic.h"
#include "display/graphics/GraphicPlacement.h"

namespace vux {

class Screen;
class TParentObjectLink;

// Objects are counted; the owner screen is not: an object must not be kept
// beyond its screen (the screen checks this when it goes, in debug builds).
class TObject : public PositionCensor, public virtual RefCounter {
public:
    // Reads "Enabled" (default true) from the node and keeps a reference to it.
    TObject(Screen* owner, SettingsNode* layoutNode);
    ~TObject() override;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // Anchors on the container's rectangle, else on the owner screen's.
    void AdjustPosition(std::int32_t horizontalAnchor, std::int32_t verticalAnchor, Vec2F& point) override;
    // Re-reads language-dependent content.
    virtual void Reload() = 0;
    // A new, unreferenced object of the same type over the same owner and node.
    virtual TObject* Clone() = 0;
    virtual void Restart() {}
    virtual void Update() = 0;
    virtual void Draw() = 0;
    // Null for objects that draw nothing.
    virtual void GetGraphic(RefCounterPtr<Graphic>& out) = 0;

    // The last component of the layout node's path.
    const std::wstring& GetName();
    // Own flag and the container's.
    bool IsEnabled();
    bool GetOwnEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    Screen* GetOwner() const { return m_owner; }
    SettingsNode* GetLayoutNode() const { return m_layoutNode.Get(); }
    TParentObjectLink* GetParentLink() const { return m_parentLink; }
    void SetParentLink(TParentObjectLink* link) { m_parentLink = link; }

    // "MaintainIntegerPosition", "Center", "Position", "Translation"; the
    // placement's ParentCensor is left for the caller to set.
    static void LoadPlacement(const SettingsNode& node, GraphicPlacement& placement);

private:
    Screen* m_owner;
    std::wstring m_name;
    RefCounterPtr<SettingsNode> m_layoutNode;
    bool m_enabled = true;
    TParentObjectLink* m_parentLink = nullptr;
};

} // namespace vux

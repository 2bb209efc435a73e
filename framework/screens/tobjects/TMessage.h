#pragma once
// vux::TMessage: a message box's description kept in a layout.

#include "screens/core/MessageDescription.h"
#include "screens/tobjects/TObject.h"

namespace vux {

class TObjectList;

class TMessage : public TObject {
public:
    TMessage(Screen* owner, SettingsNode* layoutNode);

    // Header and message again; the picture again when its locator is language-dependent.
    void Reload() override;
    TObject* Clone() override { return new TMessage(GetOwner(), GetLayoutNode()); }
    void Update() override {}
    void Draw() override {}
    void GetGraphic(RefCounterPtr<Graphic>& out) override { out.Reset(); }

    const MessageDescription& GetDescription() const { return m_description; }

    static void RegisterType();

private:
    MessageDescription m_description;
};

// The list's message of that name (a clone's description), else the one read
// from the list's path + "/TMessage/" + name; the reader's result.
bool GetMessageDescription(const TObjectList& list, const std::wstring& name, MessageDescription& out);

} // namespace vux

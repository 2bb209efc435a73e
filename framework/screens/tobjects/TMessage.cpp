// TMessage: reading, reloading and finding the message descriptions of a layout.
#include "screens/tobjects/TMessage.h"

#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TObjectRegistry.h"

namespace vux {

TMessage::TMessage(Screen* owner, SettingsNode* layoutNode) : TObject(owner, layoutNode) {
    m_description.ReadFromNode(*layoutNode, owner);
}

void TMessage::Reload() {
    SettingsNode& node = *GetLayoutNode();
    m_description.ReadTextsFromNode(node);
    if (node.GetValue(L"SourceImage", std::wstring()).find(L"{lng}") == std::wstring::npos) return;
    // Only the picture is read again: buttons and sound stay as they were.
    MessageDescription fresh;
    fresh.ReadFromNode(node, GetOwner());
    m_description.Image = fresh.Image;
}

void TMessage::RegisterType() { RegisterTObjectType<TMessage>(L"TMessage"); }

bool GetMessageDescription(const TObjectList& list, const std::wstring& name, MessageDescription& out) {
    RefCounterPtr<TMessage> message;
    if (FindTObject(list, name, message)) {
        RefCounterPtr<TObject> clone(message->Clone());
        out = static_cast<TMessage&>(*clone).GetDescription();
        return true;
    }
    return MessageDescription::Load(list.GetPath() + L"/TMessage/" + name, out, list.GetOwner());
}

} // namespace vux

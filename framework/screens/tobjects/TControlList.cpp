// vux::TControlList: gathers the control events of one T-object list and relays them.
#include "screens/tobjects/TControlList.h"

#include "screens/tobjects/TControl.h"
#include "screens/tobjects/TObjectList.h"

namespace vux {

// The list subscription comes first, then each object already in the list is connected, so objects
// added later are still caught. The base TControl connects nothing; TEdit adds this list to its
// TextChanged sinks.
TControlList::TControlList(TObjectList& list) : m_list(list) {
    m_list.AddEventSink(this);
    for (const RefCounterPtr<TObject>& object : m_list.GetObjects()) Connect(object.Get(), true);
}

// Disconnects every object still in the list before leaving it, so no control keeps firing into
// this destroyed relay; m_list is a reference and must outlive this object.
TControlList::~TControlList() {
    for (const RefCounterPtr<TObject>& object : m_list.GetObjects()) Connect(object.Get(), false);
    m_list.RemoveEventSink(this);
}

void TControlList::Added(TObjectList* /*list*/, const std::vector<RefCounterPtr<TObject>>& objects) {
    for (const RefCounterPtr<TObject>& object : objects) Connect(object.Get(), true);
}

void TControlList::Removed(TObjectList* /*list*/, const std::vector<RefCounterPtr<TObject>>& objects) {
    for (const RefCounterPtr<TObject>& object : objects) Connect(object.Get(), false);
}

// The dynamic_cast skips list members that are not controls.
void TControlList::Connect(TObject* object, bool connect) {
    if (auto* control = dynamic_cast<TControl*>(object)) control->ConnectControlListSink(this, connect);
}

} // namespace vux

#pragma once
// vux::TControlList: gathers the control events of one T-object list and relays them.

#include "screens/tobjects/TControlEventSinks.h"
#include "screens/tobjects/TObjectListEventSink.h"

namespace vux {

class TObjectList;
class TObject;

class TControlList : public TControlListEventRelay, public TObjectListEventSink {
public:
    // Connects every control already in the list and follows its changes.
    explicit TControlList(TObjectList& list);
    ~TControlList() override;
    TControlList(const TControlList&) = delete;
    TControlList& operator=(const TControlList&) = delete;

    void Added(TObjectList* list, const std::vector<RefCounterPtr<TObject>>& objects) override;
    void Removed(TObjectList* list, const std::vector<RefCounterPtr<TObject>>& objects) override;

private:
    void Connect(TObject* object, bool connect);

    TObjectList& m_list;
};

} // namespace vux

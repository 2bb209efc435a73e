#pragma once
// Listener interface of a T-object list's additions and removals.

#include <vector>

#include "core/RefCounter.h"

namespace vux {

class TObject;
class TObjectList;

class TObjectListEventSink {
public:
    virtual ~TObjectListEventSink() = default;
    virtual void Added(TObjectList* list, const std::vector<RefCounterPtr<TObject>>& objects) {
        (void)list;
        (void)objects;
    }
    // Fired while the objects are still in the list.
    virtual void Removed(TObjectList* list, const std::vector<RefCounterPtr<TObject>>& objects) {
        (void)list;
        (void)objects;
    }
};

} // namespace vux

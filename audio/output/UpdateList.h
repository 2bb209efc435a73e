#pragma once
// Items ticked together; changes asked for during a tick are applied when it ends

#include <atomic>
#include <mutex>
#include <vector>

#include "base/cIUpdate.h"

namespace Kest {

// Items ticked together. Changes requested while a tick walks the list (from
// the tick itself or from another thread) are queued and applied when it ends.
class cUpdateList {
public:
    void Add(cIUpdate* item);
    void Remove(cIUpdate* item);
    void Tick();
    void Clear();

    size_t Size() const { return mItems.size(); }
    bool Contains(const cIUpdate* item) const;

private:
    void AcquireBusy();
    void ApplyPendingAndRelease();

    struct cPendingChange {
        cIUpdate* mItem;
        bool mAdd;
    };

    std::vector<cIUpdate*> mItems; // insertion order, duplicates allowed
    // Additions and removals in the order they were asked for: a pause and an
    // unpause during one tick must leave the item in the list.
    std::vector<cPendingChange> mPending;
    std::atomic<int> mBusy{0};
    // Guards the pending lists and the release of the busy flag together, so a
    // change queued by another thread is never lost between the two.
    std::mutex mPendingMutex;
};

} // namespace Kest

// Ticking a list of items, queueing changes asked for during a tick
#include "output/UpdateList.h"

#include <algorithm>
#include <thread>

namespace Kest {

namespace {
// Removes every copy, since mItems allows duplicates.
void RemoveAll(std::vector<cIUpdate*>& items, cIUpdate* item) {
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
}
} // namespace

void cUpdateList::Add(cIUpdate* item) {
    std::lock_guard<std::mutex> lock(mPendingMutex);
    // The busy flag is held by a running Tick or Clear, so the change waits in mPending. Holding
    // mPendingMutex keeps another Add or Remove from seeing the flag set by this one.
    if (mBusy.exchange(1, std::memory_order_acquire) != 0) {
        mPending.push_back({item, true});
        return;
    }
    mItems.push_back(item);
    mBusy.store(0, std::memory_order_release);
}

void cUpdateList::Remove(cIUpdate* item) {
    std::lock_guard<std::mutex> lock(mPendingMutex);
    if (mBusy.exchange(1, std::memory_order_acquire) != 0) {
        mPending.push_back({item, false});
        return;
    }
    RemoveAll(mItems, item);
    mBusy.store(0, std::memory_order_release);
}

// Spins, yielding, until no Add, Remove, Tick or Clear holds the flag.
void cUpdateList::AcquireBusy() {
    while (mBusy.exchange(1, std::memory_order_acquire) != 0) std::this_thread::yield();
}

// Applying and releasing under one mutex means a change queued by another thread either lands in
// this pass or finds the flag free afterwards.
void cUpdateList::ApplyPendingAndRelease() {
    std::lock_guard<std::mutex> lock(mPendingMutex);
    // Changes apply in the order asked for: an add then a remove leaves the item out, and a remove
    // then an add leaves it in.
    for (const cPendingChange& change : mPending) {
        if (change.mAdd)
            mItems.push_back(change.mItem);
        else
            RemoveAll(mItems, change.mItem);
    }
    mPending.clear();
    mBusy.store(0, std::memory_order_release);
}

void cUpdateList::Tick() {
    AcquireBusy();
    // Indexing, not iterators: the list itself cannot change until the tick ends.
    for (size_t i = 0; i < mItems.size(); ++i) mItems[i]->Update();
    ApplyPendingAndRelease();
}

// Clear also drops changes queued during a tick still in progress.
void cUpdateList::Clear() {
    AcquireBusy();
    mItems.clear();
    std::lock_guard<std::mutex> lock(mPendingMutex);
    mPending.clear();
    mBusy.store(0, std::memory_order_release);
}

bool cUpdateList::Contains(const cIUpdate* item) const {
    return std::find(mItems.begin(), mItems.end(), item) != mItems.end();
}

} // namespace Kest

// The singleton registry: linking holders newest first and destroying them in reverse order
#include "core/FrameworkSingleton.h"

#include "core/Log.h"

namespace vux {
namespace impl {
namespace {

SingletonHolder* g_head = nullptr;
int g_size = 0;

void Unlink(SingletonHolder& holder) {
    if (!holder.linked) return;
    if (g_head == &holder) g_head = holder.next;
    if (holder.previous) holder.previous->next = holder.next;
    if (holder.next) holder.next->previous = holder.previous;
    holder.previous = nullptr;
    holder.next = nullptr;
    holder.linked = false;
    --g_size;
}

SingletonHolder* FindNewestLive() {
    for (SingletonHolder* h = g_head; h; h = h->next)
        if (h->instance) return h;
    return nullptr;
}

} // namespace

void LinkSingleton(SingletonHolder& holder) {
    Unlink(holder);
    holder.previous = nullptr;
    holder.next = g_head;
    if (g_head) g_head->previous = &holder;
    g_head = &holder;
    holder.linked = true;
    ++g_size;
}

void UnregisterSingleton(SingletonHolder& holder) {
    Unlink(holder);
    // Deleted before the holder forgets it: a destructor that reaches its
    // own accessor still finds the instance instead of creating a new one.
    if (holder.instance) {
        delete holder.instance;
        holder.instance = nullptr;
    }
}

SingletonHolder* GetSingletonRegistryHead() { return g_head; }

int GetSingletonRegistrySize() { return g_size; }

} // namespace impl

void DestroyAllSingletons() {
    Log(LogInfo) << L"RuntimeEnvironment shutdown. All framework object will be destroyed now.";
    // Each step deletes the newest live instance, searching from the head
    // again, because a destructor may create a singleton (relinked at the
    // head) while the walk runs. Bounded, so singletons that keep creating
    // each other cannot hang the shut-down; the exit clean-up takes the rest.
    const long limit = 4L * (impl::GetSingletonRegistrySize() + 1) * (impl::GetSingletonRegistrySize() + 1);
    for (long step = 0; step < limit; ++step) {
        impl::SingletonHolder* holder = impl::FindNewestLive();
        if (!holder) break;
        delete holder->instance;
        holder->instance = nullptr;
    }
}

} // namespace vux

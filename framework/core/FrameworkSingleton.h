#pragma once
// Process-wide services: created on first use, linked newest first in one
// registry, deleted newest first by DestroyAllSingletons at the end of the
// run (or one by one at process exit).
//
// A singleton class derives from FrameworkSingleton and offers an accessor:
//     static Foo& Instance() { return vux::SingletonHolderT<Foo>::Instance(); }
// A private constructor needs `friend class vux::SingletonHolderT<Foo>;`.
// An interface's accessor returns the interface of its implementation:
//     System& System::Instance() { return SingletonHolderT<impl::SystemPosix>::Instance(); }

#include <cstdlib>

namespace vux {

class FrameworkSingleton {
public:
    FrameworkSingleton() = default;
    FrameworkSingleton(const FrameworkSingleton&) = delete;
    FrameworkSingleton& operator=(const FrameworkSingleton&) = delete;
    virtual ~FrameworkSingleton() = default;
};

namespace impl {

struct SingletonHolder {
    FrameworkSingleton* instance = nullptr;
    SingletonHolder* previous = nullptr; // newer
    SingletonHolder* next = nullptr;     // older
    bool linked = false;
};

// Links the holder at the head of the registry, unlinking it first when it
// is still linked from an earlier life of its instance.
void LinkSingleton(SingletonHolder& holder);
// Process-exit clean-up of one holder: unlinks it and deletes a live instance.
void UnregisterSingleton(SingletonHolder& holder);

SingletonHolder* GetSingletonRegistryHead();
int GetSingletonRegistrySize();

} // namespace impl

// Deletes every live singleton, newest first. Singletons created by the
// destructors meanwhile are newer still and deleted in the same call.
void DestroyAllSingletons();

template <class T>
class SingletonHolderT {
public:
    static T& Instance() {
        impl::SingletonHolder& holder = Holder();
        if (holder.instance == nullptr) {
            // Linked only after the constructor returns: a singleton whose
            // constructor uses another ends up newer than it.
            T* created = new T();
            m_typed = created;
            holder.instance = created;
            impl::LinkSingleton(holder);
        }
        return *m_typed;
    }

    // The live instance, or null; never creates one.
    static T* TryGet() { return Holder().instance ? m_typed : nullptr; }

    static bool IsAlive() { return Holder().instance != nullptr; }

    static impl::SingletonHolder& Holder() {
        static impl::SingletonHolder holder;
        static const bool registered = (std::atexit(&ExitCleanup) == 0);
        (void)registered;
        return holder;
    }

private:
    static void ExitCleanup() { impl::UnregisterSingleton(Holder()); }

    static inline T* m_typed = nullptr;
};

} // namespace vux

// Transitions registered by name at run time, beside the built-in kinds.
#include "screens/core/CustomTransitionRegistry.h"

namespace vux {

CustomTransitionRegistry& CustomTransitionRegistry::Instance() {
    return SingletonHolderT<CustomTransitionRegistry>::Instance();
}

// New factories go to the end, and Find scans from the front, so an earlier registration of the
// same name shadows later ones.
void CustomTransitionRegistry::Register(CustomTransitionFactory* factory) { m_factories.emplace_back(factory); }

void CustomTransitionRegistry::Unregister(const std::wstring& name) {
    for (auto it = m_factories.begin(); it != m_factories.end(); ++it) {
        // Null entries are skipped; the function returns right after erase, so the invalidated
        // iterator is never advanced.
        if (*it && (*it)->GetName() == name) {
            m_factories.erase(it);
            return;
        }
    }
}

RefCounterPtr<CustomTransitionFactory> CustomTransitionRegistry::Find(const std::wstring& name) const {
    for (const auto& factory : m_factories)
        if (factory && factory->GetName() == name) return factory;
    return nullptr;
}

} // namespace vux

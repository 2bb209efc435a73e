#pragma once
// Transitions registered by name at run time, beside the built-in kinds.

#include <string>
#include <vector>

#include "core/FrameworkSingleton.h"
#include "core/RefCounter.h"
#include "core/SettingsNode.h"
#include "screens/core/ScreenTransition.h"

namespace vux {

class CustomTransitionFactory : public virtual RefCounter {
public:
    // The "Type" text it serves, compared exactly.
    virtual std::wstring GetName() = 0;
    virtual void CreateTransition(Screen* screen, bool opening, ScreenTransition* previous, float duration,
                                  SettingsNode* element, RefCounterPtr<ScreenTransition>& out) = 0;
};

class CustomTransitionRegistry : public FrameworkSingleton {
public:
    static CustomTransitionRegistry& Instance();

    // No check for a second factory of the same name: the first one wins.
    void Register(CustomTransitionFactory* factory);
    // Removes the first factory of that name; nothing when there is none.
    void Unregister(const std::wstring& name);
    RefCounterPtr<CustomTransitionFactory> Find(const std::wstring& name) const;

private:
    friend class SingletonHolderT<CustomTransitionRegistry>;
    CustomTransitionRegistry() = default;

    std::vector<RefCounterPtr<CustomTransitionFactory>> m_factories;
};

} // namespace vux

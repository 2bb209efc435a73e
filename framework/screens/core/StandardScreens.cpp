// StandardScreens: the factories of the standard screens and the screens they made.
#include "screens/core/StandardScreens.h"

#include "core/Exception.h"

namespace vux {

StandardScreens::~StandardScreens() {
    for (auto& screen : m_screens) screen.Reset();
}

std::array<StandardScreens::Factory, StandardScreenCount>& StandardScreens::Factories() {
    static std::array<Factory, StandardScreenCount> factories;
    return factories;
}

StandardScreens::Factory StandardScreens::SetFactory(int index, Factory factory) {
    if (index < 0 || index >= StandardScreenCount)
        throw Exception(L"StandardScreens::SetFactory: no standard screen of index " + std::to_wstring(index) + L".");
    Factory previous = std::move(Factories()[static_cast<std::size_t>(index)]);
    Factories()[static_cast<std::size_t>(index)] = std::move(factory);
    return previous;
}

bool StandardScreens::GetScreen(int index, ScreenRefCounterPtr<Screen>& out) {
    if (index < 0 || index >= StandardScreenCount) return false;
    ScreenRefCounterPtr<Screen>& screen = m_screens[static_cast<std::size_t>(index)];
    if (!screen) {
        if (const Factory& factory = Factories()[static_cast<std::size_t>(index)]) {
            RefCounterPtr<Screen> made = factory(*m_manager);
            screen.Reset(made.Get());
        }
    }
    out.Reset(screen.Get());
    return true;
}

} // namespace vux

/*
 * Swaps the program's standard-screen factories in for the lifetime of this object and counts each
 * call per index. The constructor first takes every current factory out and saves it. It then lets
 * RegisterStandardScreens install the program's own factories. Each of those is taken out again
 * and wrapped in a lambda that bumps Builds before delegating. The destructor moves the saved
 * factories back. The lambdas capture this, so the scope must outlive any screen built through
 * them, which is why copying is deleted.
 */
#pragma once
// The program's standard-screen factories for one scope, each counting the screens it builds; the previous come back.

#include <array>
#include <cstddef>
#include <string>

#include "runtime/standard/StandardScreenFactories.h"
#include "screens/core/StandardScreens.h"

namespace vux::test {

class StandardScreenFactoryScope {
public:
    StandardScreenFactoryScope() {
        for (int i = 0; i < StandardScreenCount; ++i) m_previous[Slot(i)] = StandardScreens::SetFactory(i, {});
        RegisterStandardScreens();
        for (int i = 0; i < StandardScreenCount; ++i) {
            // SetFactory returns the factory it replaces, so this hands back the one
            // RegisterStandardScreens just installed, to be wrapped.
            StandardScreens::Factory program = StandardScreens::SetFactory(i, {});
            StandardScreens::SetFactory(
                i, [this, i, program](ScreenManager& manager, const std::wstring& path, LoadProgress progress) {
                    ++Builds[Slot(i)];
                    return program(manager, path, progress);
                });
        }
    }
    ~StandardScreenFactoryScope() {
        for (int i = 0; i < StandardScreenCount; ++i) StandardScreens::SetFactory(i, std::move(m_previous[Slot(i)]));
    }
    StandardScreenFactoryScope(const StandardScreenFactoryScope&) = delete;
    StandardScreenFactoryScope& operator=(const StandardScreenFactoryScope&) = delete;

    int TotalBuilds() const {
        int total = 0;
        for (const int count : Builds) total += count;
        return total;
    }

    // Factory calls per index.
    std::array<int, StandardScreenCount> Builds{};

private:
    static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

    std::array<StandardScreens::Factory, StandardScreenCount> m_previous;
};

} // namespace vux::test

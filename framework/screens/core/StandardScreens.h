#pragma once
// vux::StandardScreens: the nine standard screens of the "framework" area, each made on first use.

#include <array>
#include <functional>
#include <string>

#include "core/ScreenRefCounterPtr.h"
#include "screens/core/Screen.h"

namespace vux {

class MessageScreen;
class ScreenManager;

enum StandardScreenIndex : int {
    StandardScreenLoading = 0,
    StandardScreenMessage = 3,
    StandardScreenCount = 9,
};

class StandardScreens {
public:
    // Builds the screen of one index; the runtime installs them at start-up.
    using Factory = std::function<RefCounterPtr<Screen>(ScreenManager& manager)>;

    explicit StandardScreens(ScreenManager& manager) : m_manager(&manager) {}
    ~StandardScreens();
    StandardScreens(const StandardScreens&) = delete;
    StandardScreens& operator=(const StandardScreens&) = delete;

    // The screen of an index below 9, made on first use; false for other
    // indices. The reference stays empty while no factory is installed.
    bool GetScreen(int index, ScreenRefCounterPtr<Screen>& out);

    // Installs the factory of an index for every registry made afterwards; returns the one it displaces.
    static Factory SetFactory(int index, Factory factory);

private:
    static std::array<Factory, StandardScreenCount>& Factories();

    ScreenManager* m_manager;
    std::wstring m_area = L"framework";
    std::array<ScreenRefCounterPtr<Screen>, StandardScreenCount> m_screens;
};

} // namespace vux

#pragma once
// vux::StandardScreens: the registry of the nine standard screens of the "framework" section, each built on first use.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "screens/core/Screen.h"

namespace vux {

class ScreenManager;

enum StandardScreenIndex : int {
    StandardScreenLoading = 0,
    StandardScreenLanguage = 1,
    StandardScreenMenu = 2,
    StandardScreenMessage = 3,
    StandardScreenHighScores = 4,
    StandardScreenSettings = 5,
    StandardScreenNewPlayer = 6,
    StandardScreenSelectPlayer = 7,
    StandardScreenCredits = 8,
    StandardScreenCount = 9,
};

// Owned by the screen manager, which creates it on first use and deletes it
// at its shut-down. A filled slot keeps its screen (following it through a
// debug reload) until the registry goes.
class StandardScreens {
public:
    // Builds the screen of one index on the layout path the registry found;
    // the program installs one per index at start-up, since the screen
    // classes live above this library.
    using Factory =
        std::function<RefCounterPtr<Screen>(ScreenManager& manager, const std::wstring& layoutPath, LoadProgress)>;

    explicit StandardScreens(ScreenManager& owner);
    ~StandardScreens();
    StandardScreens(const StandardScreens&) = delete;
    StandardScreens& operator=(const StandardScreens&) = delete;

    // The screen of the index, built on first use and kept. False, with `out`
    // emptied, for an index outside 0..8, a missing layout or no factory.
    // Exceptions of a screen's construction pass through.
    bool GetScreen(int index, ScreenRefCounterPtr<Screen>& out);
    // GetScreen, then a checked cast: true only when the screen exists and is a T.
    template <class T>
    bool GetScreenAs(int index, ScreenRefCounterPtr<T>& out);
    // Builds every screen not built yet, screen i in the ninths i/9 to (i+1)/9
    // of the range; missing screens are skipped. Ends with the progress at 1.
    void LoadAll(LoadProgress progress);

    // Installs the factory of an index for every registry; returns the one it displaces.
    static Factory SetFactory(int index, Factory factory);
    // "Loading", "Language", ... as the layouts are named.
    static const wchar_t* GetName(int index);
    // Message, Settings, NewPlayer and SelectPlayer are popups, the rest screens.
    static bool IsPopup(int index);

private:
    // The layout path of the index, and whether that layout exists (logged when not).
    bool FindLayout(int index, std::wstring& path) const;
    bool CreateScreen(int index, ScreenRefCounterPtr<Screen>& out, LoadProgress progress);
    static std::vector<Factory>& Factories();

    std::wstring m_section = L"framework";
    ScreenManager* m_owner;
    std::vector<ScreenRefCounterPtr<Screen>> m_slots;
};

template <class T>
bool StandardScreens::GetScreenAs(int index, ScreenRefCounterPtr<T>& out) {
    ScreenRefCounterPtr<Screen> screen;
    out.Reset(GetScreen(index, screen) ? dynamic_cast<T*>(screen.Get()) : nullptr);
    return !out.IsNull();
}

} // namespace vux

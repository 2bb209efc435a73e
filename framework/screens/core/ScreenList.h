#pragma once
// vux::ScreenList: child screens under process-wide keys, relaying their events.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "screens/core/Screen.h"
#include "screens/core/ScreenEventSink.h"

namespace vux {

class ScreenList : public ScreenEventRelay, public virtual RefCounter {
public:
    using Predicate = std::function<bool(Screen*)>;

    ScreenList() = default;
    ~ScreenList() override;
    ScreenList(const ScreenList&) = delete;
    ScreenList& operator=(const ScreenList&) = delete;

    // Keys come from one counter for the whole run: 1, 2, ... never reused.
    std::int32_t Add(Screen* screen);
    Screen* Find(std::int32_t key) const;
    Screen* FindIf(const Predicate& predicate) const;
    void RemoveIf(const Predicate& predicate);
    void Clear();
    void GetScreens(std::vector<ScreenRefCounterPtr<Screen>>& screens) const;

    // Every screen, enabled or not.
    void SetActiveAll(bool active);
    // Enabled screens; over a snapshot taken first.
    void UpdateAll();
    // Enabled screens, on the live list.
    void PreDrawAll();
    void DrawAll();
    // Child i of n gets the fractions i/n to (i+1)/n of the range.
    void ReloadAll(LoadProgress progress);

    std::size_t GetCount() const { return m_entries.size(); }

private:
    struct Entry {
        std::int32_t Key = -1;
        ScreenRefCounterPtr<Screen> Child;
    };

    std::vector<Entry> m_entries;
};

} // namespace vux

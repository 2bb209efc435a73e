#pragma once
// Tidewell::TodoEntryList: the lines of one level's to-do list: which are shown, their fades, blinking and highlight,
// the finished-line sound, the tutor texts and the hints for lines that came undone.

#include <optional>
#include <vector>

#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "game/screens/hud/todo/TodoEntry.h"
#include "model/level/Level.h"

namespace vux {
class TScreen;
} // namespace vux

namespace Tidewell {

struct TodoListSettings;
class TodoEntryList;

class TodoEntryListEventSink {
public:
    virtual ~TodoEntryListEventSink() = default;
    // A shown line came undone for a reason the player should hear about (codes 1 to 4).
    virtual void OnUndoneHint(TodoEntryList* /*list*/, int /*code*/) {}
};

class TodoEntryList : public virtual vux::RefCounter,
                      public vux::EventSourceT<TodoEntryListEventSink>,
                      public CityCore::LevelEventSink {
public:
    static constexpr const wchar_t* kCompleteSound = L"TodoComplete";

    // The income line (when the level has a goal) and the level's tasks; the first DisplayListSize lines start
    // shown, lines done already are invisible from the start. `screen` plays the sounds; it outlives the list.
    TodoEntryList(vux::TScreen& screen, CityCore::Level& level, const TodoListSettings& settings);
    ~TodoEntryList() override;

    void GetVisibleTasks(CityCore::Level::TaskList& tasks) const;
    void FlashTasks(const CityCore::Level::TaskList& tasks, bool on);
    void HighlightTasks(const CityCore::Level::TaskList& tasks);

    void Update(float elapsed);
    void Draw();
    // The first shown, visible, open line with a tutor text not yet taken; it is marked taken.
    vux::RefCounterPtr<CityCore::TodoTask> TakeTutorTask();
    // Some open line is invisible: more is waiting than the list shows.
    bool HasHiddenOpenEntry() const;
    void RefreshTexts();
    // Sounds the finished-line sound at the next update (once, however many lines finished) unless `instant`.
    void RefreshDone(bool instant);

    const std::vector<vux::RefCounterPtr<TodoEntry>>& GetEntries() const { return m_entries; }
    CityCore::Level& GetLevel() const { return *m_level; }

    void GoalsDoneChanged(CityCore::Level* level) override;
    void TodoDoneChanged(CityCore::Level* level, const vux::RefCounterPtr<CityCore::TodoTask>& task,
                         CityCore::TodoVerifierEventSink::Reason undoneHint) override;
    void TodoChanged(CityCore::Level* level) override;

private:
    struct UndoneHint {
        vux::RefCounterPtr<CityCore::TodoTask> task;
        int code = 0;
    };

    vux::TScreen* m_screen;
    vux::RefCounterPtr<CityCore::Level> m_level;
    const TodoListSettings* m_settings;
    std::vector<vux::RefCounterPtr<TodoEntry>> m_entries;
    float m_top = 0.0f;
    std::optional<UndoneHint> m_pendingHint;
    bool m_completeSoundPending = false;
};

} // namespace Tidewell

// Tidewell::TodoEntryList: the lines of one level's to-do list.
#include "game/screens/hud/todo/TodoEntryList.h"

#include <algorithm>

#include "display/graphics/BitmapFontDrawer.h"
#include "display/graphics/Text.h"
#include "game/screens/hud/todo/TodoListSettings.h"
#include "model/content/LevelDescription.h"
#include "model/level/TodoTask.h"
#include "screens/core/TScreen.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TTavoSoundList.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

namespace {

// A null task, which is the income line's, never counts as listed, so the income line is never
// matched by task lists.
bool Contains(const CityCore::Level::TaskList& tasks, const vux::RefCounterPtr<CityCore::TodoTask>& task) {
    return task && std::find(tasks.begin(), tasks.end(), task) != tasks.end();
}

} // namespace

// Lines start shown by their index, the income line taking index 0 when present. With a goal and a
// DisplayListSize of 4, the income line and the first three tasks start shown and the rest wait
// hidden.
TodoEntryList::TodoEntryList(vux::TScreen& screen, CityCore::Level& level, const TodoListSettings& settings)
    : m_screen(&screen), m_level(&level), m_settings(&settings) {
    // The entry sample's y is the top that every Update lays the lines out from.
    m_top = settings.EntrySample->GetText()->GetPlacement().Position.y;
    int index = 0;
    if (level.HasDailyIncomeGoal()) {
        m_entries.emplace_back(new DailyIncomeTodoEntry(level, true, settings));
        index = 1;
    }
    CityCore::Level::TaskList tasks;
    level.GetTodoTasks(tasks);
    for (const auto& task : tasks) {
        m_entries.emplace_back(new TodoEntry(level, task, index < settings.DisplayListSize, settings));
        ++index;
    }
    // Instant, so lines done already vanish at once and no finished-line sound is queued at
    // creation; the sink is registered only after the lines exist.
    RefreshDone(true);
    level.AddEventSink(this);
}

// Undoes the AddEventSink of the constructor so the level does not call into a destroyed list.
TodoEntryList::~TodoEntryList() { m_level->RemoveEventSink(this); }

// Visible means a fade above zero, so lines still fading out count; the income line has no task
// and is skipped.
void TodoEntryList::GetVisibleTasks(CityCore::Level::TaskList& tasks) const {
    tasks.clear();
    for (const auto& entry : m_entries)
        if (entry->GetFade() > 0.0f && entry->GetTask()) tasks.push_back(entry->GetTask());
}

// An empty list with `on` false clears every line; otherwise only listed lines change. Turning on
// a line that is hidden or done leaves it not flashing, and an empty list with `on` true changes
// nothing.
void TodoEntryList::FlashTasks(const CityCore::Level::TaskList& tasks, bool on) {
    const bool everyLine = tasks.empty() && !on;
    for (const auto& entry : m_entries) {
        if (!everyLine && !Contains(tasks, entry->GetTask())) continue;
        const bool flash = on && entry->IsShown() && !entry->IsDone();
        entry->Flashing = flash;
        entry->FlashWanted = flash;
    }
}

// Every line is set, so lines not listed lose their highlight and an empty list clears all
// highlights.
void TodoEntryList::HighlightTasks(const CityCore::Level::TaskList& tasks) {
    for (const auto& entry : m_entries) entry->SetHighlighted(Contains(tasks, entry->GetTask()));
}

// The queued sound plays first, once per Update, however many lines finished.
void TodoEntryList::Update(float elapsed) {
    if (m_completeSoundPending) {
        m_completeSoundPending = false;
        m_screen->GetTObjectList().GetSoundList().Play(kCompleteSound);
    }
    // The shared blink phase runs down from 1 at FlashFrequency per second and restarts at 1 on
    // reaching zero: phase 0.3, frequency 1 and elapsed 0.5 give -0.2, so it becomes 1.
    float phase = m_settings->GetBlinkPhase() - m_settings->FlashFrequency * elapsed;
    if (phase <= 0.0f) phase = 1.0f;
    m_settings->SetBlinkPhase(phase);

    // A line is shown only if the line before it was, fewer than DisplayListSize lines are
    // visible, and its text fits above BottomLimit; once one line is refused, none after it is
    // shown.
    float y = m_top;
    int shownCount = 0;
    bool previousShown = true;
    int notify = 0;
    for (const auto& entry : m_entries) {
        const bool withinLimit =
            m_settings->BottomLimit <= 0.0f || y + entry->GetTextHeight() <= m_settings->BottomLimit;
        const bool show = previousShown && shownCount < m_settings->DisplayListSize && withinLimit;
        // Placed before its fade changes, at a y built from the earlier lines' fades of this
        // frame.
        entry->PlaceAt(y);
        entry->SetShown(show);
        entry->UpdateFade(elapsed);
        if (entry->GetFade() > 0.0f) {
            // A fading line makes room gradually and still counts against the list's size.
            y += entry->GetTextHeight() * entry->GetFade();
            ++shownCount;
        }
        // The pending hint is dropped when the loop reaches its task's line, but it is sent only
        // when that line is shown this frame.
        if (m_pendingHint && m_pendingHint->task && m_pendingHint->task == entry->GetTask()) {
            if (show) notify = m_pendingHint->code;
            m_pendingHint.reset();
        }
        previousShown = show;
    }
    // Fired after the whole layout so the sink sees the lines in their new places.
    if (notify != 0) FireEvent(&TodoEntryListEventSink::OnUndoneHint, this, notify);
}

// Invisible lines are skipped; drawing follows list order.
void TodoEntryList::Draw() {
    for (const auto& entry : m_entries)
        if (entry->GetFade() > 0.0f) entry->Draw();
}

// Skips lines already taken, done, hidden or invisible, the income line, and tasks without info or
// with UseTaskTutor off; marking it taken means each line gives its tutor at most once. Empty when
// none qualifies.
vux::RefCounterPtr<CityCore::TodoTask> TodoEntryList::TakeTutorTask() {
    for (const auto& entry : m_entries) {
        if (entry->TutorTaken || entry->IsDone() || !entry->IsShown() || entry->GetFade() <= 0.0f) continue;
        const auto& task = entry->GetTask();
        if (!task || !task->info || !task->info->UseTaskTutor) continue;
        entry->TutorTaken = true;
        return task;
    }
    return {};
}

// A line not yet faded in counts, even when it is being shown this very frame.
bool TodoEntryList::HasHiddenOpenEntry() const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const auto& entry) { return entry->GetFade() <= 0.0f && !entry->IsDone(); });
}

void TodoEntryList::RefreshTexts() {
    for (const auto& entry : m_entries) entry->RefreshText();
}

// The income line asks the level for the daily-income goal, every other line for its task.
void TodoEntryList::RefreshDone(bool instant) {
    bool finished = false;
    for (const auto& entry : m_entries) {
        const bool was = entry->IsDone();
        const bool done =
            entry->GetTask() ? m_level->IsTodoDone(entry->GetTask()) : m_level->IsDailyIncomeGoalReached();
        entry->SetDone(done, instant);
        // Only a change from open to done counts; a line coming undone queues no sound.
        if (!instant && !was && done) finished = true;
    }
    // Heard at the next frame: lines that finish in the same step of the game (each with its own event) sound once.
    if (finished) m_completeSoundPending = true;
}

void TodoEntryList::GoalsDoneChanged(CityCore::Level* /*level*/) {
    // Texts first, so a line that finishes is shown with its current wording.
    RefreshTexts();
    RefreshDone(false);
}

void TodoEntryList::TodoDoneChanged(CityCore::Level* /*level*/, const vux::RefCounterPtr<CityCore::TodoTask>& task,
                                    CityCore::TodoVerifierEventSink::Reason undoneHint) {
    RefreshDone(false);
    // A general reason gives no hint, and while a hint waits, later ones are ignored until Update
    // consumes it.
    if (undoneHint != CityCore::TodoVerifierEventSink::ReasonGeneral && !m_pendingHint)
        m_pendingHint = UndoneHint{task, static_cast<int>(undoneHint)};
}

// Only the wording changes; done states and sounds are left alone.
void TodoEntryList::TodoChanged(CityCore::Level* /*level*/) { RefreshTexts(); }

} // namespace Tidewell

#pragma once
// Tidewell::TodoScreen: the level's to-do list, a panel of the head-up display: the lines, "MoreTodo", the tutor texts
// of the lines and the hints for lines that came undone.

#include "game/cityview/TodoTaskPresenter.h"
#include "game/screens/hud/CityUISubScreen.h"
#include "game/screens/hud/todo/TodoEntryList.h"
#include "game/screens/hud/todo/TodoListSettings.h"
#include "model/play/PlayCity.h"

namespace vux {
class TImage;
} // namespace vux

namespace Tidewell {

class PlayCityContext;

class TodoScreen : public CityUISubScreen,
                   public TodoTaskPresenter,
                   public CityCore::PlayCityEventSink,
                   public TodoEntryListEventSink {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Screens/Interface/Screens/Todo";
    static constexpr float kDefaultTutorShowDelay = 2.0f;
    static constexpr float kMinTutorShowDelay = 0.5f;

    // Raises the not-found error without "EntrySample", "UndoneSample", "DoneSample" or "MoreTodo".
    TodoScreen(PlayCityContext& context, vux::ScreenManager& manager, vux::LoadProgress progress);
    ~TodoScreen() override;

    void GetVisibleTasks(CityCore::Level::TaskList& tasks) override;
    void FlashTasks(const CityCore::Level::TaskList& tasks, bool on) override;
    void HighlightTasks(const CityCore::Level::TaskList& tasks) override;

    void Update() override;
    void Draw() override;
    // A committed language change writes the lines anew.
    void LanguageChanged(vux::Locale& locale, bool temporary) override;

    // The task's tutor text in the hint panel; false when the panel is busy. While the tutorial runs nothing is shown
    // and the text counts as handled.
    bool ShowTaskTutor(const vux::RefCounterPtr<CityCore::TodoTask>& task);

    // A new list for the level of every new state; a level's end drops the waiting tutor text.
    using vux::TButtonEventSink::StateChanged;
    void StateChanged(CityCore::PlayCity* city, int flags) override;
    void LevelOver(CityCore::PlayCity* city) override;
    void OnUndoneHint(TodoEntryList* list, int code) override;

    TodoEntryList& GetList() const { return *m_list; }
    const TodoListSettings& GetSettings() const { return m_settings; }
    vux::TImage& GetMorePicture() const { return *m_more; }
    float GetTutorShowDelay() const { return m_tutorShowDelay; }
    const vux::RefCounterPtr<CityCore::TodoTask>& GetTutorTask() const { return m_tutorTask; }

private:
    void CreateList();

    vux::RefCounterPtr<PlayCityContext> m_context;
    TodoListSettings m_settings;
    vux::RefCounterPtr<TodoEntryList> m_list;
    vux::RefCounterPtr<vux::TImage> m_more;
    float m_tutorShowDelay = kDefaultTutorShowDelay;
    float m_tutorCountdown = 0.0f;
    vux::RefCounterPtr<CityCore::TodoTask> m_tutorTask;
};

} // namespace Tidewell

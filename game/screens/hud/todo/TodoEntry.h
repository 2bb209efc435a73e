#pragma once
// Tidewell::TodoEntry and Tidewell::DailyIncomeTodoEntry: one line of the to-do list, its tick picture and its fade.

#include <string>

#include "core/RefCounter.h"

namespace CityCore {
class Level;
class TodoTask;
} // namespace CityCore

namespace vux {
class TImage;
class TText;
} // namespace vux

namespace Tidewell {

struct TodoListSettings;

class TodoEntry : public virtual vux::RefCounter {
public:
    // `task` is null for the income line. A line that starts shown is fully visible at once.
    TodoEntry(CityCore::Level& level, const vux::RefCounterPtr<CityCore::TodoTask>& task, bool shown,
              const TodoListSettings& settings);
    ~TodoEntry() override;

    virtual std::wstring GetText() const;
    void RefreshText();
    // A finished shown line stays for the done hide delay, then fades; `instant` makes it gone at once.
    void SetDone(bool done, bool instant);
    // Flashing and highlighted lines show the blink phase and keep their fade.
    void UpdateFade(float elapsed);
    // Highlighted: fully visible in the recall font; otherwise back to the last fade in the normal font.
    void SetHighlighted(bool highlighted);
    // The list's choice of the line: a line coming into view fades in (or flashes at once when it is to flash); a
    // line leaving it fades out and stops flashing.
    void SetShown(bool shown);
    // The text's and the picture's top; the picture keeps its offset from the text.
    void PlaceAt(float y);
    float GetTextHeight() const;
    void Draw();

    const vux::RefCounterPtr<CityCore::TodoTask>& GetTask() const { return m_task; }
    vux::TText& GetTextObject() const { return *m_text; }
    vux::TImage& GetPicture() const { return *m_picture; }
    bool IsDone() const { return m_done; }
    bool IsHighlighted() const { return m_highlighted; }
    bool IsShown() const { return m_shown; }
    float GetFade() const { return m_fade; }
    float GetFadeDirection() const { return m_direction; }
    float GetHideCountdown() const { return m_hideCountdown; }

    // Blinks now; set by the list and cleared when the line is done or leaves the view.
    bool Flashing = false;
    // Blinks whenever it is shown.
    bool FlashWanted = false;
    // The line's tutor text has been scheduled.
    bool TutorTaken = false;

protected:
    CityCore::Level& GetLevel() const { return *m_level; }

private:
    void SetPictureSample(bool done);

    vux::RefCounterPtr<CityCore::Level> m_level;
    vux::RefCounterPtr<CityCore::TodoTask> m_task;
    const TodoListSettings* m_settings;
    bool m_done = false;
    bool m_highlighted = false;
    vux::RefCounterPtr<vux::TText> m_text;
    vux::RefCounterPtr<vux::TImage> m_picture;
    float m_pictureOffset = 0.0f;
    bool m_shown = false;
    // 0 invisible to 1 fully visible; it may overshoot by one step.
    float m_fade = 0.0f;
    float m_direction = -1.0f;
    float m_hideCountdown = 0.0f;
    float m_lastFade = 0.0f;
};

// The line of the level's daily-income goal.
class DailyIncomeTodoEntry : public TodoEntry {
public:
    static constexpr const wchar_t* kTextId = L"Screens/Interface/Screens/Todo/DailyProfitTodo";

    DailyIncomeTodoEntry(CityCore::Level& level, bool shown, const TodoListSettings& settings);

    // The project text with "{money}" replaced by the goal.
    std::wstring GetText() const override;
};

} // namespace Tidewell

#pragma once
// Tidewell::HintBuilder and Tidewell::TodoHintBuilder: one rule of the hint button each, and what the rules share.

#include <cstdint>
#include <string>

#include "core/RefCounter.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/TutorScreen.h"
#include "model/level/TodoTask.h"
#include "model/play/PlayCity.h"

namespace Tidewell {

class HintBuilder : public virtual vux::RefCounter {
public:
    HintBuilder(CityScreen* cityScreen, std::wstring key) : m_cityScreen(cityScreen), m_key(std::move(key)) {}
    HintBuilder(const HintBuilder&) = delete;
    HintBuilder& operator=(const HintBuilder&) = delete;

    // Writes the hint, or the empty text when the rule has nothing to say. A
    // builder that points at a building stores a new handler in `handler`, and
    // only when it has a text.
    virtual void GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>& handler) = 0;

    // The project text "Hints/<key>/<caseName>".
    std::wstring GetHintText(const std::wstring& caseName) const;

    const std::wstring& GetKey() const { return m_key; }
    CityScreen& GetCityScreen() const { return *m_cityScreen; }
    CityCore::PlayCity& GetPlayCity() const { return m_cityScreen->GetPlayCity(); }

    // What the rules read of the running game.
    int GetPermits() const;
    // StartYear + the level number - 1.
    int GetCurrentYear() const;
    // Guests × 100 / lodging places; 0 without places.
    double GetOccupancy() const;
    int GetStars() const;
    std::int64_t GetBalance() const;
    // The open to-do tasks of an action (TodoTask::kActionBuild ...), in the level's order.
    CityCore::Level::TaskList GetOpenTasks(int action) const;
    // The buildings of a type, in the city's order.
    CityCore::Level::BuildingRefs GetBuildingsOfType(const std::wstring& typeId) const;
    // Glides the map to a world point at the tutorial's speed.
    void ScrollTo(CityCore::FloatPair point) const;

private:
    vux::RefCounterPtr<CityScreen> m_cityScreen;
    std::wstring m_key;
};

class TodoHintBuilder : public HintBuilder {
public:
    // Reads "GameParameters/TodoTasks/NearbyDistance" (4 cells by default).
    TodoHintBuilder(CityScreen* cityScreen, std::wstring key);

    int GetNearbyDistance() const { return m_nearbyDistance; }

private:
    int m_nearbyDistance = 4;
};

// The builder's text of the case with the task's placeholders filled in:
// "{BUILDING OF THE TASK}", "{NEARBY CONDITION BUILDING}" and "{FARAWAY CONDITION BUILDING}".
std::wstring FormatTodoHint(const std::wstring& caseName, const HintBuilder& builder,
                            const vux::RefCounterPtr<CityCore::TodoTask>& task);

} // namespace Tidewell

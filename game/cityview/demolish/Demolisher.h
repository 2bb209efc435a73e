#pragma once
// Tidewell::Demolisher: the demolish mode's game logic on its own running game: the running demolitions, the
// counters and the clock of a run.

#include <vector>

#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "game/cityview/demolish/DemolisherEventSink.h"
#include "model/buildings/Building.h"
#include "model/play/PlayCity.h"

namespace Tidewell {

class Demolisher : public virtual vux::RefCounter,
                   public vux::EventSourceT<DemolisherEventSink>,
                   public CityCore::PlayCityEventSink {
public:
    using Demolitions = std::vector<vux::RefCounterPtr<CityCore::Building>>;

    static constexpr const wchar_t* kSettingsPath = L"GameParameters/DemolishMode";
    static constexpr int kDefaultStartDecade = 2;
    static constexpr int kDefaultPenaltyTime = 5;

    // Reads the settings (throws when "GameParameters/DemolishMode" is missing) and listens to the game.
    explicit Demolisher(CityCore::PlayCity& playCity);
    ~Demolisher() override;
    Demolisher(const Demolisher&) = delete;
    Demolisher& operator=(const Demolisher&) = delete;

    // "StartDecade" and "PenaltyTime"; throws when the settings node is missing.
    void LoadSettings();

    // One frame of a running demolisher: the clock, every demolition in click order, then the announcements.
    void Update(float dt);
    // Starts demolishing the building; a building already being demolished stays where it is in the list.
    void Demolish(const vux::RefCounterPtr<CityCore::Building>& building);

    // A new run: counters and clock at zero, no demolitions and the clock stopped, so that nothing left from an
    // abandoned run (buildings of the previous copy of the city) is advanced or counted. Announces the progress.
    void BeginRun();
    // Starts the clock of the run.
    void SetRunning(bool running) { m_running = running; }
    // A click that hit no building: counted and charged with the penalty time.
    void AddMissedClick();

    // The pause request of the game (the stop watch's "Menu") is relayed as a quit request.
    void MenuRequested(CityCore::PlayCity* city) override;

    CityCore::PlayCity& GetPlayCity() const { return *m_playCity; }
    int GetStartDecade() const { return m_startDecade; }
    int GetPenaltyTime() const { return m_penaltyTime; }
    bool IsRunning() const { return m_running; }
    int GetDemolishedCount() const { return m_demolishedCount; }
    int GetMissedClicks() const { return m_missedClicks; }
    float GetSpentTime() const { return m_spentTime; }
    const Demolitions& GetDemolitions() const { return m_demolitions; }
    // Buildings still standing in the demolish game's city.
    int GetBuildingsLeft() const;

private:
    vux::RefCounterPtr<CityCore::PlayCity> m_playCity;
    int m_startDecade = 1;
    int m_penaltyTime = 0;
    bool m_running = false;
    int m_demolishedCount = 0;
    int m_missedClicks = 0;
    float m_spentTime = 0.0f;
    Demolitions m_demolitions;
};

} // namespace Tidewell

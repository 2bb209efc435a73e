#pragma once
// The running game: owns every component of the city model and saves and
// restores them as named game states.

#include <string>
#include <vector>

#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "core/XmlNode.h"
#include "model/BankAccount.h"
#include "model/BuildLicense.h"
#include "model/CityClock.h"
#include "model/CityModel.h"
#include "model/CityStatistics.h"
#include "model/ExpertBonus.h"
#include "model/GroundMap.h"
#include "model/SavedValues.h"
#include "model/ServicePayment.h"
#include "model/TutorMode.h"

namespace CityCore {

class PlayCity;
class BuildingOffice;
class PlayTaskQueue;

class PlayCityEventSink {
public:
    // Flags of StateChanged.
    static constexpr int kStateReplaced = 1;
    static constexpr int kLevelChanged = 2;
    static constexpr int kDecadeChanged = 4;

    virtual ~PlayCityEventSink() = default;
    virtual void Entered(PlayCity* /*city*/) {}
    virtual void Exited(PlayCity* /*city*/) {}
    virtual void StateChanged(PlayCity* /*city*/, int /*flags*/) {}
    virtual void LevelOver(PlayCity* /*city*/) {}
    virtual void ValuesChanged(PlayCity* /*city*/) {}
    virtual void BuildingsChanged(PlayCity* /*city*/) {}
    virtual void NotEnoughMoney(PlayCity* /*city*/) {}
    // Fired by the presentation when the player asks for the pause menu.
    virtual void MenuRequested(PlayCity* /*city*/) {}
    virtual void AutoSaveFailed(PlayCity* /*city*/, std::wstring /*message*/) {}
};

class PlayCity : public virtual vux::RefCounter,
                 public vux::EventSourceT<PlayCityEventSink>,
                 public vux::XmlSerializable,
                 public BankAccountEventSink,
                 public CityClockEventSink {
public:
    static constexpr const wchar_t* kDefaultGroundMap = L"Varno";
    static constexpr int kMaxLevelNumber = 100000;

    // Reads the start conditions and creates the components.
    explicit PlayCity(bool demolishMode = false);
    ~PlayCity() override;
    PlayCity(const PlayCity&) = delete;
    PlayCity& operator=(const PlayCity&) = delete;

    bool IsDemolishMode() const { return m_demolishMode; }

    // The current level's number, from 1.
    int GetLevelIndex() const { return m_levelIndex; }
    void SetLevelIndex(int levelIndex) { m_levelIndex = levelIndex; }
    int GetStartLevel() const { return m_startLevel; }
    const std::vector<int>& GetLevelSequence() const { return m_levelSequence; }
    std::int64_t GetStartBalance() const { return m_startBalance; }
    const std::wstring& GetGroundMapName() const { return m_groundMapName; }

    const vux::RefCounterPtr<CityClock>& GetClock() const { return m_clock; }
    const vux::RefCounterPtr<GroundMap>& GetGroundMap() const { return m_groundMap; }
    const vux::RefCounterPtr<BankAccount>& GetBankAccount() const { return m_bankAccount; }
    const vux::RefCounterPtr<BuildLicense>& GetBuildLicense() const { return m_buildLicense; }
    const vux::RefCounterPtr<CityModel>& GetCityModel() const { return m_cityModel; }
    const vux::RefCounterPtr<CityStatistics>& GetStatistics() const { return m_statistics; }
    const vux::RefCounterPtr<ExpertBonus>& GetExpertBonus() const { return m_expertBonus; }
    const vux::RefCounterPtr<TutorMode>& GetTutorMode() const { return m_tutorMode; }
    const vux::RefCounterPtr<BuildingOffice>& GetBuildingOffice() const { return m_buildingOffice; }
    // The actor's planned-task queue, registered by the actor; null without one.
    PlayTaskQueue* GetTaskQueue() const { return m_taskQueue; }
    void SetTaskQueue(PlayTaskQueue* queue) { m_taskQueue = queue; }
    const vux::RefCounterPtr<ServicePayment>& GetServicePayment() const { return m_servicePayment; }

    FloatPair GetViewCenterCell() const { return m_viewCenterCell; }
    void SetViewCenterCell(FloatPair cell) { m_viewCenterCell = cell; }

    // Writes and reads one state in the active player's data. Nothing is
    // written in demolish mode.
    void SaveGameState(const std::wstring& stateId);
    void LoadGameState(const std::wstring& stateId);

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

    void BalanceChanged(BankAccount* account, BalanceChange change) override;

private:
    void ReadStartConditions();
    void LoadComponents(vux::XmlNode& node, CityClock& clock, BankAccount& account, BuildLicense& license,
                        FloatPair& viewCenterCell);

    bool m_demolishMode;
    int m_levelIndex = 1;
    int m_startLevel = 1;
    std::vector<int> m_levelSequence;
    std::int64_t m_startBalance = 1;
    std::wstring m_groundMapName = kDefaultGroundMap;
    FloatPair m_viewCenterCell{-1.0f, -1.0f};

    vux::RefCounterPtr<CityClock> m_clock;
    vux::RefCounterPtr<GroundMap> m_groundMap;
    vux::RefCounterPtr<BankAccount> m_bankAccount;
    vux::RefCounterPtr<BuildLicense> m_buildLicense;
    vux::RefCounterPtr<CityModel> m_cityModel;
    vux::RefCounterPtr<CityStatistics> m_statistics;
    vux::RefCounterPtr<ExpertBonus> m_expertBonus;
    vux::RefCounterPtr<TutorMode> m_tutorMode;
    vux::RefCounterPtr<BuildingOffice> m_buildingOffice;
    PlayTaskQueue* m_taskQueue = nullptr;
    vux::RefCounterPtr<ServicePayment> m_servicePayment;
};

} // namespace CityCore

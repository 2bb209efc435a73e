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
#include "model/GroundMap.h"
#include "model/SavedValues.h"

namespace CityCore {

class PlayCity;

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
};

} // namespace CityCore

#pragma once
// The state records of one building: construction, demolition, aging,
// painting and click management (services). Each record advances when tasks,
// the running game or the city model drive it and announces what matters
// through its building's events.

#include <cstdint>

#include "core/XmlSerializable.h"
#include "model/base/CityTime.h"
#include "model/base/EnumNames.h"

namespace CityCore {

class Building;

class BuildingBuildState : public vux::XmlSerializable {
public:
    explicit BuildingBuildState(Building& building) : m_building(&building) {}
    BuildingBuildState(const BuildingBuildState&) = delete;
    BuildingBuildState& operator=(const BuildingBuildState&) = delete;

    void Advance(float dt, const CityTime& time);
    void SetProgress(float value, const CityTime& time);

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

    bool IsUpgrade = false;
    CityTime BuildStartTime;
    float BuildProgress = 0.0f;

private:
    Building* m_building;
};

class BuildingDemolishState : public vux::XmlSerializable {
public:
    explicit BuildingDemolishState(Building& building) : m_building(&building) {}
    BuildingDemolishState(const BuildingDemolishState&) = delete;
    BuildingDemolishState& operator=(const BuildingDemolishState&) = delete;

    void Update(float dt);

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

    float DemolishProgress = 0.0f;

private:
    Building* m_building;
};

class BuildingAgingState : public vux::XmlSerializable {
public:
    explicit BuildingAgingState(Building& building) : m_building(&building) {}
    BuildingAgingState(const BuildingAgingState&) = delete;
    BuildingAgingState& operator=(const BuildingAgingState&) = delete;

    // Aging follows the level number alone, not the building's age.
    void Update(int levelNumber);
    // A building whose countdown ran out stays closed for good.
    bool IsExpired() const { return Started && Countdown == 0; }

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

    bool Started = false;
    int Countdown = 0;

private:
    Building* m_building;
};

class BuildingPaintState : public vux::XmlSerializable {
public:
    explicit BuildingPaintState(Building& building) : m_building(&building) {}
    BuildingPaintState(const BuildingPaintState&) = delete;
    BuildingPaintState& operator=(const BuildingPaintState&) = delete;

    bool IsWaitingForColor() const;
    // The player's pick: the one path shared by the view, the tutorial and
    // scripted players. The old colour stays until the new painting ends.
    void ChooseColor(BuildingColor color);
    void Advance(float dt, const CityTime& time);
    // Used when an upgrade keeps the old building's colour.
    void PaintAtOnce(BuildingColor color, const CityTime& time);
    void SetProgress(float value, const CityTime& time);

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

    bool SelectColorWaiting = true;
    BuildingColor Color = ColorNone;
    BuildingColor ColorInProgress = ColorNone;
    float PaintProgress = 0.0f;
    CityTime PaintEndTime;

private:
    Building* m_building;
};

class BuildingClickState : public vux::XmlSerializable {
public:
    explicit BuildingClickState(Building& building) : m_building(&building) {}
    BuildingClickState(const BuildingClickState&) = delete;
    BuildingClickState& operator=(const BuildingClickState&) = delete;

    bool CanRequest(ClickManagementKind kind) const;
    void Request(ClickManagementKind kind);
    void SetManagement(ClickManagementKind kind, float overdue);
    // One frame of waiting for the player: the pending service grows overdue.
    void AdvanceOverdue(float dt);
    // The player paid for the pending service: it starts. False, changing
    // nothing, when no service waits, so one click is accepted only once.
    bool Accept();
    void Advance(float dt, const CityTime& time);
    std::int64_t GetCost() const;
    CityTime GetLastManagementTime() const;

    // A service is requested and not yet started.
    bool IsPending() const { return Management != -1 && !ManagementStarted; }
    bool IsOverdue() const { return OverdueProgress >= 1.0f; }

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

    ClickManagementKind Management = ClickNone;
    float OverdueProgress = 0.0f;
    float ManageProgress = 1.0f;
    bool ManagementStarted = false;
    CityTime LastManagementTime;

private:
    Building* m_building;
};

} // namespace CityCore

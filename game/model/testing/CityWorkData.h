/*
 * Holds one XML catalogue of building types as a raw string literal, covering the lodging,
 * recreation and leisure categories. The types differ in which optional services they declare:
 * painting, cleaning with an overdue cost, repair, delivery, demolition, upgrade and a fancy
 * animation suffix. A suite can therefore pick a type that has or lacks a given service. Besides
 * the types, the catalogue gives per-size work times for small and medium buildings, two
 * decade-building entries with part costs, and the offsets where the worker stands for each kind
 * of work.
 */
#pragma once
// Building types for the suites of the character, the tasks, the building
// office and the to-do lists: every category, an upgrade chain, a future
// stand-alone type and types with and without colours and services.
//
// Years (start 1920): hut, cottage, park, kiosk, fountain 1920; villa 1925;
// tower 1960. Chains: hut -> cottage -> villa.

namespace CityCore::test {

// Types take their work times from BuildingSizeType: a small type builds in 10 and demolishes in
// 2, a medium one builds in 8 and demolishes in 4. Villa ends the upgrade chain with no
// UpgradeWithBuilding, while tower and park declare no optional service. Recreation and leisure
// types carry their own fields (RelaxCapacity and Cost, NeedGuests and Rent) in place of lodging's
// Capacity and CapacityIncome. ActorPositions and the pier's ActorPosition are written as "x, y"
// integer pairs.
inline constexpr const char* kWorkBuildingsXml = R"(<?xml version="1.0" encoding="utf-8"?>
<buildings_info>
    <Paths>
        <PathToElements>project/Buildings</PathToElements>
        <PathToChoiceButtons>project/Buttons</PathToChoiceButtons>
    </Paths>
    <Buildings>
        <Building>
            <InternalName>hut</InternalName>
            <BuildingCategory>lodging</BuildingCategory>
            <AvailableDecade>1</AvailableDecade>
            <BuildingSizeType>small</BuildingSizeType>
            <BuildingSizeX>1</BuildingSizeX>
            <BuildingSizeY>1</BuildingSizeY>
            <BuildingName>Hut</BuildingName>
            <ElementPath>hut</ElementPath>
            <Capacity>5</Capacity>
            <CapacityIncome>2</CapacityIncome>
            <BuildingCost>80</BuildingCost>
            <BuildFrames>4</BuildFrames>
            <UpgradePossible>true</UpgradePossible>
            <UpgradeWithBuilding>cottage</UpgradeWithBuilding>
            <UpgradeCost>40</UpgradeCost>
            <DemolishPossible>true</DemolishPossible>
            <DemolishCost>5</DemolishCost>
        </Building>
        <Building>
            <InternalName>cottage</InternalName>
            <BuildingCategory>lodging</BuildingCategory>
            <AvailableDecade>1920</AvailableDecade>
            <BuildingSizeType>small</BuildingSizeType>
            <BuildingSizeX>2</BuildingSizeX>
            <BuildingSizeY>2</BuildingSizeY>
            <BuildingName>Cottage</BuildingName>
            <ElementPath>cottage</ElementPath>
            <Capacity>10</Capacity>
            <CapacityIncome>4</CapacityIncome>
            <BuildingCost>100</BuildingCost>
            <BuildFrames>8</BuildFrames>
            <UpgradePossible>true</UpgradePossible>
            <UpgradeWithBuilding>villa</UpgradeWithBuilding>
            <UpgradeCost>50</UpgradeCost>
            <PaintPossible>true</PaintPossible>
            <PaintCost>20</PaintCost>
            <DemolishPossible>true</DemolishPossible>
            <DemolishCost>10</DemolishCost>
            <CleanPossible>true</CleanPossible>
            <CleanCost>5</CleanCost>
            <CleanOverdueCost>9</CleanOverdueCost>
            <FancyAnimationSuffix>_smoke</FancyAnimationSuffix>
        </Building>
        <Building>
            <InternalName>villa</InternalName>
            <BuildingCategory>lodging</BuildingCategory>
            <AvailableDecade>1925</AvailableDecade>
            <BuildingSizeType>medium</BuildingSizeType>
            <BuildingSizeX>3</BuildingSizeX>
            <BuildingSizeY>2</BuildingSizeY>
            <BuildingName>Villa</BuildingName>
            <ElementPath>villa</ElementPath>
            <Capacity>25</Capacity>
            <CapacityIncome>6</CapacityIncome>
            <BuildingCost>300</BuildingCost>
            <BuildFrames>10</BuildFrames>
            <PaintPossible>true</PaintPossible>
            <PaintCost>30</PaintCost>
        </Building>
        <Building>
            <InternalName>tower</InternalName>
            <BuildingCategory>lodging</BuildingCategory>
            <AvailableDecade>1960</AvailableDecade>
            <BuildingSizeType>medium</BuildingSizeType>
            <BuildingSizeX>2</BuildingSizeX>
            <BuildingSizeY>2</BuildingSizeY>
            <BuildingName>Tower</BuildingName>
            <ElementPath>tower</ElementPath>
            <Capacity>40</Capacity>
            <CapacityIncome>5</CapacityIncome>
            <BuildingCost>50</BuildingCost>
            <BuildFrames>10</BuildFrames>
        </Building>
        <Building>
            <InternalName>park</InternalName>
            <BuildingCategory>recreation</BuildingCategory>
            <AvailableDecade>1</AvailableDecade>
            <BuildingSizeType>small</BuildingSizeType>
            <BuildingSizeX>2</BuildingSizeX>
            <BuildingSizeY>1</BuildingSizeY>
            <BuildingName>Park</BuildingName>
            <ElementPath>park</ElementPath>
            <RelaxCapacity>30</RelaxCapacity>
            <Cost>10</Cost>
            <BuildingCost>60</BuildingCost>
            <BuildFrames>4</BuildFrames>
        </Building>
        <Building>
            <InternalName>kiosk</InternalName>
            <BuildingCategory>leisure</BuildingCategory>
            <AvailableDecade>1</AvailableDecade>
            <BuildingSizeType>small</BuildingSizeType>
            <BuildingSizeX>1</BuildingSizeX>
            <BuildingSizeY>1</BuildingSizeY>
            <BuildingName>Kiosk</BuildingName>
            <ElementPath>kiosk</ElementPath>
            <NeedGuests>5</NeedGuests>
            <Rent>12</Rent>
            <BuildingCost>40</BuildingCost>
            <BuildFrames>4</BuildFrames>
            <CleanPossible>true</CleanPossible>
            <CleanCost>3</CleanCost>
            <RepairPossible>true</RepairPossible>
            <RepairCost>7</RepairCost>
            <DemolishPossible>true</DemolishPossible>
            <DemolishCost>4</DemolishCost>
            <FancyAnimationSuffix>_flag</FancyAnimationSuffix>
        </Building>
        <Building>
            <InternalName>fountain</InternalName>
            <BuildingCategory>leisure</BuildingCategory>
            <AvailableDecade>1</AvailableDecade>
            <BuildingSizeType>small</BuildingSizeType>
            <BuildingSizeX>1</BuildingSizeX>
            <BuildingSizeY>1</BuildingSizeY>
            <BuildingName>Fountain</BuildingName>
            <ElementPath>fountain</ElementPath>
            <NeedGuests>0</NeedGuests>
            <Rent>2</Rent>
            <BuildingCost>30</BuildingCost>
            <BuildFrames>4</BuildFrames>
            <DeliveryPossible>true</DeliveryPossible>
            <DeliveryCost>6</DeliveryCost>
        </Building>
    </Buildings>
    <BuildingSizes>
        <Size>
            <SizeType>small</SizeType>
            <BuildTime>10</BuildTime>
            <DemolishTime>2</DemolishTime>
            <PaintTime>5</PaintTime>
            <ManageTime>2</ManageTime>
        </Size>
        <Size>
            <SizeType>medium</SizeType>
            <BuildTime>8</BuildTime>
            <DemolishTime>4</DemolishTime>
            <PaintTime>4</PaintTime>
            <ManageTime>3</ManageTime>
        </Size>
    </BuildingSizes>
    <DecadeBuildings>
        <Other><InternalName>lighthouse</InternalName><Part1Cost>999</Part1Cost></Other>
        <Pier>
            <InternalName>pier</InternalName>
            <Part1Cost>250</Part1Cost>
            <Part2Cost>300</Part2Cost>
            <PartBuildTime>4</PartBuildTime>
            <ActorPosition>1, -1</ActorPosition>
        </Pier>
    </DecadeBuildings>
    <ActorPositions>
        <Build>0, -1</Build>
        <Demolish>1, -1</Demolish>
        <Paint>0, 2</Paint>
        <Clean>-1, 0</Clean>
        <Deliver>-1, 1</Deliver>
        <Repair>2, 0</Repair>
    </ActorPositions>
</buildings_info>
)";

} // namespace CityCore::test

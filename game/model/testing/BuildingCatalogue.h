#pragma once
// The one buildings catalogue of the model's tests, and the variations that suites play on it.

#include <string>

namespace CityCore::test {

// Every building type of the model's tests, each id with one meaning: lodgings
// (hut upgrades to lodge; cottage, and tower from 1960), recreation, leisure with
// and without services, and the decade buildings "tower" and "elsewhere".
// Suites that need other figures vary it through ContentMutator, in
// BuildingCatalogue.cpp, where each difference is named.
inline constexpr const char* kBuildingsXml = R"(<?xml version="1.0" encoding="utf-8"?>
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
            <BuildingSizeX>2</BuildingSizeX>
            <BuildingSizeY>2</BuildingSizeY>
            <BuildingName>Hut</BuildingName>
            <ElementPath>hut</ElementPath>
            <Capacity>20</Capacity>
            <CapacityIncome>5</CapacityIncome>
            <BuildFrames>4</BuildFrames>
            <DemolishPossible>true</DemolishPossible>
            <UpgradePossible>true</UpgradePossible>
            <UpgradeWithBuilding>lodge</UpgradeWithBuilding>
            <AgingPossible>true</AgingPossible>
            <StartAging>3</StartAging>
            <AgingPeriod>2</AgingPeriod>
            <CleanPossible>true</CleanPossible>
            <CleanCost>10</CleanCost>
            <CleanOverdueCost>25</CleanOverdueCost>
            <RepairPossible>true</RepairPossible>
            <RepairCost>40</RepairCost>
            <RepairOverdueCost>90</RepairOverdueCost>
        </Building>
        <Building>
            <InternalName>lodge</InternalName>
            <BuildingCategory>lodging</BuildingCategory>
            <AvailableDecade>1</AvailableDecade>
            <BuildingSizeType>medium</BuildingSizeType>
            <BuildingSizeX>2</BuildingSizeX>
            <BuildingSizeY>2</BuildingSizeY>
            <ElementPath>lodge</ElementPath>
            <Capacity>25</Capacity>
            <CapacityIncome>8</CapacityIncome>
            <BuildFrames>4</BuildFrames>
            <PaintPossible>true</PaintPossible>
        </Building>
        <Building>
            <InternalName>villa</InternalName>
            <BuildingCategory>lodging</BuildingCategory>
            <AvailableDecade>1</AvailableDecade>
            <BuildingSizeType>small</BuildingSizeType>
            <BuildingSizeX>1</BuildingSizeX>
            <BuildingSizeY>1</BuildingSizeY>
            <ElementPath>villa</ElementPath>
            <Capacity>10</Capacity>
            <CapacityIncome>8</CapacityIncome>
            <BuildFrames>4</BuildFrames>
            <PaintPossible>true</PaintPossible>
            <DemolishPossible>true</DemolishPossible>
        </Building>
        <Building>
            <InternalName>inn</InternalName>
            <BuildingCategory>lodging</BuildingCategory>
            <AvailableDecade>1</AvailableDecade>
            <BuildingSizeType>small</BuildingSizeType>
            <BuildingSizeX>1</BuildingSizeX>
            <BuildingSizeY>1</BuildingSizeY>
            <ElementPath>inn</ElementPath>
            <Capacity>10</Capacity>
            <CapacityIncome>5</CapacityIncome>
            <BuildFrames>4</BuildFrames>
        </Building>
        <Building>
            <InternalName>hotel</InternalName>
            <BuildingCategory>lodging</BuildingCategory>
            <AvailableDecade>1</AvailableDecade>
            <BuildingSizeType>large</BuildingSizeType>
            <BuildingSizeX>3</BuildingSizeX>
            <BuildingSizeY>3</BuildingSizeY>
            <ElementPath>hotel</ElementPath>
            <Capacity>40</Capacity>
            <CapacityIncome>6</CapacityIncome>
            <BuildFrames>4</BuildFrames>
        </Building>
        <Building>
            <InternalName>park</InternalName>
            <BuildingCategory>recreation</BuildingCategory>
            <AvailableDecade>1</AvailableDecade>
            <BuildingSizeType>small</BuildingSizeType>
            <BuildingSizeX>2</BuildingSizeX>
            <BuildingSizeY>1</BuildingSizeY>
            <ElementPath>park</ElementPath>
            <RelaxCapacity>30</RelaxCapacity>
            <Cost>300</Cost>
            <BuildFrames>4</BuildFrames>
        </Building>
        <Building>
            <InternalName>pool</InternalName>
            <BuildingCategory>recreation</BuildingCategory>
            <AvailableDecade>1</AvailableDecade>
            <BuildingSizeType>small</BuildingSizeType>
            <BuildingSizeX>1</BuildingSizeX>
            <BuildingSizeY>1</BuildingSizeY>
            <ElementPath>pool</ElementPath>
            <RelaxCapacity>60</RelaxCapacity>
            <Cost>100</Cost>
            <BuildFrames>4</BuildFrames>
        </Building>
        <Building>
            <InternalName>garden</InternalName>
            <BuildingCategory>recreation</BuildingCategory>
            <AvailableDecade>1</AvailableDecade>
            <BuildingSizeType>small</BuildingSizeType>
            <BuildingSizeX>1</BuildingSizeX>
            <BuildingSizeY>1</BuildingSizeY>
            <ElementPath>garden</ElementPath>
            <RelaxCapacity>10</RelaxCapacity>
            <Cost>20</Cost>
            <BuildFrames>4</BuildFrames>
        </Building>
        <Building>
            <InternalName>cafe</InternalName>
            <BuildingCategory>leisure</BuildingCategory>
            <AvailableDecade>1</AvailableDecade>
            <BuildingSizeType>small</BuildingSizeType>
            <BuildingSizeX>1</BuildingSizeX>
            <BuildingSizeY>1</BuildingSizeY>
            <ElementPath>cafe</ElementPath>
            <NeedGuests>5</NeedGuests>
            <Rent>20</Rent>
            <BuildFrames>4</BuildFrames>
            <DeliveryPossible>true</DeliveryPossible>
            <DeliveryCost>7</DeliveryCost>
        </Building>
        <Building>
            <InternalName>bar</InternalName>
            <BuildingCategory>leisure</BuildingCategory>
            <AvailableDecade>1</AvailableDecade>
            <BuildingSizeType>small</BuildingSizeType>
            <BuildingSizeX>1</BuildingSizeX>
            <BuildingSizeY>1</BuildingSizeY>
            <ElementPath>bar</ElementPath>
            <NeedGuests>8</NeedGuests>
            <Rent>30</Rent>
            <BuildFrames>4</BuildFrames>
        </Building>
        <Building>
            <InternalName>cinema</InternalName>
            <BuildingCategory>leisure</BuildingCategory>
            <AvailableDecade>1</AvailableDecade>
            <BuildingSizeType>small</BuildingSizeType>
            <BuildingSizeX>1</BuildingSizeX>
            <BuildingSizeY>1</BuildingSizeY>
            <ElementPath>cinema</ElementPath>
            <NeedGuests>12</NeedGuests>
            <Rent>50</Rent>
            <BuildFrames>4</BuildFrames>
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
    </Buildings>
    <BuildingSizes>
        <Size>
            <SizeType>small</SizeType>
            <BuildTime>4</BuildTime>
            <DemolishTime>2</DemolishTime>
            <PaintTime>3</PaintTime>
            <ManageTime>2</ManageTime>
        </Size>
        <Size>
            <SizeType>medium</SizeType>
            <BuildTime>8</BuildTime>
        </Size>
        <Size>
            <SizeType>large</SizeType>
            <BuildTime>10</BuildTime>
        </Size>
    </BuildingSizes>
    <ActorPositions>
        <Build>0.5, 1.5</Build>
        <Demolish>-1, 0</Demolish>
        <Paint>1, 2</Paint>
        <Clean>2, 0.5</Clean>
        <Deliver>0, 3</Deliver>
    </ActorPositions>
    <DecadeBuildings>
        <Other>
            <InternalName>elsewhere</InternalName>
            <Part1Cost>1</Part1Cost>
        </Other>
        <Tower>
            <InternalName>tower</InternalName>
            <Part1Cost>100</Part1Cost>
            <Part2Cost>200</Part2Cost>
            <Part3Cost>300</Part3Cost>
            <PartBuildTime>7.5</PartBuildTime>
            <ActorPosition>1, 2</ActorPosition>
            <ButtonPosition>0.5, -1</ButtonPosition>
        </Tower>
        <Tower>
            <InternalName>tower</InternalName>
            <Part1Cost>999</Part1Cost>
        </Tower>
    </DecadeBuildings>
</buildings_info>
)";

// The types of the building, city and running-game suites, as the catalogue has them:
// hut, lodge, villa, inn, hotel, park, pool, garden, cafe, bar, cinema.
std::string CityBuildingsXml();

// The character, task, office and to-do suites: a small-hut -> cottage -> villa upgrade
// chain with costs, a future stand-alone tower, types with and without colours and
// services, slower small buildings and a pier as the decade building.
// Years (start 1920): hut, cottage, park, kiosk, fountain 1920; villa 1925; tower 1960.
std::string WorkBuildingsXml();

// The small data directory every model suite starts from: cottage, a later villa
// and a kiosk, with a broken actor position.
std::string FixtureBuildingsXml();

} // namespace CityCore::test

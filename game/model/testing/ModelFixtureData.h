/*
 * Holds the texts that ModelTest writes as the default data directory before every test, one
 * constant per file. Settings, levels, two text files, framework text, ground elements and one map
 * are here, and the buildings come from elsewhere. Tests overwrite single files through
 * WriteDataFile, and GameTest rewrites both levels and project. Each constant mixes ordinary
 * entries with edge cases, so one file can serve many readers' tests.
 */
#pragma once
// The small data directory every model suite starts from; tests replace single files to show one case.
// Its buildings are FixtureBuildingsXml() of BuildingCatalogue.h.

namespace CityCore::test {

// Starts the bank at 1500, below level 1's goal of 2000, and names the map Test, which ModelTest
// writes as xml/maps/Test.xml.
inline constexpr const char* kProjectXml = R"(<?xml version="1.0" encoding="utf-8"?>
<project>
    <GameParameters>
        <Gameplay>
            <DayDuration>15</DayDuration>
            <Cheats>
                <Money>5000</Money>
            </Cheats>
        </Gameplay>
        <ClickManagement>
            <WaitTime>12</WaitTime>
        </ClickManagement>
        <Debug>
            <StartConditions>
                <GroundMap>Test</GroundMap>
                <BankAccount>1500</BankAccount>
            </StartConditions>
        </Debug>
    </GameParameters>
</project>
)";

// Covers one goal style per level: level 1 uses AMOUNT goals and a tutored to-do task T1, level 2
// uses PERCENT and DAILY+PERCENT goals with STABLE attractivity and a daily income, and level 3
// gives no duration but sets UsePrevLevelDuration.
inline constexpr const char* kLevelsXml = R"(<?xml version="1.0" encoding="utf-8"?>
<levels>
    <StartYear>1920</StartYear>
    <level>
        <LevelIndex>1</LevelIndex>
        <GuestsGoalType>AMOUNT</GuestsGoalType>
        <GuestsGoal>20</GuestsGoal>
        <BankAccountGoalType>AMOUNT</BankAccountGoalType>
        <BankAccountGoal>2000</BankAccountGoal>
        <Attractivity>40</Attractivity>
        <LevelDuration>5</LevelDuration>
        <BuildingLicense>3</BuildingLicense>
        <TodoList>
            <Task>
                <Id>T1</Id>
                <TaskScript>2 lodging</TaskScript>
                <UseTaskTutor>true</UseTaskTutor>
            </Task>
        </TodoList>
    </level>
    <level>
        <LevelIndex>2</LevelIndex>
        <GuestsGoalType>PERCENT</GuestsGoalType>
        <GuestsGoal>120</GuestsGoal>
        <BankAccountGoalType>DAILY+PERCENT</BankAccountGoalType>
        <BankAccountGoal>110</BankAccountGoal>
        <Attractivity>STABLE</Attractivity>
        <DailyIncomeType>PERCENT</DailyIncomeType>
        <DailyIncome>105</DailyIncome>
        <LevelDuration>6</LevelDuration>
        <BuildingLicense>2</BuildingLicense>
    </level>
    <level>
        <LevelIndex>3</LevelIndex>
        <GuestsGoalType>STABLE</GuestsGoalType>
        <BankAccountGoalType>STABLE</BankAccountGoalType>
        <Attractivity>60</Attractivity>
        <UsePrevLevelDuration>true</UsePrevLevelDuration>
    </level>
</levels>
)";

// Texts for task T1 of level 1: a tip with EN and DE children and a tutor line with no language
// children.
inline constexpr const char* kTextLevelsXml = R"(<?xml version="1.0" encoding="utf-8"?>
<levels>
    <level_1>
        <TodoTask_T1>
            <TaskTip>
                <EN>Build two lodgings</EN>
                <DE>Baue zwei Unterkuenfte</DE>
            </TaskTip>
            <TaskTutor>Tap the build menu</TaskTutor>
        </TodoTask_T1>
    </level_1>
</levels>
)";

// The Cottage building's name, with English and German entries.
inline constexpr const char* kTextProjectXml = R"(<?xml version="1.0" encoding="utf-8"?>
<project>
    <Buildings>
        <Cottage>
            <EN>Cottage</EN>
            <DE>Huette</DE>
        </Cottage>
    </Buildings>
</project>
)";

// Holds the ${money} placeholder left unexpanded in the text.
inline constexpr const char* kTextFrameworkXml = R"(<?xml version="1.0" encoding="utf-8"?>
<framework>
    <Money>${money}</Money>
</framework>
)";

// Covers one case per type: Land is insertable, Street gives Width 2 and a Source at type level
// with street_h empty and street_v setting its own size, sea is animated with 6 frames at 4.5, and
// pier belongs to a OneDecade type with a 4 by 3 size.
inline constexpr const char* kGroundElementsXml = R"(<?xml version="1.0" encoding="utf-8"?>
<ground_elements>
    <Types>
        <Land>
            <Insertable>true</Insertable>
            <Elements>
                <grass>
                    <Source>project/Ground/grass</Source>
                </grass>
            </Elements>
        </Land>
        <Street>
            <Width>2</Width>
            <Source>project/Ground/street</Source>
            <Elements>
                <street_h/>
                <street_v>
                    <Width>1</Width>
                    <Height>2</Height>
                </street_v>
            </Elements>
        </Street>
        <Water>
            <Elements>
                <sea>
                    <Source>project/Ground/sea</Source>
                    <Frames>6</Frames>
                    <FrameRate>4.5</FrameRate>
                </sea>
            </Elements>
        </Water>
        <DecadeBuildings>
            <OneDecade>true</OneDecade>
            <Elements>
                <pier>
                    <Source>project/Ground/pier</Source>
                    <Width>4</Width>
                    <Height>3</Height>
                    <Frames>5</Frames>
                </pier>
            </Elements>
        </DecadeBuildings>
    </Types>
</ground_elements>
)";

// Besides ordinary tiles, holds a negative X, a Source named in no ground element, a tile with no
// Source on an occupied spot, a non-Tile child and decade ranges, including a one-decade pier.
inline constexpr const char* kTestMapXml = R"(<?xml version="1.0" encoding="utf-8"?>
<TestMap>
    <Traits>
        <MapWidth>2048</MapWidth>
        <MapHeight>1024</MapHeight>
        <GridPointAX>64</GridPointAX>
        <GridPointAY>32</GridPointAY>
        <GridPointBX>64</GridPointBX>
        <GridPointBY>32</GridPointBY>
    </Traits>
    <DecadeCount>3</DecadeCount>
    <Tiles>
        <Tile><Source>grass</Source><X>1</X><Y>1</Y></Tile>
        <Tile><Source>street_h</Source><FirstDecade>2</FirstDecade><LastDecade>3</LastDecade><X>-2</X><Y>5</Y></Tile>
        <Tile><Source>vanished</Source><X>3</X><Y>3</Y></Tile>
        <Tile><X>3</X><Y>3</Y></Tile>
        <Note>not a tile</Note>
        <Tile><Source>sea</Source><FirstDecade>1</FirstDecade><LastDecade>3</LastDecade><X>4</X><Y>2</Y></Tile>
        <Tile><Source>pier</Source><FirstDecade>2</FirstDecade><LastDecade>2</LastDecade><X>10</X><Y>10</Y></Tile>
    </Tiles>
</TestMap>
)";

} // namespace CityCore::test

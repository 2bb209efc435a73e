// The game screen on the city view's fixture data, with small layouts of everything it builds.
#include "game/screens/testing/GameScreensFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/ResourceLoader.h"
#include "display/testing/tavo/FakeTavoApi.h"
#include "game/screens/testing/BuildMenuFixture.h"
#include "game/screens/testing/ChangeBuildingFixture.h"
#include "game/screens/testing/PopupLayer.h"
#include "model/testing/ModelFixtureData.h"
#include "screens/core/ScreenManager.h"

namespace Tidewell::test {

const char* const GameScreensTest::kInterfaceXml = R"(
    <Properties>
        <SlideTime>1</SlideTime><TopHeight>50</TopHeight><BottomHeight>300</BottomHeight>
        <SlideTavoEvent><Start>hud_slide</Start></SlideTavoEvent>
    </Properties>
    <Screens>
        <Statistics><TButton><Menu><Source>gfx/btn</Source><Position>10, bottom-40</Position></Menu>
            <SkipTutor><Source>gfx/btn</Source><Position>100, bottom-40</Position><Enabled>false</Enabled></SkipTutor>
            <Hint><Source>gfx/btn</Source><Position>200, bottom-40</Position></Hint>
        </TButton>
        <TText>
            <CurrentMonth><Source>fixed</Source><Text></Text><Width>100</Width><Position>10, 10</Position></CurrentMonth>
            <CurrentDay><Source>fixed</Source><Text></Text><Width>40</Width><Position>120, 10</Position></CurrentDay>
            <CurrentYear><Source>fixed</Source><Text></Text><Width>60</Width><Position>170, 10</Position></CurrentYear>
            <NextIncome><Source>fixed</Source><Text></Text><Width>100</Width><Position>10, 40</Position></NextIncome>
            <GuestsNow><Source>fixed</Source><Text></Text><Width>60</Width><Position>10, 70</Position></GuestsNow>
            <GuestsGoal><Source>fixed</Source><Text></Text><Width>60</Width><Position>80, 70</Position></GuestsGoal>
            <BankNow><Source>fixed</Source><Text></Text><Width>100</Width><Position>10, 100</Position>
                <SourceNotEnoughMoney>gfx/project/fonts/red</SourceNotEnoughMoney></BankNow>
            <BankGoal><Source>fixed</Source><Text></Text><Width>100</Width><Position>120, 100</Position></BankGoal>
            <BuildLicense><Source>fixed</Source><Text></Text><Width>40</Width><Position>10, 130</Position>
                <SourceZero>gfx/project/fonts/grey</SourceZero></BuildLicense>
        </TText>
        <TFlyingText>
            <BankReduction><Source>fixed</Source><Width>100</Width><Position>10, 100</Position><FlySpeed>0,-20</FlySpeed><FadeSpeed>1</FadeSpeed></BankReduction>
            <BankIncrease><Source>fixed</Source><Width>100</Width><Position>10, 100</Position><FlySpeed>0,-20</FlySpeed><FadeSpeed>1</FadeSpeed></BankIncrease>
            <LicenseReduction><Source>fixed</Source><Width>40</Width><Position>10, 130</Position><FlySpeed>0,-20</FlySpeed><FadeSpeed>1</FadeSpeed></LicenseReduction>
            <LicenseIncrease><Source>fixed</Source><Width>40</Width><Position>10, 130</Position><FlySpeed>0,-20</FlySpeed><FadeSpeed>1</FadeSpeed></LicenseIncrease>
        </TFlyingText>
        <TImage>
            <BackgroundTop><Source>gfx/panel</Source><Position>0, 0</Position><NoTutorShift>-30</NoTutorShift></BackgroundTop>
            <ExpertDate><Source>gfx/tile</Source><Position>300, 10</Position></ExpertDate>
            <ExpertDateAni><Source>gfx/tile</Source><Position>300, 10</Position></ExpertDateAni>
            <OccupancyProgress><Source>gfx/bar</Source><Position>10, 160</Position></OccupancyProgress>
            <IncomeProgress><Source>gfx/bar</Source><Position>10, 180</Position></IncomeProgress>
            <AttractivityNowStar><Source>gfx/star</Source><Position>10, 200</Position><StarOffset>12</StarOffset></AttractivityNowStar>
            <AttractivityGoalStar><Source>gfx/star</Source><Position>10, 220</Position></AttractivityGoalStar>
            <GuestsGoalDone><Source>gfx/tile</Source><Position>150, 70</Position></GuestsGoalDone>
            <GuestsGoalUndone><Source>gfx/tile</Source><Position>150, 70</Position></GuestsGoalUndone>
            <BankGoalDone><Source>gfx/tile</Source><Position>230, 100</Position></BankGoalDone>
            <HintD><Source>gfx/tile</Source></HintD><HintE><Source>gfx/panel</Source></HintE>
        </TImage>
        <TParticleEmitter>
            <DailyIncome><Source>project/Effects/hud.pyro</Source><EmitterName>Pulse</EmitterName></DailyIncome>
            <YellowGreen1><Source>project/Effects/hud.pyro</Source><EmitterName>Pulse</EmitterName></YellowGreen1>
            <YellowGreen2><Source>project/Effects/hud.pyro</Source><EmitterName>Pulse</EmitterName></YellowGreen2>
        </TParticleEmitter>
        <TTavoSound>
            <MainGoalComplete><Start>goal_complete</Start></MainGoalComplete>
            <MainGoalIncomplete><Start>goal_incomplete</Start></MainGoalIncomplete>
            <LowBankAccount><Start>low_bank</Start></LowBankAccount>
            <MoneySpent><Start>money_spent</Start></MoneySpent>
            <MoneyEarned><Start>money_earned</Start></MoneyEarned>
            <ZeroBuildLicense><Start>zero_license</Start></ZeroBuildLicense>
        </TTavoSound>
        </Statistics>
        <Todo>
            <Properties><TutorShowDelay>2</TutorShowDelay></Properties>
            <TText><EntrySample><Source>fixed</Source><Text></Text><Width>300</Width><Position>40, 100</Position></EntrySample></TText>
            <TImage>
                <UndoneSample><Source>gfx/tile</Source><Position>10, 96</Position></UndoneSample>
                <DoneSample><Source>gfx/panel</Source><Position>10, 96</Position></DoneSample>
                <MoreTodo><Source>gfx/tile</Source><Position>10, 300</Position></MoreTodo>
            </TImage>
            <TTavoSound><TodoComplete><Start>todo_complete</Start></TodoComplete>
                <TutorSound><Start>tutor_sound</Start></TutorSound></TTavoSound>
        </Todo>
        <Snapshot>
            <TButton>
                <Snapshot><Source>gfx/btn</Source><Position>right-200, bottom-40</Position></Snapshot>
                <Statistics><Source>gfx/btn</Source><Position>right-100, bottom-40</Position></Statistics>
            </TButton>
        </Snapshot>
        <Minimap>
            <Properties><MinimapWidth>200</MinimapWidth><MinimapHeight>100</MinimapHeight>
                <LeftOffset>10</LeftOffset><BottomOffset>20</BottomOffset>
                <MarkerShadowRight>4</MarkerShadowRight><MarkerShadowBottom>4</MarkerShadowBottom></Properties>
            <TImage>
                <Marker><Source>gfx/marker</Source></Marker>
                <Pointer><Source>gfx/pointer</Source><Center>0.5, 1</Center></Pointer>
                <CharacterPointer><Source>gfx/pointer</Source><Center>0.5, 0.5</Center></CharacterPointer>
                <HurricanePointer><Source>gfx/pointer</Source><Center>0.5, 0.5</Center></HurricanePointer>
            </TImage>
        </Minimap>
        <PlannedTasks>
            <Properties><ButtonGoToBackShift>4, -6</ButtonGoToBackShift></Properties>
            <TImage><SlotBottom><Source>gfx/tile</Source><Position>0, 0</Position></SlotBottom>
                <SlotTop><Source>gfx/tile</Source><Position>0, 0</Position></SlotTop></TImage>
            <TTavoSound><TaskCancelled><Start>task_cancelled</Start></TaskCancelled>
                <CannotCancelTask><Start>cannot_cancel</Start></CannotCancelTask></TTavoSound>
            <Samples>
                <TButton><PlannedCancel><Source>gfx/btn_s</Source><Position>right, top</Position><Center>1, 0</Center></PlannedCancel>
                    <PlannedLodging><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedLodging><PlannedLodging_Blocked><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedLodging_Blocked><PlannedRecreation><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedRecreation><PlannedRecreation_Blocked><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedRecreation_Blocked><PlannedLeisure><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedLeisure><PlannedLeisure_Blocked><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedLeisure_Blocked><PlannedPaint><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedPaint><PlannedPaint_Blocked><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedPaint_Blocked><PlannedUpgrade><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedUpgrade><PlannedUpgrade_Blocked><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedUpgrade_Blocked><PlannedDemolish><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedDemolish><PlannedDemolish_Blocked><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedDemolish_Blocked><PlannedDecadeBuilding><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedDecadeBuilding><PlannedDecadeBuilding_Blocked><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedDecadeBuilding_Blocked><PlannedClean><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedClean><PlannedClean_Blocked><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedClean_Blocked><PlannedDeliver><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedDeliver><PlannedDeliver_Blocked><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedDeliver_Blocked><PlannedRepair><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedRepair><PlannedRepair_Blocked><Source>gfx/btn</Source><Position>20, 20</Position><Caption><Source>fixed</Source><Text></Text><Width>30</Width></Caption></PlannedRepair_Blocked></TButton>
                <TImage><ProgressEmpty><Source>gfx/tile</Source><Position>0, 60</Position></ProgressEmpty>
                    <ProgressFull><Source>gfx/tile</Source><Position>0, 60</Position></ProgressFull><Lodging_Standard><Source>gfx/planned</Source><Position>20, 20</Position></Lodging_Standard><Lodging_Done><Source>gfx/planned</Source><Position>20, 20</Position></Lodging_Done><Recreation_Standard><Source>gfx/planned</Source><Position>20, 20</Position></Recreation_Standard><Recreation_Done><Source>gfx/planned</Source><Position>20, 20</Position></Recreation_Done><Leisure_Standard><Source>gfx/planned</Source><Position>20, 20</Position></Leisure_Standard><Leisure_Done><Source>gfx/planned</Source><Position>20, 20</Position></Leisure_Done><Paint_Standard><Source>gfx/planned</Source><Position>20, 20</Position></Paint_Standard><Paint_Done><Source>gfx/planned</Source><Position>20, 20</Position></Paint_Done><Upgrade_Standard><Source>gfx/planned</Source><Position>20, 20</Position></Upgrade_Standard><Upgrade_Done><Source>gfx/planned</Source><Position>20, 20</Position></Upgrade_Done><Demolish_Standard><Source>gfx/planned</Source><Position>20, 20</Position></Demolish_Standard><Demolish_Done><Source>gfx/planned</Source><Position>20, 20</Position></Demolish_Done><DecadeBuilding_Standard><Source>gfx/planned</Source><Position>20, 20</Position></DecadeBuilding_Standard><DecadeBuilding_Done><Source>gfx/planned</Source><Position>20, 20</Position></DecadeBuilding_Done><Clean_Standard><Source>gfx/planned</Source><Position>20, 20</Position></Clean_Standard><Clean_Done><Source>gfx/planned</Source><Position>20, 20</Position></Clean_Done><Deliver_Standard><Source>gfx/planned</Source><Position>20, 20</Position></Deliver_Standard><Deliver_Done><Source>gfx/planned</Source><Position>20, 20</Position></Deliver_Done><Repair_Standard><Source>gfx/planned</Source><Position>20, 20</Position></Repair_Standard><Repair_Done><Source>gfx/planned</Source><Position>20, 20</Position></Repair_Done></TImage>
                <TParticleEmitter><PlannedButtonPulse><Source>project/Effects/hud.pyro</Source><EmitterName>Pulse</EmitterName></PlannedButtonPulse></TParticleEmitter>
            </Samples>
            <Tooltip><TPanel>
                <BuildTaskTooltip><Width>200</Width><Height>40</Height><Position>10, 80</Position>
                    <TText><Message><Source>fixed</Source><Text></Text><Width>180</Width></Message></TText>
                    <TImage><purple><Source>gfx/tile</Source><Position>150, 0</Position></purple><red><Source>gfx/tile</Source><Position>150, 0</Position></red><yellow><Source>gfx/tile</Source><Position>150, 0</Position></yellow><green><Source>gfx/tile</Source><Position>150, 0</Position></green><blue><Source>gfx/tile</Source><Position>150, 0</Position></blue></TImage>
                </BuildTaskTooltip>
                <ClickManagementTaskTooltip><Width>200</Width><Height>40</Height><Position>10, 80</Position>
                    <TText><Message><Source>fixed</Source><Text></Text><Width>180</Width></Message></TText>
                </ClickManagementTaskTooltip>
            </TPanel></Tooltip>
        </PlannedTasks>
    )";

// The screens layout is only an empty Game element; the constructor writes it through
// WriteScreensLayout.
const char* const GameScreensTest::kScreensXml = R"(<Game/>)";

// Popup layouts as sibling elements with no common root; the constructor appends the
// change-building popup's layout after LevelLost. The button names of PauseMenu (Close, Settings,
// Instructions, RestartLevel, Exit), GameExit (Close, CloseProgram, Menu) and LevelSolved (Next)
// are the same strings GameExitScript answers with as modal results, so the two files have to be
// changed together. Of the pictures named here, only gfx/statbg is written by this fixture's
// constructor.
const char* const GameScreensTest::kPopupsXml = R"(
    <LevelStartPopup>
        <Properties><StopTime>2.5</StopTime></Properties>
        <TText><Year><Source>fixed</Source><Text></Text><Width>200</Width></Year></TText>
    </LevelStartPopup>
    <GameExit>
        <Width>300</Width><Height>200</Height><Position>center, center</Position><Center>center, center</Center>
        <TText><Question><Source>fixed</Source><Text>Saved.</Text><Width>200</Width></Question></TText>
        <TButton>
            <Close><Source>gfx/btn</Source><Position>10, 10</Position></Close>
            <CloseProgram><Source>gfx/btn</Source><Position>10, 60</Position></CloseProgram>
            <Menu><Source>gfx/btn</Source><Position>10, 110</Position></Menu>
        </TButton>
    </GameExit>
    <PauseMenu>
        <Width>300</Width><Height>300</Height><Position>center, center</Position><Center>center, center</Center>
        <TButton>
            <Close><Source>gfx/btn</Source><Position>10, 10</Position></Close>
            <Settings><Source>gfx/btn</Source><Position>10, 50</Position></Settings>
            <Instructions><Source>gfx/btn</Source><Position>10, 90</Position></Instructions>
            <RestartLevel><Source>gfx/btn</Source><Position>10, 130</Position></RestartLevel>
            <Exit><Source>gfx/btn</Source><Position>10, 170</Position></Exit>
        </TButton>
        <TMessage><Restart><Message><Text>Again?</Text></Message><Buttons>Yes,No</Buttons></Restart></TMessage>
    </PauseMenu>
    <CheatPopup>
        <Width>300</Width><Height>100</Height>
        <TEdit><Edit><Source>fixed</Source><Width>200</Width><Height>20</Height><Position>10, 10</Position></Edit>
        </TEdit>
        <TButton>
            <OK><Source>gfx/btn</Source><Position>10, 50</Position></OK>
            <Cancel><Source>gfx/btn</Source><Position>100, 50</Position></Cancel>
        </TButton>
    </CheatPopup>
    <LevelSolved>
        <Width>400</Width><Height>400</Height>
        <Properties><FireworkTime>5.0</FireworkTime></Properties>
        <TText>
            <GuestsValue><Source>fixed</Source><Width>200</Width></GuestsValue>
            <DailyIncomeValue><Source>fixed</Source><Width>200</Width></DailyIncomeValue>
            <BankAccountValue><Source>fixed</Source><Width>200</Width></BankAccountValue>
            <BonusValue><Source>fixed</Source><Width>200</Width></BonusValue>
            <TaxValue><Source>fixed</Source><Width>200</Width></TaxValue>
            <AccountTotalValue><Source>fixed</Source><Width>200</Width></AccountTotalValue>
        </TText>
        <TImage>
            <AttractivityStarSample><Source>gfx/tile</Source><Position>300, 200</Position><StarOffset>30</StarOffset>
            </AttractivityStarSample>
            <ExpertStamp><Source>gfx/tile</Source><Position>300, 20</Position></ExpertStamp>
        </TImage>
        <TButton>
            <Next><Source>gfx/btn</Source><Position>10, 300</Position></Next>
            <RestartLevel><Source>gfx/btn</Source><Position>100, 300</Position></RestartLevel>
            <Menu><Source>gfx/btn</Source><Position>200, 300</Position></Menu>
        </TButton>
        <Firework><OpenTransition><Type>Fade</Type><Duration>1</Duration></OpenTransition></Firework>
    </LevelSolved>
    <Snapshot>
        <Width>300</Width><Height>200</Height>
        <TText><Message><Source>fixed</Source><Text>Saved as {Filename} ({Filename}).</Text><Width>280</Width><Position>10, 10</Position></Message></TText>
        <TButton>
            <Close><Source>gfx/btn</Source><Position>10, 150</Position></Close>
            <SendMail><Source>gfx/btn</Source><Position>10, 100</Position></SendMail>
            <Open><Source>gfx/btn</Source><Position>100, 100</Position></Open>
            <Browse><Source>gfx/btn</Source><Position>200, 100</Position></Browse>
        </TButton>
        <TMessage>
            <FailOpen><Header><TextId>project/Popups/Snapshot/Failed</TextId></Header><Message><TextId>project/Popups/Snapshot/FailOpen</TextId></Message><Buttons>OK</Buttons></FailOpen>
            <FailBrowse><Header><TextId>project/Popups/Snapshot/Failed</TextId></Header><Message><TextId>project/Popups/Snapshot/FailBrowse</TextId></Message><Buttons>OK</Buttons></FailBrowse>
            <FailEMail><Header><TextId>project/Popups/Snapshot/Failed</TextId></Header><Message><TextId>project/Popups/Snapshot/FailEMail</TextId></Message><Buttons>OK</Buttons></FailEMail>
        </TMessage>
    </Snapshot>
    <ExpertStatistics>
        <TImage>
            <BackgroundTop><Source>gfx/statbg</Source><Position>0, 0</Position></BackgroundTop>
            <BackgroundBottom><Source>gfx/statbg</Source></BackgroundBottom>
        </TImage>
        <TButton><Close><Source>gfx/btn</Source><Position>10, 12</Position></Close></TButton>
        <Captions><TText>
            <LodgingCapacityCaption><Source>fixed</Source><Text>Beds</Text><Width>150</Width><Position>10, 10</Position></LodgingCapacityCaption>
            <RecreationCapacityCaption><Source>fixed</Source><Text>Places</Text><Width>150</Width><Position>10, 4</Position></RecreationCapacityCaption>
            <NeedGuestsCaption><Source>fixed</Source><Text>Needed</Text><Width>150</Width><Position>10, 4</Position></NeedGuestsCaption>
            <GuestsCaption><Source>fixed</Source><Text>Guests</Text><Width>150</Width><Position>10, 4</Position></GuestsCaption>
            <OccupancyCaption><Source>fixed</Source><Text>Occupancy</Text><Width>150</Width><Position>10, 4</Position></OccupancyCaption>
            <LodgingIncomeCaption><Source>fixed</Source><Text>Lodging</Text><Width>150</Width><Position>10, 4</Position></LodgingIncomeCaption>
            <LeisureIncomeCaption><Source>fixed</Source><Text>Leisure</Text><Width>150</Width><Position>10, 4</Position></LeisureIncomeCaption>
            <CostsCaption><Source>fixed</Source><Text>Costs</Text><Width>150</Width><Position>10, 4</Position></CostsCaption>
            <BankAccountCaption><Source>fixed</Source><Text>Bank</Text><Width>150</Width><Position>10, 4</Position></BankAccountCaption>
            <StarsCaption><Source>fixed</Source><Text>Stars</Text><Width>150</Width><Position>10, 4</Position></StarsCaption>
        </TText></Captions>
        <Values>
            <TText>
                <LodgingCapacity><Source>fixed</Source><Text></Text><Width>100</Width><Position>170, 10</Position></LodgingCapacity>
                <RecreationCapacity><Source>fixed</Source><Text></Text><Width>100</Width><Position>170, 4</Position></RecreationCapacity>
                <NeedGuests><Source>fixed</Source><Text></Text><Width>100</Width><Position>170, 4</Position></NeedGuests>
                <Guests><Source>fixed</Source><Text></Text><Width>100</Width><Position>170, 4</Position></Guests>
                <Occupancy><Source>fixed</Source><Text></Text><Width>100</Width><Position>170, 4</Position></Occupancy>
                <LodgingIncome><Source>fixed</Source><Text></Text><Width>100</Width><Position>170, 4</Position></LodgingIncome>
                <LeisureIncome><Source>fixed</Source><Text></Text><Width>100</Width><Position>170, 4</Position></LeisureIncome>
                <Costs><Source>fixed</Source><Text></Text><Width>100</Width><Position>170, 4</Position></Costs>
                <BankAccount><Source>fixed</Source><Text></Text><Width>100</Width><Position>170, 4</Position></BankAccount>
            </TText>
            <TImage><AttractivinessStarSample><Source>gfx/star</Source><Position>170, 4</Position><StarOffset>12</StarOffset></AttractivinessStarSample></TImage>
        </Values>
    </ExpertStatistics>
    <LevelLost>
        <Width>300</Width><Height>200</Height>
        <TButton>
            <RestartLevel><Source>gfx/btn</Source><Position>10, 10</Position></RestartLevel>
            <Menu><Source>gfx/btn</Source><Position>10, 60</Position></Menu>
        </TButton>
    </LevelLost>)";

// The harness runs at a fixed step of 1/60 s on the base fixture's context. The body writes every
// file first: levels, layouts, fonts, change-building resources, pictures and the particle file.
// Only then does it hook the frame probe and make the screen manager, so no screen exists before
// its data is on disk.
GameScreensTest::GameScreensTest() : m_harness(*m_context, 1.0 / 60.0) {
    // Levels 1, 10 and 11: the last two on both sides of a decade's end.
    std::string levels = CityCore::test::kLevelsXml;
    // Each replace swaps exactly the 26 characters of the found tag (12 for "<LevelIndex>", one
    // digit, 13 for "</LevelIndex>"), so index 2 becomes 10 and the rest of the text is untouched.
    // A missing tag makes find return npos and replace throw std::out_of_range, which fails the
    // fixture before any test runs.
    levels.replace(levels.find("<LevelIndex>2</LevelIndex>"), 26, "<LevelIndex>10</LevelIndex>");
    // The search runs on the already edited string. The first swap made it one character longer,
    // which does no harm because this position comes from a fresh find and not from an earlier
    // offset.
    levels.replace(levels.find("<LevelIndex>3</LevelIndex>"), 26, "<LevelIndex>11</LevelIndex>");
    // Only the local copy is edited; CityCore::test::kLevelsXml itself stays as it is for other
    // fixtures.
    WriteXml("levels.xml", levels);
    // kInterfaceXml ends inside <Screens>: the building-choice layout is appended inside it, and
    // the tag is closed here.
    WriteInterfaceLayout(std::string(kInterfaceXml) + BuildingChoiceLayout() + "</Screens>");
    // The build menu's fonts go under the program's path, the same root that InsertIntoProject
    // reads data/xml/project.xml from.
    WriteBuildMenuFonts(m_program.Path());
    WriteScreensLayout(kScreensXml);
    // The popup layout is kPopupsXml followed by the change-building popup's layout, concatenated
    // as plain text.
    WritePopupsLayout(std::string(kPopupsXml) + ChangeBuildingPopupLayout());
    WriteChangeBuildingResources(m_program.Path());
    // The head-up display's bars, stars, task pictures (50 rows, for the fill) and its particle effects.
    WritePicture("gfx/bar", 100, 10);
    // A 10 by 10 picture, used by both star rows of the head-up display and by the star sample of
    // the expert statistics. The level-solved popup's stars use gfx/tile instead.
    WritePicture("gfx/star", 10, 10);
    // One 36 by 50 picture serves every _Standard and _Done image of PlannedTasks.
    WritePicture("gfx/planned", 36, 50);
    // The minimap's marker (a 4-pixel shadow right and below) and pointers, the expert statistics' background.
    WritePicture("gfx/marker", 44, 34);
    // One 8 by 8 picture for all three minimap pointers. Pointer is centred at 0.5, 1 and the
    // character and hurricane pointers at 0.5, 0.5.
    WritePicture("gfx/pointer", 8, 8);
    // Used as both BackgroundTop and BackgroundBottom of the expert statistics.
    WritePicture("gfx/statbg", 320, 400);
    // A minimal particle file with the single emitter Pulse, which every TParticleEmitter in
    // kInterfaceXml names. It is written straight to its data path with m_program.Write, not
    // through a layout helper.
    m_program.Write("data/project/Effects/hud.pyro", "pyro 1\nemitter Pulse\n rate 10\n life 0.5\nend\n");
    // The harness calls this probe each frame with an int it ignores. OnFrame is read on every
    // call, so a test may set, replace or clear it between frames, and an empty OnFrame is
    // skipped.
    m_harness.FrameProbe = [this](int) {
        if (OnFrame) OnFrame();
    };
    // The manager is made last, on the harness's pump, so its frames go through the harness and
    // reach the probe above. The RefCounterPtr holds it until the destructor.
    m_manager = new vux::ScreenManager(*m_context, m_harness.Pump());
    // Drops sound events recorded so far, so the first Heard() of a test lists only what came
    // after this point.
    vux::test::FakeTavoApi::Clear();
}

// Drops the game screen first, then shuts the manager down, then drops the manager. Member
// destruction would release them in that same order but would not call Shutdown. If no manager is
// held, Shutdown is skipped.
GameScreensTest::~GameScreensTest() {
    m_game = nullptr;
    if (m_manager) m_manager->Shutdown();
    m_manager = nullptr;
}

// The screen is built on the first call from the base fixture's City() with a default LoadProgress
// and kept in m_game, so every later call returns the same screen. It needs the manager made in
// the constructor, and it is only built here, not shown.
GameScreen& GameScreensTest::Game() {
    if (!m_game) m_game = new GameScreen(*m_manager, City(), vux::LoadProgress());
    return *m_game;
}

// Hands the screen to the manager, shows it directly, then waits for transitions, in that order.
// When this returns, the show is done, and anything the screen opens later runs in later frames,
// where OnFrame can answer it.
void GameScreensTest::ShowGame() {
    m_manager->ShowScreen(&Game(), false, 0.0);
    // As a waiting show does, without its loop.
    Game().Show(false);
    m_manager->WaitTransitions();
}

// One frame requested on the base context. Tests step time by calling this as often as they need.
void GameScreensTest::Frame() { m_manager->FrameRequested(*m_context); }

// Walks the popup layer's screens in the order PopupLayerScreens gives and returns the first
// match. Screens that are not TModalScreen fail the dynamic_cast and are skipped. A popup that is
// shown but not active, or whose layout path differs at all, does not count. With no match the
// result is null, so a test can poll it each frame.
vux::TModalScreen* GameScreensTest::ActivePopup(const std::wstring& layoutPath) {
    for (const vux::ScreenRefCounterPtr<vux::Screen>& screen : PopupLayerScreens(*m_manager)) {
        auto* modal = dynamic_cast<vux::TModalScreen*>(screen.Get());
        if (modal != nullptr && modal->IsActive() && modal->IsShown() && modal->GetLayoutPath() == layoutPath)
            return modal;
    }
    return nullptr;
}

void GameScreensTest::InsertIntoProject(const std::string& openTag, const std::string& xml) {
    // The path is built from the program's root, so it reads the project file this fixture's
    // program loads.
    const std::filesystem::path file = m_program.Path() / "data/xml/project.xml";
    std::ifstream in(file);
    // Reads the whole file, line breaks included, into one string. The extra parentheses keep the
    // declaration from being parsed as a function.
    std::string project((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fragment goes right after the first occurrence of the tag. For "<Gameplay>", which is 10
    // characters, a tag found at position p puts the fragment at p + 10, before the tag's former
    // first child.
    project.insert(project.find(openTag) + openTag.size(), xml);
    WriteXml("project.xml", project);
    // Clears the resource cache so the next load reads the edited file and not a copy cached
    // before the edit.
    vux::ResourceLoader::Instance().ClearCache();
}

// For enabled false the inserted text is "<Cheats><Enable>false</Enable></Cheats>", placed right
// after "<Gameplay>". Each call inserts one more Cheats element and leaves earlier ones in place.
void GameScreensTest::SetCheatsEnabled(bool enabled) {
    InsertIntoProject("<Gameplay>",
                      std::string("<Cheats><Enable>") + (enabled ? "true" : "false") + "</Enable></Cheats>");
}

// Events are taken out of the fake sound API, not read, so two calls in a row give the second one
// only what came in between.
std::vector<std::string> GameScreensTest::Heard() { return vux::test::FakeTavoApi::TakeEvents(); }

bool GameScreensTest::Contains(const std::vector<std::string>& events, const std::string& name) {
    // A linear, exact and case-sensitive match of the whole name, so "goal_complete" does not
    // match "goal_complete_2". An empty list gives false.
    return std::find(events.begin(), events.end(), name) != events.end();
}

} // namespace Tidewell::test

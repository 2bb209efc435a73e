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
#include "model/testing/ModelFixtureData.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/TransitionSequence.h"

namespace Tidewell::test {

const char* const GameScreensTest::kInterfaceXml = R"(
    <Properties>
        <SlideTime>1</SlideTime><TopHeight>50</TopHeight><BottomHeight>300</BottomHeight>
        <SlideTavoEvent><Start>hud_slide</Start></SlideTavoEvent>
    </Properties>
    <Screens>
        <Statistics><TButton><Menu><Source>gfx/btn</Source><Position>10, bottom-40</Position></Menu>
            <SkipTutor><Source>gfx/btn</Source><Position>100, bottom-40</Position><Enabled>false</Enabled></SkipTutor>
        </TButton>
        </Statistics>
        <Todo/><Snapshot/><Minimap/><PlannedTasks/>
    )";

const char* const GameScreensTest::kScreensXml = R"(<Game/>)";

const char* const GameScreensTest::kPopupsXml = R"(
    <LevelStartPopup>
        <Properties><StopTime>2.5</StopTime></Properties>
        <TText><Year><Source>fixed</Source><Text></Text><Width>200</Width></Year></TText>
    </LevelStartPopup>
    <GameExit>
        <Width>300</Width><Height>200</Height><Position>center, center</Position><Center>center, center</Center>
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
    <LevelLost>
        <Width>300</Width><Height>200</Height>
        <TButton>
            <RestartLevel><Source>gfx/btn</Source><Position>10, 10</Position></RestartLevel>
            <Menu><Source>gfx/btn</Source><Position>10, 60</Position></Menu>
        </TButton>
    </LevelLost>)";

GameScreensTest::GameScreensTest() : m_harness(*m_context, 1.0 / 60.0) {
    // Levels 1, 10 and 11: the last two on both sides of a decade's end.
    std::string levels = CityCore::test::kLevelsXml;
    levels.replace(levels.find("<LevelIndex>2</LevelIndex>"), 26, "<LevelIndex>10</LevelIndex>");
    levels.replace(levels.find("<LevelIndex>3</LevelIndex>"), 26, "<LevelIndex>11</LevelIndex>");
    WriteXml("levels.xml", levels);
    WriteInterfaceLayout(std::string(kInterfaceXml) + BuildingChoiceLayout() + "</Screens>");
    WriteBuildMenuFonts(m_program.Path());
    WriteScreensLayout(kScreensXml);
    WritePopupsLayout(std::string(kPopupsXml) + ChangeBuildingPopupLayout());
    WriteChangeBuildingResources(m_program.Path());
    m_harness.FrameProbe = [this](int) {
        if (OnFrame) OnFrame();
    };
    m_manager = new vux::ScreenManager(*m_context, m_harness.Pump());
    vux::test::FakeTavoApi::Clear();
}

GameScreensTest::~GameScreensTest() {
    m_game = nullptr;
    if (m_manager) m_manager->Shutdown();
    m_manager = nullptr;
}

GameScreen& GameScreensTest::Game() {
    if (!m_game) m_game = new GameScreen(*m_manager, City(), vux::LoadProgress());
    return *m_game;
}

void GameScreensTest::ShowGame() {
    m_manager->ShowScreen(&Game(), false, 0.0);
    // As a waiting show does, without its loop.
    Game().Show(false);
    m_manager->WaitTransitions();
}

void GameScreensTest::Frame() { m_manager->FrameRequested(*m_context); }

vux::TModalScreen* GameScreensTest::ActivePopup(const std::wstring& layoutPath) {
    std::vector<vux::ScreenRefCounterPtr<vux::Screen>> entries;
    m_manager->GetPopupLayer()->GetScreenList().GetScreens(entries);
    for (const auto& entry : entries) {
        auto* sequence = dynamic_cast<vux::impl::TransitionSequence*>(entry.Get());
        vux::ScreenRefCounterPtr<vux::Screen> current;
        if (sequence == nullptr || !sequence->GetCurrentScreen(current)) continue;
        auto* modal = dynamic_cast<vux::TModalScreen*>(current.Get());
        if (modal != nullptr && modal->IsActive() && modal->IsShown() && modal->GetLayoutPath() == layoutPath)
            return modal;
    }
    return nullptr;
}

void GameScreensTest::InsertIntoProject(const std::string& openTag, const std::string& xml) {
    const std::filesystem::path file = m_program.Path() / "data/xml/project.xml";
    std::ifstream in(file);
    std::string project((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    project.insert(project.find(openTag) + openTag.size(), xml);
    WriteXml("project.xml", project);
    vux::ResourceLoader::Instance().ClearCache();
}

void GameScreensTest::SetCheatsEnabled(bool enabled) {
    InsertIntoProject("<Gameplay>",
                      std::string("<Cheats><Enable>") + (enabled ? "true" : "false") + "</Enable></Cheats>");
}

std::vector<std::string> GameScreensTest::Heard() { return vux::test::FakeTavoApi::TakeEvents(); }

bool GameScreensTest::Contains(const std::vector<std::string>& events, const std::string& name) {
    return std::find(events.begin(), events.end(), name) != events.end();
}

} // namespace Tidewell::test

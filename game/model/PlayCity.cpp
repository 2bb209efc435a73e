/*
 * Creates and owns the playing city's clock, bank account, build licence and ground map, seeded
 * from the debug start conditions in the project settings. The city listens to its clock and
 * account and turns balance changes into ValuesChanged events for its own sinks. Save writes the
 * modelled components in the game-state element order. Load reads them in the load order, first
 * into scratch copies and then into the live components, and after that announces a replaced state
 * and changed values.
 */
#include "model/PlayCity.h"

// [SECTION] Construction
// [SECTION] Saved states
// [SECTION] Sinks

#include <vector>

#include "core/Conversions.h"
#include "core/Log.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/XmlNode.h"
#include "model/GameState.h"
#include "model/LevelDescriptionsFactory.h"

namespace CityCore {

// [SECTION] Construction

PlayCity::PlayCity(bool demolishMode) : m_demolishMode(demolishMode)
{
    // The start conditions must be read first, because the level, clock year, ground map and start
    // balance below all come from them.
    ReadStartConditions();
    m_levelIndex = m_startLevel;

    const int startYear = LevelDescriptionsFactory::Instance().GetLoader().GetStartYear();
    // The clock's year follows the start level, e.g. a start year of 2000 and start level 3 give
    // 2002.
    m_clock = vux::RefCounterPtr<CityClock>(new CityClock(startYear + m_startLevel - 1));
    m_clock->AddEventSink(this);
    LoadGroundMap(m_groundMapName, m_groundMap);
    m_bankAccount = vux::RefCounterPtr<BankAccount>(new BankAccount(m_startBalance));
    m_bankAccount->AddEventSink(this);
    m_buildLicense = vux::RefCounterPtr<BuildLicense>(new BuildLicense(this));
}

PlayCity::~PlayCity()
{
    if (m_clock)
        m_clock->RemoveEventSink(this);
    if (m_bankAccount)
        m_bankAccount->RemoveEventSink(this);
    vux::Log(vux::LogInfo) << L"PlayCity was destroyed. Demolish: " << (m_demolishMode ? L"1" : L"0");
}

void PlayCity::ReadStartConditions()
{
    vux::RefCounterPtr<vux::SettingsNode> project = vux::GetProjectSettings();
    vux::RefCounterPtr<vux::SettingsNode> start;
    // Without a StartConditions node, the reads below run against an empty node and take their
    // defaults.
    if (!project->GetChild(L"GameParameters/Debug/StartConditions", true, start))
        start = vux::RefCounterPtr<vux::SettingsNode>(new vux::SettingsNode());

    m_levelSequence.clear();
    std::vector<std::wstring> items;
    // Level is a comma list, and entries that do not parse as integers are dropped, e.g. "3,x,5"
    // gives the sequence 3, 5 and start level 3.
    vux::SplitCommaList(start->GetValue(L"Level", std::wstring()), items);
    for (const std::wstring& item : items) {
        int level = 0;
        if (vux::ParseInt(item, level))
            m_levelSequence.push_back(level);
    }
    // An empty or wholly unparsable list starts at level 1.
    m_startLevel = m_levelSequence.empty() ? 1 : m_levelSequence.front();
    m_startBalance = vux::ReadSettingValue<std::int64_t>(*start, L"BankAccount", std::int64_t{1});
    m_groundMapName = start->GetValue(L"GroundMap", kDefaultGroundMap);

    // The view centre stays -1,-1 when the setting is missing or does not parse as two floats.
    FloatPair view{-1.0f, -1.0f};
    float x = 0.0f, y = 0.0f;
    if (vux::ParseFloatPair(project->GetValue(L"GameParameters/Gameplay/MapViewStartPosition", std::wstring()), x, y))
        view = FloatPair{x, y};
    m_viewCenterCell = view;
}

// [SECTION] Saved states

void PlayCity::Save(vux::XmlNode& node)
{
    // Components not modelled yet leave their elements untouched.
    for (const GameStateElement& element : kGameStateElements) {
        const std::wstring name = element.name;
        if (name == L"BankAccount")
            node.SaveChild(name, *m_bankAccount);
        else if (name == L"CityClock")
            node.SaveChild(name, *m_clock);
        else if (name == L"BuildLicense")
            node.SaveChild(name, *m_buildLicense);
        else if (name == kViewCenterCell)
            WriteFloatPair(node, name, m_viewCenterCell);
    }
}

void PlayCity::LoadComponents(vux::XmlNode& node, CityClock& clock, BankAccount& account, BuildLicense& license,
                              FloatPair& viewCenterCell)
{
    // Components load in GetGameStateLoadOrder order; names with no case here are ignored.
    for (const std::wstring& name : GetGameStateLoadOrder()) {
        if (name == kViewCenterCell) {
            FloatPair view{-1.0f, -1.0f};
            // A state without a view centre loads as -1,-1 and does not keep the previous value.
            ReadOptionalFloatPair(node, name, view);
            viewCenterCell = view;
        } else if (name == L"CityClock") {
            node.LoadChild(name, clock);
        } else if (name == L"BankAccount") {
            node.LoadChild(name, account);
        } else if (name == L"BuildLicense") {
            node.LoadChild(name, license);
        }
    }
}

void PlayCity::Load(vux::XmlNode& node)
{
    // A trial load into scratch components first: a state that fails half way
    // must not leave this city half replaced.
    {
        // The scratch clock and account start from the live year and balance, and the licence is
        // bound to this city. All of them are released at the end of the block.
        vux::RefCounterPtr<CityClock> clock(new CityClock(m_clock->GetYear()));
        vux::RefCounterPtr<BankAccount> account(new BankAccount(m_bankAccount->GetBalance()));
        vux::RefCounterPtr<BuildLicense> license(new BuildLicense(this));
        FloatPair view = m_viewCenterCell;
        // If reading throws here, the exception leaves Load before any live component is touched.
        LoadComponents(node, *clock, *account, *license, view);
    }
    // The same node is read a second time, now into the live components.
    LoadComponents(node, *m_clock, *m_bankAccount, *m_buildLicense, m_viewCenterCell);
    // All three state flags are raised together, and ValuesChanged follows for listeners of the
    // displayed values.
    FireEvent(&PlayCityEventSink::StateChanged, this,
              PlayCityEventSink::kStateReplaced | PlayCityEventSink::kLevelChanged | PlayCityEventSink::kDecadeChanged);
    FireEvent(&PlayCityEventSink::ValuesChanged, this);
}

// [SECTION] Sinks

void PlayCity::BalanceChanged(BankAccount* /*account*/, BalanceChange /*change*/)
{
    // Any balance change, whatever its kind, reaches this city's sinks as ValuesChanged.
    FireEvent(&PlayCityEventSink::ValuesChanged, this);
}

} // namespace CityCore

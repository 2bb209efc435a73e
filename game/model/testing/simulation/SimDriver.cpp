// The headless running game at a fixed step under a player policy, level after level, with CSV results
#include "model/testing/simulation/SimDriver.h"

#include <algorithm>
#include <chrono>
#include <sstream>

#include "core/Conversions.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingEventSink.h"
#include "model/buildings/BuildingIdSource.h"
#include "model/buildings/BuildingList.h"
#include "model/buildings/DecadeBuilding.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/city/TutorMode.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "model/level/BuildLicense.h"
#include "model/level/Level.h"
#include "model/level/TodoTask.h"
#include "model/work/ActorGirl.h"
#include "model/work/PlayActor.h"

namespace CityCore::sim {

namespace {

// The largest step the driver will take. Any dt given is clamped to between 0.001 and this.
constexpr float kMaxDt = 0.25f;
// With an empty lesson id the office asks for no services: the tutorial is over.
constexpr const wchar_t* kTutorOverMarker = L"TUTOR_OVER_MARKER";

// The id factory is installed before the city is built, so ids drawn during construction come from
// the driver's source. The destructor clears it again, but only for a city the driver owns.
vux::RefCounterPtr<PlayCity> MakeCity(vux::GuidFactory& ids) {
    SetBuildingIdFactory(&ids);
    return vux::RefCounterPtr<PlayCity>(new PlayCity(false, PlayCity::StartMode::FreshGame));
}

} // namespace

// The column order must match ToCsv field by field.
std::string CsvHeader() {
    return "level,year,tries,outcome,days_used,seconds,start_balance,balance,bonus,tax,guests,guests_goal,"
           "attractivity,attractivity_goal,daily_income,daily_goal,bank_goal,todo_done,todo_total,open_todos,"
           "permits_left,buildings,wall_ms";
}

// The number of to-dos done is derived from the open list. Example: "a;b" means 2 open, so with 5
// in total, 3 are done. "cut" is written only for a result that is neither solved nor lost, which
// RunLevel never produces. Days are seconds divided by 15, truncated, so 100 seconds give 6.
std::string ToCsv(const LevelResult& r) {
    std::ostringstream out;
    const int todoDone =
        r.todosTotal -
        (r.openTodos.empty() ? 0 : 1 + static_cast<int>(std::count(r.openTodos.begin(), r.openTodos.end(), ';')));
    out << r.level << ',' << r.year << ',' << r.tries << ','
        << (r.solved ? "solved"
            : r.lost ? "lost"
                     : "cut")
        << ',' << static_cast<int>(r.seconds / 15.0f) << ',' << static_cast<int>(r.seconds) << ',' << r.startBalance
        << ',' << r.endBalance << ',' << r.bonus << ',' << r.tax << ',' << r.guests << ',' << r.guestsGoal << ','
        << static_cast<int>(r.attractivity) << ',' << static_cast<int>(r.attractivityGoal) << ',' << r.profit << ','
        << r.dailyGoal << ',' << r.bankGoal << ',' << todoDone << ',' << r.todosTotal << ',' << r.openTodos << ','
        << r.permitsLeft << ',' << r.buildings << ',';
    out.setf(std::ios::fixed);
    out.precision(1);
    out << r.wallMilliseconds;
    return out.str();
}

// Owns a fresh city. It registers for the city's events and enters the city before the first level
// starts, so the level is set up from an entered city.
SimDriver::SimDriver(SimPolicy& policy, float dt)
    : m_policy(policy), m_dt(std::clamp(dt, 0.001f, kMaxDt)), m_city(MakeCity(m_ids)), m_oracle(*m_city) {
    m_city->AddEventSink(this);
    m_city->Enter();
    LevelStarted();
}

// Follows a city driven elsewhere. Enter is not called, and the tutorial is left to the city's
// owner.
SimDriver::SimDriver(SimPolicy& policy, PlayCity& city, float dt)
    : m_policy(policy), m_dt(std::clamp(dt, 0.001f, kMaxDt)), m_ownsCity(false), m_city(&city), m_oracle(*m_city) {
    m_city->AddEventSink(this);
    LevelStarted();
}

// Undoes the constructor and WatchAccount: it detaches the whirl handler, clears the global id
// factory when the city is owned, and leaves both event sources.
SimDriver::~SimDriver() {
    if (m_whirl) m_city->GetActor()->GetGirl()->SetWirlHandler(nullptr);
    if (m_ownsCity) SetBuildingIdFactory(nullptr);
    if (m_watched) m_watched->RemoveEventSink(this);
    m_city->RemoveEventSink(this);
}

// The subscription moves only when the account object has changed. The ledger is always rebased on
// the current balance with a zero sum, so IsLedgerBalanced covers only changes from this point on.
void SimDriver::WatchAccount() {
    BankAccount* account = m_city->GetBankAccount().Get();
    if (account != m_watched) {
        if (m_watched) m_watched->RemoveEventSink(this);
        account->AddEventSink(this);
        m_watched = account;
    }
    m_ledgerStart = account->GetBalance();
    m_ledgerSum = 0;
}

// The checker is created only once, and later calls keep it.
void SimDriver::EnableInvariantChecks() {
    if (!m_checker) m_checker = std::make_unique<InvariantChecker>(*m_city);
}

// The policy is told last, so that it sees the new ledger, the level's identity, a zero time, the
// decade's ground in the oracle and fresh verifiers.
void SimDriver::LevelStarted() {
    WatchAccount();
    if (m_checker) m_checker->Restart();
    // A followed city's tutorial is its owner's.
    if (m_ownsCity) m_city->GetTutorMode()->SetLessonId(kTutorOverMarker);
    m_followedLevel = m_city->GetLevel();
    m_followedLevelIndex = m_followedLevel->GetLevelIndex();
    m_followedTry = m_followedLevel->TryCounter;
    m_levelOver = false;
    m_levelTime = 0;
    m_oracle.ReadGround(m_city->GetLevel()->GetDecade());
    CreateVerifiers();
    m_policy.OnLevelStart(*this);
}

// The old handler is always detached first. Zero or fewer frames leave the girl with no handler.
void SimDriver::SetWhirlFrames(int frames) {
    ActorGirl& girl = *m_city->GetActor()->GetGirl();
    girl.SetWirlHandler(nullptr);
    m_whirl.reset();
    if (frames <= 0) return;
    m_whirl = std::make_unique<FakeWhirlHandler>(girl, frames);
    girl.SetWirlHandler(m_whirl.get());
}

// Tasks that get no verifier are dropped. With no verifiers at all, AreTodosDone reports true.
void SimDriver::CreateVerifiers() {
    m_verifiers.clear();
    std::vector<vux::RefCounterPtr<TodoTask>> tasks;
    m_city->GetLevel()->GetTodoTasks(tasks);
    for (const auto& task : tasks) {
        vux::RefCounterPtr<TodoVerifier> verifier;
        CreateTodoVerifier(task, m_city->GetLevelIndex(), m_city.Get(), verifier);
        if (verifier) m_verifiers.push_back(verifier);
    }
}

// Loading may replace the level and its decade, so the ground and the verifiers are rebuilt as
// well.
void SimDriver::LoadState(vux::XmlNode& node) {
    m_city->Load(node);
    // The loaded balance is the ledger's new base; the components may be new.
    WatchAccount();
    if (m_checker) m_checker->Restart();
    m_oracle.ReadGround(m_city->GetLevel()->GetDecade());
    CreateVerifiers();
}

// Ends each fancy animation once MinAnimationTime has passed, standing in for a view. A new entry
// is decremented on the very frame it is added. Example: with a minimum of 1.0 and a dt of 0.25,
// the timer reads 0.75, 0.5, 0.25 and then 0, so the animation is ended on the fourth call. An
// entry whose animation the office already stopped is dropped without being ended.
void SimDriver::EndFancyAnimations() {
    BuildingOffice& office = *m_city->GetBuildingOffice();
    if (office.GetRunningFancyAnimations() == 0 && m_fancy.empty()) return;
    // The animations started since the last frame, of buildings in the city (the office drops a removed one
    // only at its next frame); taken in the city's order, as a view walking its buildings meets them.
    const BuildingList& city = *m_city->GetCityModel()->GetBuildings();
    std::vector<vux::RefCounterPtr<Building>> started;
    // While neither the animating buildings nor the city's buildings changed, none has started.
    const bool unchanged = &office == m_fancyOffice && office.GetAnimatingRevision() == m_fancyOfficeRevision &&
                           &city == m_fancyList && city.GetRevision() == m_fancyListRevision;
    if (!unchanged) {
        m_fancyOffice = &office;
        m_fancyOfficeRevision = office.GetAnimatingRevision();
        m_fancyList = &city;
        m_fancyListRevision = city.GetRevision();
        for (const auto& building : office.GetAnimating()) {
            const bool known =
                std::any_of(m_fancy.begin(), m_fancy.end(), [&](const auto& entry) { return entry.first == building; });
            if (!known && city.Contains(building.Get())) started.push_back(building);
        }
    }
    // The order is rebuilt only when more than one animation has started, since a single entry
    // needs no sorting.
    if (started.size() > 1) {
        std::vector<vux::RefCounterPtr<Building>> ordered;
        for (const auto& building : city.GetItems())
            if (std::find(started.begin(), started.end(), building) != started.end()) ordered.push_back(building);
        started.swap(ordered);
    }
    for (const auto& building : started) m_fancy.emplace_back(building, office.GetSettings().MinAnimationTime);
    for (auto it = m_fancy.begin(); it != m_fancy.end();) {
        it->second -= m_dt;
        if (!office.IsAnimating(it->first.Get())) {
            it = m_fancy.erase(it);
        } else if (it->second <= 0.0f) {
            office.EndFancyAnimation(it->first.Get());
            it = m_fancy.erase(it);
        } else {
            ++it;
        }
    }
}

// With no build callback, the order goes straight to the actor and true is returned whether or not
// the actor accepted it.
bool SimDriver::OrderBuild(const vux::RefCounterPtr<BuildingInfo>& type, IntPair cell) {
    if (m_buildOrder) return m_buildOrder(type, cell);
    m_city->GetActor()->AddBuildTask(type, cell);
    return true;
}

// Each order below goes through the hands when they are set, and otherwise straight to the model.
void SimDriver::OrderUpgrade(const vux::RefCounterPtr<Building>& building) {
    if (m_hands)
        m_hands->Upgrade(building);
    else
        m_city->GetActor()->AddUpgradeTask(building);
}

void SimDriver::OrderPaint(const vux::RefCounterPtr<Building>& building, BuildingColor color) {
    if (m_hands)
        m_hands->Paint(building, color);
    else
        m_city->GetActor()->AddPaintTask(building, color);
}

void SimDriver::OrderDemolish(const vux::RefCounterPtr<Building>& building) {
    if (m_hands)
        m_hands->Demolish(building);
    else
        m_city->GetActor()->AddDemolishTask(building);
}

// Without hands, the result is RequestPart's own.
bool SimDriver::OrderDecadePart(const vux::RefCounterPtr<DecadeBuilding>& landmark) {
    return m_hands ? m_hands->OrderDecadePart(landmark) : landmark->RequestPart();
}

void SimDriver::ChooseColor(const vux::RefCounterPtr<Building>& building, BuildingColor color) {
    if (m_hands)
        m_hands->ChooseColor(building, color);
    else
        building->GetPaintState().ChooseColor(color);
}

void SimDriver::AcceptService(const vux::RefCounterPtr<Building>& building) {
    if (m_hands)
        m_hands->AcceptService(building);
    else
        building->Fire(&BuildingEventSink::ClickManage);
}

// The new level is detected by address, index or try counter, because the game may reuse one level
// object. The city is not updated here, and time advances by the dt given, not by m_dt.
void SimDriver::Follow(float dt) {
    // The running game starts its next level, or the same one again, on the same level object.
    const Level& level = *m_city->GetLevel();
    if (&level != m_followedLevel.Get() || level.GetLevelIndex() != m_followedLevelIndex ||
        level.TryCounter != m_followedTry)
        LevelStarted();
    m_policy.OnFrame(*this);
    m_levelTime += dt;
}

bool SimDriver::AreTodosDone() const {
    for (const auto& verifier : m_verifiers)
        if (!verifier->IsDone()) return false;
    return true;
}

// Holds while every balance change was reported through BalanceChanged since the last
// WatchAccount.
bool SimDriver::IsLedgerBalanced() const {
    return m_city->GetBankAccount()->GetBalance() == m_ledgerStart + m_ledgerSum;
}

// Counted as well as flagged, so the total number of level ends survives the flag being reset in
// LevelStarted.
void SimDriver::LevelOver(PlayCity* /*city*/) {
    m_levelOver = true;
    ++m_levelOverCount;
}

void SimDriver::BalanceChanged(BankAccount* /*account*/, BalanceChange change) { m_ledgerSum += change.amount; }

// The loop stops at the level's end or after the year plus 60 seconds. Each frame runs in this
// order: policy, snapshot, hold, update, checks, animation endings, whirl tick, time. The snapshot
// comes before UpdateCity, so the recorded values are those from before the final step.
LevelResult SimDriver::RunLevel() {
    const auto wallStart = std::chrono::steady_clock::now();
    Level& level = *m_city->GetLevel();
    LevelResult r;
    r.level = level.GetLevelIndex();
    r.year = m_city->GetClock()->GetYear();
    r.tries = m_tries;
    r.startBalance = m_city->GetBankAccount()->GetBalance();
    // Goals and the state at the last frame before the end step pays out.
    const float cap = m_city->GetClock()->GetYearLength() + 60.0f;
    auto snapshot = [&] {
        const CityInfo& info = m_city->GetCityModel()->GetCityInfo();
        r.guests = info.GuestCount;
        r.attractivity = info.Attractivity;
        r.profit = info.Profit;
        r.guestsGoal = level.GetGuestsGoal();
        r.attractivityGoal = level.GetAttractivityGoal();
        r.dailyGoal = level.GetDailyIncomeGoal();
        r.bankGoal = level.GetBankAccountGoal();
        r.permitsLeft = m_city->GetBuildLicense()->GetAvailable();
        r.buildings = m_city->GetCityModel()->GetBuildings()->GetCount();
    };
    TutorMode& tutor = *m_city->GetTutorMode();
    std::int64_t frame = 0;
    while (!m_levelOver && m_levelTime < cap) {
        m_policy.OnFrame(*this);
        snapshot();
        // A level is solved only with its to-dos done: hold its end while one
        // is open and the year lasts.
        tutor.SetLevelHeld(!AreTodosDone() && !level.IsTimeUp());
        m_city->UpdateCity(m_dt);
        if (m_checker) m_checker->Check(++frame);
        EndFancyAnimations();
        if (m_whirl) m_whirl->Tick();
        m_levelTime += m_dt;
    }
    // The hold is released so that a later level, or a policy driving the city, does not find it
    // still set.
    tutor.SetLevelHeld(false);
    r.seconds = m_levelTime;
    // A level that ended through the time cap, or with a to-do open, counts as lost.
    r.solved = m_levelOver && level.IsSolved() && AreTodosDone();
    r.lost = !r.solved;
    r.bonus = level.Bonus;
    r.tax = level.Tax;
    r.endBalance = m_city->GetBankAccount()->GetBalance();
    for (const auto& verifier : m_verifiers) {
        if (verifier->IsDone()) continue;
        if (!r.openTodos.empty()) r.openTodos += ';';
        // A task with no info is listed as "?".
        r.openTodos += vux::WideToUtf8(verifier->GetTask()->info ? verifier->GetTask()->info->Id : L"?");
    }
    r.todosTotal = static_cast<int>(m_verifiers.size());
    r.wallMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    return r;
}

// A solve resets the tries and moves on, returning false when there is no next level. Anything
// else adds a try and restarts the same level. Either way the level's state is then set up again.
bool SimDriver::Advance(const LevelResult& result) {
    if (result.solved) {
        m_tries = 1;
        if (!m_city->GoToNextLevel()) return false;
    } else {
        ++m_tries;
        m_city->RestartLevel();
    }
    LevelStarted();
    return true;
}

std::vector<LevelResult> SimDriver::RunLevels(int first, int last, int maxTries) {
    std::vector<LevelResult> results;
    // Jumps ahead only. A first index at or behind the current level starts from where the city
    // is.
    if (first > m_city->GetLevelIndex()) m_city->ProceedToLevel(first), LevelStarted();
    while (m_city->GetLevelIndex() <= last) {
        LevelResult r = RunLevel();
        results.push_back(r);
        // A run stops once a level has failed on its maxTries-th try, or when Advance cannot go
        // on.
        if (!r.solved && m_tries >= maxTries) break;
        if (!Advance(r)) break;
    }
    return results;
}

} // namespace CityCore::sim

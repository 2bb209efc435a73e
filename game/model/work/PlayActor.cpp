// The player's side of the city: ordering, cancelling and running tasks, the road map, persistence
#include "model/work/PlayActor.h"

#include <algorithm>

#include "core/Conversions.h"
#include "core/Log.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "model/base/SavedValues.h"
#include "model/city/BankAccount.h"
#include "model/city/CityClock.h"
#include "model/map/ActorRoadMap.h"
#include "model/work/BuildTask.h"
#include "model/work/ClickManagementTask.h"
#include "model/work/DecadeBuildingTask.h"
#include "model/work/DemolishTask.h"
#include "model/work/PaintTask.h"
#include "model/work/PlayTaskFactory.h"
#include "model/work/UpgradeTask.h"

namespace CityCore {

namespace {

// The building a task works on, through its work site; null for the decade
// building.
const Building* TargetOf(const PlayTask& task) {
    const auto* site = dynamic_cast<const BuildingWorkSite*>(task.GetWorkSite());
    return site ? &site->GetBuilding() : nullptr;
}

// The building a task works on, held for as long as the caller needs it; null for the decade building.
vux::RefCounterPtr<Building> HeldTargetOf(const PlayTask& task) {
    const auto* site = dynamic_cast<const BuildingWorkSite*>(task.GetWorkSite());
    return vux::RefCounterPtr<Building>(site ? &site->GetBuilding() : nullptr);
}

template <class Task>
bool HasTaskFor(const PlayActor::Queue& queue, const Building& building) {
    return std::any_of(queue.begin(), queue.end(), [&](const PlayActor::TaskPtr& task) {
        return dynamic_cast<const Task*>(task.Get()) && TargetOf(*task) == &building;
    });
}

// A saved order whose "Building" names a building the city model does not
// hold. An element that is missing or does not parse is left to the task's
// own load, which fails on it.
bool NamesGoneBuilding(const CityModel& model, const vux::XmlNode& task, vux::Guid& id) {
    vux::RefCounterPtr<vux::XmlNode> child;
    vux::RefCounterPtr<Building> found;
    return task.GetChild(L"Building", child) && vux::ParseGuidText(child->GetText(), id) && !id.IsZero() &&
           !model.GetBuildings()->FindById(id, found);
}

// Games saved before an upgrade took its building's later orders with it hold
// those orders behind the upgrade that has replaced their building. The
// replaced building is rebuilt outside the city from what the upgrade kept
// (its type and colour, fully built), so that the orders can be cancelled as
// the replacement would have cancelled them; null when no upgrade loaded so
// far has replaced its building.
vux::RefCounterPtr<Building> StandInForReplaced(const PlayActor::Queue& loaded, const CityTime& now) {
    for (const PlayActor::TaskPtr& task : loaded) {
        const auto* upgrade = dynamic_cast<const UpgradeTask*>(task.Get());
        if (!upgrade || upgrade->GetOldBuilding() || !upgrade->GetNewBuilding() || !upgrade->GetOldType()) continue;
        vux::RefCounterPtr<Building> standIn =
            CreateBuilding(upgrade->GetOldType(), false, upgrade->GetNewBuilding()->GetPosition(), now);
        standIn->GetBuildState().SetProgress(1.0f, now);
        if (upgrade->GetColor() != ColorNone) standIn->GetPaintState().PaintAtOnce(upgrade->GetColor(), now);
        return standIn;
    }
    return {};
}

} // namespace

PlayActor::PlayActor(LevelContext* city) : m_city(city), m_level(city->GetLevel()), m_girl(new ActorGirl()) {
    vux::RefCounterPtr<vux::SettingsNode> project = vux::GetProjectSettings();
    m_maxPlannedTasks =
        vux::ReadSettingValue<int>(*project, L"GameParameters/Gameplay/MaxPlannedTaskCount", kDefaultMaxPlannedTasks);
    m_colorReminderInterval = vux::ReadSettingValue<float>(
        *project, L"Screens/Interface/Autohints/Properties/SelectColorTimeout", kDefaultColorReminderInterval);
    RebuildRoadMap();
    m_level->AddEventSink(this);
    m_city->SetTaskQueue(this);
}

PlayActor::~PlayActor() {
    m_level->RemoveEventSink(this);
    if (m_city->GetTaskQueue() == this) m_city->SetTaskQueue(nullptr);
}

template <class Make>
bool PlayActor::AddIfRoom(Make make) {
    if (GetTaskCount() >= m_maxPlannedTasks) {
        FireEvent(&PlayActorEventSink::QueueFull, this);
        return false;
    }
    Enqueue(TaskPtr(make()));
    return true;
}

void PlayActor::Enqueue(const TaskPtr& task) {
    m_queue.push_back(task);
    FireEvent(&PlayActorEventSink::TaskAdded, this, GetTaskCount() - 1);
}

void PlayActor::AddBuildTask(const vux::RefCounterPtr<BuildingInfo>& type, IntPair cell) {
    AddIfRoom([&] { return new BuildTask(m_city, type, cell); });
}

void PlayActor::AddPaintTask(const vux::RefCounterPtr<Building>& building, BuildingColor color) {
    AddIfRoom([&] { return new PaintTask(m_city, building, color); });
}

void PlayActor::AddUpgradeTask(const vux::RefCounterPtr<Building>& building) {
    AddIfRoom([&] { return new UpgradeTask(m_city, building); });
}

void PlayActor::AddDemolishTask(const vux::RefCounterPtr<Building>& building) {
    const BuildingClickState& click = building->GetClickState();
    ClickManagementKind kind = ClickNone;
    float overdue = 0.0f;
    if (!click.ManagementStarted && click.Management != ClickNone) {
        kind = click.Management;
        overdue = click.OverdueProgress;
    }
    CancelTasksOfBuilding(*building);
    AddIfRoom([&] { return new DemolishTask(m_city, building, kind, overdue); });
}

void PlayActor::AddClickManagementTask(const vux::RefCounterPtr<Building>& building, ClickManagementKind kind) {
    AddIfRoom([&] { return new ClickManagementTask(m_city, building, kind); });
}

bool PlayActor::AddDecadeBuildingTask(const vux::RefCounterPtr<DecadeBuilding>& building) {
    return AddIfRoom([&] { return new DecadeBuildingTask(m_city, building); });
}

void PlayActor::RemoveAt(std::size_t index) {
    TaskPtr task = m_queue[index];
    m_queue.erase(m_queue.begin() + static_cast<std::ptrdiff_t>(index));
    FireEvent(&PlayActorEventSink::TaskRemoved, this, task);
}

bool PlayActor::IsUnderWay(const TaskPtr& task) const {
    if (task == m_runningTask) return true;
    // The front task of a loaded game has work of its own done before it runs
    // again; cancelling it would leave its building half built or half
    // demolished. A task further back has done nothing yet: the progress it
    // shows is its building's state, left there by a task ahead of it (a
    // demolition queued behind an upgrade shows the upgrade's pulling down).
    return !m_queue.empty() && task == m_queue.front() && task->GetProgress() > 0.0f;
}

bool PlayActor::CancelTask(const TaskPtr& given) {
    // Held here: the caller's reference may be the queue entry removed below.
    const TaskPtr task = given;
    if (!task || IsUnderWay(task)) return false;
    if (!task->Cancel(false)) return false;
    auto at = std::find(m_queue.begin(), m_queue.end(), task);
    if (at != m_queue.end()) RemoveAt(static_cast<std::size_t>(at - m_queue.begin()));

    auto* demolish = dynamic_cast<DemolishTask*>(task.Get());
    if (demolish && demolish->GetReplacedKind() != ClickNone) {
        const vux::RefCounterPtr<Building>& building = demolish->GetBuilding();
        Enqueue(TaskPtr(new ClickManagementTask(m_city, building, demolish->GetReplacedKind())));
        BuildingClickState& click = building->GetClickState();
        if (click.OverdueProgress < 1.0f && click.Management != ClickNone && !click.ManagementStarted)
            click.SetManagement(click.Management, demolish->GetReplacedOverdue());
    }
    return true;
}

void PlayActor::CancelTasksOfBuilding(const Building& building) {
    for (std::size_t i = 0; i < m_queue.size();) {
        TaskPtr task = m_queue[i];
        if (TargetOf(*task) == &building && !IsUnderWay(task) && task->Cancel(true)) {
            RemoveAt(i);
            continue;
        }
        ++i;
    }
}

void PlayActor::RemoveTasksOfBuilding(const Building& building) {
    CancelTasksOfBuilding(building);
    for (std::size_t i = 0; i < m_queue.size();) {
        TaskPtr task = m_queue[i];
        if (TargetOf(*task) != &building) {
            ++i;
            continue;
        }
        if (task == m_runningTask) {
            m_runningTask.Reset();
            m_taskFinished = true;
        }
        RemoveAt(i);
    }
}

void PlayActor::ClearTasks() {
    while (!m_queue.empty()) {
        TaskPtr task = m_queue.front();
        FireEvent(&PlayActorEventSink::TaskRemoved, this, task);
        if (!m_queue.empty() && m_queue.front() == task) m_queue.pop_front();
    }
    if (m_runningTask) {
        m_runningTask.Reset();
        m_taskFinished = true;
    }
}

bool PlayActor::HasDemolishTaskFor(const Building& building) const {
    return HasTaskFor<DemolishTask>(m_queue, building);
}

bool PlayActor::HasUpgradeTaskFor(const Building& building) const { return HasTaskFor<UpgradeTask>(m_queue, building); }

bool PlayActor::HasPaintTaskFor(const Building& building) const { return HasTaskFor<PaintTask>(m_queue, building); }

bool PlayActor::HasDecadeBuildingTask() const {
    return std::any_of(m_queue.begin(), m_queue.end(),
                       [](const TaskPtr& task) { return dynamic_cast<const DecadeBuildingTask*>(task.Get()); });
}

int PlayActor::CountClickManagementTasks() const {
    return static_cast<int>(std::count_if(m_queue.begin(), m_queue.end(), [](const TaskPtr& task) {
        return dynamic_cast<const ClickManagementTask*>(task.Get()) != nullptr;
    }));
}

void PlayActor::FireColorChoiceOverdue(PlayTask* task) {
    FireEvent(&PlayActorEventSink::ColorChoiceOverdue, this, task);
}

void PlayActor::Update(float dt) {
    if (m_returnToCell && m_girl->ReturnToCell(dt)) m_returnToCell = false;
    if (m_wandering) m_wandering = !m_girl->Wander(dt);

    PromoteOverdueTasks();

    if (m_taskFinished) {
        if (m_girl->State != StateIdle) {
            if (m_girl->GetWirlHandler()) {
                if (!m_girl->IsWirlRunning()) m_girl->SetAction(StateIdle);
                return;
            }
            m_girl->State = StateIdle;
        }
        m_taskFinished = false;
    }

    if (!m_runningTask) {
        if (m_queue.empty() || !m_queue.front()->CanStart()) return;
        m_runningTask = m_queue.front();
        StartTaskWalk();
    }

    TaskPtr task = m_runningTask;
    const vux::RefCounterPtr<Building> worked = HeldTargetOf(*task);
    const bool done = task->Update(*m_girl, dt);
    // The task took its building out of the city (an upgrade replaced it, a
    // demolition removed it): the building's other orders have nothing left to
    // work on, so they go, each with its price, as a hurricane's victim's do.
    // This runs while the task is still the front one, so none of them counts
    // as under way. A demolition ends here too.
    if (worked && !m_city->GetCityModel()->GetBuildings()->Contains(worked.Get())) RemoveTasksOfBuilding(*worked);
    if (done && m_runningTask == task) {
        if (!m_queue.empty() && m_queue.front() == task) m_queue.pop_front();
        m_runningTask.Reset();
        m_taskFinished = true;
        FireEvent(&PlayActorEventSink::TaskRemoved, this, task);
    }

    if (m_colorReminderTimer > 0.0f) m_colorReminderTimer -= dt;
}

void PlayActor::StartTaskWalk() {
    m_girl->ResetWalk();
    m_wandering = false;
    m_returnToCell = false;
}

void PlayActor::PromoteOverdueTasks() {
    for (std::size_t i = 1; i < m_queue.size(); ++i) {
        TaskPtr candidate = m_queue[i];
        const BuildingClickState* request = candidate->GetClickRequest();
        std::ptrdiff_t j = static_cast<std::ptrdiff_t>(i) - 1;
        for (; j >= 0; --j) {
            const TaskPtr& ahead = m_queue[static_cast<std::size_t>(j)];
            const BuildingClickState* aheadRequest = ahead->GetClickRequest();
            if (ahead == m_runningTask || ahead->GetProgress() > 0.0f || !request ||
                (aheadRequest && aheadRequest->OverdueProgress >= 1.0f) || request->OverdueProgress < 1.0f)
                break;
        }
        const auto target = static_cast<std::size_t>(j + 1);
        if (target < i) {
            m_queue.erase(m_queue.begin() + static_cast<std::ptrdiff_t>(i));
            m_queue.insert(m_queue.begin() + static_cast<std::ptrdiff_t>(target), candidate);
            FireEvent(&PlayActorEventSink::TaskMoved, this, static_cast<int>(target));
        }
    }
    HandOutQueueNumbers();
}

void PlayActor::HandOutQueueNumbers() {
    for (std::size_t i = 0; i < m_queue.size(); ++i)
        if (WorkSite* site = m_queue[i]->GetWorkSite()) site->SetQueueNumber(static_cast<int>(i) + 1);
}

void PlayActor::RebuildRoadMap() {
    const int decade = m_level ? m_level->GetDecade() : 0;
    m_girl->SetRoadMap(BuildRoadMap(*m_city->GetGroundMap(), decade));
}

void PlayActor::Save(vux::XmlNode& node) {
    node.SaveChild(L"Girl", *m_girl);
    vux::RefCounterPtr<vux::XmlNode> tasks;
    node.AddChild(L"Tasks", tasks);
    for (const TaskPtr& task : m_queue) {
        vux::RefCounterPtr<vux::XmlNode> item;
        tasks->AddChild(L"Task", item);
        task->Save(*item);
    }
}

void PlayActor::Load(vux::XmlNode& node) {
    m_wandering = false;
    m_returnToCell = false;
    node.LoadChild(L"Girl", *m_girl);
    vux::RefCounterPtr<vux::XmlNode> tasks;
    if (!node.GetChild(L"Tasks", tasks)) node.RaiseMissingChild(L"Tasks");
    Queue queue;
    for (vux::RefCounterPtr<vux::XmlNode> child = tasks->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() != L"Task") continue;
        vux::Guid gone;
        if (NamesGoneBuilding(*m_city->GetCityModel(), *child, gone))
            DropGoneOrder(*child, gone, queue);
        else
            queue.push_back(CreateTaskFromNode(m_city, *child));
    }
    m_queue = std::move(queue);
    m_runningTask.Reset();
    m_taskFinished = false;
    RebuildRoadMap();
    FireEvent(&PlayActorEventSink::TasksReloaded, this);
}

void PlayActor::DropGoneOrder(vux::XmlNode& node, const vux::Guid& gone, const Queue& loaded) {
    BankAccount& account = *m_city->GetBankAccount();
    const std::int64_t before = account.GetBalance();
    const vux::RefCounterPtr<Building> standIn = StandInForReplaced(loaded, m_city->GetClock()->GetCityTime());
    // Without the building's type its price is not known, and nothing is given back.
    if (standIn) CreateTaskFromNode(m_city, node, standIn)->Cancel(true);
    vux::Log(vux::LogWarning) << L"A saved order whose building the city no longer has is dropped." << L" Task: "
                              << ReadRequiredText(node, L"TaskId") << L" Building: " << vux::GuidToString(gone)
                              << L" Given back: "
                              << (standIn ? vux::Int64ToString(account.GetBalance() - before)
                                          : std::wstring(L"nothing, the building's type is not known"));
}

void PlayActor::LevelStarted(Level* /*level*/) {
    m_girl->ResetWalk();
    m_wandering = false;
}

void PlayActor::DecadeChanged(Level* /*level*/) { RebuildRoadMap(); }

} // namespace CityCore

// Tidewell::PlannedScreen: the queue of the heroine's planned tasks.
#include "game/screens/hud/PlannedScreen.h"

#include <algorithm>

#include "display/context/GameContext.h"
#include "display/render/Renderer.h"
#include "game/cityview/CityObjects.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/GroundScroller.h"
#include "model/city/TutorMode.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TTavoSoundList.h"

namespace Tidewell {

// Loads the layout with the first tenth of the progress and the "Samples" list with the rest.
// m_samples and m_settings must both be set before BuildStrip, because every button is built from
// them.
PlannedScreen::PlannedScreen(vux::ScreenManager& manager, CityScreen& cityScreen, vux::LoadProgress progress)
    : CityUISubScreen(manager, LayoutPath, progress.SubRange(0.0f, 0.1f, "TScreen")), m_cityScreen(&cityScreen) {
    m_samples = vux::TObjectList::LoadFromResource(std::wstring(LayoutPath) + L"/Samples", this,
                                                   progress.SubRange(0.1f, 1.0f, "Samples"));
    // Templates that buttons clone; never drawn themselves.
    m_samples->DisableAll();
    // Every button receives these settings. QueueFull and Move also read them for blink, pulse and
    // tooltip placement.
    m_settings = PlannedButtonSettings::Read(*GetProperties());
    m_slotBottom = vux::RequireTObject<vux::TImage>(GetTObjectList(), L"SlotBottom");
    m_slotTop = vux::RequireTObject<vux::TImage>(GetTObjectList(), L"SlotTop");
    // Drawn by the screen itself, below and above the buttons.
    GetTObjectList().Remove(m_slotBottom.Get());
    // The screen's own Draw puts the trays around the buttons. Left in the list, TScreen::Draw
    // would draw them a second time under everything.
    GetTObjectList().Remove(m_slotTop.Get());
    BuildStrip();
    // The actor's events are handled only once the strip matches its current queue. Any later
    // change then edits the strip that was just built.
    GetActor().AddEventSink(this);
    m_tooltip = new PlannedTaskTooltip(*this, *GetDescription().LayoutNode);
}

// Unsubscribes from the actor and from each button before the buttons are released. This way no
// sink calls back into a screen being destroyed.
PlannedScreen::~PlannedScreen() {
    GetActor().RemoveEventSink(this);
    for (const auto& button : m_buttons) button->RemoveEventSink(this);
    m_buttons.clear();
}

CityCore::PlayActor& PlannedScreen::GetActor() const { return *m_cityScreen->GetPlayCity().GetActor(); }

// One button per queued task, numbered by queue position. A queue of three tasks gives indices 0,
// 1 and 2.
void PlannedScreen::BuildStrip() {
    int index = 0;
    for (const auto& task : GetActor().GetQueue()) AddButton(task, index++);
}

// Buttons are appended, so vector order is drawing and hit-test order, not queue order. The queue
// position lives in the button's index.
void PlannedScreen::AddButton(const vux::RefCounterPtr<CityCore::PlayTask>& task, int index) {
    vux::RefCounterPtr<PlannedButton> button(new PlannedButton(m_settings, *m_samples, task, index));
    button->AddEventSink(this);
    m_buttons.push_back(button);
}

// Compares task pointers by identity and returns end() when no button shows the task. Both callers
// check for that case.
std::vector<vux::RefCounterPtr<PlannedButton>>::iterator PlannedScreen::FindButton(const CityCore::PlayTask* task) {
    return std::find_if(m_buttons.begin(), m_buttons.end(),
                        [task](const auto& button) { return button->GetTask().Get() == task; });
}

void PlannedScreen::Update() {
    vux::TScreen::Update();
    const float dt = GetClock().Delta;
    // A button with direction -1 and slide progress at or below zero has finished sliding out. It
    // is erased before its Update. i is not advanced after an erase, because the next button has
    // shifted into slot i.
    for (std::size_t i = 0; i < m_buttons.size();) {
        PlannedButton& button = *m_buttons[i];
        if (button.GetDirection() == -1 && button.GetSlideProgress() <= 0.0f) {
            button.RemoveEventSink(this);
            m_buttons.erase(m_buttons.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        button.Update(dt);
        ++i;
    }
    m_tooltip->Update();
}

void PlannedScreen::Draw() {
    vux::TScreen::Draw();
    vux::Renderer& renderer = *GetContext().GetRenderer();
    // Draws in the screen's projection and restores the previous one afterwards, so the caller's
    // projection is left as it was.
    const vux::RefCounterPtr<vux::WorldProjection> previous = renderer.SetWorldProjection(GetWorldProjection());
    m_slotBottom->Draw();
    for (const auto& button : m_buttons) button->Draw();
    m_slotTop->Draw();
    // Progress marks are drawn after the top tray, so they stay visible over it. The tooltip comes
    // last and covers everything.
    for (const auto& button : m_buttons) button->DrawProgress();
    m_tooltip->Draw();
    renderer.SetWorldProjection(previous.Get());
}

PlannedButton* PlannedScreen::FindButtonAt(const vux::MousePoint& point) const {
    for (const auto& button : m_buttons)
        if (button->GetState().HitTest(point)) return button.Get();
    return nullptr;
}

void PlannedScreen::Move(vux::MouseInput& /*input*/, const vux::MouseOverInfo& info) {
    PlannedButton* button = FindButtonAt(vux::MousePoint{info.X, info.Y});
    if (button == nullptr) {
        m_tooltip->Hide();
        return;
    }
    // x is the button's slot position times ButtonDistance, and y is ButtonTopOffset. For example,
    // slot 2 with a distance of 40 gives x 80.
    m_tooltip->ShowFor(button->GetTask(),
                       vux::Vec2F{button->GetSlotPosition() * static_cast<float>(m_settings.ButtonDistance),
                                  static_cast<float>(m_settings.ButtonTopOffset)});
}

void PlannedScreen::OnDeactivated() {
    vux::TScreen::OnDeactivated();
    m_tooltip->Hide();
}

// Rebuilds the strip from the actor's current queue. Any button still sliding out is dropped at
// once.
void PlannedScreen::TasksReloaded(CityCore::PlayActor* /*actor*/) {
    m_tooltip->Hide();
    for (const auto& button : m_buttons) button->RemoveEventSink(this);
    m_buttons.clear();
    BuildStrip();
}

void PlannedScreen::QueueFull(CityCore::PlayActor* /*actor*/) {
    // The flag is only ever cleared, so the hint appears on the first full queue in this screen's
    // life.
    if (m_tooManyTasksHintPending) {
        m_tooManyTasksHintPending = false;
        m_cityScreen->GetCityContext().GetCityObjects().ShowAutoHint(L"TooManyTasks", true);
    }
    // Blink gets the button count divided by FailBlinkFrequency, and is skipped when that
    // frequency is zero. With 4 buttons and frequency 2 the first argument is 2. Pulse gets (i +
    // 1) / PulseFrequency, which grows with vector position: 0.25, 0.5, 0.75 for frequency 4.
    const auto count = static_cast<float>(m_buttons.size());
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_settings.FailBlinkFrequency != 0.0f)
            m_buttons[i]->Blink(count / m_settings.FailBlinkFrequency, m_settings.FailBlinkFrequency);
        m_buttons[i]->Pulse(static_cast<float>(i + 1) / m_settings.PulseFrequency);
    }
}

void PlannedScreen::TaskAdded(CityCore::PlayActor* actor, int index) {
    m_tooltip->Hide();
    const auto& queue = actor->GetQueue();
    // An index outside the queue is ignored. Otherwise the new button is appended with that index,
    // and no other button's index is changed here.
    if (index < 0 || static_cast<std::size_t>(index) >= queue.size()) return;
    AddButton(queue[static_cast<std::size_t>(index)], index);
}

void PlannedScreen::TaskRemoved(CityCore::PlayActor* /*actor*/, vux::RefCounterPtr<CityCore::PlayTask> task) {
    m_tooltip->Hide();
    const auto found = FindButton(task.Get());
    if (found == m_buttons.end()) return;
    // The leaving button moves to the front, so it is drawn under the others. It stays in
    // m_buttons until Update erases it at the end of its slide.
    const vux::RefCounterPtr<PlannedButton> leaving = *found;
    m_buttons.erase(found);
    m_buttons.insert(m_buttons.begin(), leaving);
    leaving->SlideOut();
    // Later buttons close the gap. Removing index 1 from 0..3 moves buttons 2 and 3 to 1 and 2.
    const int removed = leaving->GetIndex();
    for (const auto& button : m_buttons)
        if (button != leaving && button->GetIndex() > removed) button->MoveTo(button->GetIndex() - 1);
}

void PlannedScreen::TaskMoved(CityCore::PlayActor* actor, int index) {
    m_tooltip->Hide();
    const auto& queue = actor->GetQueue();
    if (index < 0 || static_cast<std::size_t>(index) >= queue.size()) return;
    const auto found = FindButton(queue[static_cast<std::size_t>(index)].Get());
    if (found == m_buttons.end()) return;
    const vux::RefCounterPtr<PlannedButton> moved = *found;
    // index is the task's new queue position. Moving from 3 to 1 shifts the buttons at 1 and 2 to
    // 2 and 3, then puts the moved one at 1.
    const int old = moved->GetIndex();
    for (const auto& button : m_buttons)
        if (button != moved && button->GetIndex() >= index && button->GetIndex() < old)
            button->MoveTo(button->GetIndex() + 1);
    moved->MoveTo(index);
}

void PlannedScreen::ColorChoiceOverdue(CityCore::PlayActor* /*actor*/, CityCore::PlayTask* task) {
    // Does nothing while the screen is inactive. Otherwise it shows the colour hint and scrolls
    // without the tutorial shift.
    if (!IsActive() || task == nullptr) return;
    m_tooltip->Hide();
    m_cityScreen->GetCityContext().GetCityObjects().ShowAutoHint(L"SelectColor", false);
    ScrollToTask(*task, false);
}

// Does nothing for a task without a work site. The shift is added only when asked for and the
// lesson is not kTutorOverMarker. A site at x 500 then scrolls to 600.
void PlannedScreen::ScrollToTask(const CityCore::PlayTask& task, bool tutorialShift) {
    const CityCore::WorkSite* site = task.GetWorkSite();
    if (site == nullptr) return;
    const CityCore::FloatPair point = site->GetMapPoint();
    float x = point.first;
    if (tutorialShift &&
        m_cityScreen->GetPlayCity().GetTutorMode()->GetLessonId() != CityCore::TutorMode::kTutorOverMarker)
        x += kTutorialScrollShift;
    m_cityScreen->GetScroller().ScrollTo(CityCore::ScrollMode::Fast, vux::Vec2F{x, point.second});
}

// The map starts scrolling before sinks are told, and the local reference keeps the task alive
// through both calls.
void PlannedScreen::OnPlannedButtonClicked(PlannedButton* button) {
    const vux::RefCounterPtr<CityCore::PlayTask> task = button->GetTask();
    ScrollToTask(*task, true);
    FireEvent(&PlannedScreenEventSink::OnPlannedTaskClicked, this, task.Get());
}

void PlannedScreen::OnPlannedButtonCancel(PlannedButton* button) {
    const vux::RefCounterPtr<CityCore::PlayTask> task = button->GetTask();
    // The sound depends only on whether the actor accepted the cancel. This method does not touch
    // the strip itself.
    const bool accepted = GetActor().CancelTask(task);
    GetTObjectList().GetSoundList().Play(accepted ? L"TaskCancelled" : L"CannotCancelTask");
}

} // namespace Tidewell

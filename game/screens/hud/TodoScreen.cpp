// Tidewell::TodoScreen: the level's to-do list.
#include "game/screens/hud/TodoScreen.h"

#include <algorithm>

#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "display/graphics/BitmapFont.h"
#include "display/render/Renderer.h"
#include "display/sound/TavoSoundPlayer.h"
#include "display/sound/TavoSoundXml.h"
#include "game/cityview/CityObjects.h"
#include "game/cityview/PlayCityContext.h"
#include "game/cityview/TutorScreen.h"
#include "model/city/TutorMode.h"
#include "model/content/LevelDescription.h"
#include "model/level/TodoTask.h"
#include "screens/core/MessageDescription.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TTavoSound.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

namespace {

// Indexed by the undone-hint code minus one, so codes 1 to 4 pick these names in this order;
// OnUndoneHint ignores any other code.
constexpr const wchar_t* kUndoneHints[] = {L"TodoUndoneRepaint", L"TodoUndoneDemolish", L"TodoUndoneViolateFaraway",
                                           L"TodoUndoneViolateNearby"};

} // namespace

TodoScreen::TodoScreen(PlayCityContext& context, vux::ScreenManager& manager, vux::LoadProgress progress)
    : CityUISubScreen(manager, LayoutPath, progress), m_context(&context) {
    const vux::RefCounterPtr<vux::SettingsNode> properties = GetProperties();
    m_settings = TodoListSettings::Read(*properties, GetTObjectList());
    m_more = vux::RequireTObject<vux::TImage>(GetTObjectList(), L"MoreTodo");
    // The layout's "TutorShowDelay" (2 seconds when absent) is raised to at least
    // kMinTutorShowDelay, so a value of 0.1 becomes 0.5.
    m_tutorShowDelay = std::max(kMinTutorShowDelay,
                                vux::ReadSettingValue<float>(*properties, L"TutorShowDelay", kDefaultTutorShowDelay));
    CreateList();
    // Registered last; the destructor removes this sink from the city and from the current list.
    m_context->GetPlayCity().AddEventSink(this);
}

TodoScreen::~TodoScreen() {
    m_context->GetPlayCity().RemoveEventSink(this);
    m_list->RemoveEventSink(this);
}

void TodoScreen::CreateList() {
    // A replaced list stops reporting to this screen before the new one is hooked up, so only the
    // current list's undone hints arrive.
    if (m_list) m_list->RemoveEventSink(this);
    m_list = new TodoEntryList(*this, *m_context->GetPlayCity().GetLevel(), m_settings);
    m_list->AddEventSink(this);
}

void TodoScreen::GetVisibleTasks(CityCore::Level::TaskList& tasks) { m_list->GetVisibleTasks(tasks); }
void TodoScreen::FlashTasks(const CityCore::Level::TaskList& tasks, bool on) { m_list->FlashTasks(tasks, on); }
void TodoScreen::HighlightTasks(const CityCore::Level::TaskList& tasks) { m_list->HighlightTasks(tasks); }

void TodoScreen::Update() {
    vux::TScreen::Update();
    const float elapsed = GetClock().Delta;
    m_list->Update(elapsed);
    // The countdown and the taking of tutor tasks pause while the screen is inactive or the level
    // is over, but a task already taken is kept.
    if (IsActive() && !m_list->GetLevel().IsOver()) {
        if (!m_tutorTask) {
            // Only one tutor text waits at a time. With a delay of 2 seconds and frames of 0.5
            // seconds the countdown goes 1.5, 1.0, 0.5, 0.0, so the text is tried on the fourth
            // frame after taking.
            m_tutorTask = m_list->TakeTutorTask();
            if (m_tutorTask) m_tutorCountdown = m_tutorShowDelay;
        } else {
            // Counted down to the end whatever the start: a due text is tried once and the list moves on.
            m_tutorCountdown -= elapsed;
            if (m_tutorCountdown <= 0.0f) {
                ShowTaskTutor(m_tutorTask);
                m_tutorTask = nullptr;
            }
        }
    }
    // Checked every frame, active or not: "MoreTodo" is enabled only while the list holds an open
    // entry it does not show.
    m_more->SetEnabled(m_list->HasHiddenOpenEntry());
}

void TodoScreen::Draw() {
    vux::TScreen::Draw();
    vux::Renderer& renderer = *GetContext().GetRenderer();
    // The list draws in this screen's world projection; the renderer's previous projection is put
    // back afterwards so later drawing is unaffected.
    const vux::RefCounterPtr<vux::WorldProjection> previous = renderer.SetWorldProjection(GetWorldProjection());
    m_list->Draw();
    renderer.SetWorldProjection(previous.Get());
}

void TodoScreen::LanguageChanged(vux::Locale& locale, bool temporary) {
    vux::TScreen::LanguageChanged(locale, temporary);
    // The base class sees both kinds of change; only a committed one rewrites the lines.
    if (!temporary) m_list->RefreshTexts();
}

bool TodoScreen::ShowTaskTutor(const vux::RefCounterPtr<CityCore::TodoTask>& task) {
    // The message has no title, and its text is empty when the task carries no info.
    vux::MessageDescription message(std::wstring(), task->info ? task->info->GetTutorText() : std::wstring(),
                                    vux::MessageDescription::DefaultButtons(), std::string());
    vux::RefCounterPtr<vux::TTavoSound> sound;
    // The sound is optional: without a "TutorSound" object, a player or a description, the message
    // has no sound.
    if (vux::FindTObject(GetTObjectList(), L"TutorSound", sound) && sound->GetPlayer() &&
        sound->GetPlayer()->GetDescription())
        message.Sound = sound->GetPlayer()->GetDescription()->GetStartEvent();
    // Any lesson id other than kTutorOverMarker means the tutorial is still running.
    if (m_context->GetPlayCity().GetTutorMode()->GetLessonId() != CityCore::TutorMode::kTutorOverMarker) return true;
    TutorScreen& panel = m_context->GetCityObjects().GetHintPanel();
    // A busy panel leaves the text unshown and reports false.
    if (!panel.IsFree()) return false;
    panel.ShowText(message, 0.0f, true, true, nullptr);
    return true;
}

void TodoScreen::StateChanged(CityCore::PlayCity* /*city*/, int /*flags*/) {
    // Every new state gets a fresh list for the level, and a tutor text taken from the old list is
    // dropped with it.
    CreateList();
    m_tutorTask = nullptr;
}

void TodoScreen::LevelOver(CityCore::PlayCity* /*city*/) { m_tutorTask = nullptr; }

void TodoScreen::OnUndoneHint(TodoEntryList* /*list*/, int code) {
    if (code < 1 || code > 4) return;
    m_context->GetCityObjects().ShowAutoHint(kUndoneHints[code - 1], false);
}

} // namespace Tidewell

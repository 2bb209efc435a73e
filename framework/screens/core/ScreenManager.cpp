// The screen manager: layers, showing screens, popups and overlays, modal runs with their shade, reload, shut-down.
#include "screens/core/ScreenManager.h"

#include "core/Log.h"
#include "core/System.h"
#include "core/TextTable.h"
#include "display/context/GameContext.h"
#include "display/render/Renderer.h"
#include "display/window/Window.h"
#include "screens/core/CursorManagerImpl.h"
#include "screens/core/CursorScreen.h"
#include "screens/core/MessageScreen.h"
#include "screens/core/ScreenList.h"
#include "screens/core/ScreenShade.h"
#include "screens/core/ScreenTransition.h"

namespace vux {

namespace impl {

SuperScreen::SuperScreen(ScreenManager* manager, GameContext& context) : Screen(context), m_manager(manager) {}

// Reloading the root means replacing it: a fresh root takes over shown and active state and every
// screen reference, and the manager is pointed at it.
void SuperScreen::Reload(LoadProgress) {
    RefCounterPtr<SuperScreen> replacement(new SuperScreen(m_manager.Get(), GetContext()));
    Replace(replacement.Get());
    m_manager->SetRoot(replacement.Get());
}

// Updates the layers bottom to top, drops finished popups and overlays, then updates the cursor.
// The elapsed seconds are handed to the cursor screen's sampler.
void SuperScreen::Update() {
    ScreenManager& manager = *m_manager;
    const double start = System::Instance().GetTime();
    // Each frame starts with the standard cursor; controls under the mouse choose another while they update.
    if (CursorManagerImpl* cursors = GetContext().GetCursorManager()) cursors->SetCursor(L"CursorStd");
    for (Screen* layer : {static_cast<Screen*>(manager.m_sequence.Get()), static_cast<Screen*>(manager.m_popups.Get()),
                          static_cast<Screen*>(manager.m_overlays.Get())})
        if (layer && layer->IsEnabled()) layer->Update();
    // Runs after the layers, so an entry whose closing transition finished during this update is
    // removed in the same frame.
    manager.ClearEmptyPopups();
    if (Screen* cursor = manager.m_cursor.Get(); cursor && cursor->IsEnabled()) cursor->Update();
    // Only a cursor of the CursorScreen type takes the sample; the time covers the layers, the
    // cleanup and the cursor update.
    if (auto* cursor = dynamic_cast<CursorScreen*>(manager.m_cursor.Get()))
        cursor->AddUpdateSample(System::Instance().GetTime() - start);
}

void SuperScreen::PreDraw() {
    ScreenManager& manager = *m_manager;
    for (Screen* layer : {static_cast<Screen*>(manager.m_sequence.Get()), static_cast<Screen*>(manager.m_popups.Get()),
                          static_cast<Screen*>(manager.m_overlays.Get())})
        if (layer && layer->IsEnabled()) layer->PreDraw();
    // Unlike Update, the cursor pre-draws even when it is disabled.
    if (Screen* cursor = manager.m_cursor.Get()) cursor->PreDraw();
}

void SuperScreen::Draw() {
    Screen::Draw();
    ScreenManager& manager = *m_manager;
    // Same order as Update with the cursor last, so it is drawn over everything. The enabled flag
    // is not checked here.
    for (Screen* layer : {static_cast<Screen*>(manager.m_sequence.Get()), static_cast<Screen*>(manager.m_popups.Get()),
                          static_cast<Screen*>(manager.m_overlays.Get()), manager.m_cursor.Get()})
        if (layer) layer->Draw();
}

} // namespace impl

namespace {

// The latest node of a sequence that may start, searching back from the newest.
impl::TransitionNode* NewestStartable(impl::TransitionSequence& sequence) {
    // Walks back from the latest node through GetPrevious, so the first startable node met is the
    // newest one.
    for (impl::TransitionNode* node = sequence.GetLatestNode(); node; node = node->GetPrevious())
        if (node->CanStart()) return node;
    return nullptr;
}

// No transition, or the latest one is a closing transition that has ended.
bool IsTransitionOver(Screen* screen) {
    // Serves as a removal predicate: an entry that is not a sequence is never removed, and an
    // empty sequence counts as over.
    auto* sequence = dynamic_cast<impl::TransitionSequence*>(screen);
    if (sequence == nullptr) return false;
    impl::TransitionNode* latest = sequence->GetLatestNode();
    if (latest == nullptr) return true;
    return !latest->GetTransition().IsOpening() && latest->CanStart() && latest->GetTransition().IsFinished();
}

} // namespace

// Builds the four layers and the root that drives them, then hands the root to the loop runner. It
// subscribes to the context and window, and routes the main sequence's events and both lists'
// events into m_relay.
ScreenManager::ScreenManager(GameContext& context, impl::GameLoopRunner::MessagePump pump)
    : m_context(&context), m_pump(std::move(pump)) {
    m_sequence = new impl::TransitionSequence(context);
    m_cursor = new impl::CursorScreen(context);
    m_popups = new CompositeScreen(context);
    m_overlays = new CompositeScreen(context);
    m_root = new impl::SuperScreen(this, context);
    m_loop = std::make_unique<impl::GameLoopRunner>(m_root.Get(), m_pump);
    context.AddEventSink(this);
    context.GetWindow().AddEventSink(this);
    m_sequence->GetEventSource().AddEventSink(&m_relay);
    m_popups->GetScreenList().AddEventSink(&m_relay);
    m_overlays->GetScreenList().AddEventSink(&m_relay);
}

ScreenManager::~ScreenManager() {
    m_context->RemoveEventSink(this);
    m_context->GetWindow().RemoveEventSink(this);
    if (m_sequence) m_sequence->GetEventSource().RemoveEventSink(&m_relay);
    if (m_popups) m_popups->GetScreenList().RemoveEventSink(&m_relay);
    if (m_overlays) m_overlays->GetScreenList().RemoveEventSink(&m_relay);
    // The loop goes only after every subscription made in the constructor has been undone.
    m_loop.reset();
    Log(LogInfo) << L"ScreenManager was destroyed.";
}

// Showing the screen that is already current changes nothing. Only a wait then runs the loop on
// it, with the second argument true instead of the false used after a real change.
void ScreenManager::ShowScreen(Screen* screen, bool wait, double timeLimit) {
    if (!m_sequence) return;
    ScreenRefCounterPtr<Screen> current;
    m_sequence->GetCurrentScreen(current);
    if (current.Get() == screen) {
        if (wait && !current.IsNull()) m_loop->Run(screen, true, timeLimit);
        return;
    }
    // A modal screen that ends after the main screen changed reactivates nothing.
    m_deactivated.clear();
    // Popups are closed before the new screen is shown.
    CloseAllPopups();
    m_sequence->Show(screen);
    if (wait) m_loop->Run(screen, false, timeLimit);
}

// The main sequence holds the wait until its latest node can start and has finished. A popup holds
// it only while its latest node can start and is unfinished, so a node that cannot start yet does
// not block.
bool ScreenManager::WaitTransitionsExitCondition() {
    if (m_sequence) {
        impl::TransitionNode* latest = m_sequence->GetLatestNode();
        if (latest && !(latest->CanStart() && latest->GetTransition().IsFinished())) return false;
    }
    if (!m_popups) return true;
    std::vector<ScreenRefCounterPtr<Screen>> entries;
    m_popups->GetScreenList().GetScreens(entries);
    for (const auto& entry : entries) {
        auto* sequence = dynamic_cast<impl::TransitionSequence*>(entry.Get());
        if (sequence == nullptr) continue;
        impl::TransitionNode* latest = sequence->GetLatestNode();
        if (latest && latest->CanStart() && !latest->GetTransition().IsFinished()) return false;
    }
    return true;
}

void ScreenManager::WaitTransitions() {
    if (!m_loop) return;
    // Waiting for messages is allowed: the runner blocks in the pump only
    // while the window is inactive, instead of spinning through empty frames.
    do {
        m_loop->RunFrame(false, true);
    } while (!WaitTransitionsExitCondition() && m_context->IsRunning());
    // One more frame runs after the exit condition holds.
    m_loop->RunFrame(false, true);
}

// Each popup gets its own transition sequence wrapping the screen, so it opens and closes on its
// own. The list keeps that sequence alive after the local reference goes. Returns -1 once m_popups
// is null.
std::int32_t ScreenManager::AddPopup(Screen* screen) {
    if (!m_popups) return -1;
    RefCounterPtr<impl::TransitionSequence> entry(new impl::TransitionSequence(*m_context, screen));
    return m_popups->GetScreenList().Add(entry.Get());
}

std::int32_t ScreenManager::AddOverlay(Screen* screen) {
    if (!m_overlays) return -1;
    RefCounterPtr<impl::TransitionSequence> entry(new impl::TransitionSequence(*m_context, screen));
    return m_overlays->GetScreenList().Add(entry.Get());
}

// Deactivates the current screen before its closing starts, so it takes no input while it fades.
// The entry stays in its list until ClearEmptyPopups finds the closing over. A null entry, as from
// an unknown key, does nothing.
void ScreenManager::CloseEntry(Screen* entry) {
    auto* sequence = dynamic_cast<impl::TransitionSequence*>(entry);
    if (sequence == nullptr) return;
    ScreenRefCounterPtr<Screen> current;
    if (sequence->GetCurrentScreen(current) && current) current->SetActive(false);
    sequence->CloseCurrent();
}

void ScreenManager::RemovePopup(std::int32_t key) {
    if (!m_popups) return;
    CloseEntry(m_popups->GetScreenList().Find(key));
    ClearEmptyPopups();
}

void ScreenManager::RemoveOverlay(std::int32_t key) {
    if (!m_overlays) return;
    CloseEntry(m_overlays->GetScreenList().Find(key));
    // ClearEmptyPopups sweeps both lists, so finished popups go here as well.
    ClearEmptyPopups();
}

void ScreenManager::ClearEmptyPopups() {
    if (m_popups) m_popups->GetScreenList().RemoveIf(IsTransitionOver);
    if (m_overlays) m_overlays->GetScreenList().RemoveIf(IsTransitionOver);
}

void ScreenManager::CloseAllPopups() {
    if (!m_popups) return;
    std::vector<ScreenRefCounterPtr<Screen>> entries;
    m_popups->GetScreenList().GetScreens(entries);
    // Closes over a snapshot; entries stay in the list until their closing is over and
    // ClearEmptyPopups removes them.
    for (const auto& entry : entries) CloseEntry(entry.Get());
}

// Records exactly the screens it turned off as one set on a stack, so ReactivateScreens turns on
// only those and nested modal runs unwind in order. Overlays are not touched.
void ScreenManager::DeactivateScreens() {
    std::vector<ScreenRefCounterPtr<Screen>> set;
    if (m_sequence && m_sequence->IsActive()) {
        m_sequence->SetActive(false);
        set.emplace_back(m_sequence.Get());
    }
    if (m_popups) {
        std::vector<ScreenRefCounterPtr<Screen>> entries;
        m_popups->GetScreenList().GetScreens(entries);
        for (const auto& entry : entries) {
            if (!entry->IsActive()) continue;
            entry->SetActive(false);
            set.push_back(entry);
        }
    }
    m_deactivated.push_back(std::move(set));
}

// Pops the newest set. With an empty stack, as after ShowScreen cleared it, nothing is
// reactivated.
void ScreenManager::ReactivateScreens() {
    if (m_deactivated.empty()) return;
    for (const auto& screen : m_deactivated.back())
        if (screen) screen->SetActive(true);
    m_deactivated.pop_back();
}

// With entries [shade, menu] the menu is assigned last and the result is false; with [menu, shade]
// it is true. An entry skipped by either continue leaves the previous answer standing.
bool ScreenManager::HasOpeningShade() {
    if (!m_popups) return false;
    std::vector<ScreenRefCounterPtr<Screen>> entries;
    m_popups->GetScreenList().GetScreens(entries);
    // Only the topmost shown entry counts: a shade darkens what lies below it, so a modal screen run over another
    // popup (a question over a menu) needs a shade of its own above that popup.
    bool shadeOnTop = false;
    for (const auto& entry : entries) {
        auto* sequence = dynamic_cast<impl::TransitionSequence*>(entry.Get());
        if (sequence == nullptr) continue;
        // A shade whose modal screen has already hidden is on its way out, even while its fade-in still plays (the
        // fade-out waits for it): the next modal screen needs a shade of its own.
        impl::TransitionNode* latest = sequence->GetLatestNode();
        if (latest && !latest->GetTransition().IsOpening() && latest->IsTriggered()) continue;
        impl::TransitionNode* node = NewestStartable(*sequence);
        if (node == nullptr || !node->GetTransition().IsOpening()) continue;
        shadeOnTop = dynamic_cast<impl::ScreenShade*>(node->GetTransition().GetScreen()) != nullptr;
    }
    return shadeOnTop;
}

// The shade covers the current main screen. Its sequence opens when the modal screen activates and
// closes when the modal hides, both through triggers, so it needs no further calls. Nothing is
// added when a shade already opens on top or no main screen is current.
void ScreenManager::AddModalShade(Screen* modal) {
    if (HasOpeningShade() || !m_sequence) return;
    ScreenRefCounterPtr<Screen> current;
    if (!m_sequence->GetCurrentScreen(current) || current.IsNull()) return;
    RefCounterPtr<impl::ScreenShade> shade(new impl::ScreenShade(*m_context, current.Get()));
    RefCounterPtr<impl::TransitionSequence> sequence(new impl::TransitionSequence(*m_context));
    RefCounterPtr<impl::TransitionTrigger> onActivation(new impl::ModalScreenTransitionTrigger(modal, true));
    RefCounterPtr<impl::TransitionTrigger> onHiding(new impl::ModalScreenTransitionTrigger(modal, false));
    sequence->Show(shade.Get(), nullptr, onActivation.Get());
    sequence->CloseCurrent(nullptr, onHiding.Get());
    m_popups->GetScreenList().Add(sequence.Get());
}

// The Restore guard runs on return and on exceptions. It removes the popup by key, which is -1 if
// AddPopup never ran, and Find maps that to null. The shade is added before the popup, so it comes
// earlier in the popup list.
void ScreenManager::RunModalScreen(Screen* screen, bool shade, double timeLimit) {
    if (!m_context->IsRunning() || !m_root) return;
    DeactivateScreens();
    // Whatever a frame throws, the popup goes and the screens come back.
    struct Restore {
        ScreenManager* manager;
        std::int32_t key = -1;
        ~Restore() {
            manager->RemovePopup(key);
            manager->ReactivateScreens();
        }
    } restore{this};
    if (shade) AddModalShade(screen);
    restore.key = AddPopup(screen);
    // A second runner on the same root, so frames keep running while this call blocks; it returns
    // when Run does.
    impl::GameLoopRunner nested(m_root.Get(), m_pump);
    nested.Run(screen, false, timeLimit);
}

StandardScreens& ScreenManager::GetStandardScreens() {
    // Created on first use; Shutdown releases it.
    if (!m_standardScreens) m_standardScreens = std::make_unique<StandardScreens>(*this);
    return *m_standardScreens;
}

bool GetStandardMessageScreen(ScreenManager& manager, ScreenRefCounterPtr<MessageScreen>& out) {
    return manager.GetStandardScreens().GetScreenAs(StandardScreenMessage, out);
}

// Each message runs in a fresh clone, so the prototype's own message is untouched. Returns 0
// (ModalCancelled) when no standard message screen exists, otherwise the code held in the box's
// result.
std::int32_t ScreenManager::ShowMessage(const MessageDescription& description, double timeLimit) {
    ScreenRefCounterPtr<MessageScreen> prototype;
    if (!GetStandardMessageScreen(*this, prototype)) return 0;
    RefCounterPtr<MessageScreen> box = MessageScreen::CloneWithMessage(prototype.Get(), description);
    RunModalScreen(box.Get(), true, timeLimit);
    ModalResult result;
    box->GetResult(result);
    return result.Code;
}

void ScreenManager::ShowMessageBox(const std::wstring& text) {
    ShowMessage(MessageDescription(GetText(L"Common/Attention"), text, MessageDescription::DefaultButtons(), ""), 0.0);
}

// Active overlays take precedence: if any reloads, nothing else does. Otherwise an active main
// sequence reloads with the cursor, all popups are dropped outright, and the sequence stays
// disabled and inactive while it reloads. Active popups reload only when the main sequence is
// inactive, as during a modal run.
void ScreenManager::ReloadScreens() {
    if (!m_sequence) return;
    std::vector<ScreenRefCounterPtr<Screen>> entries;
    m_overlays->GetScreenList().GetScreens(entries);
    bool reloaded = false;
    for (const auto& entry : entries) {
        if (!entry->IsActive()) continue;
        entry->Reload(LoadProgress());
        reloaded = true;
    }
    if (reloaded) return;
    if (m_sequence->IsActive()) {
        if (m_cursor) m_cursor->Reload(LoadProgress());
        m_popups->GetScreenList().Clear();
        m_sequence->SetActive(false);
        m_sequence->SetEnabled(false);
        m_sequence->Reload(LoadProgress());
        m_sequence->SetEnabled(true);
        m_sequence->SetActive(true);
        return;
    }
    entries.clear();
    m_popups->GetScreenList().GetScreens(entries);
    for (const auto& entry : entries)
        if (entry->IsActive()) entry->Reload(LoadProgress());
}

// Unlike the destructor, releases everything: the standard screens first, then the relay links,
// then layers, root and loop. Calls that check these members then return early.
void ScreenManager::Shutdown() {
    m_standardScreens.reset();
    if (m_sequence) m_sequence->GetEventSource().RemoveEventSink(&m_relay);
    if (m_popups) m_popups->GetScreenList().RemoveEventSink(&m_relay);
    if (m_overlays) m_overlays->GetScreenList().RemoveEventSink(&m_relay);
    m_sequence.Reset();
    m_cursor.Reset();
    m_popups.Reset();
    m_overlays.Reset();
    m_root.Reset();
    m_loop.reset();
}

// Draws one full frame from the window's paint request (begin, root draw, end, present), but only
// while the window is inactive and a root exists.
void ScreenManager::OnPaint(Window& window) {
    if (window.IsActive() || !m_root) return;
    Renderer& renderer = *m_context->GetRenderer();
    renderer.BeginFrame();
    m_root->Draw();
    renderer.EndDrawing();
    renderer.Present();
}

void ScreenManager::FrameRequested(GameContext&) {
    // Runs one loop frame with both flags false, where WaitTransitions passes true as the second.
    if (m_loop) m_loop->RunFrame(false, false);
}

} // namespace vux

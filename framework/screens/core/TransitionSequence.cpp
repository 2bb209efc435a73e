// vux::impl::TransitionSequence: shows screens one after another through their transitions, with triggers.
#include "screens/core/TransitionSequence.h"

#include <vector>

#include "screens/core/ScreenTransitionFactory.h"

namespace vux::impl {

ModalScreenTransitionTrigger::ModalScreenTransitionTrigger(Screen* screen, bool fireOnActivation)
    : m_screen(screen), m_fireOnActivation(fireOnActivation) {
    // Subscribes at once, so an activation or hide after construction sets the flag.
    m_screen->GetEventSource().AddEventSink(this);
}

ModalScreenTransitionTrigger::~ModalScreenTransitionTrigger() {
    if (m_screen) m_screen->GetEventSource().RemoveEventSink(this);
}

void ModalScreenTransitionTrigger::Activated(Screen* /*screen*/) {
    if (m_fireOnActivation) m_fired = true;
}

void ModalScreenTransitionTrigger::Hidden(Screen* /*screen*/) {
    if (!m_fireOnActivation) m_fired = true;
}

void ModalScreenTransitionTrigger::Replaced(Screen* oldScreen, Screen* replacement) {
    // A null replacement is ignored; otherwise the subscription moves to the rebuilt screen so its
    // events still fire the trigger.
    if (replacement == nullptr) return;
    oldScreen->GetEventSource().RemoveEventSink(this);
    replacement->GetEventSource().AddEventSink(this);
}

TransitionNode::TransitionNode(ScreenTransition* transition, TransitionNode* previous, TransitionTrigger* trigger)
    : m_transition(transition), m_previous(previous), m_trigger(trigger), m_subscribed(transition->GetScreen()) {
    // m_subscribed keeps the screen subscribed here, so the destructor unsubscribes from the same
    // screen.
    m_subscribed->GetEventSource().AddEventSink(this);
}

TransitionNode::~TransitionNode() { m_subscribed->GetEventSource().RemoveEventSink(this); }

bool TransitionNode::CanStart() {
    // The trigger is checked before the steps below. Example: a non-sequential, non-concurrent
    // opening after a concurrent closing starts at once while the closing still runs; a sequential
    // one waits until that closing finishes.
    if (m_trigger && !m_trigger->IsFired()) return false;
    if (!m_previous) return true;
    if (!m_previous->CanStart()) return false;
    ScreenTransition& previous = m_previous->GetTransition();
    if (m_transition->IsSequential()) return previous.IsFinished();
    return previous.IsFinished() || m_transition->IsConcurrent() || (previous.IsConcurrent() && !previous.IsOpening());
}

TransitionSequence::TransitionSequence(GameContext& context, Screen* first, TransitionTrigger* trigger)
    : Screen(context) {
    // The base event source feeds the relay, which GetEventSource returns, so the sequence's own
    // events and its nodes' reach the same sinks.
    Screen::GetEventSource().AddEventSink(&m_relay);
    if (first) Show(first, nullptr, trigger);
}

TransitionSequence::~TransitionSequence() {
    Screen::GetEventSource().RemoveEventSink(&m_relay);
    // Unsubscribe from every node of the chain before it goes.
    for (TransitionNode* node = m_latest.Get(); node; node = node->GetPrevious()) node->RemoveEventSink(&m_relay);
    m_latest.Reset();
}

void TransitionSequence::Show(Screen* screen, const ScreenTransitionInfo* override, TransitionTrigger* trigger) {
    // Closing first puts the closing step before the opening one in the chain.
    CloseCurrent(nullptr, nullptr);
    Append(screen, true, override, trigger);
}

void TransitionSequence::CloseCurrent(const ScreenTransitionInfo* override, TransitionTrigger* trigger) {
    // Only an opening latest step is closed, so a second call adds no step.
    if (!m_latest || !m_latest->GetTransition().IsOpening()) return;
    Append(m_latest->GetTransition().GetScreen(), false, override, trigger);
}

void TransitionSequence::Append(Screen* screen, bool opening, const ScreenTransitionInfo* override,
                                TransitionTrigger* trigger) {
    RefCounterPtr<TransitionTrigger> keepTrigger(trigger);
    // An override replaces the screen's own transition info; otherwise index 0 is used for opening
    // and 1 for closing.
    const ScreenTransitionInfo info = override ? *override : screen->GetTransitionInfo(opening ? 0 : 1);
    RefCounterPtr<ScreenTransition> transition;
    // The transition is built with the previous step's transition; the new node then becomes the
    // head of the chain.
    CreateScreenTransition(screen, opening, info, m_latest ? &m_latest->GetTransition() : nullptr, transition);
    RefCounterPtr<TransitionNode> node(new TransitionNode(transition.Get(), m_latest.Get(), trigger));
    m_latest = node;
    node->AddEventSink(&m_relay);
}

TransitionNode* TransitionSequence::NewestStartable(TransitionNode* node) {
    while (node && !node->CanStart()) node = node->GetPrevious();
    return node;
}

bool TransitionSequence::GetCurrentScreen(ScreenRefCounterPtr<Screen>& out) {
    TransitionNode* node = NewestStartable(m_latest.Get());
    // A startable closing step means no current screen: false, and `out` is left as it was.
    if (node == nullptr || !node->GetTransition().IsOpening()) return false;
    out = node->GetTransition().GetScreen();
    return true;
}

void TransitionSequence::SetActive(bool active) {
    // The chain is held by reference while screens change state, and walked oldest first.
    std::vector<RefCounterPtr<TransitionNode>> chain;
    for (TransitionNode* node = m_latest.Get(); node; node = node->GetPrevious()) chain.emplace_back(node);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        ScreenTransition& transition = (*it)->GetTransition();
        if (transition.IsOpening()) transition.GetScreen()->SetActive(active);
    }
    Screen::SetActive(active);
}

bool TransitionSequence::IsActive() {
    // The newest opening step decides, whether or not it may start yet; with no opening step the
    // sequence is inactive.
    for (TransitionNode* node = m_latest.Get(); node; node = node->GetPrevious())
        if (node->GetTransition().IsOpening()) return node->GetTransition().GetScreen()->IsActive();
    return false;
}

void TransitionSequence::Reload(LoadProgress progress) {
    ScreenRefCounterPtr<Screen> current;
    if (GetCurrentScreen(current)) current->Reload(progress);
}

void TransitionSequence::UpdateNode(TransitionNode* node) {
    // Held for the whole call, which may drop links in the chain.
    RefCounterPtr<TransitionNode> hold(node);
    if (TransitionNode* previous = node->GetPrevious()) UpdateNode(previous);
    // Steps update oldest first and one that may not start is skipped; once updated, a step
    // releases those before it unless it is a concurrent opening.
    if (!node->CanStart()) return;
    ScreenTransition& transition = node->GetTransition();
    transition.Update();
    if (node->GetPrevious() && !(transition.IsConcurrent() && transition.IsOpening())) node->DropPrevious();
}

void TransitionSequence::Update() {
    if (m_latest) UpdateNode(RefCounterPtr<TransitionNode>(m_latest).Get());
}

void TransitionSequence::PreDrawNode(TransitionNode* node) {
    node = NewestStartable(node);
    if (node == nullptr) return;
    // Steps that may not start are skipped; the rest pre-draw oldest first.
    if (node->GetPrevious()) PreDrawNode(node->GetPrevious());
    node->GetTransition().GetScreen()->PreDraw();
}

void TransitionSequence::PreDraw() { PreDrawNode(m_latest.Get()); }

void TransitionSequence::DrawNode(TransitionNode* node) {
    // A concurrent step is drawn after the steps before it, so over them; any other step is drawn
    // first and the older steps after it. Example: closing A then concurrent opening B draws A,
    // then B.
    TransitionNode* previous = node->GetPrevious();
    if (previous == nullptr) {
        node->GetTransition().Draw();
    } else if (node->GetTransition().IsConcurrent()) {
        DrawNode(previous);
        node->GetTransition().Draw();
    } else {
        node->GetTransition().Draw();
        DrawNode(previous);
    }
}

void TransitionSequence::Draw() {
    // Drawing starts at the newest step that may start, so steps waiting for a trigger are not
    // drawn.
    if (TransitionNode* node = NewestStartable(m_latest.Get())) DrawNode(node);
}

} // namespace vux::impl

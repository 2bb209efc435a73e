#pragma once
// vux::impl::TransitionSequence: shows screens one after another through their transitions, with triggers.

#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "screens/core/Screen.h"
#include "screens/core/ScreenEventSink.h"
#include "screens/core/ScreenTransition.h"
#include "screens/core/ScreenTransitionInfo.h"

namespace vux::impl {

// Holds a step back until it fires.
class TransitionTrigger : public virtual RefCounter {
public:
    virtual bool IsFired() = 0;
};

// Fires when the screen is activated (or, without fireOnActivation, hidden); stays fired.
class ModalScreenTransitionTrigger : public TransitionTrigger, public ScreenEventSink {
public:
    ModalScreenTransitionTrigger(Screen* screen, bool fireOnActivation);
    ~ModalScreenTransitionTrigger() override;

    bool IsFired() override { return m_fired; }
    void Activated(Screen* screen) override;
    void Hidden(Screen* screen) override;
    void Replaced(Screen* oldScreen, Screen* replacement) override;

private:
    ScreenRefCounterPtr<Screen> m_screen;
    bool m_fireOnActivation;
    bool m_fired = false;
};

// One step: a transition, the step before it and an optional trigger; repeats its screen's events.
class TransitionNode : public ScreenEventRelay, public virtual RefCounter {
public:
    TransitionNode(ScreenTransition* transition, TransitionNode* previous, TransitionTrigger* trigger);
    ~TransitionNode() override;
    TransitionNode(const TransitionNode&) = delete;
    TransitionNode& operator=(const TransitionNode&) = delete;

    // Every earlier step may start, the trigger has fired and the ordering flags allow it.
    bool CanStart();
    // The step's own trigger has fired (a step without one always has), whatever the steps before it.
    bool IsTriggered() { return !m_trigger || m_trigger->IsFired(); }

    ScreenTransition& GetTransition() const { return *m_transition; }
    TransitionNode* GetPrevious() const { return m_previous.Get(); }
    void DropPrevious() { m_previous.Reset(); }

private:
    RefCounterPtr<ScreenTransition> m_transition;
    RefCounterPtr<TransitionNode> m_previous;
    RefCounterPtr<TransitionTrigger> m_trigger;
    // The screen whose events the node repeats, held until the node unsubscribes
    // (the transition's own reference follows a rebuilt screen).
    RefCounterPtr<Screen> m_subscribed;
};

class TransitionSequence : public Screen {
public:
    TransitionSequence(GameContext& context, Screen* first = nullptr, TransitionTrigger* trigger = nullptr);
    ~TransitionSequence() override;

    using Screen::Show;
    // Closes the current screen, then opens `screen` with the override or its own description.
    void Show(Screen* screen, const ScreenTransitionInfo* override = nullptr, TransitionTrigger* trigger = nullptr);
    // Only a screen that is opening or open is closed.
    void CloseCurrent(const ScreenTransitionInfo* override = nullptr, TransitionTrigger* trigger = nullptr);
    bool GetCurrentScreen(ScreenRefCounterPtr<Screen>& out);

    void SetActive(bool active) override;
    bool IsActive() override;
    void Reload(LoadProgress progress) override;
    void Update() override;
    void PreDraw() override;
    void Draw() override;
    // The sequence's own events and those of every screen in its chain.
    EventSourceT<ScreenEventSink>& GetEventSource() override { return m_relay; }

    TransitionNode* GetLatestNode() const { return m_latest.Get(); }

private:
    void Append(Screen* screen, bool opening, const ScreenTransitionInfo* override, TransitionTrigger* trigger);
    static TransitionNode* NewestStartable(TransitionNode* node);
    static void UpdateNode(TransitionNode* node);
    static void PreDrawNode(TransitionNode* node);
    static void DrawNode(TransitionNode* node);

    RefCounterPtr<TransitionNode> m_latest;
    ScreenEventRelay m_relay;
};

} // namespace vux::impl

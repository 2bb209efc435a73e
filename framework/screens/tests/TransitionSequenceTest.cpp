// Tests of transition sequences: instant, concurrent and sequential steps, draw order, triggers
#include <gtest/gtest.h>

#include "screens/core/TransitionSequence.h"
#include "screens/testing/ScreenFixture.h"

namespace vux {
namespace {

using impl::ModalScreenTransitionTrigger;
using impl::TransitionSequence;
using test::ProbeScreen;

class TransitionSequenceTest : public test::ScreenFixture {
protected:
    // One frame of `delta` seconds on every clock, then the sequence's update.
    void Frame(float delta) {
        for (const auto& clock : Renderer().GetClocks()) clock->Delta = delta;
        Journal().clear();
        m_sequence->Update();
    }
    std::vector<std::wstring> Drawn() {
        Journal().clear();
        m_sequence->Draw();
        return Journal();
    }
    static void SetTransition(Screen& screen, int index, ScreenTransitionType type, float duration) {
        screen.GetTransitionInfo(index).Type = type;
        screen.GetTransitionInfo(index).Duration = duration;
    }
    std::wstring Current() {
        ScreenRefCounterPtr<Screen> current;
        return m_sequence->GetCurrentScreen(current) ? dynamic_cast<ProbeScreen&>(*current).GetName() : L"none";
    }

    RefCounterPtr<ProbeScreen> m_a{new ProbeScreen(Context(), L"a")};
    RefCounterPtr<ProbeScreen> m_b{new ProbeScreen(Context(), L"b")};
    RefCounterPtr<TransitionSequence> m_sequence{new TransitionSequence(Context())};
};

TEST_F(TransitionSequenceTest, InstantStepsOpenAndCloseInOneUpdate) {
    m_sequence->Show(m_a.Get());
    EXPECT_EQ(Current(), L"a");
    Frame(0.0f);
    EXPECT_EQ(Journal(), (std::vector<std::wstring>{L"a OnActivated", L"a OnOpened", L"a Update"}));
    m_sequence->Show(m_b.Get());
    m_sequence->CloseCurrent(); // b is opening: closes b
    m_sequence->CloseCurrent(); // already closing: nothing more
    m_sequence->Show(m_b.Get());
    EXPECT_EQ(Current(), L"b");
    Frame(0.0f);
    // The frame a closing step first runs, its screen is updated twice: once
    // through the opening step before it, once through its own.
    EXPECT_EQ(Journal(),
              (std::vector<std::wstring>{L"a Update", L"a OnDeactivated", L"a OnClosed", L"a Update", L"b OnActivated",
                                         L"b OnOpened", L"b Update", L"b OnDeactivated", L"b OnClosed", L"b Update",
                                         L"b OnActivated", L"b OnOpened", L"b Update"}));
    EXPECT_EQ(m_sequence->GetLatestNode()->GetPrevious(), nullptr); // finished steps are dropped
    EXPECT_EQ(Drawn(), std::vector<std::wstring>{L"b Draw"});
}

TEST_F(TransitionSequenceTest, FadesRunTogetherAndColourFadesWait) {
    m_sequence->Show(m_a.Get());
    Frame(0.0f);
    SetTransition(*m_a, 1, TransitionFade, 1.0f);
    SetTransition(*m_b, 0, TransitionFade, 1.0f);
    m_sequence->Show(m_b.Get());
    Frame(0.25f);
    EXPECT_EQ(Journal(),
              (std::vector<std::wstring>{L"a Update", L"a OnDeactivated", L"a OnClosed", L"a Update", L"b Update"}));
    EXPECT_EQ(Drawn(), (std::vector<std::wstring>{L"a Draw", L"b Draw"})); // the newer on top
    for (int i = 0; i < 3; ++i) Frame(0.25f);
    EXPECT_TRUE(m_b->IsActive());
    EXPECT_EQ(m_sequence->GetLatestNode()->GetPrevious(), nullptr);
    EXPECT_EQ(Drawn(), std::vector<std::wstring>{L"b Draw"});

    // A closing colour fade: the next screen waits for it, and is drawn below it meanwhile.
    SetTransition(*m_b, 1, TransitionFadeBlack, 0.5f);
    SetTransition(*m_a, 0, TransitionUnset, 0.0f);
    m_sequence->Show(m_a.Get());
    EXPECT_EQ(Current(), L"none"); // a waits, b is closing
    Frame(0.25f);
    EXPECT_EQ(Journal(), (std::vector<std::wstring>{L"b Update", L"b OnDeactivated", L"b OnClosed", L"b Update"}));
    EXPECT_EQ(Drawn(), std::vector<std::wstring>{L"b Draw"});
    Frame(0.25f);
    EXPECT_EQ(Journal(), (std::vector<std::wstring>{L"b Update", L"a OnActivated", L"a OnOpened", L"a Update"}));
    EXPECT_EQ(Current(), L"a");
}

TEST_F(TransitionSequenceTest, TriggersHoldStepsBack) {
    RefCounterPtr<ProbeScreen> modal(new ProbeScreen(Context(), L"modal"));
    RefCounterPtr<impl::TransitionTrigger> trigger(new ModalScreenTransitionTrigger(modal.Get(), true));
    m_sequence->Show(m_a.Get(), nullptr, trigger.Get());
    Frame(0.0f);
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(Drawn().empty());
    m_sequence->Show(m_b.Get()); // blocked behind the trigger as well
    Frame(0.0f);
    EXPECT_TRUE(Journal().empty());
    modal->SetActive(true);
    Frame(0.0f);
    EXPECT_EQ(Journal(),
              (std::vector<std::wstring>{L"a OnActivated", L"a OnOpened", L"a Update", L"a OnDeactivated",
                                         L"a OnClosed", L"a Update", L"b OnActivated", L"b OnOpened", L"b Update"}));
    EXPECT_TRUE(trigger->IsFired());
    modal->SetActive(false);
    EXPECT_TRUE(trigger->IsFired()); // stays fired

    RefCounterPtr<impl::TransitionTrigger> onHide(new ModalScreenTransitionTrigger(modal.Get(), false));
    modal->SetActive(true);
    EXPECT_FALSE(onHide->IsFired());
    modal->Hide();
    EXPECT_TRUE(onHide->IsFired());
}

TEST_F(TransitionSequenceTest, ActivationReachesOpeningScreensAndEventsAreRelayed) {
    class Count : public ScreenEventSink {
    public:
        void Activated(Screen*) override { ++activated; }
        int activated = 0;
    } count;
    m_sequence->GetEventSource().AddEventSink(&count);
    m_sequence->Show(m_a.Get());
    m_sequence->SetActive(true);
    EXPECT_TRUE(m_a->IsActive());
    EXPECT_TRUE(m_sequence->IsActive());
    EXPECT_EQ(count.activated, 2); // a's own event through its node, and the sequence's
    m_sequence->SetActive(false);
    EXPECT_FALSE(m_sequence->IsActive());
    m_sequence->GetEventSource().RemoveEventSink(&count);
}

} // namespace
} // namespace vux

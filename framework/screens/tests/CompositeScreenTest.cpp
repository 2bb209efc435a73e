// Tests of screen lists and composite screens: keys, enabled children, snapshots, reload ranges, draw order
#include <gtest/gtest.h>

#include "core/testing/DataFixture.h"
#include "screens/core/CompositeScreen.h"
#include "screens/testing/ProbeTObject.h"
#include "screens/testing/ScreenFixture.h"

namespace vux {
namespace {

using test::ProbeScreen;

// Test fixture whose tests use Context, Journal and Renderer from the screen fixture, and Probe to
// make named probe screens in that context.
class CompositeScreenTest : public test::ScreenFixture {
protected:
    // Each expected journal below starts its entries with the name given here, so the name
    // identifies the screen that wrote the entry.
    RefCounterPtr<ProbeScreen> Probe(const wchar_t* name) { return new ProbeScreen(Context(), name); }
};

// Counts the events a list relays.
class Relayed : public ScreenEventSink {
public:
    // One count per activation the list passes on; the second test expects three, one for each
    // child, the disabled child included.
    void Activated(Screen*) override { ++activated; }
    void Hidden(Screen*) override { ++hidden; }
    // Both counters start at zero so the test can compare exact totals.
    int activated = 0;
    int hidden = 0;
};

// Keys come from one counter shared by every list and are never handed out twice.
TEST_F(CompositeScreenTest, KeysAreProcessWideAndNeverReused) {
    RefCounterPtr<ScreenList> first(new ScreenList), second(new ScreenList);
    RefCounterPtr<ProbeScreen> a = Probe(L"a"), b = Probe(L"b");
    const std::int32_t keyA = first->Add(a.Get());
    const std::int32_t keyB = second->Add(b.Get());
    EXPECT_GE(keyA, 1);
    // The second list's first key directly follows the first list's key, so the counter is not
    // kept per list.
    EXPECT_EQ(keyB, keyA + 1);
    EXPECT_EQ(first->Find(keyA), a.Get());
    // A key belonging to another list, or a negative key, finds nothing in this list.
    EXPECT_EQ(first->Find(keyB), nullptr);
    EXPECT_EQ(first->Find(-1), nullptr);
    first->RemoveIf([&](Screen* s) { return s == a.Get(); });
    // A removed screen that is added again gets a new key, larger than every key handed out so
    // far.
    EXPECT_GT(first->Add(a.Get()), keyB);
}

TEST_F(CompositeScreenTest, EnabledAndShownMatrixAndRelayedEvents) {
    RefCounterPtr<CompositeScreen> composite(new CompositeScreen(Context()));
    RefCounterPtr<ProbeScreen> on = Probe(L"on"), off = Probe(L"off"), hidden = Probe(L"hidden");
    off->SetEnabled(false);
    hidden->Hide(); // only the enabled flag matters
    ScreenList& list = composite->GetScreenList();
    Relayed relayed;
    list.AddEventSink(&relayed);
    list.Add(on.Get());
    list.Add(off.Get());
    list.Add(hidden.Get());
    // Activation reaches every child, the disabled one included, and the sink counts each one:
    // three activations and no hides.
    composite->SetActive(true);
    EXPECT_TRUE(off->IsActive());
    EXPECT_EQ(relayed.activated, 3);
    EXPECT_EQ(relayed.hidden, 0);
    // The journal is cleared here so the check below covers only this frame's Update and Draw
    // entries.
    Journal().clear();
    Renderer().BeginFrame();
    composite->Update();
    composite->Draw();
    // The disabled child is skipped in both passes, while the hidden but enabled child takes part;
    // all updates run before any draw, each in list order.
    EXPECT_EQ(Journal(), (std::vector<std::wstring>{L"on Update", L"hidden Update", L"on Draw", L"hidden Draw"}));
    EXPECT_GT(composite->GetDrawPass(), hidden->GetDrawPass()); // stamped after its children
    composite->SetActive(false);
    EXPECT_FALSE(off->IsActive());
    // The sink is removed before relayed goes out of scope, which happens before composite is
    // released, so the list keeps no pointer to a destroyed sink.
    list.RemoveEventSink(&relayed);
}

// Changes the list from inside its own update.
class Meddling : public ProbeScreen {
public:
    // Writes to the journal it is given, always under the name meddler.
    Meddling(GameContext& context, std::vector<std::wstring>* journal, std::function<void()> action)
        : ProbeScreen(context, L"meddler", journal), m_action(std::move(action)) {}
    void Update() override {
        ProbeScreen::Update();
        // std::exchange clears m_action before the call, so the action runs on the first update
        // only.
        if (m_action) std::exchange(m_action, nullptr)();
    }

private:
    // Left empty after the first update, so every later update only logs.
    std::function<void()> m_action;
};

TEST_F(CompositeScreenTest, UpdateWorksOnASnapshotAndReloadSplitsTheProgress) {
    std::vector<std::wstring> journal; // outlives the screens that write to it
    RefCounterPtr<CompositeScreen> composite(new CompositeScreen(Context()));
    ScreenList& list = composite->GetScreenList();
    RefCounterPtr<ProbeScreen> late(new ProbeScreen(Context(), L"late", &journal));
    // No RefCounterPtr holds this screen, so once the list drops it the screen is destroyed, and
    // the journal records that as victim destroyed.
    ProbeScreen* victim = new ProbeScreen(Context(), L"victim", &journal);
    // Removes the victim and adds a newcomer: the victim is still updated in
    // this pass (kept alive by the snapshot), the newcomer not yet.
    RefCounterPtr<Meddling> meddler(new Meddling(Context(), &journal, [&] {
        list.RemoveIf([&](Screen* s) { return s == victim; });
        list.Add(late.Get());
    }));
    list.Add(meddler.Get());
    list.Add(victim); // the list holds the only reference
    // First pass: the meddler's action removes the victim and adds late, but the pass walks the
    // earlier snapshot, so the victim is still updated and late is not.
    composite->Update();
    EXPECT_EQ(journal, (std::vector<std::wstring>{L"meddler Update", L"victim Update", L"victim destroyed"}));
    journal.clear();
    // The second pass takes a new snapshot, so late is now updated and the victim is gone.
    composite->Update();
    EXPECT_EQ(journal, (std::vector<std::wstring>{L"meddler Update", L"late Update"}));

    journal.clear();
    RefCounterPtr<ProbeScreen> third(new ProbeScreen(Context(), L"third", &journal));
    RefCounterPtr<ProbeScreen> fourth(new ProbeScreen(Context(), L"fourth", &journal));
    list.Add(third.Get());
    list.Add(fourth.Get());
    // The four children share the range 0..1 evenly in list order: child i gets i × 0.25 to (i +
    // 1) × 0.25, so the third child, i = 2, gets 0.5..0.75.
    composite->Reload(LoadProgress());
    EXPECT_EQ(journal, (std::vector<std::wstring>{L"meddler Reload 0..0.25", L"late Reload 0.25..0.5",
                                                  L"third Reload 0.5..0.75", L"fourth Reload 0.75..1"}));
}

// Writes the config and a Hud layout into the program folder, builds the context, then clears both
// journals so each test starts empty.
class TCompositeScreenTest : public test::ProgramFolderTest {
protected:
    TCompositeScreenTest() {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        m_program.Write("data/xml/framework.xml", "<framework/>");
        // The Hud has a background colour, which causes the Clear call checked below, and one
        // TText named Label, which the probe factory serves.
        m_program.Write("data/xml/project.xml",
                        "<project><Hud><BackgroundColor>102030</BackgroundColor>"
                        "<TText><Label/></TText></Hud></project>");
        m_context = &m_fixture.Build();
        test::ProbeJournal().clear();
        ProbeScreen::SharedJournal().clear();
    }

    // Members are built in declaration order, so this factory is installed before m_fixture and
    // before the constructor body calls Build; TText objects become probes that log to
    // ProbeJournal.
    std::unique_ptr<test::ScopedTObjectFactory> m_texts = test::InstallProbe(L"TText");
    test::ContextFixture m_fixture;
    GameContext* m_context = nullptr;
};

TEST_F(TCompositeScreenTest, ClearsBeforeItsChildrenAndDrawsItsObjectsOnTop) {
    RefCounterPtr<TCompositeScreen> hud(
        new TCompositeScreen(TScreenDescription(L"project/Hud", TScreenKindScreen), *m_context, LoadProgress()));
    RefCounterPtr<ProbeScreen> child(new ProbeScreen(*m_context, L"child"));
    hud->GetScreenList().Add(child.Get());
    std::vector<std::string>& calls = m_fixture.GetRenderer().Calls;
    // The child writes into the renderer's own call list, so its draw can be ordered against the
    // renderer's Clear.
    child->WhileDrawing = [&] { calls.push_back("child drawn"); };
    calls.clear();
    hud->Draw();
    const auto clear = std::find(calls.begin(), calls.end(), "Clear");
    const auto drawn = std::find(calls.begin(), calls.end(), "child drawn");
    ASSERT_NE(clear, calls.end());
    ASSERT_NE(drawn, calls.end());
    EXPECT_LT(clear, drawn);
    // Clear is called once for the whole Hud before its children draw, not once per child.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Clear"), 1);
    EXPECT_EQ(test::ProbeJournal(), std::vector<std::wstring>{L"Draw Label"});

    hud->Update();
    // Draw is the entry left by the hud->Draw call above, and Update comes from this call.
    EXPECT_EQ(ProbeScreen::SharedJournal(), (std::vector<std::wstring>{L"child Draw", L"child Update"}));
    EXPECT_EQ(test::ProbeJournal().back(), L"Update Label"); // after the child

    // This screen reference keeps the Hud alive once hud is reset; Reload rebuilds it from its
    // layout, which lists no children, so the child added by hand does not survive.
    ScreenRefCounterPtr<TCompositeScreen> reference(hud.Get());
    hud.Reset();
    reference->Reload(LoadProgress());
    EXPECT_EQ(reference->GetScreenList().GetCount(), 0U); // rebuilt without children
}

} // namespace
} // namespace vux

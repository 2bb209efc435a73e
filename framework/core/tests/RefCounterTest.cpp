// Tests of reference counting: single deletion, assignments, moves, counting while dying, diamonds
#include "core/RefCounter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts destructor runs of the test classes; the fixture sets it to zero before each test.
int g_deleted = 0;

class Counted : public vux::RefCounter {
public:
    ~Counted() override { ++g_deleted; }
};

// Hands itself to code that takes and drops references while it dies.
class SelfTouching : public vux::RefCounter {
public:
    // The two pointers receive what AddRef and Release return when they are called from inside the
    // destructor.
    explicit SelfTouching(int* addRefResult, int* releaseResult)
        : m_addRefResult(addRefResult), m_releaseResult(releaseResult) {}
    // This runs after the count has already dropped to zero. The test expects both calls to return
    // 0 and the temporary holder not to delete the object a second time.
    ~SelfTouching() override {
        ++g_deleted;
        *m_addRefResult = AddRef();
        *m_releaseResult = Release();
        vux::RefCounterPtr<SelfTouching> again(this); // takes and drops once more
    }

private:
    int* m_addRefResult;
    int* m_releaseResult;
};

// Two counted bases reached along two paths share one count.
class CountedA : public virtual vux::RefCounter {};
class CountedB : public virtual vux::RefCounter {};
// Virtual inheritance leaves Diamond with one RefCounter base, so holders through CountedA and
// through CountedB change the same count.
class Diamond : public CountedA, public CountedB {
public:
    ~Diamond() override { ++g_deleted; }
};

class RefCounterTest : public ::testing::Test {
protected:
    void SetUp() override { g_deleted = 0; }
};

TEST_F(RefCounterTest, LastReferenceDeletesExactlyOnce) {
    // A new object starts at count zero; only holders add references.
    auto* object = new Counted;
    EXPECT_EQ(object->GetRefCount(), 0);
    {
        vux::RefCounterPtr<Counted> first(object);
        EXPECT_EQ(object->GetRefCount(), 1);
        {
            vux::RefCounterPtr<Counted> second = first;
            EXPECT_EQ(object->GetRefCount(), 2);
        }
        EXPECT_EQ(object->GetRefCount(), 1);
        EXPECT_EQ(g_deleted, 0);
    }
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(RefCounterTest, AssignmentsThatKeepTheSameObjectNeverDeleteIt) {
    struct Case {
        const char* name;
        void (*apply)(vux::RefCounterPtr<Counted>& p);
    };
    // Each case leaves p pointing at the object it already held, so a holder that dropped its old
    // target before taking the new one would delete the object here.
    const Case cases[] = {
        {"self-assignment",
         [](vux::RefCounterPtr<Counted>& p) {
             auto& alias = p;
             p = alias;
         }},
        {"reset to same", [](vux::RefCounterPtr<Counted>& p) { p.Reset(p.Get()); }},
        {"raw assignment of same", [](vux::RefCounterPtr<Counted>& p) { p = p.Get(); }},
        {"assign from other holder of same",
         [](vux::RefCounterPtr<Counted>& p) {
             vux::RefCounterPtr<Counted> other = p;
             p = other;
         }},
        {"self move-assignment",
         [](vux::RefCounterPtr<Counted>& p) {
             auto& alias = p;
             p = std::move(alias);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test, so the fixture's reset runs only once and each case clears the
        // counter itself.
        g_deleted = 0;
        vux::RefCounterPtr<Counted> p(new Counted);
        c.apply(p);
        // Even after self move-assignment, p must still hold the object with a count of 1.
        ASSERT_TRUE(p);
        EXPECT_EQ(p->GetRefCount(), 1);
        EXPECT_EQ(g_deleted, 0);
    }
}

TEST_F(RefCounterTest, ResetAndReleaseDropTheReference) {
    vux::RefCounterPtr<Counted> p(new Counted);
    p.Reset();
    EXPECT_FALSE(p);
    EXPECT_EQ(g_deleted, 1);

    // Release and assigning nullptr on an empty holder must leave the deletion count alone.
    p.Release(); // empty: nothing happens
    p = nullptr;
    EXPECT_EQ(g_deleted, 1);

    p = new Counted;
    vux::RefCounterPtr<Counted> q(new Counted);
    p = q; // the old target of p goes
    EXPECT_EQ(g_deleted, 2);
    EXPECT_EQ(q->GetRefCount(), 2);
    // Release drops only p's reference, so q's target stays alive with a count of 1.
    p.Release();
    EXPECT_EQ(q->GetRefCount(), 1);
}

TEST_F(RefCounterTest, MoveTransfersWithoutCounting) {
    vux::RefCounterPtr<Counted> p(new Counted);
    Counted* raw = p.Get();
    // A move hands the reference over without counting and leaves p empty; a move into a holder of
    // the base type keeps the count at 1 as well.
    vux::RefCounterPtr<Counted> q(std::move(p));
    EXPECT_FALSE(p);
    EXPECT_EQ(raw->GetRefCount(), 1);
    vux::RefCounterPtr<vux::RefCounter> base(std::move(q));
    EXPECT_EQ(raw->GetRefCount(), 1);
    EXPECT_EQ(g_deleted, 0);
}

TEST_F(RefCounterTest, CountingDuringDestructionIsIgnored) {
    int addRefResult = -1;
    int releaseResult = -1;
    { vux::RefCounterPtr<SelfTouching> p(new SelfTouching(&addRefResult, &releaseResult)); }
    EXPECT_EQ(g_deleted, 1);
    EXPECT_EQ(addRefResult, 0);
    EXPECT_EQ(releaseResult, 0);
}

TEST_F(RefCounterTest, DiamondHasOneCount) {
    auto* object = new Diamond;
    vux::RefCounterPtr<CountedA> a(object);
    vux::RefCounterPtr<CountedB> b(object);
    EXPECT_EQ(object->GetRefCount(), 2);
    // The cast returns a further holder of the same object, which raises the count to 3, and the
    // object is deleted only after all three holders are reset.
    auto back = vux::DynamicPtrCast<Diamond>(b);
    EXPECT_EQ(back.Get(), object);
    EXPECT_EQ(object->GetRefCount(), 3);
    a.Reset();
    b.Reset();
    back.Reset();
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(RefCounterTest, ConstTargetsAreCounted) {
    vux::RefCounterPtr<Counted> p(new Counted);
    {
        // A holder of const Counted still adds a reference, and dropping it brings the count back
        // to 1.
        vux::RefCounterPtr<const Counted> view = p;
        EXPECT_EQ(view->GetRefCount(), 2);
    }
    EXPECT_EQ(p->GetRefCount(), 1);
    p.Reset();
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(RefCounterTest, HeapHolderReleasesItsTarget) {
    // The holder itself lives on the heap, and destroying it through unique_ptr must release its
    // target.
    auto holder = std::make_unique<vux::RefCounterPtr<Counted>>(new Counted);
    holder.reset();
    EXPECT_EQ(g_deleted, 1);
}

} // namespace

// Tests of framework singletons: newest-first destruction, single linking, revival during tear-down
#include "core/FrameworkSingleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/LogRecorder.h"

namespace {

// Each destructor appends its letter, so the string records the order of destruction.
std::string g_journal;

// Each letter is a distinct type with its own holder, and its destructor records that letter.
template <char Name>
class Recorded : public vux::FrameworkSingleton {
public:
    static Recorded& Instance() { return vux::SingletonHolderT<Recorded>::Instance(); }
    ~Recorded() override { g_journal += Name; }
};

using A = Recorded<'A'>;
using B = Recorded<'B'>;
using C = Recorded<'C'>;

// Touches a newer, already destroyed singleton from its destructor, which
// re-creates it during the tear-down.
class Late : public vux::FrameworkSingleton {
public:
    static Late& Instance() { return vux::SingletonHolderT<Late>::Instance(); }
    ~Late() override { g_journal += 'L'; }
};

// Its destructor re-creates Late, a singleton that may already have been destroyed.
class Reviver : public vux::FrameworkSingleton {
public:
    static Reviver& Instance() { return vux::SingletonHolderT<Reviver>::Instance(); }
    ~Reviver() override {
        g_journal += 'R';
        Late::Instance();
    }
};

// Uses an older singleton in its constructor: it still ends up newer.
class UsesA : public vux::FrameworkSingleton {
public:
    static UsesA& Instance() { return vux::SingletonHolderT<UsesA>::Instance(); }
    // A is created inside UsesA's construction, yet teardown expects "UA": UsesA counts as the
    // newer of the two.
    UsesA() { A::Instance(); }
    ~UsesA() override { g_journal += 'U'; }
};

// Two services whose destructors keep re-creating each other while the
// budget lasts.
int g_revivalBudget = 0;

class Ping;
class Pong;
class Ping : public vux::FrameworkSingleton {
public:
    static Ping& Instance() { return vux::SingletonHolderT<Ping>::Instance(); }
    ~Ping() override;
};
class Pong : public vux::FrameworkSingleton {
public:
    static Pong& Instance() { return vux::SingletonHolderT<Pong>::Instance(); }
    ~Pong() override {
        // While the budget is positive, each destructor uses up one unit and re-creates the other.
        // Setting it to 0 stops the chain.
        if (g_revivalBudget > 0 && g_revivalBudget--) Ping::Instance();
    }
};
Ping::~Ping() {
    if (g_revivalBudget > 0 && g_revivalBudget--) Pong::Instance();
}

// Counts how many times the holder occurs in the registry list: 1 means linked once, 0 means
// unlinked.
int LinkedCount(const vux::impl::SingletonHolder& holder) {
    int count = 0;
    for (auto* h = vux::impl::GetSingletonRegistryHead(); h; h = h->next) count += (h == &holder);
    return count;
}

class FrameworkSingletonTest : public ::testing::Test {
protected:
    // Destroys what earlier tests left and clears the journal, so only this test's destructions
    // are recorded.
    void SetUp() override {
        vux::DestroyAllSingletons();
        g_journal.clear();
    }
    void TearDown() override { vux::DestroyAllSingletons(); }
};

TEST_F(FrameworkSingletonTest, DestroyedNewestFirst) {
    A::Instance();
    B::Instance();
    C::Instance();
    vux::test::LogRecorder log;
    vux::DestroyAllSingletons();
    // C was created last and goes first.
    EXPECT_EQ(g_journal, "CBA");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "(Info) RuntimeEnvironment shutdown. All framework object will be destroyed now."});
    EXPECT_FALSE(vux::SingletonHolderT<A>::IsAlive());
    EXPECT_FALSE(vux::SingletonHolderT<B>::IsAlive());
    EXPECT_FALSE(vux::SingletonHolderT<C>::IsAlive());
    EXPECT_EQ(vux::SingletonHolderT<C>::TryGet(), nullptr);
}

TEST_F(FrameworkSingletonTest, AccessorReturnsOneInstanceLinkedOnce) {
    A& first = A::Instance();
    A& second = A::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(vux::SingletonHolderT<A>::TryGet(), &first);
    EXPECT_EQ(LinkedCount(vux::SingletonHolderT<A>::Holder()), 1);
}

TEST_F(FrameworkSingletonTest, ConstructorUsingAnOlderServiceIsNewer) {
    UsesA::Instance();
    vux::DestroyAllSingletons();
    EXPECT_EQ(g_journal, "UA");
}

TEST_F(FrameworkSingletonTest, RecreatedAfterTearDownIsLinkedOnceAndDestroyedAgain) {
    A::Instance();
    B::Instance();
    vux::DestroyAllSingletons();
    // Destroyed holders stay in the registry: re-creating A moves its holder to the head without
    // changing the size.
    const int size = vux::impl::GetSingletonRegistrySize();

    A::Instance(); // a late user touches a destroyed service
    EXPECT_EQ(vux::impl::GetSingletonRegistryHead(), &vux::SingletonHolderT<A>::Holder());
    EXPECT_EQ(LinkedCount(vux::SingletonHolderT<A>::Holder()), 1);
    EXPECT_EQ(vux::impl::GetSingletonRegistrySize(), size);

    // The registry is still a proper list both ways.
    int forward = 0;
    const vux::impl::SingletonHolder* last = nullptr;
    // Walking forward through next and then back through previous must both count the full size.
    for (auto* h = vux::impl::GetSingletonRegistryHead(); h; h = h->next, ++forward) last = h;
    int backward = 0;
    for (auto* h = last; h; h = h->previous) ++backward;
    EXPECT_EQ(forward, size);
    EXPECT_EQ(backward, size);

    g_journal.clear();
    vux::DestroyAllSingletons();
    EXPECT_EQ(g_journal, "A");
}

TEST_F(FrameworkSingletonTest, DestructorRecreatingAServiceDoesNotHangOrLeak) {
    Late::Instance();
    Reviver::Instance();
    vux::DestroyAllSingletons(); // R, L; nothing revived yet
    g_journal.clear();

    Reviver::Instance();
    vux::DestroyAllSingletons(); // R revives L, which goes in the same call
    EXPECT_EQ(g_journal, "RL");
    EXPECT_FALSE(vux::SingletonHolderT<Late>::IsAlive());
}

TEST_F(FrameworkSingletonTest, EndlessRevivalIsCutShort) {
    g_revivalBudget = 1000000;
    Ping::Instance();
    // The call gives up before the budget runs out and leaves one of the pair alive; with the
    // budget at 0 the next call clears both.
    vux::DestroyAllSingletons(); // returns although the pair never settles
    EXPECT_GT(g_revivalBudget, 0);
    EXPECT_TRUE(vux::SingletonHolderT<Ping>::IsAlive() || vux::SingletonHolderT<Pong>::IsAlive());
    g_revivalBudget = 0;
    vux::DestroyAllSingletons();
    EXPECT_FALSE(vux::SingletonHolderT<Ping>::IsAlive());
    EXPECT_FALSE(vux::SingletonHolderT<Pong>::IsAlive());
}

TEST_F(FrameworkSingletonTest, ExitCleanUpUnlinksAndDeletesALiveInstance) {
    auto& holder = vux::SingletonHolderT<C>::Holder();
    C::Instance();
    // Deletes the live instance and unlinks its holder; a second call finds nothing left to do.
    vux::impl::UnregisterSingleton(holder);
    EXPECT_EQ(g_journal, "C");
    EXPECT_EQ(LinkedCount(holder), 0);
    EXPECT_EQ(holder.instance, nullptr);

    vux::impl::UnregisterSingleton(holder); // already done: nothing happens
    EXPECT_EQ(g_journal, "C");

    C::Instance(); // created after its clean-up: linked again
    EXPECT_EQ(LinkedCount(holder), 1);
}

} // namespace

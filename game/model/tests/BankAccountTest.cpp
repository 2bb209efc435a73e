// Tests of the city's money and permits: changes with amount and place, silent loads, level permits
#include <gtest/gtest.h>

#include <vector>

#include "model/city/BankAccount.h"
#include "model/level/BuildLicense.h"
#include "model/play/PlayCity.h"
#include "model/testing/ModelTest.h"

namespace CityCore {
namespace {

// Keeps each BalanceChange in arrival order, so a test can check the amount and the place of every
// event one by one.
struct BankRecorder : BankAccountEventSink {
    void BalanceChanged(BankAccount*, BalanceChange change) override { changes.push_back(change); }
    std::vector<BalanceChange> changes;
};

// Counts spend and return notifications only; which license sent them is not kept.
struct LicenseRecorder : BuildLicenseEvenSink {
    void LicenseSpent(BuildLicense*) override { ++spent; }
    void LicenseReturned(BuildLicense*) override { ++returned; }
    int spent = 0;
    int returned = 0;
};

class BankAccountTest : public test::ModelTest {};

TEST_F(BankAccountTest, ChangesCarryTheirAmountAndPlace) {
    BankAccount account(100);
    BankRecorder recorder;
    account.AddEventSink(&recorder);
    // Only the address of site matters: it is passed as the place and compared by pointer
    // identity.
    int site = 0;

    account.SetBalance(100, &site); // unchanged: nothing fires, even with a place
    account.Spend(250, &site);      // no check: the balance may go negative
    account.SetBalance(40, nullptr);
    account.AddCheatMoney(); // the fixture's cheat amount

    // Traced: SetBalance(100) leaves 100 and fires nothing; Spend(250) gives -150 and a change of
    // -250; SetBalance(40) from -150 is a change of +190; the cheat adds 5000, so 40 + 5000 =
    // 5040.
    EXPECT_EQ(5040, account.GetBalance());
    ASSERT_EQ(3u, recorder.changes.size());
    EXPECT_EQ(-250, recorder.changes[0].amount);
    EXPECT_EQ(&site, recorder.changes[0].place);
    EXPECT_EQ(190, recorder.changes[1].amount);
    EXPECT_EQ(nullptr, recorder.changes[1].place);
    EXPECT_EQ(5000, recorder.changes[2].amount);
    // The recorder is destroyed before the account, so it is unhooked first to leave no pointer to
    // it inside the account.
    account.RemoveEventSink(&recorder);
}

TEST_F(BankAccountTest, LoadRestoresTheBalanceSilently) {
    BankAccount account(-7);
    vux::RefCounterPtr<vux::XmlNode> root = NewDocument("game");
    // A negative balance is saved as it is, so the round trip also checks the sign.
    root->SaveChild(L"BankAccount", account);

    BankAccount loaded(1);
    BankRecorder recorder;
    loaded.AddEventSink(&recorder);
    // Loading replaces the balance of 1 without sending any BalanceChange, unlike SetBalance.
    root->LoadChild(L"BankAccount", loaded);
    EXPECT_EQ(-7, loaded.GetBalance());
    EXPECT_TRUE(recorder.changes.empty());
    loaded.RemoveEventSink(&recorder);
}

TEST_F(BankAccountTest, PermitsOfALevel) {
    vux::RefCounterPtr<PlayCity> city = MakeTestCity();
    BuildLicense& license = *city->GetBuildLicense();
    LicenseRecorder recorder;
    license.AddEventSink(&recorder);

    // Level 1 grants 3 permits: the fourth construction is paid but takes none.
    EXPECT_EQ(3, license.GetTotal());
    EXPECT_TRUE(license.Spend());
    EXPECT_TRUE(license.Spend());
    EXPECT_TRUE(license.Spend());
    // The fourth Spend returns false and sends no event, so recorder.spent stays at 3.
    EXPECT_FALSE(license.Spend());
    EXPECT_EQ(0, license.GetAvailable());
    license.Return();
    EXPECT_EQ(1, license.GetAvailable());
    EXPECT_EQ(3, recorder.spent);
    EXPECT_EQ(1, recorder.returned);

    // Level 2 grants 2; two demolitions at its start leave 4.
    city->GetLevel()->SetLevel(2);
    license.ResetForLevel();
    // Returns are not capped by the total: after the reset nothing is spent, so two returns push
    // available to 2 + 2 = 4.
    license.Return();
    license.Return();
    EXPECT_EQ(4, license.GetAvailable());
    EXPECT_EQ(2, license.GetTotal());
    license.RemoveEventSink(&recorder);
}

TEST_F(BankAccountTest, SpentCountRoundTrips) {
    vux::RefCounterPtr<PlayCity> city = MakeTestCity();
    city->GetLevel()->SetLevel(2);
    BuildLicense& license = *city->GetBuildLicense();
    license.ResetForLevel();
    license.Return();
    license.Return();

    vux::RefCounterPtr<vux::XmlNode> root = NewDocument("game");
    root->SaveChild(L"BuildLicense", license);
    // The spent count is saved, not the available one: two returns on a fresh level make it -2.
    EXPECT_EQ(L"-2", root->GetChildText(L"BuildLicense/BuildLicenseSpent", L""));

    struct Case {
        const char* spent;
        int available;
    };
    // Available is total minus spent, held within bounds: 2 - (-2) = 4, 2 - 1 = 1, 2 - 2 = 0;
    // spent 7 would give -5 but stays at 0; spent INT_MIN would overflow 2 - INT_MIN and ends at
    // INT_MAX instead.
    for (const Case& c : {Case{"-2", 4}, Case{"1", 1}, Case{"2", 0}, Case{"7", 0}, Case{"-2147483648", 2147483647}}) {
        vux::RefCounterPtr<vux::XmlNode> saved = ParseXml(std::string("<BuildLicense><BuildLicenseSpent>") + c.spent +
                                                          "</BuildLicenseSpent></BuildLicense>");
        license.Load(*saved);
        EXPECT_EQ(c.available, license.GetAvailable()) << c.spent;
        // The total comes from the level and not from the file, so it stays 2 whatever spent count
        // is loaded.
        EXPECT_EQ(2, license.GetTotal());
    }
}

} // namespace
} // namespace CityCore

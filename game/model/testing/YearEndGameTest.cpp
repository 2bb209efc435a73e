// The fixture of the suites that end a running game's year
#include "model/testing/YearEndGameTest.h"

#include <gtest/gtest.h>

#include <string>

#include "model/city/BankAccount.h"

namespace CityCore::test {

void YearEndGameTest::SetUp() {
    GameTest::SetUp();
    // Start balance 500 and a 10 % tax.
    WriteProject("<BankAccount>" + std::to_string(kStartBalance) + "</BankAccount>",
                 "<TaxPercentRate>10</TaxPercentRate>");
}

void YearEndGameTest::EndYear(PlayCity& city, bool won) {
    if (won) {
        DropCityGoals(city);
        // 1000500 meets the default bank goal of 1000000; 10 % tax leaves 900450, which is
        // kAfterTax.
        city.GetBankAccount()->SetBalance(kBeforeTax, nullptr);
        city.UpdateCity(1.5f);
    } else {
        // 301 seconds passes the 5-minute level; the second update lets the end be handled.
        city.UpdateCity(301.0f);
        city.UpdateCity(1.0f);
    }
    ASSERT_TRUE(city.IsLevelEndHandled());
}

} // namespace CityCore::test

// Tests of EnvironmentGuard: what it sets and unsets comes back, failed assertion or not.
#include "testing/EnvironmentGuard.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace bayvane::test {
namespace {

// Probe variables of these tests; each test's outer guard puts back whatever values they had
// before the test.
constexpr const char* kSet = "BAYVANE_TESTING_PROBE_SET";
constexpr const char* kUnset = "BAYVANE_TESTING_PROBE_UNSET";

std::string Value(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "<unset>";
}

// A function of its own because FAIL returns only from a void function and EXPECT_FATAL_FAILURE's
// statement cannot use the test's local variables; that return runs the guard's destructor.
void FailWithChangedVariables() {
    EnvironmentGuard guard(kSet, "inside");
    guard.Unset(kUnset);
    FAIL() << "deliberate failure";
}

TEST(EnvironmentGuard, RestoresValuesAndAbsenceAtScopeEnd) {
    EnvironmentGuard outer;
    outer.Set(kSet, "before");
    outer.Unset(kUnset);
    {
        EnvironmentGuard inner;
        inner.Set(kSet, "first");
        inner.Set(kSet, "second"); // the value before the guard comes back, not "first"
        inner.Set(kUnset, "now set");
        // Assign with no value unsets kSet; the guard already holds kSet's earlier value, so
        // nothing new is saved.
        inner.Assign(kSet, std::nullopt);
        EXPECT_EQ(Value(kSet), "<unset>");
        EXPECT_EQ(Value(kUnset), "now set");
    }
    EXPECT_EQ(Value(kSet), "before");
    EXPECT_EQ(Value(kUnset), "<unset>");
}

TEST(EnvironmentGuard, RestoresWhenAnAssertionFails) {
    EnvironmentGuard outer;
    outer.Set(kSet, "before");
    outer.Set(kUnset, "kept");
    EXPECT_FATAL_FAILURE(FailWithChangedVariables(), "deliberate failure");
    EXPECT_EQ(Value(kSet), "before");
    EXPECT_EQ(Value(kUnset), "kept");
}

TEST(EnvironmentGuard, RefusesAnInvalidName) {
    EnvironmentGuard guard;
    // setenv rejects a name containing '=' with EINVAL, which Set turns into std::system_error.
    EXPECT_THROW(guard.Set("A=B", "x"), std::system_error);
}

} // namespace
} // namespace bayvane::test

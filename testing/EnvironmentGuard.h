#pragma once
// EnvironmentGuard: sets and unsets environment variables, putting them back at scope end.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bayvane::test {

// Remembers each variable the first time it is touched and restores it (value or
// absence) when the guard goes, in reverse order, so a failed assertion restores too.
class EnvironmentGuard {
public:
    EnvironmentGuard() = default;
    // The common case: one variable set for the scope.
    EnvironmentGuard(const std::string& name, const std::string& value) { Set(name, value); }
    ~EnvironmentGuard();
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

    // Throws std::system_error when the environment refuses the name.
    void Set(const std::string& name, const std::string& value);
    void Unset(const std::string& name);
    // Sets the variable to `value`, or unsets it when there is none.
    void Assign(const std::string& name, const std::optional<std::string>& value);

private:
    void Remember(const std::string& name);

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

} // namespace bayvane::test

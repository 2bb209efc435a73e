// EnvironmentGuard: sets and unsets environment variables, putting them back at scope end.
#include "testing/EnvironmentGuard.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace bayvane::test {

// Each name appears once in m_saved with its value from before the guard first touched it;
// restoring sets that value back or unsets a name that was absent. Return values are ignored, so
// the destructor never throws.
EnvironmentGuard::~EnvironmentGuard() {
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->second.has_value())
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            ::unsetenv(it->first.c_str());
    }
}

void EnvironmentGuard::Set(const std::string& name, const std::string& value) {
    // Remember runs before setenv, so the prior value is saved even when setenv then fails and
    // throws.
    Remember(name);
    if (::setenv(name.c_str(), value.c_str(), 1) != 0) {
        throw std::system_error(errno, std::generic_category(), "EnvironmentGuard: cannot set " + name);
    }
}

void EnvironmentGuard::Unset(const std::string& name) {
    Remember(name);
    if (::unsetenv(name.c_str()) != 0) {
        throw std::system_error(errno, std::generic_category(), "EnvironmentGuard: cannot unset " + name);
    }
}

void EnvironmentGuard::Assign(const std::string& name, const std::optional<std::string>& value) {
    if (value.has_value())
        Set(name, *value);
    else
        Unset(name);
}

void EnvironmentGuard::Remember(const std::string& name) {
    // Only the first touch is saved: after Set("X", "a") then Set("X", "b"), the guard still
    // restores X's value from before "a".
    for (const auto& saved : m_saved) {
        if (saved.first == name) return;
    }
    // getenv's pointer is copied into a string at once, since a later setenv may invalidate it.
    const char* value = std::getenv(name.c_str());
    m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
}

} // namespace bayvane::test

#pragma once
// Where the locale gets its configuration and the stored language choice

#include <string>
#include <vector>

namespace vux::impl {

// Where the locale gets its configuration and the stored language choice.
class PersistLocale {
public:
    virtual ~PersistLocale() = default;
    virtual void ReadConfiguration(std::vector<std::string>& languages, std::string& standardLanguage,
                                   bool& choiceEnabled) = 0;
    virtual bool ReadStoredLanguage(std::string& id) = 0;
};

} // namespace vux::impl

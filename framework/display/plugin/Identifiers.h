#pragma once
// vux::impl::Identifiers: the run-long registry of plug-in identifiers, by name and by integer.

#include <cstdint>
#include <map>
#include <string>

#include "core/FrameworkSingleton.h"
#include "npapi_min.h"

namespace vux::impl {

class Identifiers : public FrameworkSingleton {
public:
    // The identifier is the record's address; it stays valid until tear-down.
    struct Record {
        char* name = nullptr; // strdup copy; null for integers
        std::int32_t number = 0;
        bool isString = false;
    };

    static Identifiers& Instance();
    ~Identifiers() override;

    // Null name: null.
    NPIdentifier GetStringIdentifier(const char* name);
    NPIdentifier GetIntIdentifier(std::int32_t number);

    static bool IsString(NPIdentifier id);
    // A malloc'ed copy of the name, null for integers and null.
    static char* Utf8FromIdentifier(NPIdentifier id);
    // 0 for names and null.
    static std::int32_t IntFromIdentifier(NPIdentifier id);

private:
    std::map<std::string, Record*> m_names;
    std::map<std::int32_t, Record*> m_numbers;
};

} // namespace vux::impl

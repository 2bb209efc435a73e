// The plug-in identifier registry.
#include "display/plugin/Identifiers.h"

#include <cstdlib>
#include <cstring>

namespace vux::impl {

Identifiers& Identifiers::Instance() { return SingletonHolderT<Identifiers>::Instance(); }

// Each name record owns a strdup copy, so it is released with free before the record is deleted;
// integer records have no name. Every identifier handed out is the address of a record deleted
// here.
Identifiers::~Identifiers() {
    for (auto& [name, record] : m_names) {
        std::free(record->name);
        delete record;
    }
    for (auto& [number, record] : m_numbers) delete record;
}

// Equal names map to the same record, so identifiers can be compared by pointer. Only the first
// request for a name allocates a record; the map key is a separate std::string copy.
NPIdentifier Identifiers::GetStringIdentifier(const char* name) {
    if (!name) return nullptr;
    auto found = m_names.find(name);
    if (found == m_names.end()) {
        auto* record = new Record{::strdup(name), 0, true};
        found = m_names.emplace(name, record).first;
    }
    return found->second;
}

NPIdentifier Identifiers::GetIntIdentifier(std::int32_t number) {
    auto found = m_numbers.find(number);
    // Integers are interned in the same way as names: GetIntIdentifier(5) called twice returns the
    // same pointer.
    if (found == m_numbers.end()) found = m_numbers.emplace(number, new Record{nullptr, number, false}).first;
    return found->second;
}

bool Identifiers::IsString(NPIdentifier id) { return id && static_cast<Record*>(id)->isString; }

char* Identifiers::Utf8FromIdentifier(NPIdentifier id) {
    if (!IsString(id)) return nullptr;
    // The copy comes from strdup, so the caller frees it with free (IsNamed does this through
    // MemFree).
    return ::strdup(static_cast<Record*>(id)->name);
}

std::int32_t Identifiers::IntFromIdentifier(NPIdentifier id) {
    // An integer record for 0, a name and null all give 0, so the result alone does not tell them
    // apart.
    if (!id || IsString(id)) return 0;
    return static_cast<Record*>(id)->number;
}

} // namespace vux::impl

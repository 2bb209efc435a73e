// Lookups and typed reads of a property set keyed by name hash
#include "base/cPropertySet.h"

#include "base/HashString.h"

namespace Kest {

// A function-local static, built on first use, so every read of a missing key returns a reference
// that stays valid for the whole process.
const tVariant& cPropertySet::EmptyValue() {
    static const tVariant sEmpty;
    return sEmpty;
}

bool cPropertySet::Insert(const char* keyText, const tVariant& value) { return Insert(HashString(keyText), value); }

// try_emplace leaves an existing entry untouched and answers false, so Insert never overwrites a
// stored value.
bool cPropertySet::Insert(std::uint32_t key, const tVariant& value) { return mValues.try_emplace(key, value).second; }

const tVariant& cPropertySet::Get(std::uint32_t key) const {
    auto found = mValues.find(key);
    return found != mValues.end() ? found->second : EmptyValue();
}

// The pointer points into the map and stays valid until that key is erased or the set is cleared.
const tVariant* cPropertySet::Find(std::uint32_t key) const {
    auto found = mValues.find(key);
    return found != mValues.end() ? &found->second : nullptr;
}

bool cPropertySet::GetBool(std::uint32_t key, bool defaultValue) const {
    const tVariant* value = Find(key);
    return value ? value->GetBool() : defaultValue;
}

// The default applies only to a missing key; a present value of another kind is read raw, so a
// float 1.0 read here gives its bit pattern 1065353216.
std::int32_t cPropertySet::GetInt(std::uint32_t key, std::int32_t defaultValue) const {
    const tVariant* value = Find(key);
    return value ? value->GetInt() : defaultValue;
}

float cPropertySet::GetFloat(std::uint32_t key, float defaultValue) const {
    const tVariant* value = Find(key);
    return value ? value->GetFloat() : defaultValue;
}

} // namespace Kest

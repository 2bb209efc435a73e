#pragma once
// Authored properties keyed by name hash: a patch, the global defaults or an event's arguments

#include <cstddef>
#include <cstdint>
#include <map>

#include "base/tVariant.h"

namespace Kest {

// Ascending unsigned order of name hashes; walkers of a set rely on it.
struct ltstr {
    bool operator()(std::uint32_t a, std::uint32_t b) const { return a < b; }
};

// Authored properties keyed by name hash: a patch, the global defaults, or
// the arguments of an event.
class cPropertySet {
public:
    using tMap = std::map<std::uint32_t, tVariant, ltstr>;
    using const_iterator = tMap::const_iterator;
    using iterator = tMap::iterator;

    cPropertySet() = default;
    cPropertySet(const cPropertySet&) = default;
    cPropertySet& operator=(const cPropertySet&) = default;
    virtual ~cPropertySet() = default;

    // The stored value, created empty (kind 0) when missing.
    tVariant& operator[](std::uint32_t key) { return mValues[key]; }
    // Stores a copy under HashString(keyText) only when that key is absent.
    bool Insert(const char* keyText, const tVariant& value);
    bool Insert(std::uint32_t key, const tVariant& value);

    // The stored value, or the shared empty value for a missing key.
    const tVariant& Get(std::uint32_t key) const;
    bool Has(std::uint32_t key) const { return mValues.count(key) != 0; }
    const tVariant* Find(std::uint32_t key) const;
    bool Erase(std::uint32_t key) { return mValues.erase(key) != 0; }

    // Raw 32-bit reads whatever the stored kind; the default only when missing.
    bool GetBool(std::uint32_t key, bool defaultValue) const;
    std::int32_t GetInt(std::uint32_t key, std::int32_t defaultValue) const;
    float GetFloat(std::uint32_t key, float defaultValue) const;

    std::size_t Size() const { return mValues.size(); }
    bool Empty() const { return mValues.empty(); }
    void Clear() { mValues.clear(); }

    const_iterator begin() const { return mValues.begin(); }
    const_iterator end() const { return mValues.end(); }
    iterator begin() { return mValues.begin(); }
    iterator end() { return mValues.end(); }

    // The one process-wide empty value handed out for missing keys.
    static const tVariant& EmptyValue();

private:
    tMap mValues;
};

} // namespace Kest

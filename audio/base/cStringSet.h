#pragma once
// The sorted unique texts of a "StringList" and the ascending key-to-value points of a "FloatMap"

#include <cstdint>
#include <cstring>
#include <map>
#include <set>

#include "base/cString.h"

namespace Kest {

// C-string order of unsigned bytes, so sets read from projects keep the same
// order on every platform.
struct ltstr2 {
    bool operator()(const cString& a, const cString& b) const { return std::strcmp(a.c_str(), b.c_str()) < 0; }
};

// The sorted, unique texts of a "StringList".
class cStringSet : public std::set<cString, ltstr2> {
public:
    cStringSet() = default;
    cStringSet(std::initializer_list<cString> texts) : std::set<cString, ltstr2>(texts) {}
    virtual ~cStringSet() = default;
};

// The points of a "FloatMap": unsigned 32-bit key to value, ascending by key.
using cFloatMap = std::map<std::uint32_t, float>;

} // namespace Kest

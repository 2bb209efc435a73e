#pragma once
// The interface that walks one folder's entries once, in name order

#include <string>

#include "core/RefCounter.h"

namespace vux {

struct DirectoryEntry : public RefCounter {
    bool isDirectory = false;
    bool isHidden = false;
    std::wstring name;
    // The enumerated folder + "/" + name.
    std::wstring fullPath;
};

// Walks one folder once, without "." and "..", in name order.
class DirectoryEnumerator : public RefCounter {
public:
    // False at the end, leaving entry unchanged.
    virtual bool Next(RefCounterPtr<DirectoryEntry>& entry) = 0;
};

} // namespace vux

#pragma once
// A case-insensitive, sorted search for the files of one folder that match a pattern such as "*.TAV"

#include <cstddef>
#include <string>
#include <vector>

#include "base/cString.h"

namespace Kest {

// A search for the files of one folder matching a pattern such as
// "<folder>/*.TAV". Matching ignores letter case and names come sorted
// (ASCII, case-insensitive), so archive precedence does not depend on the
// order the file system happens to list them in.
class cKestDir {
public:
    cKestDir() = default;
    virtual ~cKestDir();
    cKestDir(const cKestDir&) = delete;
    cKestDir& operator=(const cKestDir&) = delete;

    // 0 with the first bare file name, 2 when nothing matches.
    int FindFirst(const char* pattern, cString& name);
    // 0 with the next name, 2 at the end.
    int FindNext(cString& name);

private:
    void Close();

    std::vector<std::string> mNames;
    std::size_t mNext = 0;
};

} // namespace Kest

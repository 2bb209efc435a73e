#pragma once
// The loaded projects in search order: a patch comes from the first project describing it

#include <list>
#include <memory>
#include <utility>

#include "base/cString.h"

namespace Kest {

class cIReader;
class cKestProject;
class cPropertySet;

// The loaded projects in search order: a patch is taken from the first
// project that describes it.
class cProjectList {
public:
    cProjectList();
    ~cProjectList();
    cProjectList(const cProjectList&) = delete;
    cProjectList& operator=(const cProjectList&) = delete;

    // Parses the document into a new project named after the file name and
    // inserts it, whatever the parse returned; answers the parse status.
    int Load(const cString& fileName, cIReader* reader);
    // 0, or 2 when the project is not listed.
    int Remove(cKestProject* project);
    void Clear();

    // 0 with the description from the first project that has it, else 2.
    int FindPatchProperties(std::uint32_t hash, cPropertySet*& patch) const;

    bool Empty() const { return mProjects.empty(); }
    cKestProject* Front() const;
    std::list<cKestProject*> Projects() const;

private:
    std::list<std::pair<cString, std::unique_ptr<cKestProject>>> mProjects;
};

} // namespace Kest

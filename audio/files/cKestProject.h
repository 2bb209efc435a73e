#pragma once
// One loaded project: its patches by name hash, its query definitions, folder and resource folder

#include <cstdint>
#include <map>
#include <memory>

#include "base/cPropertySet.h"
#include "base/cString.h"

namespace Kest {

// One loaded project: its patches by name hash. Query definitions are kept
// with the project but never looked up.
class cKestProject {
public:
    using tPatchMap = std::map<std::uint32_t, std::unique_ptr<cPropertySet>>;

    cKestProject() = default;
    virtual ~cKestProject() = default;
    cKestProject(const cKestProject&) = delete;
    cKestProject& operator=(const cKestProject&) = delete;

    // 0 when stored (the project owns the set), 9 when the name is taken,
    // 2 when the set has no "Name".
    int AddPatch(std::unique_ptr<cPropertySet> patch);
    // 0 with the patch, or 2.
    int FindPatch(std::uint32_t hash, cPropertySet*& patch) const;
    // The patch "Project Settings", or null.
    cPropertySet* GetProjectSettings() const;
    // Its "LoadPriority"; 0 without settings.
    std::int32_t GetLoadPriority() const;

    const cString& GetName() const { return mName; }
    void SetName(const cString& name) { mName = name; }
    const cString& GetFolder() const { return mFolder; }
    const cString& GetResourceFolder() const { return mResourceFolder; }
    // Also sets the resource folder, the folder followed by "Resources/".
    void SetFolder(const cString& folder);

    const tPatchMap& Patches() const { return mPatches; }
    const tPatchMap& QueryDefinitions() const { return mQueryDefinitions; }

private:
    cString mName;
    cString mFolder;
    cString mResourceFolder;
    tPatchMap mPatches;
    tPatchMap mQueryDefinitions;
};

} // namespace Kest

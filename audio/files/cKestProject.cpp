// Storing and finding a project's patches, its "Project Settings" and load priority
#include "files/cKestProject.h"

#include "base/FrameworkMessage.h"
#include "base/HashString.h"
#include "base/PropertyKeys.h"
#include "base/cUnhasher.h"

namespace Kest {

int cKestProject::AddPatch(std::unique_ptr<cPropertySet> patch) {
    // A null set returns 2 like an unnamed one, but without a message.
    if (!patch) return 2;
    const tVariant& type = patch->Get(Key::kPlayerType);
    const tVariant& name = patch->Get(Key::kName);
    if (name.IsEmpty()) {
        ShowFrameworkMessage("Patch without a Name in project '%s': it is ignored\n", mName.c_str());
        return 2;
    }
    const std::uint32_t hash = name.GetHash();
    // Only mPatches is searched for duplicates. In mQueryDefinitions, a later set with the same
    // name hash replaces the earlier one.
    if (mPatches.count(hash) != 0) {
        ShowFrameworkMessage("Duplicate Patch:\nA Patch with the name '%s' already exists", name.Text().c_str());
        return 9;
    }
    // Registers the text of string names with the unhasher, once per hash, so the hash can later
    // be shown as text.
    if (name.GetKind() == kKindString && !cUnhasher::IsKnown(hash)) cUnhasher::AddSymbol(name.Text().c_str(), hash);
    // A set becomes a query definition only when its PlayerType is present and hashes to
    // kQueryDef. Every other set lands in mPatches, the only map FindPatch searches.
    tPatchMap& target = type.GetHash() == Key::kQueryDef && !type.IsEmpty() ? mQueryDefinitions : mPatches;
    target[hash] = std::move(patch);
    return 0;
}

int cKestProject::FindPatch(std::uint32_t hash, cPropertySet*& patch) const {
    auto found = mPatches.find(hash);
    if (found == mPatches.end()) return 2;
    patch = found->second.get();
    return 0;
}

cPropertySet* cKestProject::GetProjectSettings() const {
    cPropertySet* settings = nullptr;
    // The status is ignored because settings stays null when the patch is missing.
    FindPatch(Key::kProjectSettings, settings);
    return settings;
}

std::int32_t cKestProject::GetLoadPriority() const {
    const cPropertySet* settings = GetProjectSettings();
    return settings ? settings->GetInt(Key::kLoadPriority, 0) : 0;
}

void cKestProject::SetFolder(const cString& folder) {
    mFolder = folder;
    // The folder is expected to end in a separator, since the suffix is appended directly: "Data/"
    // gives "Data/Resources/".
    mResourceFolder = folder + "Resources/";
}

} // namespace Kest

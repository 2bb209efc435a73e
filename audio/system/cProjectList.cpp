// Loading projects into search order by load priority, removing them and finding patches
#include "system/cProjectList.h"

#include <string>

#include "base/cPropertySet.h"
#include "files/cKestProject.h"
#include "files/cXmlProjectReader.h"

namespace Kest {

cProjectList::cProjectList() = default;

cProjectList::~cProjectList() = default;

int cProjectList::Load(const cString& fileName, cIReader* reader) {
    auto project = std::make_unique<cKestProject>();
    const int status = reader ? ReadProject(*reader, *project) : 0;

    // The name follows the last backslash, or else the last "/".
    const std::string& text = fileName.Str();
    std::size_t cut = text.rfind('\\');
    if (cut == std::string::npos) cut = text.rfind('/');
    if (cut == std::string::npos) {
        project->SetName(fileName);
        project->SetFolder(cString());
    } else {
        project->SetName(cString(text.substr(cut + 1)));
        project->SetFolder(cString(text.substr(0, cut)));
    }

    // Before the first listed project that carries a priority, else last; the
    // new project's own priority takes no part in the placement.
    auto place = mProjects.begin();
    while (place != mProjects.end() && place->second->GetLoadPriority() == 0) ++place;
    mProjects.emplace(place, fileName, std::move(project));
    return status;
}

int cProjectList::Remove(cKestProject* project) {
    for (auto entry = mProjects.begin(); entry != mProjects.end(); ++entry) {
        if (entry->second.get() != project) continue;
        mProjects.erase(entry);
        return 0;
    }
    return 2;
}

void cProjectList::Clear() { mProjects.clear(); }

int cProjectList::FindPatchProperties(std::uint32_t hash, cPropertySet*& patch) const {
    for (const auto& entry : mProjects)
        if (entry.second->FindPatch(hash, patch) == 0) return 0;
    patch = nullptr;
    return 2;
}

cKestProject* cProjectList::Front() const { return mProjects.empty() ? nullptr : mProjects.front().second.get(); }

std::list<cKestProject*> cProjectList::Projects() const {
    std::list<cKestProject*> projects;
    for (const auto& entry : mProjects) projects.push_back(entry.second.get());
    return projects;
}

} // namespace Kest

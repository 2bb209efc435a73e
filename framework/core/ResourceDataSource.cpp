// Opening resources from loose files or data packages, and finding the resources' version
#include "core/ResourceDataSource.h"

#include <algorithm>
#include <locale>
#include <sstream>

#include "core/Conversions.h"
#include "core/DataPackage.h"
#include "core/DataPackageReader.h"
#include "core/FileSystem.h"
#include "core/ResourceLocator.h"
#include "core/StreamUtil.h"

namespace vux {

namespace {

// True only when the last '.', '/' or '\' in the path is a dot: "ui/logo.png" has an extension,
// "ui.v2/logo" does not, because the '/' comes after the dot.
bool HasExtension(const std::wstring& path) {
    const std::size_t last = path.find_last_of(L"./\\");
    return last != std::wstring::npos && path[last] == L'.';
}

} // namespace

ResourceDataSource::ResourceDataSource(const std::wstring& languageId, const std::wstring& dataDirectory)
    : m_languageId(languageId), m_dataDirectory(dataDirectory) {}

ResourceDataSource::~ResourceDataSource() = default;

// An empty result means no such file. Absolute locators are used as written whatever the folder;
// relative ones are joined to the data directory, or to its "Resources" subfolder.
std::wstring ResourceDataSource::ResolveLooseFile(const ResourceLocator& locator, LooseFolder folder) const {
    std::wstring path;
    if (locator.IsAbsolute()) {
        path = locator.GetText();
    } else if (folder == LooseFolder::Resources) {
        path = m_dataDirectory + L"/Resources/" + locator.GetText();
    } else {
        path = m_dataDirectory + L"/" + locator.GetText();
    }
    FileSystem& fs = FileSystem::Instance();
    // A bare name gets the extension FileSystem::FindExtension reports for it; with no answer the
    // path stays bare and Exists alone decides.
    if (!HasExtension(path)) {
        const std::wstring extension = fs.FindExtension(path, true, false);
        if (!extension.empty()) {
            path += L"." + extension;
        }
    }
    return fs.Exists(path) ? path : std::wstring();
}

// MakeResourceLocator expands "{lng}" with this source's language before validating, so a badly
// formed text throws here rather than returning false. The lookup order is the Resources folder,
// then the data directory, then the package named by the first segment.
bool ResourceDataSource::Open(const std::wstring& locatorText, RefCounterPtr<InputStream>& out) {
    const ResourceLocator locator = MakeResourceLocator(*this, locatorText);
    std::wstring path = ResolveLooseFile(locator, LooseFolder::Resources);
    if (path.empty()) {
        path = ResolveLooseFile(locator, LooseFolder::DataDirectory);
    }
    if (!path.empty()) {
        RefCounterPtr<InputRandomAccessStream> file;
        FileSystem::Instance().OpenRead(path, file);
        // Compressible file types are handed out through HideRandomAccess instead of as the file
        // stream itself; every other type is passed straight through.
        if (IsCompressibleFileType(path)) {
            HideRandomAccess(file.Get(), out);
        } else {
            out = file;
        }
        return true;
    }
    return OpenFromPackage(locator, out);
}

// Both loose files and package records come through Open, and RequireRandomAccess then turns
// whatever stream came back into the random-access one handed out.
bool ResourceDataSource::OpenRandomAccess(const std::wstring& locatorText,
                                          RefCounterPtr<InputRandomAccessStream>& out) {
    RefCounterPtr<InputStream> stream;
    if (!Open(locatorText, stream)) {
        return false;
    }
    out = &RequireRandomAccess(*stream);
    return true;
}

// Absolute locators have an empty first segment and so never reach a package. "ui/images/a.png"
// looks up "<data>/ui.pak" and asks its reader for the record "images/a.png".
bool ResourceDataSource::OpenFromPackage(const ResourceLocator& locator, RefCounterPtr<InputStream>& out) {
    const std::wstring segment = locator.GetFirstSegment();
    if (segment.empty()) {
        return false;
    }
    // Readers are keyed by the lowercased segment, so "UI/x" and "ui/x" share one reader for the
    // life of this source.
    const std::wstring key = ToLowerWide(segment);
    auto found = m_packages.find(key);
    if (found == m_packages.end()) {
        const std::wstring packagePath = m_dataDirectory + L"/" + segment + L".pak";
        // A missing package is not remembered, so a later call checks the disk again and can find
        // a package added in the meantime.
        if (!FileSystem::Instance().Exists(packagePath)) {
            return false;
        }
        RefCounterPtr<impl::DataPackageReader> reader(new impl::DataPackageReader(packagePath));
        found = m_packages.emplace(key, reader).first;
    }
    return found->second->OpenRecord(locator.GetRemainder(), out);
}

// The first source that yields a number wins: a res_version.txt whose text does not parse as an
// integer falls through to the next source.
int ResourceDataSource::GetResourceVersion() {
    int version = 0;
    if (ReadLooseResourceVersion(m_dataDirectory + L"/Resources/res_version.txt", version) ||
        ReadLooseResourceVersion(m_dataDirectory + L"/res_version.txt", version) ||
        ReadPackageResourceVersion(version)) {
        return version;
    }
    return 0;
}

// Reads the whole file, widens it and parses a leading integer: "42\n" gives 42, while "v42" fails
// and leaves version unchanged.
bool ResourceDataSource::ReadLooseResourceVersion(const std::wstring& path, int& version) const {
    FileSystem& fs = FileSystem::Instance();
    if (!fs.Exists(path)) {
        return false;
    }
    RefCounterPtr<InputRandomAccessStream> file;
    fs.OpenRead(path, file);
    std::string bytes;
    ReadStreamString(*file, file->GetSize(), bytes);
    std::wistringstream text(WidenString(bytes));
    // Parsing uses the classic locale, so the result does not depend on the program's global
    // locale.
    text.imbue(std::locale::classic());
    int value = 0;
    if (!(text >> value)) {
        return false;
    }
    version = value;
    return true;
}

// Takes the highest header version among the ".pak" files the data directory's enumerator yields:
// packages with versions 3 and 7 give 7.
bool ResourceDataSource::ReadPackageResourceVersion(int& version) const {
    FileSystem& fs = FileSystem::Instance();
    if (!fs.Exists(m_dataDirectory) || !fs.IsDirectory(m_dataDirectory)) {
        return false;
    }
    RefCounterPtr<DirectoryEnumerator> enumerator;
    fs.EnumerateDirectory(m_dataDirectory, enumerator);
    bool found = false;
    std::uint32_t highest = 0;
    RefCounterPtr<DirectoryEntry> entry;
    while (enumerator->Next(entry)) {
        if (entry->isDirectory) {
            continue;
        }
        const std::size_t dot = entry->name.find_last_of(L'.');
        // The extension check ignores case, so "Main.PAK" counts; a name without a dot, or ending
        // in the dot, is skipped.
        if (dot == std::wstring::npos || ToLowerWide(entry->name.substr(dot + 1)) != L"pak") {
            continue;
        }
        RefCounterPtr<InputRandomAccessStream> file;
        fs.OpenRead(entry->fullPath, file);
        std::uint32_t keyWord = 0;
        std::uint32_t resourcesVersion = 0;
        impl::ReadDataPackageHeader(*file, keyWord, resourcesVersion);
        highest = std::max(highest, resourcesVersion);
        // Any package found makes the result true, even when every header version is 0.
        found = true;
    }
    if (found) {
        version = static_cast<int>(highest);
    }
    return found;
}

} // namespace vux

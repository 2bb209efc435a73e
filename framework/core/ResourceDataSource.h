#pragma once
// Turns resource locators into open streams: loose files first, then the named data package

#include <map>
#include <string>

#include "core/RefCounter.h"
#include "core/Stream.h"

namespace vux {

class ResourceLocator;
namespace impl {
class DataPackageReader;
}

// Turns resource locators into open streams: loose files in the data
// directory's "Resources" folder, then in the data directory, then records of
// the data package named by the locator's first segment.
class ResourceDataSource {
public:
    ResourceDataSource(const std::wstring& languageId, const std::wstring& dataDirectory);
    ~ResourceDataSource();

    ResourceDataSource(const ResourceDataSource&) = delete;
    ResourceDataSource& operator=(const ResourceDataSource&) = delete;

    const std::wstring& GetLanguageId() const { return m_languageId; }
    const std::wstring& GetDataDirectory() const { return m_dataDirectory; }

    // False when the resource exists nowhere (out unchanged); failures to open
    // or read an existing one throw.
    bool Open(const std::wstring& locatorText, RefCounterPtr<InputStream>& out);
    bool OpenRandomAccess(const std::wstring& locatorText, RefCounterPtr<InputRandomAccessStream>& out);

    // From "res_version.txt" (Resources folder, then the data directory), else
    // the highest version in the packages' headers, else 0.
    int GetResourceVersion();

    enum class LooseFolder { Resources, DataDirectory };
    std::wstring ResolveLooseFile(const ResourceLocator& locator, LooseFolder folder) const;

private:
    bool OpenFromPackage(const ResourceLocator& locator, RefCounterPtr<InputStream>& out);
    bool ReadLooseResourceVersion(const std::wstring& path, int& version) const;
    bool ReadPackageResourceVersion(int& version) const;

    std::wstring m_languageId;
    std::wstring m_dataDirectory;
    std::map<std::wstring, RefCounterPtr<impl::DataPackageReader>> m_packages;
};

} // namespace vux

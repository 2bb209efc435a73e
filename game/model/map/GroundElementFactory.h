#pragma once
// The ground elements of the settings file "ground_elements", read on the first
// lookup and dropped when the resource caches are cleared.

#include <memory>
#include <string>
#include <vector>

#include "core/FrameworkSingleton.h"
#include "core/ResourceLoader.h"
#include "model/map/GroundElement.h"

namespace CityCore {

class GroundElementFactory : public vux::FrameworkSingleton, public vux::ResourceLoaderEventSink {
public:
    static constexpr const wchar_t* kSettingsName = L"ground_elements";

    static GroundElementFactory& Instance();
    GroundElementFactory();
    ~GroundElementFactory() override;

    bool FindElement(const std::wstring& name, vux::RefCounterPtr<GroundElement>& out);
    void GetElement(const std::wstring& name, vux::RefCounterPtr<GroundElement>& out);

    // Types in file order; reads the file when needed.
    const std::vector<vux::RefCounterPtr<GroundElementType>>& GetTypes();

    void OnCacheCleared(vux::ResourceLoader& loader) override;

private:
    void LoadTypes();
    void DropTypes();

    std::unique_ptr<std::vector<vux::RefCounterPtr<GroundElementType>>> m_types;
};

} // namespace CityCore

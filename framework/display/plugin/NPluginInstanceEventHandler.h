#pragma once
// vux::impl::NPluginInstanceEventHandler: one plug-in instance; vux::impl::NPluginStream: one movie delivered to it.

#include <cstdint>
#include <memory>
#include <string>

#include "core/RefCounter.h"
#include "display/plugin/NPluginPackage.h"
#include "display/plugin/NPluginScriptableObject.h"
#include "npapi_min.h"

namespace vux::impl {

class NPluginInstanceEventHandler {
public:
    // NPP_New in embedded mode with the movie arguments; throws "Error calling NPP_New().".
    NPluginInstanceEventHandler(const std::string& mimeType, const RefCounterPtr<NPluginPackage>& package);
    ~NPluginInstanceEventHandler();
    NPluginInstanceEventHandler(const NPluginInstanceEventHandler&) = delete;
    NPluginInstanceEventHandler& operator=(const NPluginInstanceEventHandler&) = delete;

    // Asks the plug-in once; the wrapper stays cached. False when the plug-in offers none.
    bool GetScriptableObject(NPluginScriptableObject*& object);

    NPP GetNPP() { return &m_npp; }
    NPPluginFuncs& GetPluginFunctions() { return m_package->GetPluginFunctions(); }
    NPNetscapeFuncs& GetBrowserFunctions() { return m_package->GetBrowserFunctions(); }
    const std::string& GetMimeType() const { return m_mimeType; }
    // Drops the cached wrapper (releasing its object) before the instance goes.
    void ReleaseScriptableObject() { m_scriptable.reset(); }

    static NPluginInstanceEventHandler* FromNPP(NPP npp) {
        return npp ? static_cast<NPluginInstanceEventHandler*>(npp->ndata) : nullptr;
    }

private:
    RefCounterPtr<NPluginPackage> m_package;
    std::string m_mimeType;
    NPP_t m_npp{};
    std::unique_ptr<NPluginScriptableObject> m_scriptable;
};

class NPluginStream {
public:
    // NPP_NewStream, seekable; throws "Error calling NPP_NewStream().".
    NPluginStream(NPluginInstanceEventHandler& instance, const std::string& url, std::uint32_t size);
    // NPP_DestroyStream with NPRES_DONE.
    ~NPluginStream();
    NPluginStream(const NPluginStream&) = delete;
    NPluginStream& operator=(const NPluginStream&) = delete;

    NPStream& GetStream() { return m_stream; }

private:
    NPluginInstanceEventHandler& m_instance;
    std::string m_url;
    NPStream m_stream{};
};

} // namespace vux::impl

// Plug-in instances and the movie streams into them.
#include "display/plugin/NPluginInstanceEventHandler.h"

#include <cstdlib>
#include <vector>

#include "core/Exception.h"

namespace vux::impl {

NPluginInstanceEventHandler::NPluginInstanceEventHandler(const std::string& mimeType,
                                                         const RefCounterPtr<NPluginPackage>& package)
    : m_package(package), m_mimeType(mimeType) {
    // ndata lets FromNPP map the NPP that the plug-in passes back in callbacks to this object.
    m_npp.ndata = this;
    // NPP_New takes non-const char pointers, so the MIME type, names and values are copied into
    // writable strings. These must outlive the call.
    std::string type = mimeType;
    std::vector<std::string> names = {"type", "loop", "play", "bgcolor"};
    std::vector<std::string> values = {mimeType, "false", "false", "FFFFFF"};
    std::vector<char*> argn, argv;
    for (std::size_t i = 0; i < names.size(); ++i) {
        argn.push_back(names[i].data());
        argv.push_back(values[i].data());
    }
    // The count 4 matches the four name/value pairs built above. No saved data is passed.
    const NPError result = GetPluginFunctions().newp(type.data(), &m_npp, NP_EMBED, static_cast<std::int16_t>(4),
                                                     argn.data(), argv.data(), nullptr);
    if (result != NPERR_NO_ERROR) throw Exception(L"Error calling NPP_New().");
}

NPluginInstanceEventHandler::~NPluginInstanceEventHandler() {
    // The wrapper is reset first so that its release of the plug-in's object runs while the
    // instance still exists, before NPP_Destroy.
    m_scriptable.reset();
    NPSavedData* saved = nullptr;
    GetPluginFunctions().destroy(&m_npp, &saved);
    // Saved data returned by the plug-in is not reused, so both the buffer and the struct are
    // freed through the browser's memfree.
    if (saved) {
        GetBrowserFunctions().memfree(saved->buf);
        GetBrowserFunctions().memfree(saved);
    }
}

bool NPluginInstanceEventHandler::GetScriptableObject(NPluginScriptableObject*& object) {
    // The plug-in is asked only while nothing is cached. A failed getvalue leaves the cache null,
    // so a later call asks again.
    if (!m_scriptable) {
        NPObject* npObject = nullptr;
        if (GetPluginFunctions().getvalue &&
            GetPluginFunctions().getvalue(&m_npp, NPPVpluginScriptableNPObject, &npObject) == NPERR_NO_ERROR) {
            // The wrapper's constructor throws for an unusable object; the reference from getvalue
            // is dropped before the exception goes on.
            try {
                m_scriptable = std::make_unique<NPluginScriptableObject>(npObject, GetBrowserFunctions());
            } catch (...) {
                GetBrowserFunctions().releaseobject(npObject);
                throw;
            }
            // The wrapper took its own reference, so the one returned by getvalue is released
            // here. This leaves a single reference, held by the wrapper.
            GetBrowserFunctions().releaseobject(npObject);
        }
    }
    object = m_scriptable.get();
    return object != nullptr;
}

NPluginStream::NPluginStream(NPluginInstanceEventHandler& instance, const std::string& url, std::uint32_t size)
    : m_instance(instance), m_url(url) {
    // ndata points back to this stream. url points into the m_url member, so it lives as long as
    // the stream; end holds the total size in bytes.
    m_stream.ndata = this;
    m_stream.url = m_url.c_str();
    m_stream.end = size;
    std::string type = instance.GetMimeType();
    std::uint16_t streamType = 0;
    // The 1 marks the stream seekable. streamType receives the mode the plug-in chooses and is not
    // read afterwards.
    if (instance.GetPluginFunctions().newstream(instance.GetNPP(), type.data(), &m_stream, 1, &streamType) !=
        NPERR_NO_ERROR)
        throw Exception(L"Error calling NPP_NewStream().");
}

NPluginStream::~NPluginStream() {
    m_instance.GetPluginFunctions().destroystream(m_instance.GetNPP(), &m_stream, NPRES_DONE);
}

} // namespace vux::impl

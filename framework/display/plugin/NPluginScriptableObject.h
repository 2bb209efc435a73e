#pragma once
// vux::impl::NPluginScriptableObject: the host's handle on a plug-in's scriptable object and its movie methods;
// variant conversions.

#include <cstdint>
#include <string>

#include "npapi_min.h"

namespace vux::impl {

class NPluginScriptableObject {
public:
    // Retains `object`; throws for null and for an object whose class cannot invoke.
    NPluginScriptableObject(NPObject* object, NPNetscapeFuncs& browser);
    ~NPluginScriptableObject();
    NPluginScriptableObject(const NPluginScriptableObject&) = delete;
    NPluginScriptableObject& operator=(const NPluginScriptableObject&) = delete;

    // Each calls the movie method of the same name; `result` is left void when not wanted.
    bool Invoke(const char* method, const NPVariant* args, std::uint32_t count, NPVariant& result);
    bool Invoke(const char* method, NPVariant& result) { return Invoke(method, nullptr, 0, result); }
    bool Play();
    bool StopPlay();
    bool Rewind();
    bool GotoFrame(std::int32_t frame);

    // Root movie property `property` ("TGetPropertyAsNumber"); throws on failure or a non-number.
    double GetPropertyAsNumber(std::int32_t property);
    // Properties 8 and 9; 0 on any failure.
    double GetWidth();
    double GetHeight();

    NPObject* GetObject() const { return m_object; }
    NPNetscapeFuncs& GetBrowser() const { return m_browser; }

private:
    bool InvokeDiscarding(const char* method, const NPVariant* args, std::uint32_t count);

    NPObject* m_object;
    NPNetscapeFuncs& m_browser;
};

// False for void, null and anything else that is not text or convertible.
bool VariantToString(const NPVariant& variant, std::string& out);
bool VariantToNumber(const NPVariant& variant, double& out);

// The FSCommand call of the host window object: "gotoFrame" with a frame number; defined with the player.
bool HandleFSCommand(NPP npp, const NPVariant* args, std::uint32_t count, NPVariant* result);
// A command's frame number as a 32-bit frame (the fraction dropped); false for
// what is no number or lies beyond a 32-bit count. Defined with the player.
bool FrameNumberOf(double value, std::int32_t& frame);

} // namespace vux::impl

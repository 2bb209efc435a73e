// Calls of the plug-in's scriptable object, and variant conversions.
#include "display/plugin/NPluginScriptableObject.h"

#include <sstream>

#include "core/Exception.h"
#include "display/plugin/Identifiers.h"

namespace vux::impl {

NPluginScriptableObject::NPluginScriptableObject(NPObject* object, NPNetscapeFuncs& browser)
    : m_object(object), m_browser(browser) {
    // The checks come before the retain, so a throw leaves the caller's reference untouched for
    // the caller to release.
    if (!object) throw Exception(L"NPluginScriptableObject constructor: NULL NPObject.");
    if (!object->_class || !object->_class->invoke)
        throw Exception(L"NPluginScriptableObject constructor: invalid NPObject.");
    // The wrapper takes its own reference, which the destructor drops.
    m_browser.retainobject(m_object);
}

NPluginScriptableObject::~NPluginScriptableObject() { m_browser.releaseobject(m_object); }

bool NPluginScriptableObject::Invoke(const char* method, const NPVariant* args, std::uint32_t count,
                                     NPVariant& result) {
    // Setting the result to Void first leaves something releasevariantvalue can handle even when
    // invoke fails.
    result.type = NPVariantType::Void;
    const NPIdentifier id = m_browser.getstringidentifier(method);
    return m_object->_class->invoke(m_object, id, args, count, &result);
}

bool NPluginScriptableObject::InvokeDiscarding(const char* method, const NPVariant* args, std::uint32_t count) {
    // Value-initialising the result makes releasing it harmless whatever Invoke does.
    NPVariant result{};
    const bool ok = Invoke(method, args, count, result);
    m_browser.releasevariantvalue(&result);
    return ok;
}

bool NPluginScriptableObject::Play() { return InvokeDiscarding("Play", nullptr, 0); }
bool NPluginScriptableObject::StopPlay() { return InvokeDiscarding("StopPlay", nullptr, 0); }
bool NPluginScriptableObject::Rewind() { return InvokeDiscarding("Rewind", nullptr, 0); }

bool NPluginScriptableObject::GotoFrame(std::int32_t frame) {
    NPVariant arg{};
    arg.type = NPVariantType::Int32;
    // The frame is passed as one Int32 argument.
    arg.value.intValue = frame;
    return InvokeDiscarding("GotoFrame", &arg, 1);
}

double NPluginScriptableObject::GetPropertyAsNumber(std::int32_t property) {
    // The arguments are the root path "/" and the property index. The string points to a literal
    // and is never freed.
    NPVariant args[2]{};
    args[0].type = NPVariantType::String;
    args[0].value.stringValue = {"/", 1};
    args[1].type = NPVariantType::Int32;
    args[1].value.intValue = property;
    NPVariant result{};
    if (!Invoke("TGetPropertyAsNumber", args, 2, result)) throw Exception(L"Failed to get flash plugin property.");
    // Numeric results carry nothing to release, so they are returned directly. Any other type is
    // released before the throw.
    if (result.type == NPVariantType::Int32) return result.value.intValue;
    if (result.type == NPVariantType::Double) return result.value.doubleValue;
    m_browser.releasevariantvalue(&result);
    throw Exception(L"Non-numeric type of result returned by flash plugin.");
}

double NPluginScriptableObject::GetWidth() {
    try {
        // Any failure, including a non-numeric result, becomes 0.
        return GetPropertyAsNumber(8);
    } catch (...) {
        return 0;
    }
}

double NPluginScriptableObject::GetHeight() {
    try {
        return GetPropertyAsNumber(9);
    } catch (...) {
        return 0;
    }
}

bool VariantToString(const NPVariant& variant, std::string& out) {
    switch (variant.type) {
    case NPVariantType::Bool:
        out = variant.value.boolValue ? "true" : "false";
        return true;
    case NPVariantType::Int32:
        out = std::to_string(variant.value.intValue);
        return true;
    case NPVariantType::Double: {
        std::ostringstream text;
        // The stream's default precision gives six significant digits: 3.14159265 becomes
        // "3.14159".
        text << variant.value.doubleValue;
        out = text.str();
        return true;
    }
    case NPVariantType::String:
        // UTF8Length, not a terminator, bounds the copy.
        out.assign(variant.value.stringValue.UTF8Characters ? variant.value.stringValue.UTF8Characters : "",
                   variant.value.stringValue.UTF8Length);
        return true;
    case NPVariantType::Object: {
        NPObject* object = variant.value.objectValue;
        // An object converts through its own toString, which needs both the hasMethod and invoke
        // slots.
        if (!object || !object->_class || !object->_class->hasMethod || !object->_class->invoke) return false;
        const NPIdentifier id = Identifiers::Instance().GetStringIdentifier("toString");
        if (!object->_class->hasMethod(object, id)) return false;
        NPVariant result{};
        result.type = NPVariantType::Void;
        if (!object->_class->invoke(object, id, nullptr, 0, &result)) return false;
        // A string result recurses once into the String case. Its characters are then freed with
        // free after being copied.
        const bool ok = result.type == NPVariantType::String && VariantToString(result, out);
        if (result.type == NPVariantType::String) std::free(const_cast<char*>(result.value.stringValue.UTF8Characters));
        return ok;
    }
    default:
        return false;
    }
}

bool VariantToNumber(const NPVariant& variant, double& out) {
    switch (variant.type) {
    case NPVariantType::Int32:
        out = variant.value.intValue;
        return true;
    case NPVariantType::Double:
        out = variant.value.doubleValue;
        return true;
    case NPVariantType::String:
    // Strings and objects are parsed as text. "12.5abc" gives 12.5 because trailing text is
    // ignored, and leading spaces are skipped.
    case NPVariantType::Object: {
        std::string text;
        if (!VariantToString(variant, text)) return false;
        std::istringstream in(text);
        double value = 0;
        // When nothing numeric can be read, as with "abc", false is returned and `out` keeps its
        // previous value.
        if (!(in >> value)) return false;
        out = value;
        return true;
    }
    default:
        return false;
    }
}

} // namespace vux::impl

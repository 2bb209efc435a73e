// The plug-in interface shared by the host and plug-in modules: structures, codes and function tables.
#pragma once

#include <cstdint>

extern "C" {

using NPError = std::int16_t;
using NPReason = std::int16_t;
using NPBool = unsigned char;
using NPMIMEType = char*;
using NPIdentifier = void*;

// Result codes of plug-in and host calls; 0 means success.
enum : NPError {
    NPERR_NO_ERROR = 0,
    NPERR_GENERIC_ERROR = 1,
    NPERR_STREAM_NOT_SEEKABLE = 13,
};

// Reasons given when a stream ends.
enum : NPReason { NPRES_DONE = 0, NPRES_NETWORK_ERR = 1, NPRES_USER_BREAK = 2 };

// Embedding modes, and the stream mode the plug-in chooses in NewStream.
enum : std::uint16_t { NP_EMBED = 1, NP_FULL = 2 };
enum : std::uint16_t { NP_NORMAL = 1 };

// Variables asked of the browser and of the plug-in.
enum NPNVariable : std::int32_t { NPNVWindowNPObject = 15 };
// The plug-in sets NPPVpluginWindowBool to choose windowed or windowless drawing. The host asks
// for NPPVpluginScriptableNPObject to get the script object.
enum NPPVariable : std::int32_t { NPPVpluginWindowBool = 3, NPPVpluginScriptableNPObject = 15 };

// NPWindowTypeWindow names a native window; this host hands a drawable: a pixel buffer (NPDrawable).
enum NPWindowType : std::int32_t { NPWindowTypeWindow = 1, NPWindowTypeDrawable = 2 };

// The handle both sides pass for one instance. The plug-in stores its own state in pdata.
struct NPP_t {
    void* pdata; // the plug-in's
    void* ndata; // the host's
};
using NPP = NPP_t*;

struct NPSavedData {
    std::int32_t len;
    void* buf;
};

struct NPRect {
    // Edges of a clip rectangle in 16-bit pixel units.
    std::uint16_t top, left, bottom, right;
};

// The buffer a drawable view points at: 32-bit pixels, bytes red, green, blue, alpha.
struct NPDrawable {
    // pixels points at the top row. Rows are pitch bytes apart, and pixels within a row are 4
    // bytes apart.
    std::uint8_t* pixels;
    std::int32_t width;
    std::int32_t height;
    std::int32_t pitch;
};

struct NPWindow {
    // For NPWindowTypeDrawable, window points to an NPDrawable, and SetWindow casts it that way.
    void* window;
    std::int32_t x, y;
    std::uint32_t width, height;
    NPRect clipRect;
    NPWindowType type;
};

struct NPStream {
    void* pdata;
    void* ndata;
    const char* url;
    // Fields of a stream the host opens; the plug-in's NewStream and Write ignore them.
    std::uint32_t end;
    std::uint32_t lastmodified;
    void* notifyData;
    const char* headers;
};

// A paint-and-tick request sent once per frame through NPP_HandleEvent.
struct NPTickEvent {
    std::int32_t kind; // 1: advance one frame and paint
};

// The string need not be null-terminated; its length is in bytes. The plug-in passes 9 for
// "gotoFrame" and 4 for "wide".
struct NPString {
    const char* UTF8Characters;
    std::uint32_t UTF8Length;
};

// The tag tells which union member of an NPVariant holds the value.
enum class NPVariantType : std::int32_t { Void, Null, Bool, Int32, Double, String, Object };

struct NPObject;

// Only the member matching type may be read, for example intValue for Int32 or stringValue for
// String.
struct NPVariant {
    NPVariantType type;
    union {
        bool boolValue;
        std::int32_t intValue;
        double doubleValue;
        NPString stringValue;
        NPObject* objectValue;
    } value;
};

struct NPClass;
using NPAllocateFunctionPtr = NPObject* (*)(NPP, NPClass*);
using NPDeallocateFunctionPtr = void (*)(NPObject*);
using NPInvalidateFunctionPtr = void (*)(NPObject*);
using NPHasMethodFunctionPtr = bool (*)(NPObject*, NPIdentifier);
using NPInvokeFunctionPtr = bool (*)(NPObject*, NPIdentifier, const NPVariant*, std::uint32_t, NPVariant*);
using NPInvokeDefaultFunctionPtr = bool (*)(NPObject*, const NPVariant*, std::uint32_t, NPVariant*);
using NPHasPropertyFunctionPtr = bool (*)(NPObject*, NPIdentifier);
using NPGetPropertyFunctionPtr = bool (*)(NPObject*, NPIdentifier, NPVariant*);
using NPSetPropertyFunctionPtr = bool (*)(NPObject*, NPIdentifier, const NPVariant*);
using NPRemovePropertyFunctionPtr = bool (*)(NPObject*, NPIdentifier);
using NPEnumerationFunctionPtr = bool (*)(NPObject*, NPIdentifier**, std::uint32_t*);
using NPConstructFunctionPtr = bool (*)(NPObject*, const NPVariant*, std::uint32_t, NPVariant*);

// Hooks of a script-object class, in this fixed order. Aggregate initialisers such as g_movieClass
// list all 13 members in the same order. A null entry means the hook is absent.
struct NPClass {
    std::uint32_t structVersion;
    NPAllocateFunctionPtr allocate;
    NPDeallocateFunctionPtr deallocate;
    NPInvalidateFunctionPtr invalidate;
    NPHasMethodFunctionPtr hasMethod;
    NPInvokeFunctionPtr invoke;
    NPInvokeDefaultFunctionPtr invokeDefault;
    NPHasPropertyFunctionPtr hasProperty;
    NPGetPropertyFunctionPtr getProperty;
    NPSetPropertyFunctionPtr setProperty;
    NPRemovePropertyFunctionPtr removeProperty;
    NPEnumerationFunctionPtr enumerate;
    NPConstructFunctionPtr construct;
};

// Every script object starts with this header. A struct that embeds it as its first member, as
// MovieObject does, can be cast to and from NPObject*. The host's retain and release calls adjust
// referenceCount.
struct NPObject {
    NPClass* _class;
    std::uint32_t referenceCount;
};

// The plug-in's table, filled by NP_GetEntryPoints.
struct NPPluginFuncs {
    // Filled by the host; NP_GetEntryPoints refuses a table smaller than this struct.
    std::uint16_t size;
    std::uint16_t version;
    NPError (*newp)(NPMIMEType, NPP, std::uint16_t, std::int16_t, char**, char**, NPSavedData*);
    NPError (*destroy)(NPP, NPSavedData**);
    NPError (*setwindow)(NPP, NPWindow*);
    NPError (*newstream)(NPP, NPMIMEType, NPStream*, NPBool, std::uint16_t*);
    NPError (*destroystream)(NPP, NPStream*, NPReason);
    void (*asfile)(NPP, NPStream*, const char*);
    std::int32_t (*writeready)(NPP, NPStream*);
    std::int32_t (*write)(NPP, NPStream*, std::int32_t, std::int32_t, void*);
    void (*print)(NPP, void*);
    std::int16_t (*event)(NPP, void*);
    void (*urlnotify)(NPP, const char*, NPReason, void*);
    // Host and plug-in share this layout, so every field, including unused ones such as this,
    // fixes the offsets of the fields after it.
    void* javaClass;
    NPError (*getvalue)(NPP, NPPVariable, void*);
    NPError (*setvalue)(NPP, NPNVariable, void*);
};

// The browser's table, filled by the host and handed to NP_Initialize.
struct NPNetscapeFuncs {
    // NP_Initialize refuses a table smaller than this struct.
    std::uint16_t size;
    std::uint16_t version;
    NPError (*geturl)(NPP, const char*, const char*);
    NPError (*posturl)(NPP, const char*, const char*, std::uint32_t, const char*, NPBool);
    NPError (*requestread)(NPStream*, void*);
    NPError (*newstream)(NPP, NPMIMEType, const char*, NPStream**);
    std::int32_t (*write)(NPP, NPStream*, std::int32_t, void*);
    NPError (*destroystream)(NPP, NPStream*, NPReason);
    void (*status)(NPP, const char*);
    const char* (*uagent)(NPP);
    // Memory that the host frees; the plug-in uses it for strings it returns in variants.
    void* (*memalloc)(std::uint32_t);
    void (*memfree)(void*);
    std::uint32_t (*memflush)(std::uint32_t);
    void (*reloadplugins)(NPBool);
    void* (*getJavaEnv)();
    void* (*getJavaPeer)(NPP);
    NPError (*geturlnotify)(NPP, const char*, const char*, void*);
    NPError (*posturlnotify)(NPP, const char*, const char*, std::uint32_t, const char*, NPBool, void*);
    NPError (*getvalue)(NPP, NPNVariable, void*);
    NPError (*setvalue)(NPP, NPPVariable, void*);
    void (*invalidaterect)(NPP, NPRect*);
    void (*invalidateregion)(NPP, void*);
    void (*forceredraw)(NPP);
    // Returns identifiers that the plug-in compares by pointer equality.
    NPIdentifier (*getstringidentifier)(const char*);
    void (*getstringidentifiers)(const char**, std::int32_t, NPIdentifier*);
    NPIdentifier (*getintidentifier)(std::int32_t);
    bool (*identifierisstring)(NPIdentifier);
    char* (*utf8fromidentifier)(NPIdentifier);
    std::int32_t (*intfromidentifier)(NPIdentifier);
    NPObject* (*createobject)(NPP, NPClass*);
    NPObject* (*retainobject)(NPObject*);
    void (*releaseobject)(NPObject*);
    bool (*invoke)(NPP, NPObject*, NPIdentifier, const NPVariant*, std::uint32_t, NPVariant*);
    bool (*invokeDefault)(NPP, NPObject*, const NPVariant*, std::uint32_t, NPVariant*);
    bool (*evaluate)(NPP, NPObject*, NPString*, NPVariant*);
    bool (*getproperty)(NPP, NPObject*, NPIdentifier, NPVariant*);
    bool (*setproperty)(NPP, NPObject*, NPIdentifier, const NPVariant*);
    bool (*removeproperty)(NPP, NPObject*, NPIdentifier);
    bool (*hasproperty)(NPP, NPObject*, NPIdentifier);
    bool (*hasmethod)(NPP, NPObject*, NPIdentifier);
    // Frees whatever a variant owns; SendCommand calls it on the result of invoke.
    void (*releasevariantvalue)(NPVariant*);
    void (*setexception)(NPObject*, const char*);
    void (*pushpopupsenabledstate)(NPP, NPBool);
    void (*poppopupsenabledstate)(NPP);
    bool (*enumerate)(NPP, NPObject*, NPIdentifier**, std::uint32_t*);
    void (*pluginthreadasynccall)(NPP, void (*)(void*), void*);
    bool (*construct)(NPP, NPObject*, const NPVariant*, std::uint32_t, NPVariant*);
};

using NP_GetEntryPointsFunc = NPError (*)(NPPluginFuncs*);
using NP_InitializeFunc = NPError (*)(NPNetscapeFuncs*);
using NP_ShutdownFunc = NPError (*)();
using Flash_DisableLocalSecurityFunc = void (*)();

} // extern "C"

// The plug-in module's loading and unloading, the browser function table and the host window object.
#include "display/plugin/NPluginPackage.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "display/plugin/Identifiers.h"
#include "display/plugin/NPluginScriptableObject.h"

namespace vux::impl {

namespace {

// The program's folder with a trailing slash; the module is never looked up elsewhere.
std::string ProgramFolder() {
    // Keeps everything up to and including the last slash: "/opt/app/bin/game" gives
    // "/opt/app/bin/". With no slash the result is empty, and the constructor then rejects the
    // path because it does not start with '/'.
    const std::string program = WideToUtf8(GetModulePath());
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
}

template <class F>
F Entry(void* module, const char* name) {
    // dlsym yields void*, which is cast to the function-pointer type. The result is null when the
    // symbol is absent, and the constructor checks for that.
    return reinterpret_cast<F>(::dlsym(module, name));
}

// [browser functions]
NPError Unsupported(NPP, const char*, const char*) { return NPERR_GENERIC_ERROR; }
// URL, stream and posting requests from the plug-in are all refused with an error.
NPError PostUrl(NPP, const char*, const char*, std::uint32_t, const char*, NPBool) { return NPERR_GENERIC_ERROR; }
// Byte-range reads are refused by reporting the stream as not seekable.
NPError RequestRead(NPStream*, void*) { return NPERR_STREAM_NOT_SEEKABLE; }
NPError NewStream(NPP, NPMIMEType, const char*, NPStream**) { return NPERR_GENERIC_ERROR; }
std::int32_t Write(NPP, NPStream*, std::int32_t, void*) { return NPERR_GENERIC_ERROR; }
NPError DestroyStream(NPP, NPStream*, NPReason) { return NPERR_GENERIC_ERROR; }
void Status(NPP, const char*) {}
const char* UserAgent(NPP) { return "VUXone"; }
// The browser allocator is malloc/free, so buffers from memalloc, strdup copies from Identifiers
// and strings freed by ReleaseVariantValue all use the same heap.
void* MemAlloc(std::uint32_t size) { return std::malloc(size); }
void MemFree(void* p) { std::free(p); }
// There is nothing to flush, so 0 bytes are reported freed.
std::uint32_t MemFlush(std::uint32_t) { return 0; }
void ReloadPlugins(NPBool) {}
void* GetJavaEnv() { return nullptr; }
void* GetJavaPeer(NPP) { return nullptr; }
NPError GetUrlNotify(NPP, const char*, const char*, void*) { return NPERR_GENERIC_ERROR; }
NPError PostUrlNotify(NPP, const char*, const char*, std::uint32_t, const char*, NPBool, void*) {
    return NPERR_GENERIC_ERROR;
}

// Without an allocate slot, only a bare NPObject-sized block is made. The class is set after
// allocation, and the count starts at 1 for the caller.
NPObject* CreateObject(NPP npp, NPClass* npClass) {
    if (!npClass) return nullptr;
    NPObject* object =
        npClass->allocate ? npClass->allocate(npp, npClass) : static_cast<NPObject*>(std::malloc(sizeof(NPObject)));
    if (!object) return nullptr;
    object->_class = npClass;
    object->referenceCount = 1;
    return object;
}

NPObject* RetainObject(NPObject* object) {
    if (object) ++object->referenceCount;
    return object;
}

void ReleaseObject(NPObject* object) {
    // A count already at 0 makes the call a no-op. The last release uses the class's deallocate
    // or, matching CreateObject's malloc, free.
    if (!object || object->referenceCount == 0) return;
    if (--object->referenceCount > 0) return;
    if (object->_class && object->_class->deallocate)
        object->_class->deallocate(object);
    else
        std::free(object);
}

NPError GetValue(NPP npp, NPNVariable variable, void* value) {
    // Only the window object is answered. Each call creates a new host object with a count of 1,
    // which the caller owns and must release.
    if (variable != NPNVWindowNPObject || !value) return NPERR_GENERIC_ERROR;
    *static_cast<NPObject**>(value) = CreateObject(npp, &HostWindowObjectClass());
    return NPERR_NO_ERROR;
}

NPError SetValue(NPP, NPPVariable variable, void*) {
    // Only NPPVpluginWindowBool is accepted; any other variable is refused.
    return variable == NPPVpluginWindowBool ? NPERR_NO_ERROR : NPERR_GENERIC_ERROR;
}

// Invalidation and redraw requests are ignored.
void InvalidateRect(NPP, NPRect*) {}
void InvalidateRegion(NPP, void*) {}
void ForceRedraw(NPP) {}

// Identifiers come from the registry singleton, so equal names give the same pointer.
NPIdentifier GetStringIdentifier(const char* name) { return Identifiers::Instance().GetStringIdentifier(name); }
void GetStringIdentifiers(const char** names, std::int32_t count, NPIdentifier* ids) {
    // ids must have room for `count` entries; a count of 0 or less writes nothing.
    for (std::int32_t i = 0; i < count; ++i) ids[i] = GetStringIdentifier(names[i]);
}
NPIdentifier GetIntIdentifier(std::int32_t number) { return Identifiers::Instance().GetIntIdentifier(number); }

bool Invoke(NPP, NPObject* o, NPIdentifier id, const NPVariant* args, std::uint32_t n, NPVariant* result) {
    // Each forwarder returns false when the object, its class or the slot is missing, instead of
    // calling through null.
    return o && o->_class && o->_class->invoke && o->_class->invoke(o, id, args, n, result);
}
bool InvokeDefault(NPP, NPObject* o, const NPVariant* args, std::uint32_t n, NPVariant* result) {
    return o && o->_class && o->_class->invokeDefault && o->_class->invokeDefault(o, args, n, result);
}
// Script evaluation is not offered and always fails.
bool Evaluate(NPP, NPObject*, NPString*, NPVariant*) { return false; }
bool GetProperty(NPP, NPObject* o, NPIdentifier id, NPVariant* result) {
    return o && o->_class && o->_class->getProperty && o->_class->getProperty(o, id, result);
}
bool SetProperty(NPP, NPObject* o, NPIdentifier id, const NPVariant* value) {
    return o && o->_class && o->_class->setProperty && o->_class->setProperty(o, id, value);
}
bool RemoveProperty(NPP, NPObject* o, NPIdentifier id) {
    return o && o->_class && o->_class->removeProperty && o->_class->removeProperty(o, id);
}
bool HasProperty(NPP, NPObject* o, NPIdentifier id) {
    return o && o->_class && o->_class->hasProperty && o->_class->hasProperty(o, id);
}
bool HasMethod(NPP, NPObject* o, NPIdentifier id) {
    return o && o->_class && o->_class->hasMethod && o->_class->hasMethod(o, id);
}
bool Enumerate(NPP, NPObject* o, NPIdentifier** ids, std::uint32_t* count) {
    return o && o->_class && o->_class->enumerate && o->_class->enumerate(o, ids, count);
}
bool Construct(NPP, NPObject* o, const NPVariant* args, std::uint32_t n, NPVariant* result) {
    return o && o->_class && o->_class->construct && o->_class->construct(o, args, n, result);
}

void ReleaseVariantValue(NPVariant* variant) {
    // Strings are freed with free, matching MemAlloc, and objects are released once. Resetting the
    // type to Void makes a second call on the same variant do nothing.
    if (!variant) return;
    if (variant->type == NPVariantType::String) {
        std::free(const_cast<char*>(variant->value.stringValue.UTF8Characters));
        variant->value.stringValue = {nullptr, 0};
    } else if (variant->type == NPVariantType::Object) {
        ReleaseObject(variant->value.objectValue);
    }
    variant->type = NPVariantType::Void;
}

// Exceptions, popup state and async calls are accepted and ignored.
void SetException(NPObject*, const char*) {}
void PushPopups(NPP, NPBool) {}
void PopPopups(NPP) {}
void AsyncCall(NPP, void (*)(void*), void*) {}

// [host window object]
struct HostWindowObject {
    // base must stay the first member so that an NPObject* can be cast back to HostWindowObject.
    NPObject base;
    // A heap slot holding the creating NPP. It is null if its malloc failed, in which case
    // HostInvoke passes a null NPP.
    NPP* cell; // the instance that created it
};

// Compares an identifier's name, freeing the copy as the plug-in side would.
bool IsNamed(NPIdentifier id, const char* name) {
    // Utf8FromIdentifier gives a malloc'ed copy, or null for integers, which MemFree accepts.
    // Integer identifiers therefore never match.
    char* text = Identifiers::Utf8FromIdentifier(id);
    const bool same = text && std::strcmp(text, name) == 0;
    MemFree(text);
    return same;
}

NPObject* HostAllocate(NPP npp, NPClass*) {
    // calloc zeroes base, so the count and class start clear before CreateObject sets them.
    auto* object = static_cast<HostWindowObject*>(std::calloc(1, sizeof(HostWindowObject)));
    if (!object) return nullptr;
    object->cell = static_cast<NPP*>(std::malloc(sizeof(NPP)));
    if (object->cell) *object->cell = npp;
    return &object->base;
}

void HostDeallocate(NPObject* object) {
    auto* host = reinterpret_cast<HostWindowObject*>(object);
    // The cell is freed before the object that points to it, reversing HostAllocate.
    std::free(host->cell);
    std::free(host);
}

// "_DoFSCommand" is the only method the host object reports.
bool HostHasMethod(NPObject*, NPIdentifier id) { return IsNamed(id, "_DoFSCommand"); }

bool HostInvoke(NPObject* object, NPIdentifier id, const NPVariant* args, std::uint32_t count, NPVariant* result) {
    if (!IsNamed(id, "_DoFSCommand")) return false;
    auto* host = reinterpret_cast<HostWindowObject*>(object);
    // The command is passed to HandleFSCommand together with the NPP of the instance that created
    // this object.
    return HandleFSCommand(host->cell ? *host->cell : nullptr, args, count, result);
}

bool HostHasProperty(NPObject*, NPIdentifier id) { return IsNamed(id, "location"); }

bool HostGetProperty(NPObject*, NPIdentifier id, NPVariant* result) {
    // For any other property, the result is set to Void so that a caller releasing it frees
    // nothing.
    if (!IsNamed(id, "location")) {
        result->type = NPVariantType::Void;
        return false;
    }
    // Four bytes hold the three characters and the terminator; the length of 3 excludes the
    // terminator. The caller frees the text through releasevariantvalue, which uses free.
    char* text = static_cast<char*>(std::malloc(4));
    std::memcpy(text, "XXX", 4);
    result->type = NPVariantType::String;
    result->value.stringValue = {text, 3};
    return true;
}

// The host object's properties are read-only.
bool HostSetProperty(NPObject*, NPIdentifier, const NPVariant*) { return false; }

} // namespace

NPClass& HostWindowObjectClass() {
    // Fields follow NPClass order: version, allocate, deallocate, invalidate, hasMethod, invoke,
    // invokeDefault, hasProperty, getProperty, setProperty, removeProperty, enumerate, construct.
    // Null slots make the forwarders fail. The static lifetime keeps the class pointer stored in
    // objects valid for the whole run.
    static NPClass hostClass = {1,          HostAllocate, HostDeallocate,  nullptr,         HostHasMethod,
                                HostInvoke, nullptr,      HostHasProperty, HostGetProperty, HostSetProperty,
                                nullptr,    nullptr,      nullptr};
    return hostClass;
}

void BrowserFunctionTable(NPNetscapeFuncs& t) {
    // Zeroing first leaves every slot not set below null.
    t = NPNetscapeFuncs{};
    // size lets the plug-in see how much of the table exists.
    t.size = sizeof(NPNetscapeFuncs);
    t.version = 20;
    t.geturl = Unsupported;
    t.posturl = PostUrl;
    t.requestread = RequestRead;
    t.newstream = NewStream;
    t.write = Write;
    t.destroystream = DestroyStream;
    t.status = Status;
    t.uagent = UserAgent;
    t.memalloc = MemAlloc;
    t.memfree = MemFree;
    t.memflush = MemFlush;
    t.reloadplugins = ReloadPlugins;
    t.getJavaEnv = GetJavaEnv;
    t.getJavaPeer = GetJavaPeer;
    t.geturlnotify = GetUrlNotify;
    t.posturlnotify = PostUrlNotify;
    t.getvalue = GetValue;
    t.setvalue = SetValue;
    t.invalidaterect = InvalidateRect;
    t.invalidateregion = InvalidateRegion;
    t.forceredraw = ForceRedraw;
    t.getstringidentifier = GetStringIdentifier;
    t.getstringidentifiers = GetStringIdentifiers;
    t.getintidentifier = GetIntIdentifier;
    t.identifierisstring = Identifiers::IsString;
    t.utf8fromidentifier = Identifiers::Utf8FromIdentifier;
    t.intfromidentifier = Identifiers::IntFromIdentifier;
    t.createobject = CreateObject;
    t.retainobject = RetainObject;
    t.releaseobject = ReleaseObject;
    t.invoke = Invoke;
    t.invokeDefault = InvokeDefault;
    t.evaluate = Evaluate;
    t.getproperty = GetProperty;
    t.setproperty = SetProperty;
    t.removeproperty = RemoveProperty;
    t.hasproperty = HasProperty;
    t.hasmethod = HasMethod;
    t.releasevariantvalue = ReleaseVariantValue;
    t.setexception = SetException;
    t.pushpopupsenabledstate = PushPopups;
    t.poppopupsenabledstate = PopPopups;
    t.enumerate = Enumerate;
    t.pluginthreadasynccall = AsyncCall;
    t.construct = Construct;
}

NPluginPackage::NPluginPackage(const std::string& moduleName) {
    // A bare file name only: the module comes from the program's folder and never from the search path.
    if (moduleName.empty() || moduleName.find('/') != std::string::npos)
        throw Exception(L"Error loading flash module.");
    // With an empty folder, the path is the bare name with no leading '/'. It is then rejected, so
    // dlopen never searches the library path. RTLD_NOW resolves all symbols at load, so missing
    // ones fail here.
    const std::string path = ProgramFolder() + moduleName;
    m_module = path.front() == '/' ? ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!m_module) throw Exception(L"Error loading flash module.");
    Log(LogInfo) << L"File flash module loaded: " << Utf8ToWide(moduleName);

    // A throwing constructor runs no destructor, so the module is closed here before throwing.
    // NP_Shutdown is not called on these paths.
    auto fail = [this](const wchar_t* message) {
        ::dlclose(m_module);
        throw Exception(message);
    };
    auto getEntryPoints = Entry<NP_GetEntryPointsFunc>(m_module, "NP_GetEntryPoints");
    auto initialize = Entry<NP_InitializeFunc>(m_module, "NP_Initialize");
    m_shutdown = Entry<NP_ShutdownFunc>(m_module, "NP_Shutdown");
    // Looked up but never called: movies keep the plug-in's own local-file and network limits.
    m_disableLocalSecurity = Entry<Flash_DisableLocalSecurityFunc>(m_module, "Flash_DisableLocalSecurity");
    // Only these three are required; m_disableLocalSecurity may be null.
    if (!getEntryPoints || !initialize || !m_shutdown) fail(L"Error loading flash module. Entry points are not found.");

    // size is set before the call so the plug-in knows how large a table it may fill.
    m_pluginFunctions.size = sizeof(NPPluginFuncs);
    if (getEntryPoints(&m_pluginFunctions) != NPERR_NO_ERROR)
        fail(L"Error loading flash module. Error calling NP_GetEntryPoints().");
    // The browser table lives in the package and is filled before NP_Initialize, which receives
    // it.
    BrowserFunctionTable(m_browserFunctions);
    if (initialize(&m_browserFunctions) != NPERR_NO_ERROR)
        fail(L"Error loading flash module. Error calling NP_Initialize().");
}

NPluginPackage::~NPluginPackage() {
    Log(LogInfo) << L"Destroying NPluginPackage";
    // NP_Shutdown must run while the module is still mapped, so it comes before dlclose.
    m_shutdown();
    Log(LogInfo) << L"NPluginPackage was shut down.";
    ::dlclose(m_module);
    Log(LogInfo) << L"File flash module unloaded.";
    Log(LogInfo) << L"NPluginPackage module unloaded.";
}

NPluginPackageFactory& NPluginPackageFactory::Instance() { return SingletonHolderT<NPluginPackageFactory>::Instance(); }

RefCounterPtr<NPluginPackage> NPluginPackageFactory::GetPackage() {
    // The package is created lazily, and the pointer kept here holds it loaded. If the constructor
    // throws, m_package stays null and the next call tries again.
    if (!m_package) m_package = new NPluginPackage();
    return m_package;
}

} // namespace vux::impl

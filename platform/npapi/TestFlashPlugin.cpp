// A small plug-in module for the movie host: plays the "VXMV" movie format into a drawable view.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "npapi_min.h"

// Gives the entry points C linkage and default visibility, so the host can look them up by name
// even when the rest of the module is built hidden.
#define VUX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Behaviour switches the tests set through VuxFlashTest_SetKnobs.
enum Knob : int {
    // Each knob is a distinct bit, so tests combine them with |.
    KnobShortWriteReady = 1, // WriteReady answers 1000 bytes
    KnobShortWrite = 2,      // Write accepts one byte less than offered
    KnobStringSize = 4,      // TGetPropertyAsNumber answers a string
    KnobNoScriptable = 8,    // NPP_GetValue offers no scriptable object
};
// Both globals are shared by every instance. g_browser is set by NP_Initialize, which must run
// before any other call because Id and every host call dereference it.
int g_knobs = 0;
NPNetscapeFuncs* g_browser = nullptr;

// Parse reads the header as: magic at bytes 0–3, then 16-bit width at 4, height at 6, rate at 8
// and frame count at 10. Bytes 12–15 are not read. Frame records begin at byte 16.
constexpr std::size_t kHeaderSize = 16;

// On the stream, a frame is 4 colour bytes, one length byte, then that many command bytes, so a
// command is at most 255 bytes.
struct Frame {
    std::uint8_t rgba[4];
    std::string command; // a frame number for "gotoFrame", or empty
};

struct Instance;

// base comes first, so an NPObject* the host passes back can be cast to MovieObject*. GetValue
// sets instance, and Destroy clears it.
struct MovieObject {
    NPObject base;
    Instance* instance;
};

// One Instance exists per plug-in instance; New stores it in npp->pdata and Destroy deletes it.
// received gathers every byte written so far. current indexes frames.
struct Instance {
    NPP npp = nullptr;
    std::vector<std::uint8_t> received;
    bool headerKnown = false;
    int width = 0, height = 0, rate = 0;
    std::vector<Frame> frames;
    int current = 0;
    bool playing = false;
    NPDrawable* view = nullptr;
    MovieObject* object = nullptr;
};

// Little-endian: the bytes 0x40, 0x01 give 0x0140 = 320.
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Parses the header and the frame table once enough bytes arrived.
void Parse(Instance& in) {
    // Runs after every Write. It re-parses from the start until the whole header and frame table
    // are present, then never again. The instance's fields change only once the table is complete,
    // so partial data leaves it untouched. For example, count 2 with command lengths 0 and 1 needs
    // 16+5+5+1 = 27 bytes; with 26 bytes the final length check returns early.
    if (in.headerKnown || in.received.size() < kHeaderSize) return;
    const std::uint8_t* p = in.received.data();
    // Data without the magic never becomes known, so headerKnown stays false and Play never
    // starts.
    if (std::memcmp(p, "VXMV", 4) != 0) return;
    const int count = Read16(p + 10);
    std::vector<Frame> frames;
    std::size_t at = kHeaderSize;
    for (int i = 0; i < count; ++i) {
        if (at + 5 > in.received.size()) return;
        Frame frame{};
        std::memcpy(frame.rgba, p + at, 4);
        const std::size_t length = p[at + 4];
        at += 5;
        if (at + length > in.received.size()) return;
        frame.command.assign(reinterpret_cast<const char*>(p + at), length);
        at += length;
        frames.push_back(frame);
    }
    in.width = Read16(p + 4);
    in.height = Read16(p + 6);
    in.rate = Read16(p + 8);
    in.frames = std::move(frames);
    in.headerKnown = true;
}

// The host hands back identifiers that are compared by pointer equality, both in ObjHasMethod and
// in ObjInvoke.
NPIdentifier Id(const char* name) { return g_browser->getstringidentifier(name); }

void SetInt(NPVariant* v, int value) {
    v->type = NPVariantType::Int32;
    v->value.intValue = value;
}

// The names listed here are the ones ObjInvoke dispatches on. A name added to one must be added to
// the other.
bool ObjHasMethod(NPObject*, NPIdentifier name) {
    for (const char* known : {"Play", "StopPlay", "IsPlaying", "TotalFrames", "CurrentFrame", "Rewind", "GotoFrame",
                              "TGetPropertyAsNumber"})
        if (Id(known) == name) return true;
    return false;
}

// Doubles are truncated toward zero. Any other type gives −1, which GotoFrame rejects as out of
// range.
int ArgInt(const NPVariant& v) {
    if (v.type == NPVariantType::Int32) return v.value.intValue;
    if (v.type == NPVariantType::Double) return static_cast<int>(v.value.doubleValue);
    return -1;
}

bool ObjInvoke(NPObject* object, NPIdentifier name, const NPVariant* args, std::uint32_t count, NPVariant* result) {
    Instance& in = *reinterpret_cast<MovieObject*>(object)->instance;
    result->type = NPVariantType::Void;
    if (name == Id("Play")) {
        // Play has no effect until the header and frame table have been parsed.
        in.playing = in.headerKnown;
    } else if (name == Id("StopPlay")) {
        in.playing = false;
    } else if (name == Id("IsPlaying")) {
        result->type = NPVariantType::Bool;
        result->value.boolValue = in.playing;
    } else if (name == Id("TotalFrames")) {
        SetInt(result, static_cast<int>(in.frames.size()));
    } else if (name == Id("CurrentFrame")) {
        SetInt(result, in.current);
    } else if (name == Id("Rewind")) {
        in.current = 0;
        in.playing = false;
    } else if (name == Id("GotoFrame")) {
        // Returning false reports the call as failed to the host and leaves current unchanged.
        // Valid frames run from 0 to frames.size() − 1.
        const int frame = count >= 1 ? ArgInt(args[0]) : -1;
        if (frame < 0 || frame >= static_cast<int>(in.frames.size())) return false;
        in.current = frame;
    } else if (name == Id("TGetPropertyAsNumber")) {
        if (count < 2) return false;
        const int property = ArgInt(args[1]);
        // The string is allocated with the host's memalloc because the host releases returned
        // variants. The length 4 leaves out the terminator.
        if (g_knobs & KnobStringSize) {
            char* text = static_cast<char*>(g_browser->memalloc(5));
            std::memcpy(text, "wide", 5);
            result->type = NPVariantType::String;
            result->value.stringValue = {text, 4};
            return true;
        }
        result->type = NPVariantType::Double;
        // Property 8 gives the movie width and 9 its height; any other property gives 0.
        result->value.doubleValue = property == 8 ? in.width : property == 9 ? in.height : 0;
    } else {
        return false;
    }
    return true;
}

NPObject* ObjAllocate(NPP, NPClass*) {
    // calloc zeroes the object, so instance starts null until GetValue sets it.
    auto* object = static_cast<MovieObject*>(std::calloc(1, sizeof(MovieObject)));
    return &object->base;
}

void ObjDeallocate(NPObject* object) {
    auto* movie = reinterpret_cast<MovieObject*>(object);
    // Clearing the back-pointer makes the next GetValue create a fresh object instead of handing
    // out freed memory.
    if (movie->instance) movie->instance->object = nullptr;
    std::free(movie);
}

// Version 1 with only allocate, deallocate, hasMethod and invoke filled; the host sees every other
// hook as null.
NPClass g_movieClass = {1,       ObjAllocate, ObjDeallocate, nullptr, ObjHasMethod, ObjInvoke, nullptr,
                        nullptr, nullptr,     nullptr,       nullptr, nullptr,      nullptr};

// Sends the frame's command through the host window object's "_DoFSCommand".
void SendCommand(Instance& in, const std::string& argument) {
    NPObject* window = nullptr;
    // The window object comes with a reference, which is released once the call is done.
    if (g_browser->getvalue(in.npp, NPNVWindowNPObject, &window) != NPERR_NO_ERROR || !window) return;
    NPVariant args[2];
    args[0].type = NPVariantType::String;
    args[0].value.stringValue = {"gotoFrame", 9};
    args[1].type = NPVariantType::String;
    // The arguments point into the literal and into argument, so both must outlive the invoke
    // call.
    args[1].value.stringValue = {argument.c_str(), static_cast<std::uint32_t>(argument.size())};
    NPVariant result{};
    g_browser->invoke(in.npp, window, Id("_DoFSCommand"), args, 2, &result);
    g_browser->releasevariantvalue(&result);
    g_browser->releaseobject(window);
}

// Fills the view with the frame's colour and a white diagonal stripe that moves with the frame.
void Paint(Instance& in) {
    // Writes 4 bytes per pixel and advances rows by pitch. The stripe condition repeats every 24
    // steps of x+y: with current 0, x+y from 0 to 5 is white and 6 to 23 is the frame colour. Each
    // frame adds 4 to the sum, moving the stripe diagonally.
    if (!in.view || !in.view->pixels || in.frames.empty()) return;
    const Frame& frame = in.frames[static_cast<std::size_t>(in.current)];
    for (int y = 0; y < in.view->height; ++y) {
        std::uint8_t* row = in.view->pixels + static_cast<std::ptrdiff_t>(y) * in.view->pitch;
        for (int x = 0; x < in.view->width; ++x) {
            const bool stripe = ((x + y + in.current * 4) / 6) % 4 == 0;
            const std::uint8_t white[4] = {255, 255, 255, 255};
            std::memcpy(row + x * 4, stripe ? white : frame.rgba, 4);
        }
    }
}

// Advances one frame and sends that frame's command. When already on the last frame, current stays
// put and playing stops, but that frame's command is still sent on this tick. Painting happens on
// every tick, playing or not.
void Tick(Instance& in) {
    if (in.playing && !in.frames.empty()) {
        if (in.current + 1 < static_cast<int>(in.frames.size()))
            ++in.current;
        else
            in.playing = false;
        const std::string command = in.frames[static_cast<std::size_t>(in.current)].command;
        if (!command.empty()) SendCommand(in, command);
    }
    Paint(in);
}

// Valid only between New, which sets pdata, and Destroy, which clears it.
Instance& Of(NPP npp) { return *static_cast<Instance*>(npp->pdata); }

NPError New(NPMIMEType, NPP npp, std::uint16_t, std::int16_t, char**, char**, NPSavedData*) {
    auto* in = new Instance;
    in->npp = npp;
    npp->pdata = in;
    NPBool windowed = 0;
    // Windowed set to false asks for windowless mode, which matches the drawable view SetWindow
    // expects.
    g_browser->setvalue(npp, NPPVpluginWindowBool, &windowed);
    return NPERR_NO_ERROR;
}

NPError Destroy(NPP npp, NPSavedData**) {
    Instance* in = &Of(npp);
    // The host-counted object can outlive the instance, so its back-pointer is cleared before the
    // delete.
    if (in->object) in->object->instance = nullptr;
    delete in;
    npp->pdata = nullptr;
    return NPERR_NO_ERROR;
}

NPError SetWindow(NPP npp, NPWindow* window) {
    // Any window that is not a drawable leaves view null, and Paint then does nothing.
    Of(npp).view = window && window->type == NPWindowTypeDrawable ? static_cast<NPDrawable*>(window->window) : nullptr;
    return NPERR_NO_ERROR;
}

NPError NewStream(NPP, NPMIMEType, NPStream*, NPBool, std::uint16_t* type) {
    *type = NP_NORMAL;
    return NPERR_NO_ERROR;
}

NPError DestroyStream(NPP, NPStream*, NPReason) { return NPERR_NO_ERROR; }

// The largest chunk the host may offer per Write: 1000 bytes with the knob, otherwise 1 << 20 =
// 1048576.
std::int32_t WriteReady(NPP, NPStream*) { return (g_knobs & KnobShortWriteReady) ? 1000 : 1 << 20; }

std::int32_t Write(NPP npp, NPStream*, std::int32_t, std::int32_t length, void* buffer) {
    Instance& in = Of(npp);
    // Reporting fewer bytes than offered tells the host that the last byte was not consumed. An
    // offer of 1000 keeps 999, and a zero-length offer keeps 0.
    const std::int32_t taken = (g_knobs & KnobShortWrite) && length > 0 ? length - 1 : length;
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    in.received.insert(in.received.end(), bytes, bytes + taken);
    Parse(in);
    return taken;
}

std::int16_t HandleEvent(NPP npp, void* event) {
    const auto* tick = static_cast<const NPTickEvent*>(event);
    // Only kind 1 is handled; returning 1 marks the event as handled and 0 as ignored.
    if (!tick || tick->kind != 1) return 0;
    Tick(Of(npp));
    return 1;
}

NPError GetValue(NPP npp, NPPVariable variable, void* value) {
    // Only the scriptable-object query is answered; every other variable, or any query while
    // KnobNoScriptable is set, fails.
    if (variable != NPPVpluginScriptableNPObject || (g_knobs & KnobNoScriptable)) return NPERR_GENERIC_ERROR;
    Instance& in = Of(npp);
    // The first query creates the object, and the host calls ObjAllocate to do it. Later queries
    // retain the same object, so each pointer handed out carries its own reference.
    if (!in.object) {
        in.object = reinterpret_cast<MovieObject*>(g_browser->createobject(npp, &g_movieClass));
        in.object->instance = &in;
    } else {
        g_browser->retainobject(&in.object->base);
    }
    *static_cast<NPObject**>(value) = &in.object->base;
    return NPERR_NO_ERROR;
}

} // namespace

VUX_EXPORT NPError NP_GetEntryPoints(NPPluginFuncs* table) {
    // The host's table must be at least as large as this struct before any field is written into
    // it.
    if (!table || table->size < sizeof(NPPluginFuncs)) return NPERR_GENERIC_ERROR;
    table->newp = New;
    table->destroy = Destroy;
    table->setwindow = SetWindow;
    table->newstream = NewStream;
    table->destroystream = DestroyStream;
    table->writeready = WriteReady;
    table->write = Write;
    table->event = HandleEvent;
    table->getvalue = GetValue;
    return NPERR_NO_ERROR;
}

VUX_EXPORT NPError NP_Initialize(NPNetscapeFuncs* browser) {
    // Every later host call goes through the pointer stored here.
    if (!browser || browser->size < sizeof(NPNetscapeFuncs)) return NPERR_GENERIC_ERROR;
    g_browser = browser;
    return NPERR_NO_ERROR;
}

#ifndef VUX_FLASH_TEST_NO_SHUTDOWN
// Building with VUX_FLASH_TEST_NO_SHUTDOWN defined leaves this entry point out of the module.
VUX_EXPORT NPError NP_Shutdown() {
    g_browser = nullptr;
    return NPERR_NO_ERROR;
}
#endif

// The knobs are global, so a change applies at once to every live instance.
VUX_EXPORT void VuxFlashTest_SetKnobs(int knobs) { g_knobs = knobs; }

#pragma once
// The binary interface between the audio runtime and effect plug-ins: the
// effect record a plug-in's entry function hands back, the host callback it is
// given, and the operation codes both sides use. The layout is that of the
// widely used version-2 effect record, so plug-ins built for it on Linux load
// as they are; only the fields and operations the runtime uses are named.

#include <cstddef>
#include <cstdint>

namespace KestVstAbi {

struct AEffect;

using tIntPtr = std::intptr_t;

using tHostCallback = tIntPtr (*)(AEffect* effect, std::int32_t opcode, std::int32_t index, tIntPtr value, void* ptr,
                                  float opt);
using tDispatcher = tIntPtr (*)(AEffect* effect, std::int32_t opcode, std::int32_t index, tIntPtr value, void* ptr,
                                float opt);
using tProcess = void (*)(AEffect* effect, float** inputs, float** outputs, std::int32_t frames);
using tProcessDouble = void (*)(AEffect* effect, double** inputs, double** outputs, std::int32_t frames);
using tSetParameter = void (*)(AEffect* effect, std::int32_t index, float value);
using tGetParameter = float (*)(AEffect* effect, std::int32_t index);

struct AEffect {
    std::int32_t magic;
    tDispatcher dispatcher;
    tProcess process; // accumulating processing; the runtime never calls it
    tSetParameter setParameter;
    tGetParameter getParameter;
    std::int32_t numPrograms;
    std::int32_t numParams;
    std::int32_t numInputs;
    std::int32_t numOutputs;
    std::int32_t flags;
    tIntPtr reserved1;
    tIntPtr reserved2;
    std::int32_t initialDelay;
    std::int32_t realQualities;
    std::int32_t offQualities;
    float ioRatio;
    void* object; // the plug-in's own
    void* user;   // the host's own
    std::int32_t uniqueID;
    std::int32_t version;
    tProcess processReplacing;
    tProcessDouble processDoubleReplacing;
    char future[56];
};

// The entry function: "VSTPluginMain", or "main" in older plug-ins.
using tEntry = AEffect* (*)(tHostCallback host);

inline constexpr const char* kEntryName = "VSTPluginMain";
inline constexpr const char* kLegacyEntryName = "main";

// 'VstP' read as a big-endian four-character code.
inline constexpr std::int32_t kEffectMagic = ('V' << 24) | ('s' << 16) | ('t' << 8) | 'P';

// Flag bit: processReplacing is implemented.
inline constexpr std::int32_t kFlagCanReplacing = 1 << 4;

// Dispatcher operations (host to plug-in).
enum eEffectOpcode : std::int32_t {
    kEffOpen = 0,
    kEffClose = 1,
    kEffSetProgram = 2,
    kEffGetParamName = 8,
    kEffSetSampleRate = 10,
    kEffSetBlockSize = 11,
    kEffMainsChanged = 12,
};

// Host callback operations (plug-in to host).
enum eHostOpcode : std::int32_t {
    kHostAutomate = 0,
    kHostVersion = 1,
    kHostIdle = 3,
};

// Parameter names are written into a buffer of this size.
inline constexpr std::size_t kParamNameBufferSize = 256;

#if UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
static_assert(offsetof(AEffect, dispatcher) == 8);
static_assert(offsetof(AEffect, numPrograms) == 40);
static_assert(offsetof(AEffect, flags) == 56);
static_assert(offsetof(AEffect, object) == 96);
static_assert(offsetof(AEffect, processReplacing) == 120);
static_assert(sizeof(AEffect) == 192);
#endif

} // namespace KestVstAbi

// A gain effect plug-in for the host's tests: "Gain" and "Mix" parameters, four programs, a request log
//
// A gain effect for the plug-in host's tests: parameters "Gain" and "Mix"
// (program 3 adds "Width"), four programs, a log of the host's requests.
#include <cstdlib>
#include <cstring>
#include <new>

#include "TestGainState.h"
#include "VstEffectRecord.h"

using namespace KestVstAbi;
using KestVstTest::TestGainState;

namespace {

struct Program {
    const char* name;
    float gain;
};

constexpr Program kPrograms[KestVstTest::kProgramCount] = {
    {"Unity", 0.5f}, {"Half", 0.25f}, {"Double", 1.0f}, {"Wide Quarter", 0.125f}};

// The plug-in keeps clear of the host's operator new and delete, which a host
// may replace: its memory comes from and goes back to the C library.
template <class T>
T* Create() {
    void* memory = std::calloc(1, sizeof(T));
    return memory ? new (memory) T{} : nullptr;
}

template <class T>
void Destroy(T* object) {
    if (!object) return;
    object->~T();
    std::free(object);
}

TestGainState* StateOf(AEffect* effect) { return static_cast<TestGainState*>(effect->object); }

void SelectProgram(AEffect* effect, std::intptr_t number) {
    TestGainState* state = StateOf(effect);
    if (number < 0 || number >= KestVstTest::kProgramCount) return;
    state->program = static_cast<std::int32_t>(number);
    state->gain = kPrograms[number].gain;
    state->mix = 1.0f;
    // The last program has one parameter more, so hosts must rebuild their names.
    effect->numParams = number == 3 ? 3 : 2;
}

const char* ParameterName(AEffect* effect, std::int32_t index) {
    static constexpr const char* kNames[] = {"Gain", "Mix", "Width"};
    if (index < 0 || index >= effect->numParams) return "";
    return kNames[index];
}

std::intptr_t Dispatch(AEffect* effect, std::int32_t opcode, std::int32_t index, std::intptr_t value, void* ptr,
                       float opt) {
    TestGainState* state = StateOf(effect);
    if (state->opcodeCount < KestVstTest::kLogCapacity) {
        state->opcodes[state->opcodeCount] = opcode;
        state->values[state->opcodeCount] = value;
        ++state->opcodeCount;
    }
    switch (opcode) {
    case kEffClose:
        effect->object = nullptr;
        Destroy(state);
        Destroy(effect);
        return 0;
    case kEffSetProgram:
        SelectProgram(effect, value);
        return 0;
    case kEffGetParamName:
        if (ptr) std::strncpy(static_cast<char*>(ptr), ParameterName(effect, index), 8);
        return 0;
    case kEffSetSampleRate:
        state->sampleRate = opt;
        return 0;
    case kEffSetBlockSize:
        state->blockSize = static_cast<std::int32_t>(value);
        return 0;
    case kEffMainsChanged:
        state->mainsOn = static_cast<std::int32_t>(value);
        return 0;
    default:
        return 0;
    }
}

void SetParameter(AEffect* effect, std::int32_t index, float value) {
    TestGainState* state = StateOf(effect);
    ++state->setParameterCalls;
    if (index == 0)
        state->gain = value;
    else if (index == 1)
        state->mix = value;
    else if (index == 2)
        state->width = value;
}

float GetParameter(AEffect* effect, std::int32_t index) {
    TestGainState* state = StateOf(effect);
    return index == 0 ? state->gain : index == 1 ? state->mix : index == 2 ? state->width : 0.0f;
}

void ProcessReplacing(AEffect* effect, float** inputs, float** outputs, std::int32_t frames) {
    TestGainState* state = StateOf(effect);
    ++state->processCalls;
    const float factor = state->Factor();
    for (int c = 0; c < effect->numOutputs; ++c) {
        for (std::int32_t i = 0; i < frames; ++i) outputs[c][i] = inputs[c][i] * factor;
    }
}

AEffect* CreateEffect(tHostCallback host) {
#if KESTVST_TEST_BAD_MAGIC
    // A host must not call through a record it refuses, so this one is never
    // closed: it lives in static storage instead of leaking.
    static AEffect bad{};
    static TestGainState badState{};
    bad.magic = 0x12345678;
    bad.object = &badState;
    if (host) badState.hostVersion = host(&bad, kHostVersion, 0, 0, nullptr, 0.0f);
    return &bad;
#endif
    auto* effect = Create<AEffect>();
    auto* state = Create<TestGainState>();
    if (!effect || !state) {
        Destroy(effect);
        Destroy(state);
        return nullptr;
    }
    effect->magic = kEffectMagic;
    effect->dispatcher = Dispatch;
    effect->setParameter = SetParameter;
    effect->getParameter = GetParameter;
    effect->processReplacing = ProcessReplacing;
    effect->numPrograms = KestVstTest::kProgramCount;
    effect->numParams = 2;
    effect->numInputs = 2;
    effect->numOutputs = 2;
    effect->flags = kFlagCanReplacing;
    effect->ioRatio = 1.0f;
    effect->uniqueID = ('K' << 24) | ('g' << 16) | ('a' << 8) | 'n';
    effect->version = 1;
    effect->object = state;
    if (host) state->hostVersion = host(effect, kHostVersion, 0, 0, nullptr, 0.0f);
    return effect;
}

} // namespace

#if KESTVST_TEST_ENTRY_MAIN_ONLY
// Older plug-ins name their entry "main"; the label gives the symbol that name
// without making this function the program's main.
extern "C" __attribute__((visibility("default"))) AEffect* KestVstLegacyEntry(tHostCallback host) __asm__("main");
extern "C" AEffect* KestVstLegacyEntry(tHostCallback host) { return CreateEffect(host); }
#else
extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(tHostCallback host) {
    return CreateEffect(host);
}
#endif

#pragma once
// Lookups of the sound nodes: a change's value or the system default, and patches by name

#include <cstdint>

#include "base/cPropertySet.h"
#include "graph/ISoundGraph.h"

namespace Kest {

// The value of a change, or the sound system's default for the key when the
// change carries none (kind 0).
inline const tVariant& ValueOrDefault(uint32_t key, const tVariant& value) {
    if (!value.IsEmpty()) return value;
    cISoundGraph* graph = GetSoundGraph();
    const cPropertySet* defaults = graph ? graph->GetDefaults() : nullptr;
    return defaults ? defaults->Get(key) : value;
}

// The patch of that name in the first loaded project holding it, or null.
inline const cPropertySet* FindPatchByName(uint32_t name) {
    cISoundGraph* graph = GetSoundGraph();
    return graph ? graph->FindPatchProperties(name) : nullptr;
}

} // namespace Kest

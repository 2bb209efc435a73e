#pragma once
// The key schema: which project element names are property keys and how their text is typed

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/tVariant.h"

namespace Kest {

// The key schema: which element names of a project are property keys, and
// how their text is typed (kKindBool, kKindInt, kKindFloat or kKindString).
struct tSchemaKey {
    const char* name;
    std::int32_t kind;
};

// Empties the schema, then registers every key (name to the symbol table,
// hash and kind to the schema) and the symbol-only names. Called when the
// graph-side sound system is created; registering twice changes nothing.
void RegisterPropertySchema();
// Called when the graph-side sound system is destroyed.
void ClearPropertySchema();

bool IsSchemaKey(std::uint32_t hash);
// Asked only after IsSchemaKey answered true; kKindNone otherwise.
std::int32_t GetSchemaKind(std::uint32_t hash);
std::size_t GetSchemaKeyCount();

// The fixed tables behind the schema, in registration order.
std::span<const tSchemaKey> GetSchemaKeys();
std::span<const char* const> GetSymbolOnlyNames();

} // namespace Kest

#pragma once
// The process-wide symbol table: which text produced which name hash

#include <cstddef>
#include <cstdint>

#include "base/cString.h"

namespace Kest {

// The process-wide symbol table: which text produced which name hash, for the
// names the runtime has seen. Changed only at start-up, while projects load and
// at shutdown (never while mixing), so it takes no lock of its own.
class cUnhasher {
public:
    // Records the pair unless the hash is known; a different text for a known
    // hash raises "Multiply-defined symbol" and the first text stays.
    static std::uint32_t AddSymbol(const char* name, std::uint32_t hash);
    static std::uint32_t AddSymbolFromString(const char* name);

    static bool IsKnown(std::uint32_t hash);
    // The recorded text, or "0x" + eight hexadecimal digits for an unknown hash,
    // which hashes back to the same value.
    static cString NameOf(std::uint32_t hash);
    static std::size_t Count();
    static void Clear();
};

} // namespace Kest

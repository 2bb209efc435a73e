// The process-wide symbol table from name hashes back to the texts that produced them
#include "base/cUnhasher.h"

#include <cstdio>
#include <map>

#include "base/FrameworkMessage.h"
#include "base/HashString.h"

namespace Kest {

namespace {

// Built on the first call, so callers that run during static initialisation still find it
// constructed.
std::map<std::uint32_t, cString>& Symbols() {
    static std::map<std::uint32_t, cString> sSymbols;
    return sSymbols;
}

} // namespace

// A repeat of the same pair changes nothing; a different text keeps the first one and raises the
// message. The hash is returned either way, so callers can keep it as a constant.
std::uint32_t cUnhasher::AddSymbol(const char* name, std::uint32_t hash) {
    const cString text(name);
    auto& symbols = Symbols();
    auto found = symbols.find(hash);
    if (found == symbols.end()) {
        symbols.emplace(hash, text);
    } else if (!(found->second == text)) {
        ShowFrameworkMessage("Multiply-defined symbol\n");
    }
    return hash;
}

std::uint32_t cUnhasher::AddSymbolFromString(const char* name) { return AddSymbol(name, HashString(name)); }

bool cUnhasher::IsKnown(std::uint32_t hash) { return Symbols().count(hash) != 0; }

cString cUnhasher::NameOf(std::uint32_t hash) {
    auto& symbols = Symbols();
    auto found = symbols.find(hash);
    if (found != symbols.end()) return found->second;
    // Sixteen bytes hold the ten characters of the form plus the terminator, e.g. 31 gives
    // "0x0000001F".
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", hash);
    return cString(text);
}

std::size_t cUnhasher::Count() { return Symbols().size(); }

// After clearing, NameOf answers the hexadecimal form for every hash.
void cUnhasher::Clear() { Symbols().clear(); }

} // namespace Kest

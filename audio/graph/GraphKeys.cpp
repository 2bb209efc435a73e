/*
 * Tells mix parameters apart from configuration keys by scanning a fixed table of fourteen name
 * hashes built at compile time; IsMixParameter returns true only for a key found in that table.
 */
#include "graph/GraphKeys.h"

namespace Kest {

namespace {
constexpr uint32_t kMixParameters[] = {
    HashString("Volume"),     HashString("Pitch"),      HashString("Pan"),        HashString("Mute"),
    HashString("SendLevel0"), HashString("SendLevel1"), HashString("SendLevel2"), HashString("SendLevel3"),
    HashString("SendLevel4"), HashString("SendLevel5"), HashString("SendLevel6"), HashString("SendLevel7"),
    HashString("SendLevel8"), HashString("SendLevel9"),
};
} // namespace

bool IsMixParameter(uint32_t key) {
    for (uint32_t k : kMixParameters) {
        if (k == key) return true;
    }
    return false;
}

} // namespace Kest

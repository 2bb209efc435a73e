#pragma once
// Players' ids and names read from the text of a players list or name file that no longer parses

#include "core/Guid.h"

#include <string>
#include <string_view>
#include <vector>

namespace vux {

struct ScannedPlayerName {
    Guid id;
    // As written between the tags, references resolved; blanks are not folded.
    std::wstring name;
};

// Every "Player" entry of the text whose "Id" and "Name" are both whole: both
// tags of each, a GUID, and a name of valid UTF-8 whose references all resolve.
// A cut or garbled entry gives nothing, as half a name would be a wrong one;
// so does an entry holding anything but whole elements and blanks (zeroed or
// overwritten bytes), as it may have run into the next player's entry.
// In text order; an id met again keeps its first name.
std::vector<ScannedPlayerName> ScanPlayerNames(std::string_view text);

} // namespace vux

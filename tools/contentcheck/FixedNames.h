#pragma once
// The names the program's code asks for literally: layouts, texts, sound events, with the class that asks.

#include <vector>

#include "Request.h"

namespace ContentCheck {

struct FixedName {
    ResourceKind Kind;
    const wchar_t* Name;
    const wchar_t* Who;
};

// The one list of literal names. tools/contentcheck/CheckFixedNames.cmake greps game/ and
// framework/ for layout paths and text ids written as literals and fails when one is missing here.
const std::vector<FixedName>& GetFixedNames();

// The fixed names as references.
void CollectFixedRequests(RequestList& out);

} // namespace ContentCheck

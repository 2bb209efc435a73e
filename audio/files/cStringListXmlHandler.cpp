// Filling a string set from "String" elements
#include "files/cStringListXmlHandler.h"

#include <cstring>

#include "files/cXmlReader.h"

namespace Kest {

// Text collects across every element and is cleared at each end, so a "String" gets only what came
// after the previous element's end. Leading white space is dropped and trailing kept: "  abc " is
// inserted as "abc ". With no set, nothing is inserted.
cStringListXmlHandler::cStringListXmlHandler(cXmlReader& reader, cSharedPtr<cStringSet> set)
    : mReader(reader), mSet(std::move(set)) {}

void cStringListXmlHandler::StartElement(const char*, const char**) {}

void cStringListXmlHandler::EndElement(const char* name) {
    if (std::strcmp(name, "String") == 0 && mSet) mSet->insert(cString(SkipLeadingSpace(mText)));
    // Clearing on every end, not only on "String", keeps text from other elements out of the next
    // string.
    mText.clear();
}

void cStringListXmlHandler::CharacterData(const char* data, int length) {
    mText.append(data, static_cast<std::size_t>(length));
}

} // namespace Kest

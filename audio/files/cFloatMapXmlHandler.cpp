// Filling a float map from "FloatMapEntry" key and value elements
#include "files/cFloatMapXmlHandler.h"

#include <cstring>

#include "base/NumberText.h"
#include "files/cXmlReader.h"

namespace Kest {

cFloatMapXmlHandler::cFloatMapXmlHandler(cXmlReader& reader, cSharedPtr<cFloatMap> map)
    : mReader(reader), mMap(std::move(map)) {}

void cFloatMapXmlHandler::StartElement(const char*, const char**) {}

void cFloatMapXmlHandler::EndElement(const char* name) {
    const std::string text = SkipLeadingSpace(mText);
    if (std::strcmp(name, "FloatMapKey") == 0) {
        mKey = ParseDecimalInt(text.c_str());
        mHasKey = true;
    } else if (std::strcmp(name, "FloatMapValue") == 0) {
        mValue = static_cast<float>(ParseDouble(text.c_str()));
        mHasValue = true;
    } else if (std::strcmp(name, "FloatMapEntry") == 0) {
        // A negative key keeps its unsigned bit pattern and sorts last.
        if (mHasKey && mHasValue && mMap) (*mMap)[static_cast<std::uint32_t>(mKey)] = mValue;
        mHasKey = false;
        mHasValue = false;
    }
    mText.clear();
}

void cFloatMapXmlHandler::CharacterData(const char* data, int length) {
    mText.append(data, static_cast<std::size_t>(length));
}

} // namespace Kest

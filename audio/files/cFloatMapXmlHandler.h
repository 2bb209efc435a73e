#pragma once
// The XML handler that fills one float map; an entry lacking its key or value is skipped

#include <cstdint>
#include <string>

#include "base/cSharedPtr.h"
#include "base/cStringSet.h"
#include "files/cIXmlHandler.h"

namespace Kest {

class cXmlReader;

// Fills one float map from "FloatMapEntry" elements of "FloatMapKey" and
// "FloatMapValue"; an entry lacking either is skipped.
class cFloatMapXmlHandler : public cIXmlHandler {
public:
    cFloatMapXmlHandler(cXmlReader& reader, cSharedPtr<cFloatMap> map);
    ~cFloatMapXmlHandler() override = default;

    void StartElement(const char* name, const char** attributes) override;
    void EndElement(const char* name) override;
    void CharacterData(const char* data, int length) override;

private:
    cXmlReader& mReader;
    // Held so that the map lives while it is filled even if the set refused it.
    cSharedPtr<cFloatMap> mMap;
    std::string mText;
    std::int32_t mKey = 0;
    float mValue = 0.0f;
    bool mHasKey = false;
    bool mHasValue = false;
};

} // namespace Kest

#pragma once
// The XML handler that fills one string set from "String" elements

#include <string>

#include "base/cSharedPtr.h"
#include "base/cStringSet.h"
#include "files/cIXmlHandler.h"

namespace Kest {

class cXmlReader;

// Fills one string set from "String" elements.
class cStringListXmlHandler : public cIXmlHandler {
public:
    cStringListXmlHandler(cXmlReader& reader, cSharedPtr<cStringSet> set);
    ~cStringListXmlHandler() override = default;

    void StartElement(const char* name, const char** attributes) override;
    void EndElement(const char* name) override;
    void CharacterData(const char* data, int length) override;

private:
    cXmlReader& mReader;
    cSharedPtr<cStringSet> mSet;
    std::string mText;
};

} // namespace Kest

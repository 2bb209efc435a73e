#pragma once
// The handler that turns the elements inside one "PropertySet" into typed properties

#include <memory>
#include <string>
#include <vector>

#include "files/cIXmlHandler.h"

namespace Kest {

class cFloatMapXmlHandler;
class cPropertySet;
class cStringListXmlHandler;
class cXmlReader;

// Turns the elements inside one "PropertySet" into typed properties: schema
// keys typed by their kind, "Property" Key/Value pairs as strings, and
// "FloatMap"/"StringList" children as shared objects under their parent's key.
class cXmlPropertyHandler : public cIXmlHandler {
public:
    cXmlPropertyHandler(cXmlReader& reader, cPropertySet& set);
    ~cXmlPropertyHandler() override;

    void StartElement(const char* name, const char** attributes) override;
    void EndElement(const char* name) override;
    void CharacterData(const char* data, int length) override;

private:
    void StoreTyped(unsigned hash, const char* name, const std::string& text);

    cXmlReader& mReader;
    cPropertySet& mSet;
    std::unique_ptr<cStringListXmlHandler> mStringList;
    std::unique_ptr<cFloatMapXmlHandler> mFloatMap;
    std::vector<std::string> mOpenElements;
    std::string mKey;
    std::string mValue;
    std::string mText;
};

} // namespace Kest

#pragma once
// The top-level handler of a project document, and reading a whole project from a reader

#include <memory>
#include <string>

#include "files/cIReader.h"
#include "files/cIXmlHandler.h"

namespace Kest {

class cKestProject;
class cPropertySet;
class cXmlPropertyHandler;
class cXmlReader;

// The handler of a project document's top level: "Name" and one patch per
// "PropertySet" (also inside the "Patch" and "QueryDef" wrappers).
class cXmlProjectReader : public cIXmlHandler {
public:
    // Registers itself with the reader.
    cXmlProjectReader(cXmlReader& reader, cKestProject& project);
    ~cXmlProjectReader() override;

    void StartElement(const char* name, const char** attributes) override;
    void EndElement(const char* name) override;
    void CharacterData(const char* data, int length) override;

private:
    cXmlReader& mReader;
    cKestProject& mProject;
    std::unique_ptr<cPropertySet> mSet;
    std::unique_ptr<cXmlPropertyHandler> mPropertyHandler;
    std::string mText;
};

// Fills the project from one document; 0 also when it is malformed, with the
// patches read before the error kept. xmlError, when given, receives the
// document's first XML error (empty when there was none).
int ReadProject(cIReader& reader, cKestProject& project, std::string* xmlError = nullptr);

} // namespace Kest

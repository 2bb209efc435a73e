// Reading a project document's "Name" and patches into a project
#include "files/cXmlProjectReader.h"

#include <cstring>

#include "base/cPropertySet.h"
#include "files/cKestProject.h"
#include "files/cXmlPropertyHandler.h"
#include "files/cXmlReader.h"

namespace Kest {

// Pushed first, this handler is at the bottom of the stack and receives every element outside a
// "PropertySet".
cXmlProjectReader::cXmlProjectReader(cXmlReader& reader, cKestProject& project) : mReader(reader), mProject(project) {
    mReader.AddHandler(this);
}

cXmlProjectReader::~cXmlProjectReader() = default;

// Elements other than these outside a "PropertySet" are ignored.
void cXmlProjectReader::StartElement(const char* name, const char**) {
    // The property handler pushed here gets everything inside the set. The set's own end comes
    // back to this handler. Replacing mPropertyHandler is possible because the previous one was
    // popped when its set ended.
    if (std::strcmp(name, "PropertySet") == 0) {
        mSet = std::make_unique<cPropertySet>();
        mPropertyHandler = std::make_unique<cXmlPropertyHandler>(mReader, *mSet);
        mReader.AddHandler(mPropertyHandler.get());
    }
}

void cXmlProjectReader::EndElement(const char* name) {
    if (std::strcmp(name, "Name") == 0) {
        // Whitespace left from the previous element's end is in mText, hence the leading-space
        // skip.
        mProject.SetName(cString(SkipLeadingSpace(mText)));
    } else if (std::strcmp(name, "PropertySet") == 0 && mSet) {
        // The set moves into the project; the reset keeps a set from being added twice.
        mProject.AddPatch(std::move(mSet));
        mSet.reset();
    }
    mText.clear();
}

void cXmlProjectReader::CharacterData(const char* data, int length) {
    mText.append(data, static_cast<std::size_t>(length));
}

int ReadProject(cIReader& reader, cKestProject& project, std::string* xmlError) {
    cXmlReader xml;
    cXmlProjectReader top(xml, project);
    // The reader and this handler live on the stack for the whole parse. The status is Parse's, so
    // a malformed document shows only in xmlError.
    int status = xml.Parse(reader);
    if (xmlError) *xmlError = xml.ErrorText();
    return status;
}

} // namespace Kest

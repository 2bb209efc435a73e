// The expat parser behind the XML reader, with the line and reason of the first error
#include "files/cXmlParser.h"

#include <expat.h>

#include "files/cXmlReader.h"

namespace Kest {

namespace {

// Expat's user data is the cXmlReader given to the constructor, so each event is passed straight
// to it.
void OnStart(void* user, const XML_Char* name, const XML_Char** attributes) {
    static_cast<cXmlReader*>(user)->OnStartElement(name, attributes);
}

void OnEnd(void* user, const XML_Char* name) { static_cast<cXmlReader*>(user)->OnEndElement(name); }

void OnText(void* user, const XML_Char* data, int length) {
    static_cast<cXmlReader*>(user)->OnCharacterData(data, length);
}

} // namespace

// If expat cannot create a parser, mParser stays null. Feed then returns false with no error text,
// which cXmlReader reports as a parser that could not be created.
cXmlParser::cXmlParser(cXmlReader& reader) : mParser(XML_ParserCreate(nullptr)) {
    auto parser = static_cast<XML_Parser>(mParser);
    if (!parser) return;
    XML_SetUserData(parser, &reader);
    XML_SetElementHandler(parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser, OnText);
}

cXmlParser::~cXmlParser() {
    if (mParser) XML_ParserFree(static_cast<XML_Parser>(mParser));
}

bool cXmlParser::Feed(const char* data, std::size_t length, bool final) {
    auto parser = static_cast<XML_Parser>(mParser);
    if (!parser) return false;
    // The last call passes final = 1, so expat can report a document that ends unclosed.
    if (XML_Parse(parser, data, static_cast<int>(length), final ? 1 : 0) == XML_STATUS_OK) return true;
    // Only the first error is kept; once expat has failed, later calls fail too and would
    // otherwise overwrite it.
    if (mError.empty()) {
        mError = "line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
                 XML_ErrorString(XML_GetErrorCode(parser));
    }
    return false;
}

} // namespace Kest

// Parsing an XML stream in chunks and dispatching its events through the handler stack
#include "files/cXmlReader.h"

#include <cstring>
#include <memory>

#include "files/cXmlParser.h"

namespace Kest {

int cXmlReader::Parse(cIReader& reader) {
    // Each call starts with a fresh parser and empty text and error. Chunks are read until the
    // reader returns nonzero or yields nothing.
    mText.clear();
    mError.clear();
    cXmlParser parser(*this);
    auto chunk = std::make_unique<char[]>(kChunkSize);
    bool first = true;
    bool healthy = true;
    std::uint32_t got = 0;
    while (reader.Read(chunk.get(), kChunkSize, &got) == 0) {
        std::size_t length = got;
        // Bytes from the first NUL to the chunk's end are dropped. A chunk that starts with NUL,
        // like an empty read, ends the stream.
        if (const void* zero = std::memchr(chunk.get(), 0, length))
            length = static_cast<std::size_t>(static_cast<const char*>(zero) - chunk.get());
        if (length == 0) break;
        const char* start = chunk.get();
        // A UTF-8 byte order mark is stripped, and only at the start of the first chunk.
        if (first && length >= 3 && std::memcmp(start, "\xEF\xBB\xBF", 3) == 0) {
            start += 3;
            length -= 3;
        }
        first = false;
        // After an error expat reports nothing more; reading on is pointless.
        if (healthy) healthy = parser.Feed(start, length, false);
        if (!healthy) break;
    }
    // The empty final feed lets expat report a document cut off before its end.
    if (healthy) healthy = parser.Feed("", 0, true);
    mError = healthy ? std::string() : parser.ErrorText();
    // A false result with no text happens only when the parser could not be created.
    if (!healthy && mError.empty()) mError = "the XML parser could not be created";
    // Always 0; callers learn of errors through WasWellFormed and ErrorText.
    return 0;
}

void cXmlReader::AddHandler(cIXmlHandler* handler) {
    // A new handler starts at depth 0 and becomes current at once.
    mStack.emplace_back(handler, 0);
    mCurrent = handler;
}

void cXmlReader::PopHandler() {
    if (!mStack.empty()) mStack.pop_back();
    mCurrent = mStack.empty() ? nullptr : mStack.back().first;
}

void cXmlReader::OnStartElement(const char* name, const char** attributes) {
    if (mCurrent) mCurrent->StartElement(name, attributes);
    // The increment goes to whichever handler is on top after the start was handled. Example: on
    // "<PropertySet>" the project reader pushes the property handler, which counts 1 here.
    // "<Volume>" makes 2, and its end makes 1. The set's end makes 0, which pops, so the project
    // reader gets "</PropertySet>".
    if (!mStack.empty()) ++mStack.back().second;
}

void cXmlReader::OnEndElement(const char* name) {
    if (!mStack.empty() && --mStack.back().second <= 0) PopHandler();
    if (mCurrent) mCurrent->EndElement(name);
    mText.clear();
}

void cXmlReader::OnCharacterData(const char* data, int length) {
    if (mCurrent) mCurrent->CharacterData(data, length);
    // mText is only accumulated and cleared here; handlers keep their own text.
    mText.append(data, static_cast<std::size_t>(length));
}

std::string SkipLeadingSpace(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && std::strchr(" \t\n\v\f\r", text[start]) && text[start] != '\0') ++start;
    return text.substr(start);
}

} // namespace Kest

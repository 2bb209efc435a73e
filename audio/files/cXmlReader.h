#pragma once
// Drives a stack of element handlers from an XML stream; malformed documents stop at the error

#include <string>
#include <utility>
#include <vector>

#include "files/cIReader.h"
#include "files/cIXmlHandler.h"

namespace Kest {

// Drives a stack of element handlers from an XML stream. A handler pushed
// while handling an element start receives everything inside that element;
// the element's own end goes to the handler below it.
class cXmlReader {
public:
    cXmlReader() = default;
    virtual ~cXmlReader() = default;
    cXmlReader(const cXmlReader&) = delete;
    cXmlReader& operator=(const cXmlReader&) = delete;

    // Parses the whole stream; 0 also for a malformed document, whose events
    // stop at the error.
    virtual int Parse(cIReader& reader);
    // Whether the last Parse met no XML error (authoring tools report it).
    bool WasWellFormed() const { return mError.empty(); }
    const std::string& ErrorText() const { return mError; }

    void AddHandler(cIXmlHandler* handler);
    void PopHandler();
    cIXmlHandler* CurrentHandler() const { return mCurrent; }
    std::size_t Depth() const { return mStack.size(); }

    // Parser events, public so that tests can drive the handlers directly.
    void OnStartElement(const char* name, const char** attributes);
    void OnEndElement(const char* name);
    void OnCharacterData(const char* data, int length);

    static constexpr std::size_t kChunkSize = 2000;

private:
    std::vector<std::pair<cIXmlHandler*, int>> mStack;
    cIXmlHandler* mCurrent = nullptr;
    std::string mText;
    std::string mError;
};

// The text of an element as the handlers see it: leading white space removed,
// trailing white space kept.
std::string SkipLeadingSpace(const std::string& text);

} // namespace Kest

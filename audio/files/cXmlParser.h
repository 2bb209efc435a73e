#pragma once
// One expat parser whose events go to a cXmlReader

#include <cstddef>
#include <string>

namespace Kest {

class cXmlReader;

// One expat parser whose events go to a cXmlReader.
class cXmlParser {
public:
    explicit cXmlParser(cXmlReader& reader);
    ~cXmlParser();
    cXmlParser(const cXmlParser&) = delete;
    cXmlParser& operator=(const cXmlParser&) = delete;

    // False once the document was found malformed; later chunks are ignored.
    bool Feed(const char* data, std::size_t length, bool final);
    // "line N: reason" of the first XML error, empty while there is none.
    const std::string& ErrorText() const { return mError; }

private:
    void* mParser;
    std::string mError;
};

} // namespace Kest

#pragma once

#include <cstddef>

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

private:
    void* mParser;
};

} // namespace Kest

#pragma once
// The interface of one element handler on the XML reader's stack

namespace Kest {

// One element handler of the XML reader's stack.
class cIXmlHandler {
public:
    virtual ~cIXmlHandler() = default;
    virtual void StartElement(const char* name, const char** attributes) = 0;
    virtual void EndElement(const char* name) = 0;
    virtual void CharacterData(const char* data, int length) = 0;
};

} // namespace Kest

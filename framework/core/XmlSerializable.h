#pragma once
// The interface of every persistent object: saves below a new element and loads from its own

namespace vux {

class XmlNode;

// Every persistent object: Save writes its state below a new child element,
// Load reads it back from the object's element.
class XmlSerializable {
public:
    virtual ~XmlSerializable() = default;
    virtual void Save(XmlNode& node) = 0;
    virtual void Load(XmlNode& node) = 0;
};

} // namespace vux

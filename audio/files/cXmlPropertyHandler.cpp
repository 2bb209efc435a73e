// Typing the elements of one "PropertySet" into properties, float maps and string lists
#include "files/cXmlPropertyHandler.h"

#include <cstring>

#include "base/FrameworkMessage.h"
#include "base/HashString.h"
#include "base/NumberText.h"
#include "base/PropertyKeys.h"
#include "base/PropertySchema.h"
#include "base/cPropertySet.h"
#include "files/cFloatMapXmlHandler.h"
#include "files/cStringListXmlHandler.h"
#include "files/cXmlReader.h"

namespace Kest {

cXmlPropertyHandler::cXmlPropertyHandler(cXmlReader& reader, cPropertySet& set) : mReader(reader), mSet(set) {}

cXmlPropertyHandler::~cXmlPropertyHandler() = default;

void cXmlPropertyHandler::StartElement(const char* name, const char**) {
    const std::string parent = mOpenElements.empty() ? std::string() : mOpenElements.back();
    const bool hasParent = !mOpenElements.empty();
    mOpenElements.emplace_back(name);

    const std::uint32_t hash = HashString(name);
    // A list directly inside the set has no key to live under: its entries
    // fall through to this handler, which ignores them.
    if (hash == Key::kFloatMap && hasParent) {
        cSharedPtr<cFloatMap> map(std::make_unique<cFloatMap>());
        mFloatMap = std::make_unique<cFloatMapXmlHandler>(mReader, map);
        mReader.AddHandler(mFloatMap.get());
        mSet.Insert(parent.c_str(), tVariant(map));
    } else if (hash == Key::kStringList && hasParent) {
        cSharedPtr<cStringSet> set(std::make_unique<cStringSet>());
        mStringList = std::make_unique<cStringListXmlHandler>(mReader, set);
        mReader.AddHandler(mStringList.get());
        mSet.Insert(parent.c_str(), tVariant(set));
    }
}

void cXmlPropertyHandler::StoreTyped(unsigned hash, const char* name, const std::string& text) {
    // Numbers are read whole ("12abc", "1e38" for an integer, "nan" are refused)
    // and a refused value leaves the property at its default, with a message.
    switch (GetSchemaKind(hash)) {
    case kKindBool:
        mSet[hash].SetBool(text != "false");
        break;
    case kKindInt: {
        std::int32_t number = 0;
        if (ParseWholeInt(text, number))
            mSet[hash].SetInt(number);
        else
            ShowFrameworkMessage("Property '%s' is not a whole number: '%s'; its default is kept\n", name,
                                 text.c_str());
        break;
    }
    case kKindFloat: {
        float number = 0.0f;
        if (ParseWholeFloat(text, number))
            mSet[hash].SetFloat(number);
        else
            ShowFrameworkMessage("Property '%s' is not a finite number: '%s'; its default is kept\n", name,
                                 text.c_str());
        break;
    }
    default:
        mSet[hash].SetString(text.c_str());
        break;
    }
}

void cXmlPropertyHandler::EndElement(const char* name) {
    const std::string text = SkipLeadingSpace(mText);
    const std::uint32_t hash = HashString(name);
    if (IsSchemaKey(hash)) {
        StoreTyped(hash, name, text);
    } else if (hash == Key::kProperty) {
        mSet[HashString(mKey.c_str())].SetString(mValue.c_str());
        mKey.clear();
        mValue.clear();
    } else if (hash == Key::kValue) {
        mValue = text;
    } else if (hash == Key::kKey) {
        mKey = text;
    }
    if (!mOpenElements.empty()) mOpenElements.pop_back();
    mText.clear();
}

void cXmlPropertyHandler::CharacterData(const char* data, int length) {
    mText.append(data, static_cast<std::size_t>(length));
}

} // namespace Kest

// Setting, copying and comparing property values, including shared float maps and string sets
#include "base/tVariant.h"

#include <cstring>

#include "base/HashString.h"

namespace Kest {

tVariant& tVariant::operator=(const tVariant& other) {
    if (&other == this) return *this;
    // Cloned before the old handle goes, so a value may share with itself safely.
    std::unique_ptr<cSharedPtrBase> clone;
    if (other.mKind == kKindShared && other.mShared) clone = other.mShared->Clone();
    ReleaseShared();
    mKind = other.mKind;
    // A kind-7 value keeps its word at 0, so GetRaw and GetHash read 0 for it.
    if (mKind == kKindShared) {
        mShared = std::move(clone);
        mValue = 0;
        return *this;
    }
    // Only string values copy the text.
    if (mKind == kKindString) mText = other.mText;
    mValue = other.mValue;
    return *this;
}

tVariant::~tVariant() { Clear(); }

void tVariant::Clear() {
    ReleaseShared();
    mKind = kKindNone;
    mText.Clear();
}

void tVariant::SetBool(bool value) {
    ReleaseShared();
    mKind = kKindBool;
    // Stored as 1 or 0; GetBool and IsEqual look only at the low byte of the word.
    mValue = value ? 1u : 0u;
}

void tVariant::SetInt(std::int32_t value) {
    ReleaseShared();
    mKind = kKindInt;
    mValue = static_cast<std::uint32_t>(value);
}

void tVariant::SetFloat(float value) {
    ReleaseShared();
    mKind = kKindFloat;
    // The float's bits are copied into the word unchanged, so 1.0f stores 0x3F800000, and GetInt
    // then reads that pattern.
    std::memcpy(&mValue, &value, sizeof mValue);
}

void tVariant::SetString(const char* text) {
    ReleaseShared();
    mKind = kKindString;
    mText = cString(text);
    // The word holds the text's name hash, which is what lets a string compare equal to an int
    // holding that hash.
    mValue = HashString(mText);
}

void tVariant::SetShared(const cSharedPtrBase& handle) {
    // Cloned before the old handle is released, so passing the handle this value already owns
    // keeps the object alive.
    std::unique_ptr<cSharedPtrBase> clone = handle.Clone();
    ReleaseShared();
    mKind = kKindShared;
    mValue = 0;
    mShared = std::move(clone);
}

float tVariant::GetFloat() const {
    float value;
    std::memcpy(&value, &mValue, sizeof value);
    return value;
}

cFloatMap* tVariant::GetFloatMap() const {
    // dynamic_cast yields null when nothing is held or the handle holds another type, so the wrong
    // getter gives null rather than a cast pointer.
    auto* handle = dynamic_cast<const cSharedPtr<cFloatMap>*>(mShared.get());
    return handle ? handle->Get() : nullptr;
}

cStringSet* tVariant::GetStringSet() const {
    auto* handle = dynamic_cast<const cSharedPtr<cStringSet>*>(mShared.get());
    return handle ? handle->Get() : nullptr;
}

bool tVariant::IsEqual(const tVariant& other) const {
    switch (mKind) {
    case kKindBool:
        return other.mKind == kKindBool && (mValue & 0xFFu) == (other.mValue & 0xFFu);
    case kKindInt:
        return (other.mKind == kKindInt || other.mKind == kKindString) && mValue == other.mValue;
    case kKindFloat:
        return other.mKind == kKindFloat && GetFloat() == other.GetFloat();
    case kKindString:
        if (other.mKind == kKindString) return mText == other.mText;
        return other.mKind == kKindInt && mValue == other.mValue;
    default:
        return false;
    }
}

} // namespace Kest

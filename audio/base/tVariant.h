#pragma once
// One authored property value: a raw 32-bit word read by kind, a text, or a shared map or set

#include <cstdint>
#include <memory>

#include "base/cSharedPtr.h"
#include "base/cString.h"
#include "base/cStringSet.h"

namespace Kest {

// Kinds of a property value; the numbers are part of the data model.
enum eVariantKind : std::int32_t {
    kKindNone = 0,
    kKindBool = 1,
    kKindInt = 2,
    kKindFloat = 4,
    kKindString = 5,
    kKindShared = 7,
};

// One authored value: a raw 32-bit word read by kind, the text of a string,
// or a shared float map / string set.
class tVariant {
public:
    tVariant() = default;
    tVariant(std::int32_t value) { SetInt(value); }
    tVariant(const char* text) { SetString(text); }
    tVariant(const cString& text) { SetString(text.c_str()); }
    explicit tVariant(const cSharedPtrBase& handle) { SetShared(handle); }
    tVariant(const tVariant& other) { *this = other; }
    tVariant& operator=(const tVariant& other);
    ~tVariant();

    // Each setter first lets go of a held shared object.
    void SetBool(bool value);
    void SetInt(std::int32_t value);
    void SetFloat(float value);
    void SetFloat(double value) { SetFloat(static_cast<float>(value)); }
    // Stores the text and its name hash, so "0x1F" stores 31.
    void SetString(const char* text);
    void SetString(const cString& text) { SetString(text.c_str()); }
    void SetShared(const cSharedPtrBase& handle);
    void Clear();

    std::int32_t GetKind() const { return mKind; }
    bool IsEmpty() const { return mKind == kKindNone; }

    // Raw reads of the 32-bit word, whatever the kind (no conversion).
    std::uint32_t GetRaw() const { return mValue; }
    bool GetBool() const { return (mValue & 0xFFu) != 0; }
    std::int32_t GetInt() const { return static_cast<std::int32_t>(mValue); }
    float GetFloat() const;
    std::uint32_t GetHash() const { return mValue; }

    cString GetText() const { return mText; }
    const cString& Text() const { return mText; }

    // The held object of a kind-7 value, or null for any other kind or type.
    const cSharedPtrBase* GetShared() const { return mShared.get(); }
    cFloatMap* GetFloatMap() const;
    cStringSet* GetStringSet() const;

    // Not an equivalence: values of kind 0 or 7 equal nothing, themselves included.
    bool IsEqual(const tVariant& other) const;
    bool operator==(const tVariant& other) const { return IsEqual(other); }

private:
    void ReleaseShared() { mShared.reset(); }

    std::uint32_t mValue = 0;
    cString mText;
    std::int32_t mKind = kKindNone;
    // The owned handle of a kind-7 value; pointers do not fit the 32-bit word here.
    std::unique_ptr<cSharedPtrBase> mShared;
};

} // namespace Kest

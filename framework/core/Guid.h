#pragma once
// Globally unique identifiers in the 16-byte layout the saved files know
// (a 32-bit word, two 16-bit words, 8 bytes), and their factory.
//
// Text form: 36 characters, 8-4-4-4-12 upper-case hex digits, no braces;
// the three words are written as numbers, the 8 bytes in order.

#include <cstdint>
#include <cstring>
#include <string>

namespace vux {

struct Guid {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    // The all-zero GUID: the built-in default player, or "no id".
    static constexpr Guid Zero() { return Guid(); }
    bool IsZero() const;
};
static_assert(sizeof(Guid) == 16, "GUIDs are 16 bytes");

// Compared and copied byte for byte.
inline bool operator==(const Guid& a, const Guid& b) { return std::memcmp(&a, &b, sizeof(Guid)) == 0; }
inline bool operator<(const Guid& a, const Guid& b) { return std::memcmp(&a, &b, sizeof(Guid)) < 0; }
inline void CopyGuid(Guid& to, const Guid& from) { std::memcpy(&to, &from, sizeof(Guid)); }
inline bool Guid::IsZero() const { return *this == Guid(); }

class GuidFactory {
public:
    virtual ~GuidFactory() = default;

    // A new random identifier.
    virtual void Create(Guid& guid) = 0;
    // The text form, upper case.
    virtual std::wstring ToString(const Guid& guid) = 0;
    // Accepts either letter case, no braces; on failure `guid` is unchanged.
    virtual bool Parse(const std::wstring& text, Guid& guid) = 0;

    // The singleton of the platform's implementation.
    static GuidFactory& Instance();
};

// The text form without the factory (the format is fixed).
std::wstring FormatGuid(const Guid& guid);
// Strict: exactly 36 characters with hyphens at 8, 13, 18 and 23, hex
// digits of either case elsewhere.
bool ParseGuidText(const std::wstring& text, Guid& guid);

} // namespace vux

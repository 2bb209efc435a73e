// Tests of text conversions: UTF-8, letter case, locale-free numbers, bools, colours, lists, pairs, paths
#include "core/Conversions.h"
#include "testing/LocaleGuard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Items = std::vector<std::wstring>;

// Each text must survive both pairs of calls unchanged: the UTF-8 pair and the narrow/widen pair.
// The set covers empty text, ASCII, two- and three-byte letters, a character outside the Basic
// Multilingual Plane, and a mix of all of them.
TEST(ConversionsTest, Utf8RoundTrip) {
    const std::wstring texts[] = {L"", L"plain", L"Ä", L"€", L"\U0001F600", L"Zürich – 20 € \U0001F600 ok"};
    for (const std::wstring& text : texts) {
        const std::string utf8 = vux::WideToUtf8(text);
        EXPECT_EQ(vux::Utf8ToWide(utf8), text);
        EXPECT_EQ(vux::WidenString(vux::NarrowString(text)), text);
    }
    // Ä, € and the emoji take two, three and four UTF-8 bytes, so one expected string checks each
    // encoded length in order.
    EXPECT_EQ(vux::WideToUtf8(L"Ä€\U0001F600"), "\xC3\x84\xE2\x82\xAC\xF0\x9F\x98\x80");
    // A null C string widens to empty text instead of failing. Any non-null input is read as
    // UTF-8.
    EXPECT_EQ(vux::WidenCString(nullptr), L"");
    EXPECT_EQ(vux::WidenCString("\xC3\xA4"), L"ä");
}

// When a byte run is not valid UTF-8, the whole text is widened one byte per character with no
// replacement mark. The expected text is built from each byte as an unsigned value, so a byte such
// as 0xFF becomes U+00FF and not a negative wchar_t.
TEST(ConversionsTest, InvalidUtf8IsWidenedByteByByte) {
    const std::string cases[] = {
        "\xC4",             // cut sequence
        "ab\xFF",           // never valid
        "\xC0\x80",         // overlong
        "\xED\xA0\x80",     // surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xE2\x82",         // cut three-byte sequence
        "\x80",             // lone continuation
    };
    for (const std::string& bytes : cases) {
        std::wstring expected;
        // The cast through unsigned char matters: without it, bytes of 0x80 and above would
        // sign-extend on platforms where char is signed.
        for (char c : bytes) expected += static_cast<wchar_t>(static_cast<unsigned char>(c));
        EXPECT_EQ(vux::Utf8ToWide(bytes), expected) << testing::PrintToString(bytes);
        EXPECT_EQ(vux::WidenString(bytes), expected);
    }
}

// The tests below check both the offset that FindInvalidUtf8 reports and the fallback widening.
// npos means the text is valid.
TEST(ConversionsTest, InvalidUtf8IsFoundAfterLongAsciiRuns) {
    // ASCII is skipped in blocks; the offset of the first bad byte must not
    // depend on where a block ends.
    struct Case {
        std::string text;
        std::size_t at;
    };
    const std::string ascii = "0123456789abcdefghij";
    std::vector<Case> cases;
    // Prefix lengths run from 0 to 20. The first bad byte therefore lands at every offset around
    // the point where an ASCII block could end.
    for (std::size_t length = 0; length <= ascii.size(); ++length) {
        const std::string prefix = ascii.substr(0, length);
        cases.push_back({prefix, std::string::npos});
        // The stray byte sits right after the prefix, so its offset equals the prefix length.
        cases.push_back({prefix + "\xFF" + ascii, length});
        // The two-byte ä is valid. The cut three-byte sequence at the end is the first fault, so
        // it sits at prefix length + 2 + 20. For a prefix of 5 that gives 27.
        cases.push_back({prefix + "\xC3\xA4" + ascii + "\xE2\x82", length + 2 + ascii.size()});
        cases.push_back({prefix + "\xC3\xA4" + ascii, std::string::npos});
    }
    for (const Case& c : cases) {
        EXPECT_EQ(vux::FindInvalidUtf8(c.text), c.at) << testing::PrintToString(c.text);
        std::wstring expected;
        // Valid texts must also round-trip back to the same bytes.
        if (c.at == std::string::npos) {
            expected = vux::Utf8ToWide(c.text);
            EXPECT_EQ(vux::WideToUtf8(expected), c.text);
        } else {
            // Invalid texts fall back to one character per byte, as in the test above.
            for (char b : c.text) expected += static_cast<wchar_t>(static_cast<unsigned char>(b));
            EXPECT_EQ(vux::Utf8ToWide(c.text), expected) << testing::PrintToString(c.text);
        }
    }
    // A multi-byte letter directly after a short ASCII run must still decode as one character.
    EXPECT_EQ(vux::Utf8ToWide("abc\xC3\xA4"), L"abc\u00e4");
    EXPECT_EQ(vux::WideToUtf8(L"abc\u00e4"), "abc\xC3\xA4");
}

TEST(ConversionsTest, UnconvertibleWideText) {
    // A lone high surrogate cannot be encoded. WideToUtf8 then turns all four characters into '?',
    // while NarrowString replaces only the surrogate and keeps "ab" and "c".
    const std::wstring bad = std::wstring(L"ab") + wchar_t(0xD800) + L"c";
    EXPECT_EQ(vux::WideToUtf8(bad), "????");
    EXPECT_EQ(vux::NarrowString(bad), "ab?c");
    const std::wstring tooHigh(1, static_cast<wchar_t>(0x110000));
    EXPECT_EQ(vux::WideToUtf8(tooHigh), "?");
}

TEST(ConversionsTest, LetterCaseBeyondAscii) {
    // Case mapping covers letters beyond ASCII such as Ä and é. ß has no single upper-case
    // character, so it stays as it is. Digits and '-' are left alone.
    EXPECT_EQ(vux::ToLowerWide(L"ÄNNA"), L"änna");
    EXPECT_EQ(vux::ToUpperWide(L"straße é"), L"STRAßE É");
    EXPECT_EQ(vux::ToUpperWide(L"2a7d-ff"), L"2A7D-FF");
    EXPECT_EQ(vux::ToLowerWide(L""), L"");
}

TEST(ConversionsTest, NumbersIgnoreTheProcessLocale) {
    // A decimal comma in the global locale must not leak into saved data.
    bayvane::test::LocaleGuard locale;
    // The global locale now writes a decimal comma. The probe below proves that it is really
    // active, so the later checks would catch any formatting that follows it.
    locale.UseDecimalCommaGlobal();
    std::wostringstream probe;
    probe << 1.5;
    ASSERT_EQ(probe.str(), L"1,5"); // the global locale really is in effect
    // Formatting and parsing must use '.' no matter what the global locale says.
    EXPECT_EQ(vux::DoubleToString(1.5), L"1.5");
    float f = 0;
    EXPECT_TRUE(vux::ParseFloat(L"2.25", f));
    EXPECT_EQ(f, 2.25f);
}

TEST(ConversionsTest, ValueTextForms) {
    EXPECT_EQ(vux::IntToString(-42), L"-42");
    EXPECT_EQ(vux::Int64ToString(-9000000000LL), L"-9000000000");
    // The default precision behaves like %g with six significant digits. So 0.1f prints as "0.1",
    // and 1234567 needs an exponent as "1.23457e+06".
    EXPECT_EQ(vux::FloatToString(0.1f), L"0.1");
    EXPECT_EQ(vux::FloatToString(1234567.0f), L"1.23457e+06");
    EXPECT_EQ(vux::DoubleToString(3.0), L"3");
    // With round-trip digits the float's real value shows up: nine significant digits give
    // 0.100000001.
    EXPECT_EQ(vux::FloatToString(0.1f, vux::FloatRoundTripDigits), L"0.100000001");
    EXPECT_EQ(vux::BoolToString(true), L"true");
    EXPECT_EQ(vux::BoolToString(false), L"false");
    EXPECT_EQ(vux::ToString(7), L"7");
    EXPECT_EQ(vux::ToString(std::int64_t(1) << 40), L"1099511627776");
    EXPECT_EQ(vux::ToString(2.5f), L"2.5");
    EXPECT_EQ(vux::ToString(true), L"true");

    // Round-trip digits give back the same value.
    const float awkward = 0.3f + 1e-7f;
    // Starting at 0 makes sure the parsed value really comes from the text.
    float back = 0;
    EXPECT_TRUE(vux::ParseFloat(vux::FloatToString(awkward, vux::FloatRoundTripDigits), back));
    EXPECT_EQ(back, awkward);
}

TEST(ConversionsTest, IntegerParsing) {
    struct Case {
        const wchar_t* text;
        bool ok;
        int value;
    };
    // Leading blanks and a '+' sign are accepted. Parsing stops at the first character that can't
    // continue the number, so "7.5" gives 7 and "12abc" gives 12. Empty text, text with no digits,
    // and a value one past the int maximum all fail.
    const Case cases[] = {
        {L" 7", true, 7},    {L"7.5", true, 7}, {L"12abc", true, 12},       {L"-3", true, -3},
        {L"abc", false, 99}, {L"", false, 99},  {L"2147483648", false, 99}, {L"+5", true, 5},
    };
    for (const Case& c : cases) {
        // 99 marks "untouched". Each failing case must leave it as it was, and FromString must
        // return its fallback of 99.
        int value = 99;
        EXPECT_EQ(vux::ParseInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(vux::FromString<int>(c.text, 99), c.value) << c.text;
    }
    std::int64_t big = 0;
    // A value above the int range must parse in full as a 64-bit integer.
    EXPECT_TRUE(vux::ParseInt64(L"9000000000", big));
    EXPECT_EQ(big, 9000000000LL);
}

TEST(ConversionsTest, FloatParsing) {
    struct Case {
        const wchar_t* text;
        bool ok;
        double value;
    };
    // "1,5" reads as 1 because the comma ends the number. That is a partial success, not a
    // failure. Trailing letters as in "3.5px" are ignored the same way.
    const Case cases[] = {
        {L"1.5", true, 1.5}, {L" -0.25", true, -0.25}, {L"1e3", true, 1000.0}, {L"3.5px", true, 3.5},
        {L"1,5", true, 1.0}, {L"x1", false, -1.0},     {L"", false, -1.0},
    };
    for (const Case& c : cases) {
        // -1 is the marker that a failed parse leaves the targets alone.
        float f = -1.0f;
        double d = -1.0;
        EXPECT_EQ(vux::ParseFloat(c.text, f), c.ok) << c.text;
        EXPECT_EQ(vux::ParseDouble(c.text, d), c.ok) << c.text;
        EXPECT_FLOAT_EQ(f, static_cast<float>(c.value)) << c.text;
        EXPECT_DOUBLE_EQ(d, c.value) << c.text;
        EXPECT_FLOAT_EQ(vux::FromString<float>(c.text, -1.0f), static_cast<float>(c.value));
    }
}

// What the classic-locale stream reader of earlier versions makes of a text:
// saved text must read the same there.
template <class T>
bool StreamParse(const std::wstring& text, T& value) {
    // The classic locale makes '.' the decimal point whatever the global locale is.
    std::wistringstream in(text);
    in.imbue(std::locale::classic());
    // Reading into a local copy matters. On failure or overflow, operator>> may store 0 or a
    // clamped value into its target, and copying only on success keeps the caller's value as it
    // was.
    T parsed{};
    if (!(in >> parsed)) return false;
    value = parsed;
    return true;
}

template <class T>
bool SameBits(T a, T b) {
    // Comparing bytes tells -0.0 apart from 0.0, which operator== treats as equal.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST(ConversionsTest, RoundTripTextIsShortestAndReadsBackBitIdentical) {
    using Limits = std::numeric_limits<float>;
    struct Case {
        float value;
        const wchar_t* text;
    };
    // Each expected text is the shortest one that reads back to the same float. Boundary values
    // keep eight significant digits, as in 3.4028235e+38. 16777217 cannot be stored in a float's
    // 24-bit significand and is already 16777216. The sum 0.3f + 1e-7f needs only seven digits:
    // 0.3000001.
    const Case cases[] = {
        {0.1f, L"0.1"},
        {1e-7f, L"1e-07"},
        {1e30f, L"1e+30"},
        {-0.0f, L"-0"},
        {0.0f, L"0"},
        {Limits::max(), L"3.4028235e+38"},
        {Limits::lowest(), L"-3.4028235e+38"},
        {Limits::min(), L"1.1754944e-38"},
        {Limits::denorm_min(), L"1e-45"},
        {2147483648.0f, L"2147483648"},
        {-2147483648.0f, L"-2147483648"},
        {16777217.0f, L"16777216"},
        {0.3f + 1e-7f, L"0.3000001"},
        {1.0f / 3.0f, L"0.33333334"},
        {123456.7f, L"123456.7"},
    };
    for (const Case& c : cases) {
        const std::wstring text = vux::FloatToRoundTripString(c.value);
        EXPECT_EQ(text, c.text);
        // 7 is a marker, so a parse that writes nothing would be caught.
        float back = 7.0f;
        EXPECT_TRUE(vux::ParseFloat(text, back)) << text;
        EXPECT_TRUE(SameBits(back, c.value)) << text;
        // The text must also read back with identical bits through the classic stream reader.
        float old = 7.0f;
        EXPECT_TRUE(StreamParse(text, old)) << text;
        EXPECT_TRUE(SameBits(old, c.value)) << text;
    }

    using DoubleLimits = std::numeric_limits<double>;
    // These double cases include the range ends, the smallest subnormal, values around 2^31, and
    // 2^53 + 1. The last one is not exactly representable and rounds when stored.
    const double doubles[] = {0.1,
                              1e-7,
                              1e300,
                              -0.0,
                              DoubleLimits::max(),
                              DoubleLimits::min(),
                              DoubleLimits::denorm_min(),
                              2147483647.0,
                              2147483648.5,
                              9007199254740993.0};
    for (double value : doubles) {
        const std::wstring text = vux::DoubleToRoundTripString(value);
        double back = 7.0;
        EXPECT_TRUE(vux::ParseDouble(text, back)) << text;
        EXPECT_TRUE(SameBits(back, value)) << text;
        double old = 7.0;
        EXPECT_TRUE(StreamParse(text, old)) << text;
        EXPECT_TRUE(SameBits(old, value)) << text;
        // The shortest form must never be longer than the fixed round-trip precision form.
        EXPECT_LE(text.size(), vux::DoubleToString(value, vux::DoubleRoundTripDigits).size()) << text;
    }

    // Infinities and NaN keep the text they always had, which no reader takes.
    const std::pair<float, const wchar_t*> nonFinite[] = {
        {Limits::infinity(), L"inf"},
        {-Limits::infinity(), L"-inf"},
        {Limits::quiet_NaN(), L"nan"},
    };
    // Non-finite values print as "inf", "-inf" and "nan" in all three writers. ParseFloat rejects
    // each of them and leaves the marker 7 unchanged.
    for (auto [value, text] : nonFinite) {
        EXPECT_EQ(vux::FloatToRoundTripString(value), text);
        EXPECT_EQ(vux::FloatToString(value, vux::FloatRoundTripDigits), text);
        EXPECT_EQ(vux::DoubleToRoundTripString(value), text);
        float back = 7.0f;
        EXPECT_FALSE(vux::ParseFloat(text, back)) << text;
        EXPECT_EQ(back, 7.0f);
    }
}

TEST(ConversionsTest, NumberTextsReadAsTheStreamReadsThem) {
    // Plain texts take a faster way than the stream; every text must still
    // give what the stream gives, the failures and the values left alone included.
    const std::wstring texts[] = {
        L"0",
        L"-0",
        L"007",
        L"2147483647",
        L"2147483648",
        L"-2147483648",
        L"-2147483649",
        L"99999999999",
        L"1.5",
        L"-0.25",
        L"1.",
        L".5",
        L"1e3",
        L"1E3",
        L"1e+03",
        L"1e-3",
        L"1e",
        L"1e+",
        L"1e39",
        L"-1e39",
        L"1e-39",
        L"1e-46",
        L"1e-400",
        L"1e309",
        L"5e-324",
        L"3.4028235e38",
        L"3.4028236e38",
        L"+5",
        L" 5",
        L"5 ",
        L"0x10",
        L"inf",
        L"nan",
        L"-",
        L"",
        L"1,5",
        L"9223372036854775807",
        L"9223372036854775808",
        L"0.1000000000000000055511151231257827",
    };
    // Both sides start from 7. So each check compares the success flag and also the value left
    // after a failure or an overflow.
    for (const std::wstring& text : texts) {
        int i = 7, oldI = 7;
        // For example, "2147483648" overflows int: the stream reader fails and StreamParse leaves
        // 7, so ParseInt must also fail and leave 7.
        EXPECT_EQ(vux::ParseInt(text, i), StreamParse(text, oldI)) << text;
        EXPECT_EQ(i, oldI) << text;
        std::int64_t l = 7, oldL = 7;
        EXPECT_EQ(vux::ParseInt64(text, l), StreamParse(text, oldL)) << text;
        EXPECT_EQ(l, oldL) << text;
        float f = 7.0f, oldF = 7.0f;
        EXPECT_EQ(vux::ParseFloat(text, f), StreamParse(text, oldF)) << text;
        // Comparing bits keeps "-0" from matching "0" by accident.
        EXPECT_TRUE(SameBits(f, oldF)) << text;
        double d = 7.0, oldD = 7.0;
        EXPECT_EQ(vux::ParseDouble(text, d), StreamParse(text, oldD)) << text;
        EXPECT_TRUE(SameBits(d, oldD)) << text;
    }
    // Integers near the ends of their range are written in full.
    EXPECT_EQ(vux::IntToString(std::numeric_limits<int>::min()), L"-2147483648");
    EXPECT_EQ(vux::IntToString(std::numeric_limits<int>::max()), L"2147483647");
    EXPECT_EQ(vux::Int64ToString(std::numeric_limits<std::int64_t>::min()), L"-9223372036854775808");
}

TEST(ConversionsTest, SignificantDigitsFollowPrintfG) {
    // The "%.*g" forms of the stream, now written without it.
    EXPECT_EQ(vux::FloatToString(0.0001f), L"0.0001");
    // Like %g, plain notation changes to an exponent once the exponent drops below -4 or reaches
    // the precision of 6.
    EXPECT_EQ(vux::FloatToString(0.00001f), L"1e-05");
    EXPECT_EQ(vux::FloatToString(100000.0f), L"100000");
    EXPECT_EQ(vux::FloatToString(1000000.0f), L"1e+06");
    // With one significant digit, -2.5 prints as "-2", the tie going to the even digit.
    EXPECT_EQ(vux::FloatToString(-2.5f, 1), L"-2");
    // A precision of 0 acts as 1, as in %g.
    EXPECT_EQ(vux::FloatToString(2.5f, 0), L"2");
    EXPECT_EQ(vux::DoubleToString(0.1, 17), L"0.10000000000000001");
    // Trailing zeros of the three digits are dropped, leaving only "1" and the exponent.
    EXPECT_EQ(vux::DoubleToString(1e100, 3), L"1e+100");
}

TEST(ConversionsTest, BoolParsingNeverFails) {
    // Only "true", "True" and "1" give true. Every other text, including "TRUE" and " true", gives
    // false instead of an error.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"true", true}, {L"True", true},   {L"1", true},  {L"TRUE", false},  {L"", false},
        {L"yes", false}, {L" true", false}, {L"0", false}, {L"false", false},
    };
    for (auto [text, expected] : cases) {
        // The target starts at the opposite of the expected value, so each case proves that a
        // value was written.
        bool value = !expected;
        EXPECT_TRUE(vux::ParseBool(text, value)) << text;
        EXPECT_EQ(value, expected) << text;
        EXPECT_EQ(vux::FromString<bool>(text, !expected), expected) << text;
    }
}

TEST(ConversionsTest, ColorParsing) {
    struct Case {
        const wchar_t* text;
        bool ok;
        vux::Color color;
    };
    const vux::Color untouched(1, 2, 3, 4);
    // Text must be exactly six or eight hex characters; any other length or a non-hex character
    // fails and leaves the colour untouched. Six characters go to RGB with alpha 255, and the two
    // extra characters set alpha. "0xFF00" has six characters and is read as the number 0x00FF00,
    // which is green.
    const Case cases[] = {
        {L"FF0000", true, {255, 0, 0, 255}},
        {L"FF000080", true, {255, 0, 0, 128}},
        {L"00ff7f", true, {0, 255, 127, 255}},
        {L"0xFF00", true, {0, 255, 0, 255}}, // six characters read as one hex number
        {L"F00", false, untouched},
        {L"FF00000", false, untouched},
        {L"GGGGGG", false, untouched},
        {L"", false, untouched},
    };
    for (const Case& c : cases) {
        vux::Color color = untouched;
        EXPECT_EQ(vux::ParseColor(c.text, color), c.ok) << c.text;
        EXPECT_EQ(color, c.color) << c.text;
    }
    // A colour built without alpha is written as six upper-case digits. Alpha 128 adds "80" at the
    // end.
    EXPECT_EQ(vux::ColorToString(vux::Color(255, 0, 10)), L"FF000A");
    EXPECT_EQ(vux::ColorToString(vux::Color(255, 0, 10, 128)), L"FF000A80");
}

TEST(ConversionsTest, CommaLists) {
    struct Case {
        const wchar_t* text;
        Items items;
    };
    // Blanks around each item are trimmed, but the tab stays. An empty item between two commas is
    // kept, while one trailing comma adds nothing and empty text adds no item.
    const Case cases[] = {
        {L"a, b ,c", {L"a", L"b", L"c"}}, {L"a,,b", {L"a", L"", L"b"}}, {L"a,b,", {L"a", L"b"}}, {L"", {}},
        {L"  one  ", {L"one"}},           {L"\tx ,y", {L"\tx", L"y"}}, // only blanks are trimmed
    };
    for (const Case& c : cases) {
        // SplitCommaList appends to the list rather than clearing it, so "kept" must remain at the
        // front.
        Items items{L"kept"};
        vux::SplitCommaList(c.text, items);
        Items expected{L"kept"};
        expected.insert(expected.end(), c.items.begin(), c.items.end());
        EXPECT_EQ(items, expected) << c.text;
    }
}

TEST(ConversionsTest, Pairs) {
    struct Case {
        const wchar_t* text;
        bool ok;
        float first;
        float second;
    };
    // Exactly two numbers separated by a comma are required, and blanks around each are allowed.
    // Three items fail and store nothing, while "7,x" has already stored 7 when the second value
    // fails.
    const Case cases[] = {
        {L"1.5,2", true, 1.5f, 2.0f}, {L" 3 , -4.5 ", true, 3.0f, -4.5f}, {L"1,2,3", false, 0.0f, 0.0f},
        {L"1", false, 0.0f, 0.0f},    {L"7,x", false, 7.0f, 0.0f}, // the first value is already stored
    };
    for (const Case& c : cases) {
        float a = 0, b = 0;
        EXPECT_EQ(vux::ParseFloatPair(c.text, a, b), c.ok) << c.text;
        EXPECT_EQ(a, c.first) << c.text;
        EXPECT_EQ(b, c.second) << c.text;
    }
    int x = 0, y = 0;
    // Integer pairs follow the same form: a blank after the comma is fine, and a single value
    // fails.
    EXPECT_TRUE(vux::ParseIntPair(L"800, 600", x, y));
    EXPECT_EQ(x, 800);
    EXPECT_EQ(y, 600);
    EXPECT_FALSE(vux::ParseIntPair(L"800", x, y));
}

TEST(ConversionsTest, TrimAndReplace) {
    EXPECT_EQ(vux::TrimWideString(L"  a b \t", L" \t"), L"a b");
    EXPECT_EQ(vux::TrimWideString(L"xxx", L"x"), L"");
    EXPECT_EQ(vux::TrimWideString(L"", L" "), L"");
    // The default trim set includes carriage return and line feed.
    EXPECT_EQ(vux::TrimWideString(L"\r\nline\n"), L"line");

    struct Case {
        const wchar_t* text;
        const wchar_t* search;
        const wchar_t* replacement;
        const wchar_t* result;
    };
    // Replacement resumes after the inserted text. So "aa" placed for each "a" doubles the text
    // without looping, an empty search text changes nothing, and an empty replacement deletes
    // every match.
    const Case cases[] = {
        {L"Hello {playername}!", L"{playername}", L"Anna", L"Hello Anna!"},
        {L"aaa", L"a", L"aa", L"aaaaaa"}, // the replacement holds the search text: no loop
        {L"abc", L"", L"x", L"abc"},
        {L"a.b.c", L".", L"", L"abc"},
        {L"none", L"z", L"y", L"none"},
    };
    for (const Case& c : cases) {
        std::wstring text = c.text;
        vux::ReplaceAllWide(text, c.search, c.replacement);
        EXPECT_EQ(text, c.result) << c.text;
    }
}

TEST(ConversionsTest, Paths) {
    // The head is everything before the first '/', and the tail is everything after it. A path
    // without '/' is all head and no tail.
    EXPECT_EQ(vux::GetPathHead(L"project/Screens/City"), L"project");
    EXPECT_EQ(vux::GetPathHead(L"framework"), L"framework");
    EXPECT_EQ(vux::GetPathTail(L"project/Screens/City"), L"Screens/City");
    EXPECT_EQ(vux::GetPathTail(L"framework"), L"");

    const std::pair<int, const wchar_t*> ends[] = {
        {1, L"City"},
        {2, L"Screens/City"},
        {3, L"project/Screens/City"},
        {5, L"project/Screens/City"},
    };
    // GetPathEnd keeps the last count parts. A count larger than the number of parts, such as 5
    // against 3, returns the whole path.
    for (auto [count, expected] : ends) EXPECT_EQ(vux::GetPathEnd(L"project/Screens/City", count), expected) << count;
    EXPECT_EQ(vux::GetPathEnd(L"City", 1), L"City");
}

TEST(ConversionsTest, NearZero) {
    EXPECT_TRUE(vux::IsNearZero(0.0f, 0.001));
    // The test takes the magnitude, so a small negative value counts as near zero.
    EXPECT_TRUE(vux::IsNearZero(-0.0009f, 0.001));
    EXPECT_FALSE(vux::IsNearZero(0.001f, 0.001));
    EXPECT_FALSE(vux::IsNearZero(-0.5f, 0.001));
}

} // namespace

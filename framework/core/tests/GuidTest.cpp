// Tests of GUIDs: text form, bad text, unique version-4 creation, comparison and the factory
#include "core/Guid.h"

#include <gtest/gtest.h>

#include <set>

#include "core/Conversions.h"
#include "core/FrameworkSingleton.h"
#include "core/posix/GuidFactoryPosix.h"

namespace {

class GuidTest : public ::testing::Test {
protected:
    // Destroys the singletons, so each test's factory is created afresh.
    void TearDown() override { vux::DestroyAllSingletons(); }
    vux::GuidFactory& factory = vux::GuidFactory::Instance();
};

TEST_F(GuidTest, ZeroGuidText) {
    const vux::Guid zero;
    EXPECT_TRUE(zero.IsZero());
    EXPECT_EQ(factory.ToString(zero), L"00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(vux::GuidToString(zero), L"00000000-0000-0000-0000-000000000000");
    // Starts non-zero so a successful parse must overwrite every field.
    vux::Guid parsed{0x12345678, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_TRUE(factory.Parse(L"00000000-0000-0000-0000-000000000000", parsed));
    EXPECT_EQ(parsed, zero);
}

TEST_F(GuidTest, WordsAreWrittenAsNumbers) {
    const vux::Guid guid{0x0A1B2C3D, 0x4E5F, 0x6071, {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9}};
    // The three words print as numbers, and the eight bytes print in order. Parsing accepts either
    // letter case, and output is always uppercase.
    EXPECT_EQ(factory.ToString(guid), L"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
    vux::Guid lower, upper;
    ASSERT_TRUE(factory.Parse(L"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9", lower));
    ASSERT_TRUE(factory.Parse(L"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9", upper));
    EXPECT_EQ(lower, guid);
    EXPECT_EQ(upper, guid);
    EXPECT_EQ(factory.ToString(lower), L"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
}

TEST_F(GuidTest, BadTextLeavesTheGuidAlone) {
    // Only the bare 36-character form with hyphens at fixed places parses; braces, a wrong length,
    // a non-hex digit or a moved separator are refused.
    const wchar_t* cases[] = {
        L"",
        L"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}",
        L"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F",   // 35 characters
        L"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F90", // 37 characters
        L"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8FG",  // not hex
        L"0A1B2C3D_4E5F-6071-8293-A4B5C6D7E8F9",  // wrong separator
        L"0A1B2C3D4-E5F-6071-8293-A4B5C6D7E8F9",  // hyphen moved
        L"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8 9",
        L"+A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9",
    };
    const vux::Guid before{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    for (const wchar_t* text : cases) {
        vux::Guid guid = before;
        EXPECT_FALSE(factory.Parse(text, guid)) << text;
        EXPECT_EQ(guid, before) << text;
    }
}

TEST_F(GuidTest, CreatedGuidsAreUniqueVersionFour) {
    std::set<std::wstring> seen;
    for (int i = 0; i < 1000; ++i) {
        vux::Guid guid;
        factory.Create(guid);
        const std::wstring text = factory.ToString(guid);
        ASSERT_EQ(text.size(), 36u);
        // Position 14 holds the version digit 4, and position 19 must be one of 8, 9, A or B.
        EXPECT_EQ(text[14], L'4') << text;
        EXPECT_NE(std::wstring(L"89AB").find(text[19]), std::wstring::npos) << text;
        EXPECT_TRUE(seen.insert(text).second) << text;
        vux::Guid back;
        ASSERT_TRUE(factory.Parse(text, back));
        EXPECT_EQ(back, guid);
        EXPECT_FALSE(guid.IsZero());
    }
}

TEST_F(GuidTest, CopyAndCompareByteForByte) {
    const vux::Guid a{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    vux::Guid b;
    vux::CopyGuid(b, a);
    EXPECT_EQ(a, b);
    // Changing only the last byte breaks equality, and the larger byte makes b the greater.
    b.Data4[7] = 12;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a < b);
}

TEST_F(GuidTest, FactoryIsASingleton) {
    EXPECT_EQ(&factory, &vux::GuidFactory::Instance());
    EXPECT_NE(dynamic_cast<vux::impl::GuidFactoryPosix*>(&factory), nullptr);
    unsigned char bytes[64] = {};
    // Fills all 64 bytes from the system source and reports success.
    EXPECT_TRUE(vux::impl::GuidFactoryPosix::ReadRandomBytes(bytes, sizeof(bytes)));
}

} // namespace

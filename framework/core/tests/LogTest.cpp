// Tests of the log: discarding without a provider, every value kind, the provider and level tags
#include "core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "core/testing/LogRecorder.h"

namespace {

TEST(LogTest, DiscardsWithoutProvider) {
    // The channel provider is expected to be unset when the test starts. Log then returns a
    // channel that discards its input, and named channels resolve to the shared null channel.
    ASSERT_EQ(vux::GetLogChannelProvider(), nullptr);
    vux::LogChannel& channel = vux::Log(vux::LogError);
    EXPECT_TRUE(channel.IsDiscarding());
    channel << L"ignored " << 5 << 2.5 << true << "narrow" << std::string("x"); // must not crash
    EXPECT_EQ(&vux::GetLogChannel("sound-debug", 0), &vux::GetNullLogChannel());
}

TEST(LogTest, AppendsEveryValueKind) {
    std::ostringstream out;
    vux::LogChannel channel(&out);
    const std::int64_t big = -9000000000LL;
    const std::uint16_t small = 7;
    const unsigned char byte = 65;
    // Wide text comes out as UTF-8. std::uint16_t and unsigned char print as numbers, so byte
    // prints 65. true prints as 1, and LogWarning prints as its value 2.
    channel << L"Größe " << std::wstring(L"\U0001F600") << L' ' << "narrow " << std::string("str") << ' ' << 42 << ' '
            << big << ' ' << small << ' ' << byte << ' ' << 2.5 << ' ' << 1.5f << ' ' << true << ' ' << vux::LogWarning;
    EXPECT_EQ(out.str(), "Größe \xF0\x9F\x98\x80 narrow str 42 -9000000000 7 65 2.5 1.5 1 2");

    out.str("");
    // One character that cannot be converted spoils the whole string: the valid a and b also
    // become "?".
    channel << std::wstring(L"ab\xD800"); // no UTF-8 form: one "?" per character
    EXPECT_EQ(out.str(), "???");

    out.str("");
    // Once discard is set, values sent to the channel leave the stream unchanged.
    channel.SetDiscard(true);
    channel << L"gone" << 1;
    EXPECT_EQ(out.str(), "");
}

TEST(LogTest, ProviderReceivesChannelAndLevel) {
    vux::test::LogRecorder recorder;
    vux::Log(vux::LogInfo) << L"first";
    vux::GetLogChannel("sound-debug", vux::LogError) << "second";
    // Level 7 has no tag, so the line starts with a single space. Log without a name always uses
    // the vux1-debug channel.
    vux::Log(7) << "untagged";
    EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{"(Info) first", "(Error) second", " untagged"}));
    EXPECT_EQ(recorder.ChannelNames(), (std::vector<std::string>{"vux1-debug", "sound-debug", "vux1-debug"}));
}

TEST(LogTest, LevelTags) {
    EXPECT_STREQ(vux::GetLogLevelTag(0), "(Info)");
    EXPECT_STREQ(vux::GetLogLevelTag(1), "(Exception)");
    EXPECT_STREQ(vux::GetLogLevelTag(2), "(Warning)");
    EXPECT_STREQ(vux::GetLogLevelTag(3), "(Error)");
    // Only levels 0 to 3 have tags. Any value above or below gives an empty string.
    EXPECT_STREQ(vux::GetLogLevelTag(4), "");
    EXPECT_STREQ(vux::GetLogLevelTag(-1), "");
}

} // namespace

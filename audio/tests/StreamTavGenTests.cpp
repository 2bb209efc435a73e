// Tests of the tavgen clip generator: deterministic clips of their length and layout, and its command line
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "testing/StreamFixtures.h"
#include "testing/TavGen.h"
#include "testing/TempFolder.h"

using Kest::test::DecodeReference;

// Each clip is encoded twice, and the two results must match byte for byte. The reference decode
// must give back the same channel count, 44100 Hz, and as many interleaved samples as were
// generated.
TEST(StreamTavGen, ClipsAreDeterministicAndKeepTheirLengthAndLayout) {
    struct Case {
        const char* what;
        TavGen::Pcm pcm;
    };
    const Case cases[] = {
        {"sine mono", TavGen::Sine(44100, 1, 440.0, 16000)},
        {"sine stereo", TavGen::Sine(12345, 2, 1000.0, 8000)},
        {"noise", TavGen::Noise(5000, 2, 12000, 3)},
        {"clicks", TavGen::Clicks(22050, 1, 4410, 20000)},
        {"silence", TavGen::Silence(4410, 2)},
        {"empty", TavGen::Silence(0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string a, b, error;
        ASSERT_TRUE(TavGen::EncodeOggVorbis(c.pcm, a, error)) << error;
        ASSERT_TRUE(TavGen::EncodeOggVorbis(c.pcm, b, error)) << error;
        EXPECT_EQ(a, b);
        int channels = 0;
        long rate = 0;
        // DecodeReference reports the channel count and the rate through its two out-parameters.
        const auto decoded = DecodeReference(a, &channels, &rate);
        EXPECT_EQ(channels, c.pcm.channels);
        EXPECT_EQ(rate, 44100);
        // Both sizes count samples across all channels, so 44100 mono frames must decode to 44100
        // samples.
        EXPECT_EQ(decoded.size(), c.pcm.samples.size());
    }
    // Seeds make different noise; the same seed the same noise.
    EXPECT_EQ(TavGen::Noise(100, 1, 1000, 1).samples, TavGen::Noise(100, 1, 1000, 1).samples);
    EXPECT_NE(TavGen::Noise(100, 1, 1000, 1).samples, TavGen::Noise(100, 1, 1000, 2).samples);
}

TEST(StreamTavGen, CommandLineWritesTheClipAndRefusesBadArguments) {
    bayvane::test::TempFolder dir;
    const std::string out = (dir.Path() / "tone.ogg").string();
    // Eight arguments, matching the count passed below.
    const char* good[] = {"tavgen", "sine", "-o", out.c_str(), "--channels", "2", "--frames", "4410"};
    EXPECT_EQ(TavGen::RunCommandLine(8, good), 0);
    std::ifstream file(out, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string expected, error;
    // The test expects the command line's defaults to produce the same bytes as Sine with 440.0
    // and 16384.
    TavGen::EncodeOggVorbis(TavGen::Sine(4410, 2, 440.0, 16384), expected, error);
    EXPECT_EQ(bytes, expected);

    const char* noOutput[] = {"tavgen", "sine"};
    const char* badKind[] = {"tavgen", "square", "-o", out.c_str()};
    const char* badValue[] = {"tavgen", "noise", "-o", out.c_str(), "--channels", "zero"};
    const char* missingValue[] = {"tavgen", "noise", "-o"};
    // Each bad argument list returns 2: no output, an unknown kind, a non-numeric value, and an
    // option with no value.
    EXPECT_EQ(TavGen::RunCommandLine(2, noOutput), 2);
    EXPECT_EQ(TavGen::RunCommandLine(4, badKind), 2);
    EXPECT_EQ(TavGen::RunCommandLine(6, badValue), 2);
    EXPECT_EQ(TavGen::RunCommandLine(3, missingValue), 2);
}

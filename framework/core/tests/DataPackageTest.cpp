// Tests of data packages: the body transform, versions, header and table errors, lookups, record streams
#include <gtest/gtest.h>

#include <zlib.h>

#include "core/DataPackage.h"
#include "core/DataPackageReader.h"
#include "core/PackageWriter.h"
#include "core/StreamUtil.h"
#include "core/testing/DataFixture.h"

namespace vux {
namespace {

using bayvane::test::TempFolder;
using test::Bytes;
using test::ReadAll;
using test::ThrownMessage;

// The 2000 repeated lines give Big.xml enough redundancy that its compressed form ends up smaller.
// The name "Grüße" checks record names that need more than one UTF-8 byte per character.
std::vector<PackageWriterEntry> SampleEntries() {
    std::string big;
    for (int i = 0; i < 2000; ++i) {
        big += "<Line>" + std::to_string(i) + "</Line>\n";
    }
    return {
        {L"Screens/Intro.xml", Bytes("<TScreen>intro</TScreen>"), true},
        {L"Screens/Intro.png", Bytes("PNGDATA-0123456789"), false},
        {L"Screens/Big.xml", Bytes(big), true},
        {L"Screens/Plain.xml", Bytes("<plain/>"), false},
        {L"Music/Theme.ogg", Bytes("OggS....."), false},
        {L"Texte/Grüße.txt", Bytes("utf-8 name"), true},
    };
}

// The package is built in memory, written to disk, and then opened from the file as a real caller
// would do.
RefCounterPtr<impl::DataPackageReader> WritePackage(const TempFolder& folder, const std::string& name,
                                                    const std::vector<PackageWriterEntry>& entries,
                                                    const PackageWriterOptions& options) {
    folder.Write(name, BuildDataPackage(entries, options));
    return RefCounterPtr<impl::DataPackageReader>(new impl::DataPackageReader(folder.Wide(name)));
}

TEST(DataPackageTest, TransformIsKeyedByPositionAndItsOwnInverse) {
    std::vector<std::uint8_t> data(64);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(i);
    }
    std::vector<std::uint8_t> whole = data;
    // Position 14 tells the transform where the first byte sits. The key word and that position
    // together choose the output.
    impl::EncodeDataPackageBytes(whole.data(), whole.size(), 0x12345678U, 14);
    EXPECT_NE(whole, data);
    // Decoding in pieces that start anywhere gives the same bytes.
    std::vector<std::uint8_t> pieces = whole;
    // The pieces are 3 + 30 + 31 = 64 bytes. Each piece's position is the previous one plus its
    // length, 14 → 17 → 47, so the output matches decoding everything in one call.
    impl::DecodeDataPackageBytes(pieces.data(), 3, 0x12345678U, 14);
    impl::DecodeDataPackageBytes(pieces.data() + 3, 30, 0x12345678U, 17);
    impl::DecodeDataPackageBytes(pieces.data() + 33, 31, 0x12345678U, 47);
    EXPECT_EQ(pieces, data);
    std::vector<std::uint8_t> otherKey = data;
    impl::EncodeDataPackageBytes(otherKey.data(), otherKey.size(), 0x12345679U, 14);
    EXPECT_NE(otherKey, whole);
}

TEST(DataPackageTest, EveryVersionReadsBack) {
    TempFolder folder;
    const auto entries = SampleEntries();
    // The resources version is stored only by version 2. Older versions report 0 even though 77
    // was asked for.
    for (std::uint32_t version = 0; version <= 2; ++version) {
        PackageWriterOptions options;
        options.version = version;
        options.keyWord = 0xA5A50000U + version;
        options.resourcesVersion = 77;
        std::string name = "v";
        name += std::to_string(version);
        name += ".pak";
        auto reader = WritePackage(folder, name, entries, options);
        EXPECT_EQ(reader->GetResourcesVersion(), version == 2 ? 77U : 0U);
        EXPECT_EQ(reader->GetKeyWord(), options.keyWord);
        ASSERT_EQ(reader->GetRecords().size(), entries.size());
        // The table starts right after the header: 10 bytes, or 14 for version 2.
        EXPECT_EQ(
            reader->GetRecords().front().offset, impl::DataPackageHeaderSize(version) + 4 + [&] {
                std::uint32_t size = 0;
                for (const auto& e : entries) {
                    size += 20 + static_cast<std::uint32_t>(WideToUtf8(e.name).size());
                }
                return size;
            }());
        for (const PackageWriterEntry& entry : entries) {
            RefCounterPtr<InputStream> stream;
            ASSERT_TRUE(reader->OpenRecord(entry.name, stream)) << WideToUtf8(entry.name);
            EXPECT_EQ(ReadAll(*stream), std::string(entry.data.begin(), entry.data.end()));
        }
    }
}

TEST(DataPackageTest, HeaderErrorsGiveExactMessages) {
    TempFolder folder;
    auto image = BuildDataPackage(SampleEntries(), PackageWriterOptions{});
    // Setting byte 5 to 3 triggers the version message, so that byte holds the version.
    image[5] = 3;
    folder.Write("future.pak", image);
    const std::wstring future = folder.Wide("future.pak");
    EXPECT_EQ(ThrownMessage([&] { impl::DataPackageReader reader(future); }),
              L"Unsupported data package version \"" + future + L"\". Version=3.");

    folder.Write("text.pak", "hello world, not a package");
    const std::wstring text = folder.Wide("text.pak");
    EXPECT_EQ(ThrownMessage([&] { impl::DataPackageReader reader(text); }),
              L"Specified stream is not a data package \"" + text + L"\".");

    // Three bytes are too few for a header, so reading ends early instead of giving the
    // not-a-package message.
    folder.Write("short.pak", "vux");
    const std::wstring shortFile = folder.Wide("short.pak");
    EXPECT_EQ(ThrownMessage([&] { impl::DataPackageReader reader(shortFile); }),
              L"Error reading stream \"" + shortFile + L"\". Unexpected end of stream.");
}

// Damaged tables end in the unexpected-end message and never allocate what
// the table merely claims.
TEST(DataPackageTest, DamagedTablesFailCleanly) {
    TempFolder folder;
    PackageWriterOptions options;
    options.version = 1;
    options.keyWord = 0x01020304U;
    const auto good = BuildDataPackage(SampleEntries(), options);

    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    } const cases[] = {
        {"cut in the table", [](std::vector<std::uint8_t>& b) { b.resize(40); }},
        {"cut in the records", [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 5); }},
        {"huge record count",
         [&](std::vector<std::uint8_t>& b) {
             // The table is stored transformed. Each planted value is therefore encoded with the
             // package key at its own file offset, so the reader decodes the planted value and not
             // noise.
             std::uint8_t word[4] = {0xFF, 0xFF, 0xFF, 0x7F};
             impl::EncodeDataPackageBytes(word, 4, options.keyWord, 10);
             std::copy(word, word + 4, b.begin() + 10);
         }},
        {"huge name length",
         [&](std::vector<std::uint8_t>& b) {
             std::uint8_t word[4] = {0xF0, 0xFF, 0xFF, 0xFF};
             impl::EncodeDataPackageBytes(word, 4, options.keyWord, 14);
             std::copy(word, word + 4, b.begin() + 14);
         }},
        {"header only", [](std::vector<std::uint8_t>& b) { b.resize(10); }},
        {"record past the end",
         [&](std::vector<std::uint8_t>& b) {
             // Offset of the first record: after count, name length,
             // "Screens/Intro.xml", flag and unpacked size.
             std::uint8_t word[4] = {0x00, 0x00, 0x00, 0x10};
             // In this version-1 package the count sits at 10, the first name length at 14, and
             // its 17 name bytes from 18. The first record's fields are then at 39 and at 43.
             impl::EncodeDataPackageBytes(word, 4, options.keyWord, 43);
             std::copy(word, word + 4, b.begin() + 43);
         }},
        {"unpacked size beyond what deflate can give",
         [&](std::vector<std::uint8_t>& b) {
             std::uint8_t word[4] = {0xF0, 0xFF, 0xFF, 0xFF};
             impl::EncodeDataPackageBytes(word, 4, options.keyWord, 39);
             std::copy(word, word + 4, b.begin() + 39);
         }},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so the damages never add up.
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        folder.Write("bad.pak", bytes);
        const std::wstring path = folder.Wide("bad.pak");
        EXPECT_EQ(ThrownMessage([&] { impl::DataPackageReader reader(path); }),
                  L"Error reading stream \"" + path + L"\". Unexpected end of stream.")
            << c.name;
    }
}

TEST(DataPackageTest, NamesMatchWithoutCaseAndWithoutExtension) {
    TempFolder folder;
    auto reader = WritePackage(folder, "p.pak", SampleEntries(), PackageWriterOptions{});
    struct Case {
        const wchar_t* asked;
        const wchar_t* found; // null: none
    } const cases[] = {
        {L"screens/intro.XML", L"Screens/Intro.xml"},
        {L"Screens/Intro", L"Screens/Intro.png"}, // ".png" sorts before ".xml"
        {L"SCREENS/PLAIN", L"Screens/Plain.xml"},
        {L"Screens/Intr", nullptr},
        {L"Screens/Intro.jpg", nullptr},
        {L"Texte/GRÜSSE", nullptr},
        {L"Texte/grüße", L"Texte/Grüße.txt"},
        {L"Music", nullptr},
    };
    // Names match without regard to case, including ü. However, "GRÜSSE" does not match "Grüße"
    // because ß is not expanded. A name without an extension takes the first record in table order
    // that has the same stem. A bare prefix or a folder name matches nothing.
    for (const Case& c : cases) {
        const impl::DataPackageRecord* record = reader->FindRecord(c.asked);
        if (c.found == nullptr) {
            EXPECT_EQ(record, nullptr) << WideToUtf8(c.asked);
        } else {
            ASSERT_NE(record, nullptr) << WideToUtf8(c.asked);
            EXPECT_EQ(record->name, c.found);
        }
    }
    // A name that isn't found leaves the stream pointer null.
    RefCounterPtr<InputStream> untouched;
    EXPECT_FALSE(reader->OpenRecord(L"nothing/here.xml", untouched));
    EXPECT_FALSE(untouched);
}

TEST(DataPackageTest, RandomAccessDependsOnStorageAndType) {
    TempFolder folder;
    const auto entries = SampleEntries();
    auto reader = WritePackage(folder, "p.pak", entries, PackageWriterOptions{});
    const std::wstring packagePath = folder.Wide("p.pak");
    struct Case {
        const wchar_t* name;
        bool randomAccess;
        std::uint32_t size;
    } const cases[] = {
        {L"Screens/Big.xml", false, static_cast<std::uint32_t>(entries[2].data.size())},
        {L"Screens/Intro.png", true, 18},
        {L"Screens/Plain.xml", false, 8},
        {L"Music/Theme.ogg", true, 9},
    };
    // Only the png and ogg records return streams with random access. The compressed Big.xml and
    // the uncompressed Plain.xml do not. Each stream's name is the package path, a '/' and the
    // record name.
    for (const Case& c : cases) {
        RefCounterPtr<InputStream> stream;
        ASSERT_TRUE(reader->OpenRecord(c.name, stream));
        EXPECT_EQ(dynamic_cast<InputRandomAccessStream*>(stream.Get()) != nullptr, c.randomAccess)
            << WideToUtf8(c.name);
        EXPECT_EQ(stream->GetSize(), c.size) << WideToUtf8(c.name);
        EXPECT_EQ(stream->GetName(), packagePath + L"/" + c.name);
    }
    const impl::DataPackageRecord* big = reader->FindRecord(L"Screens/Big.xml");
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(big->zlib);
    EXPECT_LT(big->storedSize, big->unpackedSize);
}

TEST(DataPackageTest, RecordStreamsSeekWithinTheirBounds) {
    TempFolder folder;
    auto reader = WritePackage(folder, "p.pak", SampleEntries(), PackageWriterOptions{});
    RefCounterPtr<InputStream> stream;
    ASSERT_TRUE(reader->OpenRecord(L"Screens/Intro.png", stream));
    RefCounterPtr<InputRandomAccessStream> record(&RequireRandomAccess(*stream));

    char buffer[8] = {};
    std::uint32_t got = 0;
    // The record is 18 bytes. Here origin 1 counts from the end, so -4 is position 14, and the
    // read stops after the last 4 bytes.
    record->Seek(-4, 1);
    EXPECT_EQ(record->Read(buffer, 8, got), 4U);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    // Origin 2 counts from the start and origin 0 from the current position: 3 then +1 lands on 4,
    // where "ATA" begins.
    record->Seek(3, 2);
    record->Seek(1, 0);
    EXPECT_EQ(record->Read(buffer, 3, got), 3U);
    EXPECT_EQ(std::string(buffer, 3), "ATA");

    record->Seek(18, 2); // the end itself is allowed
    EXPECT_EQ(record->Read(buffer, 8, got), 0U);
    // One byte past the end throws, and the position stays at 18.
    EXPECT_EQ(ThrownMessage([&] { record->Seek(19, 2); }),
              L"Error setting stream position \"" + record->GetName() + L"\". Unexpected end of stream.");
    EXPECT_EQ(record->GetPosition(), 18U);
}

TEST(DataPackageTest, InterleavedRecordsAndStreamsOutlivingTheReader) {
    TempFolder folder;
    auto reader = WritePackage(folder, "p.pak", SampleEntries(), PackageWriterOptions{});
    RefCounterPtr<InputStream> png;
    RefCounterPtr<InputStream> ogg;
    ASSERT_TRUE(reader->OpenRecord(L"Screens/Intro.png", png));
    ASSERT_TRUE(reader->OpenRecord(L"Music/Theme.ogg", ogg));
    // After the reader is released, both streams must still read, interleaved one byte at a time,
    // with each stream keeping its own position.
    reader.Reset(); // the streams hold the package body
    std::string a;
    std::string b;
    char c = 0;
    std::uint32_t got = 0;
    while (png->Read(&c, 1, got) == 1) {
        a += c;
        if (ogg->Read(&c, 1, got) == 1) {
            b += c;
        }
    }
    EXPECT_EQ(a, "PNGDATA-0123456789");
    EXPECT_EQ(b, "OggS.....");
}

TEST(DataPackageTest, CorruptCompressedRecordFailsOnRead) {
    std::vector<PackageWriterEntry> entries = {{L"a/b.xml", Bytes("<x>compressed</x>"), true}};
    PackageWriterOptions options;
    auto image = BuildDataPackage(entries, options);
    // Flip stored bytes of the record (its data is at the end of the file).
    image[image.size() - 6] ^= 0x55;
    image[image.size() - 9] ^= 0x55;
    TempFolder folder;
    folder.Write("z.pak", image);
    impl::DataPackageReader reader(folder.Wide("z.pak"));
    RefCounterPtr<InputStream> stream;
    ASSERT_TRUE(reader.OpenRecord(L"a/b.xml", stream));
    const std::wstring message = ThrownMessage([&] { ReadAll(*stream); });
    EXPECT_EQ(message.rfind(L"Error decompressing zip stream", 0), 0U) << WideToUtf8(message);
}

TEST(DataPackageTest, WriterPacksFolders) {
    TempFolder folder;
    folder.Write("src/Screens/Intro.xml", "<TScreen/>");
    folder.Write("src/Screens/Intro.png", "png!");
    folder.Write("src/res_version.txt", "5");
    PackageWriterOptions options;
    options.version = 2;
    options.resourcesVersion = 5;
    // The whole folder is packed, so res_version.txt becomes a record too. The png entry is stored
    // as is and the xml entry compressed.
    WriteDataPackage(folder.Wide("src"), folder.Wide("out.pak"), options);
    impl::DataPackageReader reader(folder.Wide("out.pak"));
    ASSERT_EQ(reader.GetRecords().size(), 3U);
    EXPECT_EQ(reader.GetRecords()[0].name, L"Screens/Intro.png");
    EXPECT_FALSE(reader.GetRecords()[0].zlib);
    EXPECT_EQ(reader.GetRecords()[1].name, L"Screens/Intro.xml");
    EXPECT_TRUE(reader.GetRecords()[1].zlib);
    EXPECT_EQ(reader.GetResourcesVersion(), 5U);
    RefCounterPtr<InputStream> stream;
    ASSERT_TRUE(reader.OpenRecord(L"screens/intro.xml", stream));
    EXPECT_EQ(ReadAll(*stream), "<TScreen/>");

    // The writer rejects a version above 2 before building anything.
    options.version = 3;
    EXPECT_EQ(ThrownMessage([&] { BuildDataPackage({}, options); }), L"Unsupported data package version. Version=3.");
}

TEST(DataPackageTest, MediaTypesAreNotCompressible) {
    // The extension check ignores case, so ".JPG" and ".OGV" are media as well.
    for (const wchar_t* name :
         {L"a.png", L"a.JPG", L"b/c.jpeg", L"x.jp2", L"x.jpc", L"x.j2c", L"x.pgf", L"x.ogg", L"x.OGV", L"x.pyro"}) {
        EXPECT_FALSE(IsCompressibleFileType(name)) << WideToUtf8(name);
    }
    // Only the part after the last '/' counts, so "a.png/inner" can be compressed. A name without
    // an extension, or with ".bmp", can be compressed too.
    for (const wchar_t* name : {L"a.xml", L"a.txt", L"noext", L"a.png/inner", L"a.bmp"}) {
        EXPECT_TRUE(IsCompressibleFileType(name)) << WideToUtf8(name);
    }
}

} // namespace
} // namespace vux

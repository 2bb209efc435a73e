// Building raw archives, project documents and Ogg headers for the archive tests
#include "testing/ArchiveFixtures.h"

#include <gtest/gtest.h>

namespace Kest::test {

namespace {

// Writes value as four little-endian bytes over out[at..at+3]; the string must already reach at+4,
// as operator[] neither grows nor checks it. For example, 0x01020304 becomes 04 03 02 01.
void PutWord(std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

// Each entry takes 16 bytes after the 32-byte header: the hash, a zero word, the size and the
// offset. With 2 entries and a fileSize of 40, the directory ends at 64, so the string grows to 64
// and the entries overwrite every byte the resize added.
std::string RawArchive(const std::vector<cTavFile::tEntry>& entries, std::size_t fileSize) {
    std::string out(fileSize, '\0');
    // The pattern wraps every 256 bytes, so byte 300 holds 44; any read of archive data can be
    // checked against its offset.
    for (std::size_t i = 0; i < fileSize; ++i) out[i] = static_cast<char>(i & 0xFF);
    const std::size_t directoryEnd = 32 + 16 * entries.size();
    if (out.size() < directoryEnd) out.resize(directoryEnd);
    // Zeroed after the pattern is written, so the entry count at offset 12 is the only nonzero
    // header field.
    for (std::size_t i = 0; i < 32; ++i) out[i] = '\0';
    PutWord(out, 12, static_cast<std::uint32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t at = 32 + 16 * i;
        PutWord(out, at, entries[i].hash);
        PutWord(out, at + 4, 0);
        PutWord(out, at + 8, entries[i].size);
        PutWord(out, at + 12, entries[i].offset);
    }
    return out;
}

std::string ProjectXml(const std::vector<std::string>& propertySets, const std::string& name) {
    // The name is pasted in unescaped, so it must not contain XML markup. "Project Settings"
    // always comes first, ahead of the caller's sets.
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Project>\n  <Name>" + name + "</Name>\n";
    xml +=
        "  <PropertySet><Name>Project Settings</Name><PlayerType>ProjectSettings</PlayerType>"
        "<LoadPriority>0</LoadPriority></PropertySet>\n";
    // Each string is the inner XML of one PropertySet; the caller writes its Name and PlayerType.
    for (const std::string& set : propertySets) xml += "  <PropertySet>" + set + "</PropertySet>\n";
    xml += "</Project>\n";
    return xml;
}

// The bus chain runs Sfx, Sfx Bus, Master Bus, Master Bus Bus. Each extra string is appended at
// the end of its property set, so it can add keys but cannot change the ones before it.
std::string ClickProject(const std::string& loopBoxExtra, const std::string& resourceExtra) {
    return ProjectXml({
        "<Name>Master Bus Bus</Name><PlayerType>Bus</PlayerType>",
        "<Name>Master Bus</Name><PlayerType>MixerChannel</PlayerType><ChildName>Master Bus Bus</ChildName>",
        "<Name>Sfx Bus</Name><PlayerType>Bus</PlayerType><OutputBusMixerChannel>Master Bus</OutputBusMixerChannel>",
        "<Name>Sfx</Name><PlayerType>MixerChannel</PlayerType><ChildName>Sfx Bus</ChildName>",
        "<Name>Click Resource</Name><PlayerType>SampleResource</PlayerType><Url>click.ogg</Url>" + resourceExtra,
        "<Name>Click</Name><PlayerType>LoopBox</PlayerType><ResourceName>Click Resource</ResourceName>"
        "<OutputBusMixerChannel>Sfx</OutputBusMixerChannel>" +
            loopBoxExtra,
    });
}

// Builds a 28-byte page header: "OggS", 22 zero bytes, one segment and a lacing value of 30. Then
// a 30-byte packet follows, so the result is 58 bytes. The page checksum and serial fields stay
// zero.
std::string OggHeader(std::uint32_t rate, std::uint8_t channels) {
    std::string page = "OggS";
    page += std::string(22, '\0');
    page += '\x01'; // one segment
    page += '\x1E'; // of 30 bytes
    std::string packet = "\x01vorbis";
    packet += std::string(4, '\0'); // version
    packet += static_cast<char>(channels);
    // The rate goes in little-endian at packet bytes 12 to 15, after the 7-byte "\x01vorbis", the
    // 4-byte version and the channel byte at 11. For example, 44100 gives 44 AC 00 00.
    for (int i = 0; i < 4; ++i) packet += static_cast<char>((rate >> (8 * i)) & 0xFF);
    packet += std::string(30 - packet.size(), '\0');
    return page + packet;
}

// Each packer error becomes a nonfatal failure, so the test goes on and gets whatever the packer
// left in archive.
std::string PackOrFail(const std::string& archiveFileName, const std::string& projectXml,
                       const std::vector<TavPack::Resource>& resources) {
    std::string archive;
    TavPack::Report report;
    if (!TavPack::PackArchive(archiveFileName, projectXml, resources, archive, report)) {
        for (const std::string& error : report.errors) ADD_FAILURE() << "tavpack: " << error;
    }
    return archive;
}

} // namespace Kest::test

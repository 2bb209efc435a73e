// Paths of player data files, their compressed header, and loading and saving them safely
#include "core/PlayerData.h"

#include "core/BytesInputStream.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/PlayerManager.h"
#include "core/SafeFileWriter.h"
#include "core/StreamUtil.h"
#include "core/XmlFactory.h"
#include "core/XmlNode.h"
#include "core/ZlibStream.h"

#include <cstring>
#include <sstream>
#include <vector>

namespace vux {

namespace {

// Five magic bytes, then one version byte, then a four-byte length, so kHeaderSize is 5 + 1 + 4 =
// 10.
constexpr char kMagic[5] = {'v', 'u', 'x', 'p', 'd'};
constexpr std::uint8_t kFormatVersion = 1;
constexpr std::uint32_t kHeaderSize = 10;
// zlib cannot expand data by more than about 1032 to 1; a declared length
// beyond that cannot be real and would only make the reader allocate it.
constexpr std::uint64_t kMaxExpansion = 1032;
// Added to the bound so that a tiny compressed body can still declare a short text; with 100
// compressed bytes the largest length accepted is 100 * 1032 + 1024 = 104224.
constexpr std::uint64_t kExpansionSlack = 1024;

} // namespace

std::wstring GetPlayerFolder(const Guid& playerId) {
    // The default player has the all-zero GUID, so its folder is named by that GUID like every
    // other player's.
    return PlayerManager::Instance().GetUserDataFolder() + L"/" + GuidToString(playerId);
}

std::wstring GetPlayerFolder(const Player& player) { return GetPlayerFolder(player.GetId()); }

std::wstring GetPlayerDataPath(const Guid& playerId, const std::wstring& name) {
    return GetPlayerFolder(playerId) + L"/" + name + L".dat";
}

std::wstring GetPlayerDataPath(const Player& player, const std::wstring& name) {
    return GetPlayerDataPath(player.GetId(), name);
}

bool PlayerDataExists(const Player& player, const std::wstring& name) {
    return FileSystem::Instance().Exists(GetPlayerDataPath(player, name));
}

void DeletePlayerData(const Player& player, const std::wstring& name) {
    FileSystem::Instance().RemoveFile(GetPlayerDataPath(player, name));
}

void RemovePlayerFolder(const Player& player) { FileSystem::Instance().RemoveDirectoryTree(GetPlayerFolder(player)); }

namespace {

// Returns true for the compressed form and gives its declared length.
bool ReadPlayerDataHeader(InputRandomAccessStream& file, std::uint32_t& length) {
    char magic[sizeof(kMagic)] = {};
    std::uint32_t bytesRead = 0;
    file.Read(magic, sizeof(magic), bytesRead);
    // A file shorter than the magic, or starting with other bytes, is not an error here: the
    // caller reads it as plain XML.
    if (bytesRead != sizeof(magic) || std::memcmp(magic, kMagic, sizeof(magic)) != 0) return false;

    std::vector<std::uint8_t> version;
    ReadStreamBytes(file, 1, version);
    // Once the magic matches, the file is taken as compressed data, so an unknown version throws
    // instead of falling back to XML parsing.
    if (version[0] != kFormatVersion) {
        std::wostringstream message;
        message << L"Unsupported player data format version \"" << file.GetName() << L"\". Version="
                << static_cast<unsigned>(version[0]) << L".";
        throw PlayerDataFormatError(message.str());
    }
    length = ReadStreamUInt32(file);
    return true;
}

void WritePlayerDataHeader(OutputStream& file, std::uint32_t length) {
    std::uint8_t header[kHeaderSize];
    std::memcpy(header, kMagic, sizeof(kMagic));
    header[5] = kFormatVersion;
    // Least significant byte first, so the length 0x00012345 is written as 45 23 01 00.
    for (int i = 0; i < 4; ++i) header[6 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    file.Write(header, kHeaderSize);
}

} // namespace

namespace {

void LoadPlayerDataFrom(RefCounterPtr<InputRandomAccessStream> file, RefCounterPtr<XmlNode>& root) {
    std::uint32_t length = 0;
    if (ReadPlayerDataHeader(*file, length)) {
        // Everything after the ten header bytes is the zlib body; the product below is computed in
        // 64 bits, so it cannot wrap for any 32-bit file size.
        const std::uint64_t compressed = file->GetSize() - kHeaderSize;
        // A declared length beyond the possible expansion is reported as a truncated stream before
        // any buffer of that size is requested.
        if (length > compressed * kMaxExpansion + kExpansionSlack) RaiseUnexpectedEndOfStream(*file);
        RefCounterPtr<InputStream> text;
        MakeZlibInputStream(text, file.Get(), length);
        XmlFactory::LoadFromStream(*text, root);
        return;
    }
    // The header check has already consumed bytes, so the stream goes back to its first byte
    // before the XML parser reads it.
    file->Seek(0, 2);
    XmlFactory::LoadFromStream(*file, root);
}

} // namespace

void LoadPlayerData(const Guid& playerId, const std::wstring& name, RefCounterPtr<XmlNode>& root) {
    RefCounterPtr<InputRandomAccessStream> file;
    FileSystem::Instance().OpenRead(GetPlayerDataPath(playerId, name), file);
    LoadPlayerDataFrom(file, root);
}

void LoadPlayerDataBytes(const std::wstring& name, const std::string& bytes, RefCounterPtr<XmlNode>& root) {
    // Memory bytes go through the same header check and bound as files on disk, with name used
    // only in messages.
    LoadPlayerDataFrom(MakeRef<BytesInputStream>(name, bytes), root);
}

void LoadPlayerData(const Player& player, const std::wstring& name, RefCounterPtr<XmlNode>& root) {
    LoadPlayerData(player.GetId(), name, root);
}

namespace {

void WritePlayerData(const Guid& playerId, const std::wstring& name, const RefCounterPtr<XmlNode>& root,
                     const std::function<void()>& beforeReplace) {
    // The folder may not exist yet for a new player, and SafeFileWriter needs it to create its
    // temporary file.
    FileSystem::Instance().CreateDirectories(GetPlayerFolder(playerId));
    SafeFileWriter writer(GetPlayerDataPath(playerId, name));
    OutputRandomAccessStream& file = writer.GetStream();

    if (PlayerManager::Instance().IsCompressionEnabled()) {
        // Room is left for the header, whose length is known only after the whole XML text has
        // gone through the zip stream.
        file.Seek(static_cast<std::int32_t>(kHeaderSize), 2);
        RefCounterPtr<impl::ZlibOutputStream> zip;
        MakeZlibOutputStream(zip, &file);
        XmlFactory::SaveToStream(*zip, *root);
        // The header declares the uncompressed text length, which is the figure the reader passes
        // to the zlib input stream.
        const std::uint32_t length = zip->GetSize();
        zip->Finish();
        // The zip stream is finished and released before the writer seeks back, so its output is
        // complete before the header overwrites the first ten bytes.
        zip.Reset();
        file.Seek(0, 2);
        WritePlayerDataHeader(file, length);
    } else {
        XmlFactory::SaveToStream(file, *root);
    }
    // Until Commit, the previous file stays untouched; an exception before this line leaves it as
    // it was.
    writer.Commit(beforeReplace);
}

} // namespace

void SavePlayerData(const Guid& playerId, const std::wstring& name, const RefCounterPtr<XmlNode>& root) {
    // No callback is passed; this overload only replaces the file.
    WritePlayerData(playerId, name, root, {});
}

void SavePlayerData(const Player& player, const std::wstring& name, const RefCounterPtr<XmlNode>& root,
                    const std::function<void()>& beforeReplace) {
    WritePlayerData(player.GetId(), name, root, beforeReplace);
}

void SavePlayerData(const Player& player, const std::wstring& name, const RefCounterPtr<XmlNode>& root) {
    SavePlayerData(player.GetId(), name, root);
}

} // namespace vux

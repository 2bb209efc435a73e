// Reading a data package's header and record table, and the body's position-keyed byte transform
#include "core/DataPackage.h"

#include <array>
#include <cstring>
#include <sstream>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Stream.h"
#include "core/StreamUtil.h"

namespace vux {
namespace impl {

namespace {

// Integer finaliser with good avalanche; the keystream for four consecutive
// bytes comes from one word, so the transform costs one hash per 4 bytes.
std::uint32_t MixWord(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

std::uint32_t KeystreamWord(std::uint32_t keyWord, std::uint32_t wordIndex) {
    return MixWord(keyWord ^ MixWord(wordIndex * 0x9E3779B9U + 0x632BE5ABU));
}

// Smallest entry of the record table: name length, flag, three sizes.
constexpr std::uint32_t kMinRecordEntrySize = 20;

// Deflate cannot shrink data by more than about 1032:1; a larger claimed
// unpacked size marks a damaged table and would only cause huge allocations.
constexpr std::uint64_t kMaxDeflateRatio = 1040;

std::uint32_t RemainingBytes(InputStream& stream) {
    const std::uint32_t size = stream.GetSize();
    const std::uint32_t position = stream.GetPosition();
    return size > position ? size - position : 0;
}

} // namespace

void DecodeDataPackageBytes(void* bytes, std::size_t count, std::uint32_t keyWord, std::uint32_t fileOffset) {
    auto* data = static_cast<std::uint8_t*>(bytes);
    std::uint32_t position = fileOffset;
    std::uint32_t word = KeystreamWord(keyWord, position >> 2);
    for (std::size_t i = 0; i < count; ++i, ++position) {
        const std::uint32_t lane = position & 3U;
        if (lane == 0 && i != 0) {
            word = KeystreamWord(keyWord, position >> 2);
        }
        data[i] = static_cast<std::uint8_t>(data[i] ^ ((word >> (lane * 8)) & 0xFFU));
    }
}

DataPackageHeader ReadDataPackageHeader(InputStream& stream) {
    std::vector<std::uint8_t> magic;
    ReadStreamBytes(stream, sizeof(kDataPackageMagic), magic);
    if (std::memcmp(magic.data(), kDataPackageMagic, sizeof(kDataPackageMagic)) != 0) {
        throw Exception(L"Specified stream is not a data package \"" + stream.GetName() + L"\".");
    }
    std::vector<std::uint8_t> versionByte;
    ReadStreamBytes(stream, 1, versionByte);
    DataPackageHeader header;
    header.version = versionByte[0];
    if (header.version > kDataPackageMaxVersion) {
        std::wostringstream message;
        message << L"Unsupported data package version \"" << stream.GetName() << L"\". Version=" << header.version
                << L".";
        throw Exception(message.str());
    }
    header.keyWord = ReadStreamUInt32(stream);
    header.resourcesVersion = header.version >= 2 ? ReadStreamUInt32(stream) : 0;
    return header;
}

void ReadDataPackageHeader(InputStream& stream, std::uint32_t& keyWord, std::uint32_t& resourcesVersion) {
    const DataPackageHeader header = ReadDataPackageHeader(stream);
    keyWord = header.keyWord;
    resourcesVersion = header.resourcesVersion;
}

void ReadDataPackageRecordTable(InputStream& body, std::vector<DataPackageRecord>& records) {
    const std::uint32_t count = ReadStreamUInt32(body);
    records.clear();
    const std::uint32_t fileSize = body.GetSize();
    if (count > RemainingBytes(body) / kMinRecordEntrySize) {
        RaiseUnexpectedEndOfStream(body);
    }
    records.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        DataPackageRecord record;
        const std::uint32_t nameLength = ReadStreamUInt32(body);
        if (nameLength > RemainingBytes(body)) {
            RaiseUnexpectedEndOfStream(body);
        }
        std::string name;
        ReadStreamString(body, nameLength, name);
        record.name = Utf8ToWide(name);
        record.zlib = ReadStreamUInt32(body) != 0;
        record.unpackedSize = ReadStreamUInt32(body);
        record.offset = ReadStreamUInt32(body);
        record.storedSize = ReadStreamUInt32(body);
        // A record must lie inside the file, and a compressed one cannot
        // claim more than deflate can produce from its stored bytes.
        const std::uint64_t end = static_cast<std::uint64_t>(record.offset) + record.storedSize;
        if (end > fileSize ||
            (record.zlib &&
             record.unpackedSize > static_cast<std::uint64_t>(record.storedSize) * kMaxDeflateRatio + 64)) {
            RaiseUnexpectedEndOfStream(body);
        }
        records.push_back(std::move(record));
    }
}

} // namespace impl

bool IsCompressibleFileType(const std::wstring& name) {
    static const std::array<const wchar_t*, 10> kMediaTypes = {L"png", L"jpg", L"jpeg", L"jp2", L"jpc",
                                                               L"j2c", L"pgf", L"ogg",  L"ogv", L"pyro"};
    const std::size_t dot = name.find_last_of(L"./\\");
    if (dot == std::wstring::npos || name[dot] != L'.') {
        return true;
    }
    const std::wstring extension = ToLowerWide(name.substr(dot + 1));
    for (const wchar_t* media : kMediaTypes) {
        if (extension == media) {
            return false;
        }
    }
    return true;
}

} // namespace vux

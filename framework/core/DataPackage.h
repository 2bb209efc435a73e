#pragma once
// Data package (.pak) file format: a plain header, then a body passed through
// a position-keyed byte transform that holds the record table and the records.
//
// Layout (little-endian 32-bit words, offsets from the start of the file):
//   0  "vuxpk"   5  version byte (0, 1 or 2)   6  key word
//   10 resources version (version 2 only)      10/14 body

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vux {

class InputStream;

namespace impl {

inline constexpr char kDataPackageMagic[5] = {'v', 'u', 'x', 'p', 'k'};
inline constexpr std::uint32_t kDataPackageMaxVersion = 2;

struct DataPackageHeader {
    std::uint32_t version = 0;
    std::uint32_t keyWord = 0;
    std::uint32_t resourcesVersion = 0;
};

// Byte count of the plain header for a given format version.
inline constexpr std::uint32_t DataPackageHeaderSize(std::uint32_t version) { return version >= 2 ? 14u : 10u; }

struct DataPackageRecord {
    std::wstring name;
    bool zlib = false;
    std::uint32_t unpackedSize = 0;
    std::uint32_t offset = 0;
    std::uint32_t storedSize = 0;
};

// The body transform. It is its own inverse, so the package writer encodes
// with the same call. `fileOffset` is the absolute offset of bytes[0].
void DecodeDataPackageBytes(void* bytes, std::size_t count, std::uint32_t keyWord, std::uint32_t fileOffset);
inline void EncodeDataPackageBytes(void* bytes, std::size_t count, std::uint32_t keyWord, std::uint32_t fileOffset) {
    DecodeDataPackageBytes(bytes, count, keyWord, fileOffset);
}

// Reads magic, version, key word and (version 2) resources version from a
// plain stream positioned at the start of the package.
void ReadDataPackageHeader(InputStream& stream, std::uint32_t& keyWord, std::uint32_t& resourcesVersion);
DataPackageHeader ReadDataPackageHeader(InputStream& stream);

// Reads the record table from the (decoded) body stream, replacing `records`.
void ReadDataPackageRecordTable(InputStream& body, std::vector<DataPackageRecord>& records);

} // namespace impl

// False for media types (png, jpg, jpeg, jp2, jpc, j2c, pgf, ogg, ogv, pyro),
// which are handed out with random access; true for every other name.
bool IsCompressibleFileType(const std::wstring& name);

} // namespace vux

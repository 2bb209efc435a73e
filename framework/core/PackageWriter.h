#pragma once
// Writes data packages (.pak) that the package reader accepts. Used by the
// package-writer tool and by tests; the game itself never writes packages.

#include <cstdint>
#include <string>
#include <vector>

namespace vux {

struct PackageWriterEntry {
    std::wstring name; // record name, "/"-separated, e.g. "Screens/Intro.xml"
    std::vector<std::uint8_t> data;
    bool compress = false; // stored as one zlib stream
};

struct PackageWriterOptions {
    std::uint32_t version = 2; // 0, 1 or 2
    std::uint32_t keyWord = 0x7A3C91E5U;
    std::uint32_t resourcesVersion = 0; // written by version 2 only
    bool compress = true;               // zlib for every non-media record of a folder
};

// The complete package image, records in the given order.
std::vector<std::uint8_t> BuildDataPackage(const std::vector<PackageWriterEntry>& entries,
                                           const PackageWriterOptions& options);

// Every file below `folder`, recursively, sorted by name; names are relative
// to the folder. Media files are never compressed.
std::vector<PackageWriterEntry> CollectPackageEntries(const std::wstring& folder, bool compress);

// Packs `folder` into `packagePath`.
void WriteDataPackage(const std::wstring& folder, const std::wstring& packagePath, const PackageWriterOptions& options);

// Writes raw bytes to a file (created or truncated).
void WriteFileBytes(const std::wstring& path, const std::vector<std::uint8_t>& bytes);

} // namespace vux

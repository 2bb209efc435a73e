// Writing data packages: collecting a folder's files, deflating records and the encoded body
#include "core/PackageWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <sstream>

#include "core/Conversions.h"
#include "core/DataPackage.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/StreamUtil.h"

namespace vux {

namespace {

// Bytes are written least significant first: 0x01020304 is appended as 04 03 02 01.
void PutUInt32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFU));
    }
}

// Every length, offset and size in a package is stored in 32 bits; a larger value throws and names
// the item.
std::uint32_t CheckedSize(std::uint64_t size, const std::wstring& what) {
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        throw Exception(L"Data package is too large: " + what + L".");
    }
    return static_cast<std::uint32_t>(size);
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data, const std::wstring& name) {
    // compressBound gives zlib's worst-case output size, so one compress2 call always has room.
    // The buffer is then trimmed to the real length.
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> packed(length);
    const int status = compress2(packed.data(), &length, data.data(), static_cast<uLong>(data.size()), 6);
    if (status != Z_OK) {
        throw Exception(L"Error compressing data package record \"" + name + L"\". Zip error: " +
                        Utf8ToWide(zError(status)));
    }
    packed.resize(length);
    return packed;
}

// Subfolders recurse with their path as the prefix, and names are joined with "/" whatever
// separator the file system uses.
void CollectFolder(const std::wstring& folder, const std::wstring& prefix, bool compress,
                   std::vector<PackageWriterEntry>& entries) {
    FileSystem& fs = FileSystem::Instance();
    RefCounterPtr<DirectoryEnumerator> enumerator;
    fs.EnumerateDirectory(folder, enumerator);
    RefCounterPtr<DirectoryEntry> entry;
    while (enumerator->Next(entry)) {
        const std::wstring name = prefix.empty() ? entry->name : prefix + L"/" + entry->name;
        if (entry->isDirectory) {
            CollectFolder(entry->fullPath, name, compress, entries);
            continue;
        }
        RefCounterPtr<InputRandomAccessStream> file;
        fs.OpenRead(entry->fullPath, file);
        PackageWriterEntry record;
        record.name = name;
        ReadStreamBytes(*file, file->GetSize(), record.data);
        // Records are compressed only when compression is asked for and IsCompressibleFileType
        // accepts the name.
        record.compress = compress && IsCompressibleFileType(name);
        entries.push_back(std::move(record));
    }
}

} // namespace

std::vector<std::uint8_t> BuildDataPackage(const std::vector<PackageWriterEntry>& entries,
                                           const PackageWriterOptions& options) {
    // A version above the reader's maximum is rejected before any record is read or compressed.
    if (options.version > impl::kDataPackageMaxVersion) {
        std::wostringstream message;
        message << L"Unsupported data package version. Version=" << options.version << L".";
        throw Exception(message.str());
    }
    // Each item keeps the UTF-8 name, a pointer into the caller's entries (which must outlive this
    // call), and the deflated bytes when zlib is used.
    struct Prepared {
        std::string name;
        const std::vector<std::uint8_t>* data;
        std::vector<std::uint8_t> packed;
        bool zlib;
        std::uint32_t offset = 0;
    };
    std::vector<Prepared> prepared;
    prepared.reserve(entries.size());
    // The table starts with a 4-byte record count. Each record adds five 32-bit fields (20 bytes)
    // plus its name bytes; for example, "a.txt" adds 25.
    std::uint64_t tableSize = 4;
    for (const PackageWriterEntry& entry : entries) {
        Prepared item{WideToUtf8(entry.name), &entry.data, {}, entry.compress};
        // The original size is checked before compressing, since it is stored as a 32-bit field.
        CheckedSize(entry.data.size(), entry.name);
        if (item.zlib) {
            item.packed = Deflate(entry.data, entry.name);
        }
        tableSize += 20 + item.name.size();
        prepared.push_back(std::move(item));
    }

    const std::uint32_t headerSize = impl::DataPackageHeaderSize(options.version);
    // Offsets count from the start of the image. The record bodies follow the header and table in
    // record order.
    std::uint64_t cursor = headerSize + tableSize;
    for (Prepared& item : prepared) {
        item.offset = CheckedSize(cursor, L"record offset");
        cursor += item.zlib ? item.packed.size() : item.data->size();
    }
    // The end of the last record must also fit in 32 bits.
    CheckedSize(cursor, L"package size");

    std::vector<std::uint8_t> image(impl::kDataPackageMagic, impl::kDataPackageMagic + sizeof(impl::kDataPackageMagic));
    image.push_back(static_cast<std::uint8_t>(options.version));
    PutUInt32(image, options.keyWord);
    if (options.version >= 2) {
        PutUInt32(image, options.resourcesVersion);
    }
    image.reserve(static_cast<std::size_t>(cursor));
    // The record count is written before any table entry, which holds the name length, name, zlib
    // flag, original size, offset and stored size.
    PutUInt32(image, static_cast<std::uint32_t>(prepared.size()));
    for (const Prepared& item : prepared) {
        PutUInt32(image, static_cast<std::uint32_t>(item.name.size()));
        image.insert(image.end(), item.name.begin(), item.name.end());
        PutUInt32(image, item.zlib ? 1U : 0U);
        PutUInt32(image, static_cast<std::uint32_t>(item.data->size()));
        PutUInt32(image, item.offset);
        PutUInt32(image, static_cast<std::uint32_t>(item.zlib ? item.packed.size() : item.data->size()));
    }
    // The bodies are appended in the same order the offsets were assigned, so each offset points
    // at its own record.
    for (const Prepared& item : prepared) {
        const std::vector<std::uint8_t>& stored = item.zlib ? item.packed : *item.data;
        image.insert(image.end(), stored.begin(), stored.end());
    }
    // Only the bytes after the header are encoded with the key word; the header stays readable as
    // written. The header size is passed along with them.
    impl::EncodeDataPackageBytes(image.data() + headerSize, image.size() - headerSize, options.keyWord, headerSize);
    return image;
}

std::vector<PackageWriterEntry> CollectPackageEntries(const std::wstring& folder, bool compress) {
    std::vector<PackageWriterEntry> entries;
    CollectFolder(folder, L"", compress, entries);
    // Sorting by name makes the output independent of the order the directory enumerates files.
    std::sort(entries.begin(), entries.end(),
              [](const PackageWriterEntry& a, const PackageWriterEntry& b) { return a.name < b.name; });
    return entries;
}

void WriteDataPackage(const std::wstring& folder, const std::wstring& packagePath,
                      const PackageWriterOptions& options) {
    WriteFileBytes(packagePath, BuildDataPackage(CollectPackageEntries(folder, options.compress), options));
}

void WriteFileBytes(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
    RefCounterPtr<OutputRandomAccessStream> file;
    FileSystem::Instance().OpenWrite(path, true, file);
    // An empty byte vector still creates or truncates the file; only the write is skipped.
    if (!bytes.empty()) {
        file->Write(bytes.data(), CheckedSize(bytes.size(), path));
    }
}

} // namespace vux

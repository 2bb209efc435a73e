// Opening a data package, indexing its records without regard to case and opening record streams
#include "core/DataPackageReader.h"

#include "core/Conversions.h"
#include "core/DataPackageEncoderInputStream.h"
#include "core/DataPackageRecordStream.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/StreamUtil.h"
#include "core/ZlibStream.h"

namespace vux::impl {

namespace {

// True only when the last dot, slash or backslash is a dot, so a dot in a folder name such as
// "a.b/c" does not count as an extension.
bool HasExtension(const std::wstring& name) {
    const std::size_t last = name.find_last_of(L"./\\");
    return last != std::wstring::npos && name[last] == L'.';
}

} // namespace

DataPackageReader::DataPackageReader(const std::wstring& path) : m_path(path) {
    RefCounterPtr<InputRandomAccessStream> file;
    FileSystem::Instance().OpenRead(m_path, file);
    ReadDataPackageHeader(*file, m_keyWord, m_resourcesVersion);
    // The body stream shares the file's position, so the record table is read from just after the
    // header and decoded by its absolute offsets.
    m_body.Reset(new DataPackageEncoderInputStream(file.Get(), m_keyWord));
    ReadDataPackageRecordTable(*m_body, m_records);
    // The index is built only after the whole table is read; when two names differ only in case,
    // the later record replaces the earlier one in the index.
    BuildIndex();
    Log(0) << L"Game data package opened. Path: " << m_path;
}

DataPackageReader::~DataPackageReader() {
    m_body.Reset(nullptr);
    m_index.clear();
    m_records.clear();
    Log(0) << L"Game data package closed. Path: " << m_path;
}

void DataPackageReader::BuildIndex() {
    m_index.clear();
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        m_index[ToLowerWide(m_records[i].name)] = i;
    }
}

const DataPackageRecord* DataPackageReader::FindRecord(const std::wstring& name) const {
    const std::wstring key = ToLowerWide(name);
    // For a name without an extension, lower_bound on "name." finds the smallest key that starts
    // with it, so "Logo" matches "logo.jpg" ahead of "logo.png". A record named exactly "logo" is
    // found only when no "logo.*" record exists.
    if (!HasExtension(key)) {
        const std::wstring prefix = key + L".";
        const auto candidate = m_index.lower_bound(prefix);
        if (candidate != m_index.end() && candidate->first.compare(0, prefix.size(), prefix) == 0) {
            return &m_records[candidate->second];
        }
    }
    const auto exact = m_index.find(key);
    return exact != m_index.end() ? &m_records[exact->second] : nullptr;
}

bool DataPackageReader::OpenRecord(const std::wstring& name, RefCounterPtr<InputStream>& out) {
    const DataPackageRecord* record = FindRecord(name);
    if (record == nullptr) {
        return false;
    }
    // Every record stream reads through the one body stream and seeks it before each read, so
    // several records can be open at the same time.
    RefCounterPtr<InputRandomAccessStream> stream(new DataPackageRecordStream(m_body.Get(), *record));
    // Compressed records are inflated up to unpackedSize. Stored records of non-media types are
    // handed out without random access, and media types keep seeking.
    if (record->zlib) {
        MakeZlibInputStream(out, stream.Get(), record->unpackedSize);
    } else if (IsCompressibleFileType(record->name)) {
        HideRandomAccess(stream.Get(), out);
    } else {
        out = stream;
    }
    return true;
}

} // namespace vux::impl

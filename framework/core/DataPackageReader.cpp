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

bool HasExtension(const std::wstring& name) {
    const std::size_t last = name.find_last_of(L"./\\");
    return last != std::wstring::npos && name[last] == L'.';
}

} // namespace

DataPackageReader::DataPackageReader(const std::wstring& path) : path_(path) {
    RefCounterPtr<InputRandomAccessStream> file;
    FileSystem::Instance().OpenRead(path_, file);
    ReadDataPackageHeader(*file, keyWord_, resourcesVersion_);
    body_.Reset(new DataPackageEncoderInputStream(file.Get(), keyWord_));
    ReadDataPackageRecordTable(*body_, records_);
    BuildIndex();
    Log(0) << L"Game data package opened. Path: " << path_;
}

DataPackageReader::~DataPackageReader() {
    body_.Reset(nullptr);
    index_.clear();
    records_.clear();
    Log(0) << L"Game data package closed. Path: " << path_;
}

void DataPackageReader::BuildIndex() {
    index_.clear();
    for (std::size_t i = 0; i < records_.size(); ++i) {
        index_[ToLowerWide(records_[i].name)] = i;
    }
}

const DataPackageRecord* DataPackageReader::FindRecord(const std::wstring& name) const {
    const std::wstring key = ToLowerWide(name);
    if (!HasExtension(key)) {
        const std::wstring prefix = key + L".";
        const auto candidate = index_.lower_bound(prefix);
        if (candidate != index_.end() && candidate->first.compare(0, prefix.size(), prefix) == 0) {
            return &records_[candidate->second];
        }
    }
    const auto exact = index_.find(key);
    return exact != index_.end() ? &records_[exact->second] : nullptr;
}

bool DataPackageReader::OpenRecord(const std::wstring& name, RefCounterPtr<InputStream>& out) {
    const DataPackageRecord* record = FindRecord(name);
    if (record == nullptr) {
        return false;
    }
    RefCounterPtr<InputRandomAccessStream> stream(new DataPackageRecordStream(body_.Get(), *record));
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

#pragma once
// An open data package: header, record table and a case-insensitive index of records

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/DataPackage.h"
#include "core/RefCounter.h"
#include "core/Stream.h"

namespace vux::impl {

class DataPackageEncoderInputStream;

// An open data package: header, record table and a case-insensitive index.
// Record streams hold the body stream, not the reader, so they stay readable
// after the reader is gone.
class DataPackageReader : public RefCounter {
public:
    explicit DataPackageReader(const std::wstring& path);
    ~DataPackageReader() override;

    DataPackageReader(const DataPackageReader&) = delete;
    DataPackageReader& operator=(const DataPackageReader&) = delete;

    // False when no record matches (out is left unchanged).
    bool OpenRecord(const std::wstring& name, RefCounterPtr<InputStream>& out);

    // A name without an extension finds the alphabetically first record with
    // that name and any extension.
    const DataPackageRecord* FindRecord(const std::wstring& name) const;

    const std::wstring& GetPath() const { return m_path; }
    std::uint32_t GetKeyWord() const { return m_keyWord; }
    std::uint32_t GetResourcesVersion() const { return m_resourcesVersion; }
    const std::vector<DataPackageRecord>& GetRecords() const { return m_records; }

private:
    void BuildIndex();

    std::wstring m_path;
    RefCounterPtr<DataPackageEncoderInputStream> m_body;
    std::uint32_t m_keyWord = 0;
    std::uint32_t m_resourcesVersion = 0;
    std::vector<DataPackageRecord> m_records;
    std::map<std::wstring, std::size_t> m_index;
};

} // namespace vux::impl

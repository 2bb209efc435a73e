#pragma once
// Writes balance-tracking records to one per-user file and keeps this installation's user id

#include "core/ApplicationDataStorage.h"
#include "core/BalanceTrackingRecord.h"
#include "core/FrameworkSingleton.h"
#include "core/Guid.h"

#include <fstream>
#include <memory>
#include <string>

namespace vux {

// Writes balance-tracking records as ";"-separated lines of one file in the
// per-user "BalanceTracking" folder and keeps the id of this installation's user.
// While disabled every record is dropped without a trace.
class BalanceTrackingStorage : public FrameworkSingleton, public ApplicationDataStorageEventSink {
public:
    static BalanceTrackingStorage& Instance();

    BalanceTrackingStorage();
    ~BalanceTrackingStorage() override;

    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }

    void SetTablesPrefix(const std::wstring& prefix);
    const std::wstring& GetTablesPrefix() const { return m_tablesPrefix; }

    // The first record after opening truncates the file; each line is flushed.
    void AddRecord(const BalanceTrackingRecord& record);

    // While enabled, a zero id is first read from "UserId.txt" or created there.
    const Guid& GetUserId();

    // The next record opens the file again and truncates it.
    void CloseFile();

    void ApplicationDataLocationChanged(ApplicationDataStorage& storage) override;

private:
    void LoadOrCreateUserId();

    bool m_enabled = false;
    std::wstring m_tablesPrefix;
    std::unique_ptr<std::ofstream> m_file;
    Guid m_userId{};
};

std::wstring GetBalanceTrackingFolder();
std::wstring GetBalancingDataPath();
std::wstring GetBalanceTrackingUserIdPath();

} // namespace vux

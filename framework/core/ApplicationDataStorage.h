#pragma once
// The per-user folder for everything the program writes for its user, and its change events

#include <string>

#include "core/EventSource.h"
#include "core/FrameworkSingleton.h"

namespace vux {

class ApplicationDataStorage;

class ApplicationDataStorageEventSink {
public:
    // Listeners close or reload whatever they hold under the old location.
    virtual void ApplicationDataLocationChanged(ApplicationDataStorage& storage) { (void)storage; }

protected:
    ~ApplicationDataStorageEventSink() = default;
};

// The per-user folder for everything the program writes for its user: logs,
// the run guard, balance tracking, players. It only computes paths; users
// create their folders themselves.
class ApplicationDataStorage : public FrameworkSingleton, public EventSourceT<ApplicationDataStorageEventSink> {
public:
    static ApplicationDataStorage& Instance();

    // Starts beside the program: <program folder>/<program name>.ApplicationData.
    ApplicationDataStorage();

    // Moves to <Saved Games>/<company>/<project>, an empty project meaning the
    // program's name. Tells the listeners and logs the move when the folder
    // actually changes.
    void SetLocation(const std::wstring& company, const std::wstring& project);

    const std::wstring& GetLocation() const { return m_location; }

    // location + "/" + name; names in use: "ProgramLog", "ProgramData",
    // "BalanceTracking", "UserData".
    std::wstring GetPath(const std::wstring& name) const;

private:
    std::wstring m_location;
};

} // namespace vux

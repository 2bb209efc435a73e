#pragma once
// vux::TTavoSoundList: starts and stops the sounds of one T-object list by name, remembering what it started.

#include <string>
#include <vector>

#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TObjectListEventSink.h"
#include "screens/tobjects/TTavoSound.h"

namespace vux {

class TTavoSoundList : public TObjectListEventSink {
public:
    // Follows the list's changes and records the sounds already playing in it.
    explicit TTavoSoundList(TObjectList& list);
    ~TTavoSoundList() override;
    TTavoSoundList(const TTavoSoundList&) = delete;
    TTavoSoundList& operator=(const TTavoSoundList&) = delete;

    // Starts the sound only while its screen is active, but records it either way.
    void Play(const std::wstring& name);
    // Stops and forgets the first record of that name.
    void Stop(const std::wstring& name);

    void Added(TObjectList* list, const std::vector<RefCounterPtr<TObject>>& objects) override;
    void Removed(TObjectList* list, const std::vector<RefCounterPtr<TObject>>& objects) override;

    const std::vector<RefCounterPtr<TTavoSound>>& GetRecords() const { return m_records; }

private:
    TObjectList* m_list;
    std::vector<RefCounterPtr<TTavoSound>> m_records;
};

} // namespace vux

// vux::TTavoSoundList: the records of sounds played by name and their stopping.

#include "screens/tobjects/TTavoSoundList.h"

#include "screens/core/Screen.h"
#include "screens/tobjects/TObjectLookup.h"

namespace vux {

TTavoSoundList::TTavoSoundList(TObjectList& list) : m_list(&list) {
    m_list->AddEventSink(this);
    // Sounds that are already in the list and playing are recorded right away.
    Added(m_list, m_list->GetObjects());
}

TTavoSoundList::~TTavoSoundList() { m_list->RemoveEventSink(this); }

void TTavoSoundList::Play(const std::wstring& name) {
    RefCounterPtr<TTavoSound> sound;
    // Unknown names and sounds that are already playing are ignored, so Play does not record one
    // sound twice.
    if (!FindTObject(*m_list, name, sound) || sound->IsPlaying()) return;
    if (sound->GetOwner()->IsActive()) sound->Start();
    // The sound is recorded even when its screen is inactive, so a later Stop by name still finds
    // it.
    m_records.push_back(sound);
}

void TTavoSoundList::Stop(const std::wstring& name) {
    for (auto record = m_records.begin(); record != m_records.end(); ++record) {
        if ((*record)->GetName() != name) continue;
        (*record)->Stop();
        // Returning right after the erase keeps the invalid iterator from being used; only the
        // first match is handled.
        m_records.erase(record);
        return;
    }
}

void TTavoSoundList::Added(TObjectList* list, const std::vector<RefCounterPtr<TObject>>& objects) {
    (void)list;
    for (const auto& object : objects)
        if (auto* sound = dynamic_cast<TTavoSound*>(object.Get()); sound && sound->IsPlaying())
            m_records.emplace_back(sound);
}

void TTavoSoundList::Removed(TObjectList* list, const std::vector<RefCounterPtr<TObject>>& objects) {
    (void)list;
    // Each removed object goes through Stop by name, which affects the first record of that name,
    // not always the same object.
    for (const auto& object : objects) Stop(object->GetName());
}

} // namespace vux

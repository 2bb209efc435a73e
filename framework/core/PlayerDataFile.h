#pragma once
// One player data document opened on the stack; damaged choices and high scores start empty

#include "core/Guid.h"
#include "core/Player.h"
#include "core/RefCounter.h"
#include "core/XmlNode.h"

#include <string>

namespace vux {

// One player data document, opened on the stack of its user: the stored tree,
// or a new empty one whose root is named by the data name. Nothing is written
// unless the user saves.
//
// The player's choices ("framework") and high scores ("HighScores") must never
// stop the game: when their file is damaged it is logged, kept as "<name>.dat.bad"
// and the document starts empty. Saved games throw, so that callers can report them.
class PlayerDataFile {
public:
    PlayerDataFile(const Player& player, const std::wstring& name);
    PlayerDataFile(const PlayerDataFile&) = delete;
    PlayerDataFile& operator=(const PlayerDataFile&) = delete;

    const RefCounterPtr<XmlNode>& GetRoot() const { return m_root; }
    XmlNode* operator->() const { return m_root.Get(); }
    const std::wstring& GetName() const { return m_name; }

    void Save();
    // Its file as read holds what the reader refused (what names it for the log): kept aside at the next save.
    void NoteRefused(const std::wstring& what) const;

    static bool IsToleratedOnDamage(const std::wstring& name);

private:
    void CreateEmpty();

    Guid m_playerId;
    std::wstring m_name;
    RefCounterPtr<XmlNode> m_root;
};

} // namespace vux

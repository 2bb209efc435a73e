#pragma once
// Plays one sound of its "ChildName" mixer at random, never the same one twice in a row

#include "graph/GraphSound.h"

namespace Kest {

// Plays one sound of its "ChildName" mixer at random, never the same one twice in a row.
class cRandomSelector : public cSound {
public:
    int Play(int64_t time) override;
    cSound* GetLastSelected() const { return mLastSelected; }

private:
    cSound* mLastSelected = nullptr;
};

} // namespace Kest

#pragma once
// The program's one message pump.

namespace vux {

// Hands every queued window message to its window and returns when the
// queue is empty. It waits for messages only while both waitFlag and
// allowWait are true; waitFlag is read again before every message, so a
// handler that clears it (on activation) ends the wait.
void PumpWindowMessages(bool& waitFlag, bool allowWait);

} // namespace vux

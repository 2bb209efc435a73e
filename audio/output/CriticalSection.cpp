// The process-wide audio lock
#include "output/CriticalSection.h"

namespace Kest {

cCriticalSection& GetAudioLock() {
    static cCriticalSection lock;
    return lock;
}

} // namespace Kest

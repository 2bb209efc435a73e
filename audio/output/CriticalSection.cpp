#include "output/CriticalSection.h"

namespace Kest {

cCriticalSection& GetAudioLock() {
    static cCriticalSection lock;
    return lock;
}

} // namespace Kest

#include "api/TavoAPI.h"

#include "base/cUnhasher.h"
#include "files/cPersist.h"

namespace {

// True between a complete TavoInit and the next TavoShutdown. There is no
// output device yet, so the runtime stops after mapping the archives and
// stays partially built: events are ignored.
bool gInitialised = false;

} // namespace

extern "C" {

TAVO_API void TavoInit(const char* dataFolder, void* /*window*/)
{
    if (gInitialised) return;
    Kest::cPersist::Init(dataFolder);
}

TAVO_API void TavoShutdown()
{
    gInitialised = false;
    Kest::cPersist::Shutdown();
    Kest::cUnhasher::Clear();
}

TAVO_API void TavoEvent(const char* name, ...)
{
    if (!gInitialised || !name) return;
}

TAVO_API void TavoEvent_F(const char* name, float value)
{
    TavoEvent(name, static_cast<double>(value));
}
}

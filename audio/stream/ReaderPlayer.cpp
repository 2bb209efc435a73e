// Setting up a reader player's source at the engine's mix format
#include "stream/ReaderPlayer.h"

#include "mix/MixRoot.h"

namespace KestMix {

namespace {

Kest::cWaveFormat EngineMixFormat() {
    const cMixRoot* system = cMixRoot::Get();
    return system ? system->GetMixFormat() : kMixFormat;
}

} // namespace

cReaderPlayer::cReaderPlayer() : cBusMixer(EngineMixFormat()) {}

cReaderPlayer::~cReaderPlayer() {
    // Out of the mix before the source goes.
    Kill();
    if (mReaderSource) RemoveSource(mReaderSource.get());
}

int cReaderPlayer::SetSource(Kest::cIReader* reader, const Kest::cWaveFormat& format) {
    if (mReaderSource) RemoveSource(mReaderSource.get());
    mReaderSource = std::make_unique<cReaderWaveSource>(reader, format, GetFormat());
    return AddSource(mReaderSource.get());
}

} // namespace KestMix

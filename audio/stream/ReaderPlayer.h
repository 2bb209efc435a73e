#pragma once
// A bus mixer whose one own source reads samples from a reader

#include <memory>

#include "mix/BusMixer.h"
#include "stream/ReaderWaveSource.h"

namespace KestMix {

// A bus mixer whose one own source reads samples from a reader.
class cReaderPlayer : public cBusMixer {
public:
    cReaderPlayer();
    ~cReaderPlayer() override;

    // Replaces the reader source (the reader is not owned).
    int SetSource(Kest::cIReader* reader, const Kest::cWaveFormat& format);
    cReaderWaveSource* GetReaderSource() const { return mReaderSource.get(); }

private:
    std::unique_ptr<cReaderWaveSource> mReaderSource;
};

} // namespace KestMix

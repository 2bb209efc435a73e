#pragma once
// Decodes a 44100 Hz Ogg Vorbis resource to 16-bit PCM, seeking in frames, and its status codes

#include <cstdint>
#include <memory>

#include "base/cString.h"
#include "files/cIReader.h"
#include "mix/WaveFormat.h"

namespace Kest {

// Status codes of the Ogg Vorbis decoder.
inline constexpr int kStatusDecoderFault = 7;
inline constexpr int kStatusOggReadError = 19;
inline constexpr int kStatusNotVorbis = 20;
inline constexpr int kStatusVorbisVersion = 21;
inline constexpr int kStatusBadVorbisHeader = 22;

// Decodes an Ogg Vorbis resource to 16-bit little-endian PCM through
// vorbisfile, reading the compressed bytes from another reader. Seek positions
// are in frames. Only 44100 Hz mono or stereo is accepted: the mixer plays
// resources sample for sample and has no room for other layouts.
class cOggReader : public cIReader, public cISeek {
public:
    // Opens at once. `seekable` asks for the full callback set, which needs the
    // source to have a seek interface; `name` only labels messages.
    cOggReader(cIReader* source, bool seekable, const cString& name = cString());
    ~cOggReader() override;
    cOggReader(const cOggReader&) = delete;
    cOggReader& operator=(const cOggReader&) = delete;

    // 0 when open; a failed open answers its status again without retrying, so
    // a broken resource reports itself once.
    int Open() override;
    int Close() override;
    // Decodes until `count` bytes are written or the data ends.
    int Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) override;
    // To `frame`: 0 reopens the decoder from the start of the source; any other
    // frame needs a seekable stream (else 3).
    int Seek(std::uint32_t frame, std::uint32_t* newFrame) override;
    int GetLength(std::uint32_t* bytes) override;
    int GetLengthFrames(std::uint32_t* frames);

    const cWaveFormat& GetFormat() const { return mFormat; }
    bool IsOpen() const { return mOpen; }
    bool IsSeekable() const { return mSeekable; }
    int GetOpenStatus() const { return mOpenStatus; }

private:
    struct cDecoder;

    int OpenDecoder(bool fullCallbacks);
    void CloseDecoder();
    int RewindSource();
    int ScanLength();

    static std::size_t ReadCallback(void* buffer, std::size_t size, std::size_t count, void* self);
    static int SeekCallback(void* self, std::int64_t offset, int origin);
    static int CloseCallback(void* self);
    static long TellCallback(void* self);

    cIReader* mSource;
    cISeek* mSourceSeek;
    cString mName;
    bool mOpen = false;
    std::uint32_t mSourcePosition = 0;
    std::unique_ptr<cDecoder> mDecoder;
    int mCurrentStream = 0;
    bool mSeekable;
    std::int64_t mLengthBytes = -1;
    std::int64_t mLengthFrames = -1;
    cWaveFormat mFormat{};
    int mOpenStatus = 0;
};

} // namespace Kest

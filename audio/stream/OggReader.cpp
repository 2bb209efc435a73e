// Decoding an Ogg Vorbis resource through vorbisfile: opening, reading, seeking, source callbacks
#include "stream/OggReader.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <vector>

#include "base/FrameworkMessage.h"

namespace Kest {

// Holds the vorbisfile handle, so the header needs no vorbis include.
struct cOggReader::cDecoder {
    OggVorbis_File file{};
};

namespace {

constexpr long kMixRate = 44100;

} // namespace

cOggReader::cOggReader(cIReader* source, bool seekable, const cString& name)
    : mSource(source), mSourceSeek(AsSeek(source)), mName(name), mSeekable(seekable && mSourceSeek != nullptr) {
    Open();
}

cOggReader::~cOggReader() { Close(); }

int cOggReader::Open() {
    if (mOpen) return 0;
    // A remembered failure is answered again and nothing is retried, since mOpenStatus is never
    // cleared.
    if (mOpenStatus != 0) return mOpenStatus;
    if (!mSource) return kReaderNotFound;
    const int status = mSource->Open();
    if (status != 0) return status;
    mOpen = true;
    // The decoder reads from the source's start, and the tell callback reports this count.
    mSourcePosition = 0;
    const int decoded = OpenDecoder(mSeekable);
    // On failure the source is closed and the status remembered, so later opens and reads report
    // it.
    if (decoded != 0) {
        mOpenStatus = decoded;
        mOpen = false;
        mSource->Close();
    }
    return decoded;
}

int cOggReader::OpenDecoder(bool fullCallbacks) {
    ov_callbacks callbacks{};
    callbacks.read_func = &cOggReader::ReadCallback;
    callbacks.close_func = &cOggReader::CloseCallback;
    // Without seek and tell, vorbisfile treats the stream as unseekable and only reads forward.
    if (fullCallbacks && mSourceSeek) {
        callbacks.seek_func = &cOggReader::SeekCallback;
        callbacks.tell_func = &cOggReader::TellCallback;
    }
    auto decoder = std::make_unique<cDecoder>();
    // The reader itself is the data source, so the static callbacks below reach its source and
    // position.
    const int result = ov_open_callbacks(this, &decoder->file, nullptr, 0, callbacks);
    if (result != 0) {
        // A failed open has already released the decoder's memory.
        const void* self = this;
        // Each vorbisfile error maps to its own status. The reader's address in the message tells
        // instances apart.
        switch (result) {
        case OV_EREAD:
            ShowFrameworkMessage("Ogg Vorbis Read Error (OV_EREAD) (0x%08lx)\n", reinterpret_cast<unsigned long>(self));
            return kStatusOggReadError;
        case OV_ENOTVORBIS:
            ShowFrameworkMessage("Not a Vorbis File (OV_ENOTVORBIS) (0x%08lx)\n",
                                 reinterpret_cast<unsigned long>(self));
            return kStatusNotVorbis;
        case OV_EVERSION:
            ShowFrameworkMessage("Vorbis Version Mismatch (OV_EVERSION) (0x%08lx)\n",
                                 reinterpret_cast<unsigned long>(self));
            return kStatusVorbisVersion;
        case OV_EBADHEADER:
            ShowFrameworkMessage("Bad Ogg Vorbis Header (OV_EBADHEADER) (0x%08lx)\n",
                                 reinterpret_cast<unsigned long>(self));
            return kStatusBadVorbisHeader;
        case OV_EFAULT:
            ShowFrameworkMessage("Ogg Vorbis caused an exception (OV_EFAULT) (0x%08lx)\n",
                                 reinterpret_cast<unsigned long>(self));
            return kStatusDecoderFault;
        default:
            // Other results leave no usable stream either.
            ShowFrameworkMessage("Ogg Vorbis open failed with %d (0x%08lx)\n", result,
                                 reinterpret_cast<unsigned long>(self));
            return kStatusDecoderFault;
        }
    }
    // Kept only after a successful open. On failure the unique_ptr frees it without ov_clear.
    mDecoder = std::move(decoder);
    mCurrentStream = 0;
    const vorbis_info* info = ov_info(&mDecoder->file, -1);
    // Rejects any rate other than 44100 and anything beyond two channels, since the mixer cannot
    // convert them.
    if (!info || info->rate != kMixRate || info->channels < 1 || info->channels > 2) {
        ShowFrameworkMessage(
            "TAVO: Sound resource '%s' is %ld Hz with %d channels; only 44100 Hz mono or stereo "
            "can be played (0x%08lx)\n",
            mName.c_str(), info ? info->rate : 0L, info ? info->channels : 0,
            reinterpret_cast<unsigned long>(static_cast<const void*>(this)));
        // Clearing runs CloseCallback while mOpen is still true, rewinding the source. Open then
        // records the status and closes the source.
        CloseDecoder();
        return kReaderNotSupported;
    }
    const auto channels = static_cast<std::uint16_t>(info->channels);
    mFormat = InitWaveFormat(channels, static_cast<std::uint32_t>(info->rate), 16, kWaveFormatPcm);
    // The library's own verdict replaces the one asked for.
    mSeekable = ov_seekable(&mDecoder->file) != 0;
    if (mSeekable) {
        // Only a seekable stream knows its total up front. Stereo 16-bit has a block of 4, so
        // 44100 frames make 176400 bytes. Otherwise the length stays -1 until ScanLength measures
        // it.
        const ogg_int64_t total = ov_pcm_total(&mDecoder->file, -1);
        if (total >= 0) {
            mLengthFrames = total;
            mLengthBytes = total * mFormat.mBlockAlign;
        }
    }
    return 0;
}

void cOggReader::CloseDecoder() {
    if (mDecoder) {
        ov_clear(&mDecoder->file);
        mDecoder.reset();
    }
}

int cOggReader::Close() {
    // The decoder goes before mOpen is cleared, so its close callback still rewinds the source.
    CloseDecoder();
    const bool wasOpen = mOpen;
    mOpen = false;
    mSourcePosition = 0;
    mCurrentStream = 0;
    // The source is closed only if this reader opened it.
    if (wasOpen && mSource) mSource->Close();
    return 0;
}

int cOggReader::RewindSource() {
    // A source that cannot seek is rewound by closing and reopening it.
    if (mSourceSeek) {
        std::uint32_t now = 0;
        const int status = mSourceSeek->Seek(0, &now);
        mSourcePosition = now;
        return status;
    }
    mSource->Close();
    mSourcePosition = 0;
    return mSource->Open();
}

int cOggReader::Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) {
    std::uint32_t done = 0;
    if (mDecoder) {
        auto* out = static_cast<char*>(buffer);
        const int channels = mFormat.mChannels;
        // Short counts come at every packet boundary: keep going until full or the end.
        while (done < count) {
            int stream = 0;
            const long got =
                ov_read(&mDecoder->file, out + done, static_cast<int>(std::min<std::uint32_t>(count - done, 1u << 20)),
                        0, 2, 1, &stream);
            // A decoder error counts as the end of the data.
            if (got <= 0) break;
            // A chained stream that changes its layout cannot continue in this format.
            const vorbis_info* info = ov_info(&mDecoder->file, stream);
            if (!info || info->channels != channels || info->rate != kMixRate) break;
            // Tracks which chained stream the last samples came from.
            mCurrentStream = stream;
            done += static_cast<std::uint32_t>(got);
        }
    }
    if (bytesRead) *bytesRead = done;
    // A short read is still status 0 while a decoder exists. Only a reader without one reports its
    // stored failure or kReaderNotFound.
    return mDecoder ? 0 : (mOpenStatus != 0 ? mOpenStatus : kReaderNotFound);
}

int cOggReader::Seek(std::uint32_t frame, std::uint32_t* newFrame) {
    // Zeroed first, so any failure reports frame 0.
    if (newFrame) *newFrame = 0;
    // A closed reader opens first. A target of 0 is then reopened again below.
    if (!mOpen) {
        const int status = Open();
        if (status != 0) return status;
    }
    if (frame != 0) {
        // Frames other than 0 need a seekable stream and a live decoder.
        if (!mSeekable || !mDecoder) return kReaderNotSupported;
        if (ov_pcm_seek(&mDecoder->file, static_cast<ogg_int64_t>(frame)) != 0) return kReaderSeekFailed;
        // Reports the frame actually reached, which may differ from the one asked for.
        if (newFrame) *newFrame = static_cast<std::uint32_t>(ov_pcm_tell(&mDecoder->file));
        return 0;
    }
    // Frame 0 rebuilds the decoder from the source's start, which also works for a source that can
    // only be reopened.
    CloseDecoder();
    int status = RewindSource();
    if (status != 0) return status;
    status = OpenDecoder(mSourceSeek != nullptr);
    // A failed reopen is kept like a failed Open, so the reader stays closed.
    if (status != 0) {
        mOpenStatus = status;
        mOpen = false;
        mSource->Close();
    }
    return status;
}

int cOggReader::ScanLength() {
    if (!mDecoder || mFormat.mBlockAlign == 0) return kReaderNotFound;
    // Measuring starts from frame 0 and ends by returning there, so any earlier position is lost.
    int status = Seek(0, nullptr);
    if (status != 0) return status;
    std::vector<char> piece(4096);
    std::uint64_t total = 0;
    for (;;) {
        std::uint32_t got = 0;
        Read(piece.data(), static_cast<std::uint32_t>(piece.size()), &got);
        total += got;
        // Read fills every piece until the data ends, so a short piece marks the end. A read
        // failure also ends the scan.
        if (got < piece.size()) break;
    }
    // A trailing partial frame is dropped. 10 bytes with a block of 4 give 8 bytes and 2 frames.
    mLengthBytes = static_cast<std::int64_t>(total - total % mFormat.mBlockAlign);
    mLengthFrames = mLengthBytes / mFormat.mBlockAlign;
    return Seek(0, nullptr);
}

int cOggReader::GetLength(std::uint32_t* bytes) {
    if (mLengthBytes < 0) {
        const int status = ScanLength();
        // If the scan measured a length, a failed final rewind still counts as success.
        if (status != 0 && mLengthBytes < 0) {
            if (bytes) *bytes = 0;
            return status;
        }
    }
    // Lengths beyond 32 bits are clamped to 0xFFFFFFFF.
    if (bytes) *bytes = static_cast<std::uint32_t>(std::min<std::int64_t>(mLengthBytes, 0xFFFFFFFFll));
    return 0;
}

int cOggReader::GetLengthFrames(std::uint32_t* frames) {
    std::uint32_t bytes = 0;
    const int status = GetLength(&bytes);
    if (frames)
        *frames = status == 0 ? static_cast<std::uint32_t>(std::min<std::int64_t>(mLengthFrames, 0xFFFFFFFFll)) : 0;
    return status;
}

std::size_t cOggReader::ReadCallback(void* buffer, std::size_t size, std::size_t count, void* self) {
    auto* reader = static_cast<cOggReader*>(self);
    const std::size_t wanted = size * count;
    // Returning 0 tells vorbisfile the data has ended.
    if (wanted == 0 || !reader->mSource) return 0;
    std::uint32_t got = 0;
    // The count is capped to fit the source's 32-bit count. The bytes read advance the position
    // that TellCallback reports.
    reader->mSource->Read(buffer, static_cast<std::uint32_t>(std::min<std::size_t>(wanted, 0x7FFFFFFF)), &got);
    reader->mSourcePosition += got;
    return got;
}

int cOggReader::SeekCallback(void* self, std::int64_t offset, int origin) {
    auto* reader = static_cast<cOggReader*>(self);
    // Returning -1 tells vorbisfile the source cannot seek.
    if (!reader->mSourceSeek) return -1;
    std::int64_t target = 0;
    if (origin == SEEK_SET) {
        target = offset;
    } else if (origin == SEEK_CUR) {
        target = static_cast<std::int64_t>(reader->mSourcePosition) + offset;
    } else {
        // SEEK_END is resolved by seeking the source to kSeekToEnd and reading back where it
        // landed.
        std::uint32_t end = 0;
        if (reader->mSourceSeek->Seek(kSeekToEnd, &end) != 0) return -1;
        target = static_cast<std::int64_t>(end) + offset;
    }
    // Targets before the start, or at or past kSeekToEnd, are refused without moving the source.
    if (target < 0 || target >= static_cast<std::int64_t>(kSeekToEnd)) return -1;
    std::uint32_t now = 0;
    const int status = reader->mSourceSeek->Seek(static_cast<std::uint32_t>(target), &now);
    // The position follows where the source landed, even when the seek failed.
    reader->mSourcePosition = now;
    return status == 0 ? 0 : -1;
}

int cOggReader::CloseCallback(void* self) {
    auto* reader = static_cast<cOggReader*>(self);
    // Only rewinds: closing the source is left to Close and Open. After a reader has been marked
    // closed, nothing is moved.
    if (reader->mOpen && reader->mSourceSeek) {
        std::uint32_t now = 0;
        reader->mSourceSeek->Seek(0, &now);
        reader->mSourcePosition = now;
    }
    return 0;
}

// The byte count kept by the read and seek callbacks.
long cOggReader::TellCallback(void* self) { return static_cast<long>(static_cast<cOggReader*>(self)->mSourcePosition); }

} // namespace Kest

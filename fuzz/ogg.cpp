// Fuzz target "ogg": the Ogg Vorbis stream reader, decoding a whole stream and seeking in it.
#include <cstdint>
#include <string>
#include <vector>

#include "files/cMemoryReader.h"
#include "stream/OggReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte chooses between a seekable and a forward-only source.
    if (size < 1) return 0;
    const bool seekable = (data[0] & 1) != 0;
    Kest::cMemoryReader source{std::string(reinterpret_cast<const char*>(data) + 1, size - 1)};
    source.Open();
    Kest::cOggReader reader(&source, seekable, "input.ogg");
    if (!reader.IsOpen()) return 0;
    std::uint32_t frames = 0;
    reader.GetLengthFrames(&frames);
    std::vector<std::uint8_t> buffer(16384);
    std::uint32_t got = 0;
    // Never more than a few seconds of sound: a stream longer than that says no more.
    for (int piece = 0; piece < 64; ++piece) {
        if (reader.Read(buffer.data(), static_cast<std::uint32_t>(buffer.size()), &got) != 0 || got == 0) break;
    }
    std::uint32_t at = 0;
    reader.Seek(frames / 2, &at);
    reader.Read(buffer.data(), static_cast<std::uint32_t>(buffer.size()), &got);
    reader.Seek(0, &at);
    reader.Read(buffer.data(), static_cast<std::uint32_t>(buffer.size()), &got);
    return 0;
}

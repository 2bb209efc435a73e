// The jpeg2000 target's tile-part mutations: the codestream split into its main header, its tile-parts and what
// follows them, changed, and written again.

#include "Jpeg2000TileParts.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

#include "display/testing/ImageFixtures.h"

namespace bayvane::fuzz {

namespace {

constexpr std::uint32_t kStartOfTilePart = 0xFF90;
constexpr std::uint32_t kStartOfData = 0xFF93;
constexpr std::uint32_t kEndOfCodestream = 0xFFD9;
constexpr std::size_t kTilePartMarkerBytes = 12;

std::uint32_t Big16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 8 | bytes[at + 1];
}

std::uint32_t Big32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return Big16(bytes, at) << 16 | Big16(bytes, at + 2);
}

using TilePart = vux::test::Jpeg2000TilePart;

std::uint32_t OwnLength(const TilePart& part) {
    return static_cast<std::uint32_t>(kTilePartMarkerBytes + part.header.size() + 2 + part.data.size());
}

struct Codestream {
    // In a JP2 file, where the codestream box's length is written; the file's size.
    std::optional<std::size_t> boxLength;
    std::size_t size = 0;
    std::vector<std::uint8_t> before; // the file up to the first tile-part
    std::vector<TilePart> parts;
    std::vector<std::uint8_t> after; // the end marker and anything behind it
};

// The codestream box of a JP2 file: where its length is, and where the codestream starts.
std::optional<std::pair<std::size_t, std::size_t>> FindCodestreamBox(const std::vector<std::uint8_t>& bytes) {
    std::size_t at = 0;
    while (bytes.size() - at >= 8) {
        const std::uint64_t length = Big32(bytes, at);
        if (std::memcmp(bytes.data() + at + 4, "jp2c", 4) == 0)
            return length == 1 ? std::nullopt : std::optional(std::pair(at, at + 8));
        if (length < 8 || length > bytes.size() - at) return std::nullopt;
        at += static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

std::optional<std::size_t> NextTilePartMarker(const std::vector<std::uint8_t>& bytes, std::size_t from) {
    for (std::size_t at = from; at + 1 < bytes.size(); ++at)
        if (bytes[at] == 0xFF && bytes[at + 1] == 0x90) return at;
    return std::nullopt;
}

// Where the last part's data ends: before the end marker, or with the file.
std::size_t EndOfData(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 2 && Big16(bytes, bytes.size() - 2) == kEndOfCodestream ? bytes.size() - 2 : bytes.size();
}

std::optional<Codestream> Split(const std::vector<std::uint8_t>& bytes) {
    Codestream stream;
    stream.size = bytes.size();
    std::size_t start = 0;
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0x4F) {
        const auto box = FindCodestreamBox(bytes);
        if (!box) return std::nullopt;
        stream.boxLength = box->first;
        start = box->second;
    }
    // The main header's segments, by their lengths, up to the first tile-part.
    std::size_t at = start + 2;
    while (true) {
        // A JP2 file's codestream box may end the file before its codestream's first marker.
        if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
        if (Big16(bytes, at) == kStartOfTilePart) break;
        at += 2 + Big16(bytes, at + 2);
    }
    stream.before.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    while (bytes.size() - at >= kTilePartMarkerBytes && Big16(bytes, at) == kStartOfTilePart) {
        TilePart part;
        part.tile = static_cast<std::uint16_t>(Big16(bytes, at + 4));
        const std::uint32_t length = Big32(bytes, at + 6);
        part.index = bytes[at + 10];
        part.count = bytes[at + 11];
        std::size_t header = at + kTilePartMarkerBytes;
        while (bytes.size() - header >= 4 && Big16(bytes, header) != kStartOfData && bytes[header] == 0xFF) {
            const std::size_t next = header + 2 + Big16(bytes, header + 2);
            if (next > bytes.size()) break;
            header = next;
        }
        if (bytes.size() - header < 2 || Big16(bytes, header) != kStartOfData) break;
        part.header.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + kTilePartMarkerBytes),
                           bytes.begin() + static_cast<std::ptrdiff_t>(header));
        const std::size_t data = header + 2;
        std::size_t end = at + length;
        const bool leadsOn =
            length >= data - at && length <= bytes.size() - at &&
            (bytes.size() - end < 2 || Big16(bytes, end) == kStartOfTilePart || Big16(bytes, end) == kEndOfCodestream);
        if (!leadsOn) end = std::max(data, NextTilePartMarker(bytes, data).value_or(EndOfData(bytes)));
        part.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(data),
                         bytes.begin() + static_cast<std::ptrdiff_t>(end));
        stream.parts.push_back(std::move(part));
        at = end;
    }
    if (stream.parts.empty()) return std::nullopt;
    stream.after.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
    return stream;
}

std::vector<std::uint8_t> Join(const Codestream& stream) {
    std::vector<std::uint8_t> bytes = stream.before;
    for (const TilePart& part : stream.parts) vux::test::AppendJpeg2000TilePart(bytes, part);
    bytes.insert(bytes.end(), stream.after.begin(), stream.after.end());
    // A JP2 codestream box of a given length keeps to its codestream, which alone changed.
    if (stream.boxLength && Big32(bytes, *stream.boxLength) != 0) {
        const std::uint32_t length = Big32(bytes, *stream.boxLength) + static_cast<std::uint32_t>(bytes.size()) -
                                     static_cast<std::uint32_t>(stream.size);
        for (std::size_t i = 0; i < 4; ++i)
            bytes[*stream.boxLength + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    }
    return bytes;
}

std::uint32_t Below(std::minstd_rand& random, std::uint32_t bound) {
    return bound == 0 ? 0 : static_cast<std::uint32_t>(random() % bound);
}

// A COD segment: 1 to 4 layers, 0 to 5 wavelet levels, small code blocks, and half the time precincts of 1 x 1 to
// 8 x 8 (at least 2 x 2 above the lowest resolution).
std::vector<std::uint8_t> CodingStyle(std::minstd_rand& random) {
    return vux::test::Jpeg2000CodingSegment(
        {.levels = static_cast<std::uint8_t>(Below(random, 6)),
         .blockExponent = static_cast<std::uint8_t>(2 + Below(random, 5)),
         .precinctExponent = static_cast<std::uint8_t>(Below(random, 2) == 0 ? Below(random, 4) : 15),
         .layers = static_cast<std::uint16_t>(1 + Below(random, 4))});
}

// The parts of `tile` numbered again in their order, each declaring their count, or none.
void Renumber(std::vector<TilePart>& parts, std::uint32_t tile, bool declare) {
    std::uint8_t index = 0;
    for (TilePart& part : parts)
        if (part.tile == tile) part.index = index++;
    for (TilePart& part : parts)
        if (part.tile == tile) part.count = declare ? index : 0;
}

void MutateOnce(std::vector<TilePart>& parts, std::minstd_rand& random) {
    const std::size_t which = Below(random, static_cast<std::uint32_t>(parts.size()));
    TilePart& part = parts[which];
    const auto position = static_cast<std::ptrdiff_t>(which);
    switch (Below(random, 12)) {
    case 0: { // split the data in two parts, or three
        const std::size_t pieces = 2 + Below(random, 2);
        std::vector<TilePart> split;
        const std::size_t size = part.data.size();
        for (std::size_t i = 0; i < pieces; ++i) {
            TilePart piece{.tile = part.tile, .header = i == 0 ? part.header : std::vector<std::uint8_t>{}};
            piece.data.assign(part.data.begin() + static_cast<std::ptrdiff_t>(size * i / pieces),
                              part.data.begin() + static_cast<std::ptrdiff_t>(size * (i + 1) / pieces));
            split.push_back(std::move(piece));
        }
        const std::uint16_t tile = part.tile;
        parts.erase(parts.begin() + position);
        parts.insert(parts.begin() + position, split.begin(), split.end());
        Renumber(parts, tile, Below(random, 4) != 0);
        break;
    }
    case 1:
        part.length = 12;
        break;
    case 2: // the header's segments, without or with the data marker
        part.length = static_cast<std::uint32_t>(kTilePartMarkerBytes + part.header.size() + 2 * Below(random, 2));
        break;
    case 3:
        part.length = 0;
        break;
    case 4:
        part.length = OwnLength(part) + Below(random, 33) - 16;
        break;
    case 5: {
        const std::uint32_t choice = Below(random, 4);
        part.count = static_cast<std::uint8_t>(choice == 0   ? 0
                                               : choice == 3 ? Below(random, 256)
                                                             : part.count + choice - 2);
        break;
    }
    case 6:
        part.index = static_cast<std::uint8_t>(Below(random, 2) == 0 ? part.index + 1 : Below(random, 256));
        break;
    case 7: { // a coding style, most often of small precincts, in the part's header
        const auto style = CodingStyle(random);
        part.header.insert(part.header.begin(), style.begin(), style.end());
        break;
    }
    case 8: { // a quantisation style
        const std::vector<std::uint8_t> quantisation = {0xFF, 0x5C, 0, 4, 0x40, 0x40};
        part.header.insert(part.header.end(), quantisation.begin(), quantisation.end());
        break;
    }
    case 9: { // an empty part added to a tile, declaring the tile's new count
        const std::uint16_t tile = part.tile;
        parts.insert(parts.begin() + position + 1, TilePart{.tile = tile});
        Renumber(parts, tile, Below(random, 2) == 0);
        break;
    }
    case 10: { // a part repeated, or moved behind another
        TilePart copy = part;
        if (Below(random, 2) == 0) parts.erase(parts.begin() + position);
        parts.insert(parts.begin() + Below(random, static_cast<std::uint32_t>(parts.size() + 1)), std::move(copy));
        break;
    }
    default: // a part dropped
        if (parts.size() > 1) parts.erase(parts.begin() + position);
        break;
    }
}

} // namespace

bool MutateJpeg2000TileParts(std::vector<std::uint8_t>& bytes, std::minstd_rand& random) {
    std::optional<Codestream> stream = Split(bytes);
    if (!stream) return false;
    for (std::uint32_t times = 1 + Below(random, 3); times > 0; --times) MutateOnce(stream->parts, random);
    bytes = Join(*stream);
    return true;
}

} // namespace bayvane::fuzz

// The hostile JPEG 2000 codestreams, written with the image fixtures' codestream writer.

#include "display/testing/HostileJpeg2000.h"

#include <utility>

#include "display/testing/ImageFixtures.h"

namespace vux::test {

namespace {

HostileJpeg2000 File(const std::wstring& name, std::string declares, std::vector<std::uint8_t> bytes,
                     const std::string& reason) {
    return {name, std::move(declares), std::move(bytes),
            "Failed to load image \"" + std::string(name.begin(), name.end()) + "\". Reason: " + reason};
}

// Four component transform records (MCT) of the largest size a segment holds, with indices 0 to 3.
std::vector<std::uint8_t> LargestTransformRecords() {
    std::vector<std::uint8_t> bytes;
    for (std::uint8_t index = 0; index < 4; ++index) {
        // Zmct 0; Imct: the index, a decorrelation array (1 << 8) of 32-bit floats (2 << 10); Ymct 0.
        std::vector<std::uint8_t> body = {0, 0, 0x09, index, 0, 0};
        body.resize(0xFFFF - 2, 0);
        const auto segment = Jpeg2000Segment(0xFF74, body);
        bytes.insert(bytes.end(), segment.begin(), segment.end());
    }
    return bytes;
}

// 2048 x 2048 in one tile of two parts: the first as given, the second with a COD of 1 x 1 precincts (which the
// decoder reads wherever it finds it).
std::vector<std::uint8_t> TinyPrecinctsAfter(const Jpeg2000TilePart& first, std::uint8_t index = 1,
                                             std::uint8_t count = 2) {
    return MakeJpeg2000TileParts(
        2048, 2048, 0,
        {first,
         {.index = index, .count = count, .header = Jpeg2000CodingSegment({.precinctExponent = 0}), .data = {0}}});
}

// An empty packet, then the tile-parts of a tile whose second part has 1 x 1 precincts: the data of a tile-part
// that a search for markers would take for more tile-parts.
std::vector<std::uint8_t> PartsBehindAPacket() {
    const std::size_t mainHeader = MakeJpeg2000TileParts(2048, 2048, 0, {}).size() - 2;
    auto data = TinyPrecinctsAfter({.count = 2, .data = {0}});
    data.erase(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(mainHeader));
    data.insert(data.begin(), 0);
    return data;
}

} // namespace

std::vector<HostileJpeg2000> HostileJpeg2000Files() {
    using enum Jpeg2000StylePlace;
    const auto precincts = MakeEmptyJpeg2000Codestream(2048, 2048, 1, 8, 0, {.precinctExponent = 0});
    // A tile-part of its start marker alone: the decoder reads its data marker, then the next part.
    const auto bareMarker = TinyPrecinctsAfter({.count = 2, .length = 12});
    const auto quantisation = Jpeg2000Segment(0xFF5C, {0x40, 0x40});
    return {
        // OpenJPEG would make 4 million tile component structures while reading the header.
        File(L"h/components.j2k", "4096 x 4096, 1024 components, 4096 tiles",
             MakeEmptyJpeg2000Codestream(4096, 4096, 1024, 8, 64),
             "its codestream declares 1024 components, 4 at most."),
        File(L"h/components.jp2", "4096 x 4096, 64 components (4 GB of samples)",
             WrapInJp2(MakeEmptyJpeg2000Codestream(4096, 4096, 64), 4096, 4096, 64),
             "its codestream declares 64 components, 4 at most."),
        // Within the size limit; OpenJPEG holds every sample as 32 bits, whatever their declared depth.
        File(L"h/samples.j2k", "8192 x 8192, 3 components", MakeEmptyJpeg2000Codestream(8192, 8192, 3),
             "the samples of its codestream's 3 components would take 768 MB, 256 MB at most."),
        File(L"h/samples.jp2", "16384 x 4096, 4 components of 12 bits",
             WrapInJp2(MakeEmptyJpeg2000Codestream(16384, 4096, 4, 12), 16384, 4096, 4, 12),
             "the samples of its codestream's 4 components would take 1024 MB, 256 MB at most."),
        // A precinct and its code block for every sample.
        File(L"h/precincts.j2k", "2048 x 2048, 1 component, 1 x 1 precincts", precincts,
             "decoding its tile 0 would take 2448 MB (precincts: 4194304, code blocks: 4194304, layers: 1), 256 MB at "
             "most."),
        File(L"h/precincts.jp2", "2048 x 2048, 1 component, 1 x 1 precincts", WrapInJp2(precincts, 2048, 2048, 1),
             "decoding its tile 0 would take 2448 MB (precincts: 4194304, code blocks: 4194304, layers: 1), 256 MB at "
             "most."),
        File(L"h/precincts4096.j2k", "4096 x 4096, 1 component, 1 x 1 precincts",
             MakeEmptyJpeg2000Codestream(4096, 4096, 1, 8, 0, {.precinctExponent = 0}),
             "decoding its tile 0 would take 9792 MB (precincts: 16777216, code blocks: 16777216, layers: 1), 256 MB "
             "at most."),
        File(L"h/blocks.j2k", "8192 x 8192, 1 component, 4 x 4 code blocks",
             MakeEmptyJpeg2000Codestream(8192, 8192, 1, 8, 0, {.blockExponent = 2}),
             "decoding its tile 0 would take 1665 MB (precincts: 1, code blocks: 4194304, layers: 1), 256 MB at most."),
        File(L"h/levels.j2k", "2048 x 2048, 1 component, 5 wavelet levels, 2 x 2 precincts",
             MakeEmptyJpeg2000Codestream(2048, 2048, 1, 8, 0, {.levels = 5, .precinctExponent = 1}),
             "decoding its tile 0 would take 2455 MB (precincts: 4191232, code blocks: 4191232, layers: 1), 256 MB at "
             "most."),
        // Few precincts and code blocks, but the packet order's table has an entry for each of every layer.
        File(L"h/layers.j2k", "1024 x 1024, 1 component, 16 x 16 precincts, 65535 layers",
             MakeEmptyJpeg2000Codestream(1024, 1024, 1, 8, 0, {.precinctExponent = 4, .layers = 65535}),
             "decoding its tile 0 would take 515 MB (precincts: 4096, code blocks: 4096, layers: 65535), 256 MB at "
             "most."),
        // The main header's coding style is harmless; the one of a component, or of a tile, is not.
        File(L"h/component.j2k", "1024 x 1024, 3 components, the third with 1 x 1 precincts",
             MakeEmptyJpeg2000Codestream(1024, 1024, 3, 8, 0,
                                         {.precinctExponent = 0, .place = OneComponent, .component = 2}),
             "decoding its tile 0 would take 621 MB (precincts: 1048578, code blocks: 1049088, layers: 1), 256 MB at "
             "most."),
        File(L"h/tile.j2k", "2048 x 2048 in 4 tiles, 1 x 1 precincts in the first tile's header",
             MakeEmptyJpeg2000Codestream(2048, 2048, 1, 8, 1024, {.precinctExponent = 0, .place = FirstTile}),
             "decoding its tile 0 would take 616 MB (precincts: 1048576, code blocks: 1048576, layers: 1), 256 MB at "
             "most."),
        // The decoder applies COD and COC in their order: a COD sets every component, also one a COC set before it.
        File(L"h/cocfirst.j2k", "2048 x 2048, a COC with the largest precincts, then a COD with 1 x 1 precincts",
             MakeEmptyJpeg2000Codestream(2048, 2048, 1, 8, 0,
                                         {.precinctExponent = 0, .before = Jpeg2000ComponentCodingSegment({}, 1)}),
             "decoding its tile 0 would take 2448 MB (precincts: 4194304, code blocks: 4194304, layers: 1), 256 MB at "
             "most."),
        File(L"h/cocfirsttile.j2k",
             "2048 x 2048 in 4 tiles, the first tile's header: a COC, then a COD with 1 x 1 precincts",
             MakeEmptyJpeg2000Codestream(
                 2048, 2048, 1, 8, 1024,
                 {.precinctExponent = 0, .place = FirstTile, .before = Jpeg2000ComponentCodingSegment({}, 1)}),
             "decoding its tile 0 would take 616 MB (precincts: 1048576, code blocks: 1048576, layers: 1), 256 MB at "
             "most."),
        // The decoder looks for the next marker it knows two bytes after an unknown one: here the COD.
        File(L"h/unknown.j2k", "2048 x 2048, an unknown marker right before a COD with 1 x 1 precincts",
             MakeEmptyJpeg2000Codestream(2048, 2048, 1, 8, 0, {.precinctExponent = 0, .before = {0xFF, 0x6A}}),
             "its codestream's main header holds marker 0xFF6A at byte 45, which the decoder does not read there."),
        // The decoder copies the main header's records into each of the 4096 tiles: a gigabyte.
        File(L"h/transform.j2k", "4096 x 4096 in 4096 tiles, four component transform records of 64 KB",
             MakeEmptyJpeg2000Codestream(4096, 4096, 1, 8, 64, {.before = LargestTransformRecords()}),
             "the decoder would copy its main header's coding into each of its 4096 tiles, 1032 MB in all "
             "(component transform records: 262132 bytes), 64 MB at most."),
        File(L"h/transform.jp2", "4096 x 4096 in 4096 tiles, four component transform records of 64 KB",
             WrapInJp2(MakeEmptyJpeg2000Codestream(4096, 4096, 1, 8, 64, {.before = LargestTransformRecords()}), 4096,
                       4096, 1),
             "the decoder would copy its main header's coding into each of its 4096 tiles, 1032 MB in all "
             "(component transform records: 262132 bytes), 64 MB at most."),
        // Tile-parts the decoder follows otherwise than by their lengths, or that give a tile a coding style after
        // its first part; each time the next part holds a COD of 1 x 1 precincts.
        File(L"h/partmarker.j2k", "2048 x 2048, a first tile-part of 12 bytes, then 1 x 1 precincts", bareMarker,
             "its codestream's tile-part at byte 65 declares 12 bytes, fewer than the 14 of its own header."),
        File(L"h/partmarker.jp2", "2048 x 2048, a first tile-part of 12 bytes, then 1 x 1 precincts",
             WrapInJp2(bareMarker, 2048, 2048, 1),
             "its codestream's tile-part at byte 150 declares 12 bytes, fewer than the 14 of its own header."),
        File(L"h/partheader.j2k", "2048 x 2048, a first tile-part whose length covers its header but not its data",
             TinyPrecinctsAfter(
                 {.count = 2, .header = quantisation, .length = static_cast<std::uint32_t>(12 + quantisation.size())}),
             "its codestream's tile-part at byte 65 declares 18 bytes, fewer than the 20 of its own header."),
        File(L"h/partzero.j2k", "2048 x 2048, a first tile-part without a length, then 1 x 1 precincts",
             TinyPrecinctsAfter({.count = 2, .data = {0}, .length = 0}),
             "its codestream's tile-part at byte 65 gives no length, which only the last tile-part may do, and a "
             "tile-part marker follows at byte 80."),
        File(L"h/partcount.j2k", "2048 x 2048, a tile of one part followed by a second with 1 x 1 precincts",
             TinyPrecinctsAfter({.count = 1, .data = {0}}, 1, 1),
             "its codestream's tile-part at byte 80 is part 1 of tile 0, past the 1 its tile declares."),
        File(L"h/partorder.j2k", "2048 x 2048, tile-parts 1 and 0, 1 x 1 precincts in the second",
             TinyPrecinctsAfter({.index = 1, .count = 2, .data = {0}}, 0),
             "its codestream's tile-part at byte 65 is part 1 of tile 0, where part 0 is due."),
        File(L"h/partstyle.j2k", "2048 x 2048, two tile-parts, 1 x 1 precincts in the second",
             TinyPrecinctsAfter({.count = 2, .data = {0}}),
             "its codestream's tile-part header at byte 92 holds marker 0xFF52, which only the first tile-part of a "
             "tile may hold."),
        File(L"h/partinside.j2k", "2048 x 2048, a tile-part with 1 x 1 precincts inside the first one's data",
             MakeJpeg2000TileParts(2048, 2048, 0, {{.count = 1, .data = PartsBehindAPacket()}}),
             "its codestream's tile-part at byte 65 holds a tile-part marker at byte 80 inside its data."),
    };
}

} // namespace vux::test

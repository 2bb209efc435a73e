// The JPEG 2000 limits: the codestream's size segment and coding styles read before OpenJPEG, and what decoding
// each tile would make the library hold, estimated from them.

#include "display/media/Jpeg2000Limits.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>

#include "core/Exception.h"

namespace vux::impl {

namespace {

// What OpenJPEG 2.5 holds while it decodes a tile, measured on codestreams without coded data and rounded up: a
// precinct of a band (with its two tag trees), a code block (with its share of the tag trees), one entry of the
// packet order's table (layers + 1) x resolutions x components x the most precincts of a resolution.
constexpr std::uint64_t kPrecinctBytes = 192;
constexpr std::uint64_t kCodeBlockBytes = 416;
constexpr std::uint64_t kPacketEntryBytes = 2;
constexpr std::uint64_t kSampleBytes = 4;
constexpr std::uint64_t kMegabyte = 1024 * 1024;
// What OpenJPEG 2.5 copies into the coding of every tile once it has read the main header: the coding of each
// component (a structure of 1080 bytes), and the multiple component transform's records as the main header gave
// them (each record's data, arrays grown ten records at a time) and its matrix (four bytes an element).
constexpr std::uint64_t kComponentCodingBytes = 1088;
constexpr std::uint64_t kTransformRecordBytes = 32;
constexpr std::uint64_t kTransformRecordsAddedAtOnce = 10;
constexpr std::uint64_t kTransformMatrixElementBytes = 4;

// The most resolutions a coding style may give (32 wavelet levels).
constexpr std::size_t kMaxResolutions = 33;

std::wstring Refusal(const std::wstring& name, const std::wstring& reason) {
    return L"Failed to load image \"" + name + L"\". Reason: " + reason;
}

std::wstring Megabytes(std::uint64_t bytes) { return std::to_wstring((bytes + kMegabyte - 1) / kMegabyte); }

std::int64_t CeilDiv(std::int64_t value, std::int64_t divisor) {
    return value >= 0 ? (value + divisor - 1) / divisor : -(-value / divisor);
}

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// Grid cells of side 2^exponent that [from, to) meets; none when it is empty.
std::uint64_t CellsMet(std::int64_t from, std::int64_t to, unsigned exponent) {
    if (to <= from) return 0;
    const std::int64_t side = std::int64_t{1} << exponent;
    return static_cast<std::uint64_t>(CeilDiv(to, side) - FloorDiv(from, side));
}

bool IsJp2File(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t Signature[] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 13, 10, 0x87, 10};
    return bytes.size() >= sizeof(Signature) && std::memcmp(bytes.data(), Signature, sizeof(Signature)) == 0;
}

bool IsCodestream(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0x4F && bytes[2] == 0xFF && bytes[3] == 0x51;
}

std::uint32_t ReadBig32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

// Where the codestream starts in a JP2 file: in its "jp2c" box. The file's end when none is found.
std::size_t Jp2CodestreamStart(const std::vector<std::uint8_t>& bytes) {
    std::size_t at = 0;
    while (bytes.size() - at >= 8) {
        std::uint64_t length = ReadBig32(bytes, at);
        std::size_t header = 8;
        if (length == 1) {
            if (bytes.size() - at < 16) break;
            length = std::uint64_t{ReadBig32(bytes, at + 8)} << 32 | ReadBig32(bytes, at + 12);
            header = 16;
        }
        if (std::memcmp(bytes.data() + at + 4, "jp2c", 4) == 0) return at + header;
        if (length == 0 || length < header || length > bytes.size() - at) break;
        at += static_cast<std::size_t>(length);
    }
    return bytes.size();
}

// The coding style of one component (from COD or COC).
struct ComponentCoding {
    unsigned levels = 0;
    // Code-block width and height exponents (the marker's values + 2).
    unsigned blockWidth = 6;
    unsigned blockHeight = 6;
    // Precinct exponents by resolution; 15 (the largest) when the marker gives none.
    std::array<std::uint8_t, kMaxResolutions> precinctWidth{};
    std::array<std::uint8_t, kMaxResolutions> precinctHeight{};
};

// The coding of one header: the main header's, or a tile's, which starts as a copy of the main header's that the
// tile-part headers then change. OpenJPEG applies COD and COC in the order they come, the last word winning: a
// COD sets every component, also one a COC set before it; a COC sets its own component.
struct HeaderCoding {
    std::vector<ComponentCoding> components;
    std::uint32_t layers = 1;
    // Whether a COD was read (the decoder refuses a main header without one).
    bool coded = false;
};

// The multiple component transform's segments of the main header, which OpenJPEG copies into every tile: MCT
// records (their data), MCC collections, the MCO matrix.
struct MainHeaderCopies {
    std::uint64_t transformRecords = 0;
    std::uint64_t transformBytes = 0;
    std::uint64_t collections = 0;
    bool matrix = false;
};

struct Component {
    std::uint32_t stepX = 1;
    std::uint32_t stepY = 1;
};

// The size segment: reference grid, tiles, component sub-sampling.
struct Grid {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    std::int64_t tileLeft = 0, tileTop = 0, tileWidth = 0, tileHeight = 0;
    std::uint64_t tilesAcross = 0, tilesDown = 0;
    std::vector<Component> components;
    std::uint64_t TileCount() const { return tilesAcross * tilesDown; }
};

// Bytes of a codestream, read big-endian; nothing is read past `end`.
class SegmentReader {
public:
    SegmentReader(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t end)
        : m_bytes(bytes), m_at(at), m_end(end) {}
    bool Has(std::size_t count) const { return m_end - m_at >= count; }
    std::uint32_t Byte() { return m_bytes[m_at++]; }
    std::uint32_t Big16() {
        const std::uint32_t high = Byte();
        return high << 8 | Byte();
    }
    std::uint32_t Big32() {
        const std::uint32_t high = Big16();
        return high << 16 | Big16();
    }

private:
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_at;
    std::size_t m_end;
};

// SPcod / SPcoc: levels, code-block size and style, filter, then the precinct sizes when `precincts` says so.
// Empty when the values are not a coding style OpenJPEG accepts: it refuses the file then.
std::optional<ComponentCoding> ReadComponentCoding(SegmentReader& reader, bool precincts) {
    if (!reader.Has(5)) return std::nullopt;
    ComponentCoding coding;
    coding.levels = reader.Byte();
    const std::uint32_t width = reader.Byte(), height = reader.Byte();
    reader.Byte(); // code-block style
    reader.Byte(); // wavelet filter
    if (coding.levels >= kMaxResolutions || width > 8 || height > 8 || width + height > 8) return std::nullopt;
    coding.blockWidth = width + 2;
    coding.blockHeight = height + 2;
    coding.precinctWidth.fill(15);
    coding.precinctHeight.fill(15);
    if (precincts) {
        if (!reader.Has(coding.levels + 1)) return std::nullopt;
        for (unsigned r = 0; r <= coding.levels; ++r) {
            const std::uint32_t sizes = reader.Byte();
            coding.precinctWidth[r] = static_cast<std::uint8_t>(sizes & 0x0F);
            coding.precinctHeight[r] = static_cast<std::uint8_t>(sizes >> 4);
        }
    }
    return coding;
}

// A COD or COC segment's body applied to `coding`; false when it is not one the decoder reads.
bool ReadCodingSegment(SegmentReader reader, bool cod, HeaderCoding& coding) {
    const std::size_t componentCount = coding.components.size();
    if (cod) {
        if (!reader.Has(5)) return false;
        const bool precincts = (reader.Byte() & 1) != 0;
        reader.Byte(); // progression order
        const std::uint32_t layers = reader.Big16();
        reader.Byte(); // colour transform
        const auto component = ReadComponentCoding(reader, precincts);
        if (!component) return false;
        coding.components.assign(componentCount, *component);
        coding.layers = layers;
        coding.coded = true;
        return true;
    }
    const std::size_t indexBytes = componentCount < 257 ? 1 : 2;
    if (!reader.Has(indexBytes + 1)) return false;
    const std::uint32_t index = indexBytes == 1 ? reader.Byte() : reader.Big16();
    if (index >= componentCount) return false;
    const bool precincts = (reader.Byte() & 1) != 0;
    const auto component = ReadComponentCoding(reader, precincts);
    if (!component) return false;
    coding.components[index] = *component;
    return true;
}

struct TileCost {
    std::uint64_t precincts = 0;
    std::uint64_t codeBlocks = 0;
    std::uint32_t layers = 1;
    std::uint64_t bytes = 0;
};

// What OpenJPEG makes for one tile: for each component and resolution its precincts, in each of the
// resolution's bands (one at the lowest, three above) a precinct structure and the code blocks that cover the band.
TileCost CostOfTile(const Grid& grid, std::uint64_t tile, const HeaderCoding& coding) {
    const auto across = static_cast<std::int64_t>(tile % grid.tilesAcross);
    const auto down = static_cast<std::int64_t>(tile / grid.tilesAcross);
    const std::int64_t x0 = std::max(grid.tileLeft + across * grid.tileWidth, grid.left);
    const std::int64_t y0 = std::max(grid.tileTop + down * grid.tileHeight, grid.top);
    const std::int64_t x1 = std::min(grid.tileLeft + (across + 1) * grid.tileWidth, grid.right);
    const std::int64_t y1 = std::min(grid.tileTop + (down + 1) * grid.tileHeight, grid.bottom);
    TileCost cost;
    cost.layers = coding.layers;
    std::uint64_t samples = 0, mostPrecincts = 0, mostResolutions = 0;
    for (std::uint32_t c = 0; c < grid.components.size(); ++c) {
        const ComponentCoding& style = coding.components[c];
        const Component& component = grid.components[c];
        const std::int64_t cx0 = CeilDiv(x0, component.stepX), cx1 = CeilDiv(x1, component.stepX);
        const std::int64_t cy0 = CeilDiv(y0, component.stepY), cy1 = CeilDiv(y1, component.stepY);
        if (cx1 > cx0 && cy1 > cy0) samples += static_cast<std::uint64_t>((cx1 - cx0) * (cy1 - cy0));
        mostResolutions = std::max<std::uint64_t>(mostResolutions, style.levels + 1);
        for (unsigned r = 0; r <= style.levels; ++r) {
            const unsigned reduction = style.levels - r;
            const std::int64_t scale = std::int64_t{1} << reduction;
            const std::int64_t rx0 = CeilDiv(cx0, scale), rx1 = CeilDiv(cx1, scale);
            const std::int64_t ry0 = CeilDiv(cy0, scale), ry1 = CeilDiv(cy1, scale);
            const unsigned precinctWidth = style.precinctWidth[r], precinctHeight = style.precinctHeight[r];
            const std::uint64_t precincts = CellsMet(rx0, rx1, precinctWidth) * CellsMet(ry0, ry1, precinctHeight);
            mostPrecincts = std::max(mostPrecincts, precincts);
            // In a band, precincts and code blocks are half the resolution's size above the lowest resolution.
            const unsigned bandPrecinctWidth = r == 0 ? precinctWidth : std::max(precinctWidth, 1u) - 1;
            const unsigned bandPrecinctHeight = r == 0 ? precinctHeight : std::max(precinctHeight, 1u) - 1;
            const unsigned blockWidth = std::min(style.blockWidth, bandPrecinctWidth);
            const unsigned blockHeight = std::min(style.blockHeight, bandPrecinctHeight);
            const int bands = r == 0 ? 1 : 3;
            cost.precincts += precincts * static_cast<std::uint64_t>(bands);
            for (int band = 0; band < bands; ++band) {
                // The band's place: the lowest resolution is its own band; above, each band at this level is
                // shifted by half a step in x (HL, HH) and in y (LH, HH).
                const unsigned level = r == 0 ? reduction : reduction + 1;
                const std::int64_t step = std::int64_t{1} << level;
                const std::int64_t half = r == 0 ? 0 : step / 2;
                const std::int64_t shiftX = band == 0 || band == 2 ? half : 0;
                const std::int64_t shiftY = band == 1 || band == 2 ? half : 0;
                const std::int64_t bx0 = CeilDiv(cx0 - shiftX, step), bx1 = CeilDiv(cx1 - shiftX, step);
                const std::int64_t by0 = CeilDiv(cy0 - shiftY, step), by1 = CeilDiv(cy1 - shiftY, step);
                cost.codeBlocks += CellsMet(bx0, bx1, blockWidth) * CellsMet(by0, by1, blockHeight);
            }
        }
    }
    const std::uint64_t packetEntries =
        (std::uint64_t{cost.layers} + 1) * mostResolutions * grid.components.size() * mostPrecincts;
    cost.bytes = cost.precincts * kPrecinctBytes + cost.codeBlocks * kCodeBlockBytes +
                 packetEntries * kPacketEntryBytes + (grid.TileCount() > 1 ? samples * kSampleBytes : 0);
    return cost;
}

void CheckTile(const std::wstring& name, const Grid& grid, std::uint64_t tile, const HeaderCoding& coding) {
    const TileCost cost = CostOfTile(grid, tile, coding);
    if (cost.bytes <= kMaxJpeg2000TileBytes) return;
    ThrowException(Refusal(name, L"decoding its tile " + std::to_wstring(tile) + L" would take " +
                                     Megabytes(cost.bytes) + L" MB (precincts: " + std::to_wstring(cost.precincts) +
                                     L", code blocks: " + std::to_wstring(cost.codeBlocks) + L", layers: " +
                                     std::to_wstring(cost.layers) + L"), " + Megabytes(kMaxJpeg2000TileBytes) +
                                     L" MB at most."));
}

// The size segment after SOC at `start`; empty when it is not one OpenJPEG accepts. Checks the component count,
// the picture size, the tile count and the samples' bytes.
std::optional<Grid> ReadAndCheckSize(const std::wstring& name, const std::vector<std::uint8_t>& bytes,
                                     std::size_t start) {
    SegmentReader reader(bytes, start, bytes.size());
    if (!reader.Has(42) || reader.Big16() != 0xFF4F || reader.Big16() != 0xFF51) return std::nullopt;
    const std::uint32_t length = reader.Big16();
    reader.Big16(); // capabilities
    Grid grid;
    grid.right = reader.Big32();
    grid.bottom = reader.Big32();
    grid.left = reader.Big32();
    grid.top = reader.Big32();
    grid.tileWidth = reader.Big32();
    grid.tileHeight = reader.Big32();
    grid.tileLeft = reader.Big32();
    grid.tileTop = reader.Big32();
    const std::uint32_t count = reader.Big16();
    if (count > kMaxJpeg2000Components)
        ThrowException(Refusal(name, L"its codestream declares " + std::to_wstring(count) + L" components, " +
                                         std::to_wstring(kMaxJpeg2000Components) + L" at most."));
    if (count == 0 || length != 38 + 3 * count || !reader.Has(3 * count)) return std::nullopt;
    if (grid.left >= grid.right || grid.top >= grid.bottom || grid.tileWidth == 0 || grid.tileHeight == 0 ||
        grid.tileLeft > grid.left || grid.tileTop > grid.top || grid.tileLeft + grid.tileWidth <= grid.left ||
        grid.tileTop + grid.tileHeight <= grid.top)
        return std::nullopt;
    CheckImageSize(name, grid.right - grid.left, grid.bottom - grid.top);
    grid.tilesAcross = static_cast<std::uint64_t>(CeilDiv(grid.right - grid.tileLeft, grid.tileWidth));
    grid.tilesDown = static_cast<std::uint64_t>(CeilDiv(grid.bottom - grid.tileTop, grid.tileHeight));
    if (grid.TileCount() > kMaxJpeg2000Tiles)
        ThrowException(Refusal(name, L"it declares " + std::to_wstring(grid.TileCount()) + L" tiles, " +
                                         std::to_wstring(kMaxJpeg2000Tiles) + L" at most."));
    std::uint64_t sampleBytes = 0;
    for (std::uint32_t c = 0; c < count; ++c) {
        reader.Byte(); // depth and sign
        Component component;
        component.stepX = reader.Byte();
        component.stepY = reader.Byte();
        if (component.stepX == 0 || component.stepY == 0) return std::nullopt;
        grid.components.push_back(component);
        const auto width = CeilDiv(grid.right, component.stepX) - CeilDiv(grid.left, component.stepX);
        const auto height = CeilDiv(grid.bottom, component.stepY) - CeilDiv(grid.top, component.stepY);
        sampleBytes += static_cast<std::uint64_t>(width * height) * kSampleBytes;
    }
    if (sampleBytes > kMaxJpeg2000SampleBytes)
        ThrowException(Refusal(name, L"the samples of its codestream's " + std::to_wstring(count) +
                                         L" components would take " + Megabytes(sampleBytes) + L" MB, " +
                                         Megabytes(kMaxJpeg2000SampleBytes) + L" MB at most."));
    return grid;
}

// What OpenJPEG copies of the main header into every tile, against kMaxJpeg2000MainHeaderCopyBytes.
void CheckMainHeaderCopies(const std::wstring& name, const Grid& grid, const MainHeaderCopies& copies) {
    const std::uint64_t components = grid.components.size();
    // The record arrays start with room for ten records each.
    std::uint64_t perTile = components * kComponentCodingBytes + copies.transformBytes +
                            (copies.transformRecords + kTransformRecordsAddedAtOnce) * kTransformRecordBytes +
                            (copies.collections + kTransformRecordsAddedAtOnce) * kTransformRecordBytes;
    if (copies.matrix) perTile += components * components * kTransformMatrixElementBytes;
    // Both factors are bounded (the tile count by kMaxJpeg2000Tiles, the bytes by the file's size).
    const std::uint64_t bytes = perTile * grid.TileCount();
    if (bytes <= kMaxJpeg2000MainHeaderCopyBytes) return;
    ThrowException(Refusal(name, L"the decoder would copy its main header's coding into each of its " +
                                     std::to_wstring(grid.TileCount()) + L" tiles, " + Megabytes(bytes) +
                                     L" MB in all (component transform records: " +
                                     std::to_wstring(copies.transformBytes) + L" bytes), " +
                                     Megabytes(kMaxJpeg2000MainHeaderCopyBytes) + L" MB at most."));
}

constexpr std::uint32_t kStartOfTilePart = 0xFF90;
constexpr std::uint32_t kStartOfData = 0xFF93;
constexpr std::uint32_t kEndOfCodestream = 0xFFD9;
constexpr std::uint32_t kCodingStyle = 0xFF52;
constexpr std::uint32_t kComponentCodingStyle = 0xFF53;
constexpr std::uint32_t kQuantisation = 0xFF5C;
constexpr std::uint32_t kComponentQuantisation = 0xFF5D;
constexpr std::uint32_t kComponentTransform = 0xFF74;
constexpr std::uint32_t kComponentCollection = 0xFF75;
constexpr std::uint32_t kComponentTransformOrder = 0xFF77;
// The SOT segment: marker, length (10), tile, the tile-part's length, its index, the tile's count of parts.
constexpr std::uint32_t kTilePartMarkerLength = 10;
constexpr std::size_t kTilePartMarkerBytes = 2 + kTilePartMarkerLength;

// A tile's first part and its later ones: only the first may hold coding and quantisation styles.
enum class HeaderKind { Main, FirstTilePart, LaterTilePart };

// The marker segments OpenJPEG reads by their length, and in which headers. Any other marker it takes for unknown:
// in the main header it then looks for the next marker it knows two bytes at a time, also inside what the unknown
// segment's length covers (a COD there is read); in a tile-part header it refuses the codestream.
struct MarkerPlace {
    std::uint32_t marker;
    bool main;
    bool tilePart;
};
constexpr MarkerPlace kMarkersRead[] = {
    {kCodingStyle, true, true},
    {kComponentCodingStyle, true, true},
    {0xFF5E, true, true}, // RGN
    {kQuantisation, true, true},
    {kComponentQuantisation, true, true},
    {0xFF5F, true, true}, // POC
    {0xFF55, true, false},
    {0xFF57, true, false},
    {0xFF58, false, true}, // TLM PLM PLT
    {0xFF60, true, false},
    {0xFF61, false, true},
    {0xFF63, true, false}, // PPM PPT CRG
    {0xFF64, true, true},
    {kComponentTransform, true, true},
    {kComponentCollection, true, true},
    {kComponentTransformOrder, true, true},
    {0xFF78, true, false},
    {0xFF50, true, false}, // CBD CAP
    {0xFF59, true, false}, // CPF
};

bool ReadInHeader(std::uint32_t marker, HeaderKind kind) {
    for (const MarkerPlace& place : kMarkersRead)
        if (place.marker == marker) return kind == HeaderKind::Main ? place.main : place.tilePart;
    return false;
}

// The styles a codestream gives a tile in its first tile-part only.
bool FirstTilePartOnly(std::uint32_t marker) {
    return marker == kCodingStyle || marker == kComponentCodingStyle || marker == kQuantisation ||
           marker == kComponentQuantisation;
}

std::wstring Hex16(std::uint32_t value) {
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring text = L"0x";
    for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
    return text;
}

std::wstring HeaderName(HeaderKind kind) { return kind == HeaderKind::Main ? L"main header" : L"tile-part header"; }

// How the marker segments of a header end: at the marker that ends the header, with the codestream, or where no
// marker segment starts or a segment's length is under 2.
enum class HeaderEnd { Reached, CodestreamEnds, Broken };

// Marker segments from `at` up to the marker `until` (left at `at`), read as OpenJPEG reads them: the coding styles
// applied to `coding` in their order, the main header's component transform counted in `copies`. A marker the
// decoder does not read by its length in this header is refused, as is a coding style it does not read, and a
// coding or quantisation style in a tile's later tile-part.
HeaderEnd ReadHeaderSegments(const std::wstring& name, const std::vector<std::uint8_t>& bytes, std::size_t& at,
                             std::uint32_t until, HeaderKind kind, HeaderCoding& coding, MainHeaderCopies* copies) {
    while (bytes.size() - at >= 2) {
        SegmentReader reader(bytes, at, bytes.size());
        const std::uint32_t marker = reader.Big16();
        if (marker == until) return HeaderEnd::Reached;
        if (marker < 0xFF00) return HeaderEnd::Broken;
        if (kind == HeaderKind::LaterTilePart && FirstTilePartOnly(marker))
            ThrowException(Refusal(name, L"its codestream's tile-part header at byte " + std::to_wstring(at) +
                                             L" holds marker " + Hex16(marker) +
                                             L", which only the first tile-part of a tile may hold."));
        if (!ReadInHeader(marker, kind))
            ThrowException(Refusal(name, L"its codestream's " + HeaderName(kind) + L" holds marker " + Hex16(marker) +
                                             L" at byte " + std::to_wstring(at) +
                                             L", which the decoder does not read there."));
        if (!reader.Has(2)) return HeaderEnd::CodestreamEnds;
        const std::uint32_t length = reader.Big16();
        if (length < 2) return HeaderEnd::Broken;
        if (bytes.size() - at - 2 < length) return HeaderEnd::CodestreamEnds;
        const std::uint64_t body = length - 2;
        if ((marker == kCodingStyle || marker == kComponentCodingStyle) &&
            !ReadCodingSegment(SegmentReader(bytes, at + 4, at + 2 + length), marker == kCodingStyle, coding))
            ThrowException(Refusal(name, L"the coding style at byte " + std::to_wstring(at) + L" of its codestream's " +
                                             HeaderName(kind) + L" is not one the decoder reads."));
        if (copies != nullptr && marker == kComponentTransform) {
            ++copies->transformRecords;
            copies->transformBytes += body;
        }
        if (copies != nullptr && marker == kComponentCollection) ++copies->collections;
        if (copies != nullptr && marker == kComponentTransformOrder) copies->matrix = true;
        at += 2 + length;
    }
    return HeaderEnd::CodestreamEnds;
}

// Where a tile-part marker starts in [from, to): nowhere in coded data, where the byte after 0xFF is always
// below 0x90.
std::optional<std::size_t> FindTilePartMarker(const std::vector<std::uint8_t>& bytes, std::size_t from,
                                              std::size_t to) {
    for (std::size_t at = from; at + 1 < to; ++at)
        if (bytes[at] == 0xFF && bytes[at + 1] == (kStartOfTilePart & 0xFF)) return at;
    return std::nullopt;
}

// A tile as its tile-parts have given it so far.
struct TileParts {
    HeaderCoding coding;
    // Parts read, and the fewest any of them declared the tile has (0: none declared).
    std::uint32_t read = 0;
    std::uint32_t declared = 0;
};

std::wstring PartName(std::size_t at) { return L"its codestream's tile-part at byte " + std::to_wstring(at); }

// The tile-parts from the first at `at`, each followed from the one before by its length, and each tile's coding
// checked as its parts change it. Only what this walk can follow is let through: every tile-part starts where the
// one before ends, its length covers its own header, its index is the next of its tile within the count the tile
// declares, only the last part runs to the end without a length, and no data holds a tile-part marker. Whichever
// way a decoder finds its tile-parts, by their lengths or by their markers, it then finds the ones read here.
void CheckTileParts(const std::wstring& name, const Grid& grid, const HeaderCoding& main,
                    const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::map<std::uint64_t, TileParts> tiles;
    // The codestream may end after any tile-part, with the end marker or without (a cut file).
    while (bytes.size() - at >= 2) {
        SegmentReader reader(bytes, at, bytes.size());
        const std::uint32_t marker = reader.Big16();
        if (marker == kEndOfCodestream) return;
        if (marker != kStartOfTilePart)
            ThrowException(Refusal(name, L"its codestream holds marker " + Hex16(marker) + L" at byte " +
                                             std::to_wstring(at) +
                                             L", where a tile-part or the codestream's end must start."));
        if (!reader.Has(kTilePartMarkerLength)) return;
        const std::uint32_t markerLength = reader.Big16();
        const std::uint32_t tile = reader.Big16();
        const std::uint32_t length = reader.Big32();
        const std::uint32_t index = reader.Byte();
        const std::uint32_t count = reader.Byte();
        if (markerLength != kTilePartMarkerLength || tile >= grid.TileCount())
            ThrowException(Refusal(name, PartName(at) + L" is not one the decoder reads (its marker's length " +
                                             std::to_wstring(markerLength) + L", tile " + std::to_wstring(tile) +
                                             L" of " + std::to_wstring(grid.TileCount()) + L")."));
        TileParts& parts = tiles.try_emplace(tile, TileParts{main}).first->second;
        if (index != parts.read)
            ThrowException(Refusal(name, PartName(at) + L" is part " + std::to_wstring(index) + L" of tile " +
                                             std::to_wstring(tile) + L", where part " + std::to_wstring(parts.read) +
                                             L" is due."));
        if (count != 0) parts.declared = parts.declared == 0 ? count : std::min(parts.declared, count);
        if (parts.declared != 0 && index >= parts.declared)
            ThrowException(Refusal(name, PartName(at) + L" is part " + std::to_wstring(index) + L" of tile " +
                                             std::to_wstring(tile) + L", past the " + std::to_wstring(parts.declared) +
                                             L" its tile declares."));
        const std::size_t partStart = at;
        at += kTilePartMarkerBytes;
        const HeaderKind kind = index == 0 ? HeaderKind::FirstTilePart : HeaderKind::LaterTilePart;
        const HeaderEnd end = ReadHeaderSegments(name, bytes, at, kStartOfData, kind, parts.coding, nullptr);
        if (at > partStart + kTilePartMarkerBytes) CheckTile(name, grid, tile, parts.coding);
        if (end == HeaderEnd::CodestreamEnds) return;
        if (end == HeaderEnd::Broken)
            ThrowException(Refusal(name, PartName(partStart) + L" has a header that breaks off at byte " +
                                             std::to_wstring(at) + L", where no marker segment starts."));
        ++parts.read;
        const std::size_t dataStart = at + 2;
        const std::size_t headerBytes = dataStart - partStart;
        if (length == 0) {
            // The last tile-part may leave its length to the codestream's end.
            if (const auto next = FindTilePartMarker(bytes, dataStart, bytes.size()))
                ThrowException(Refusal(name, PartName(partStart) +
                                                 L" gives no length, which only the last tile-part may do, and a "
                                                 L"tile-part marker follows at byte " +
                                                 std::to_wstring(*next) + L"."));
            return;
        }
        if (length < headerBytes)
            ThrowException(Refusal(name, PartName(partStart) + L" declares " + std::to_wstring(length) +
                                             L" bytes, fewer than the " + std::to_wstring(headerBytes) +
                                             L" of its own header."));
        // A length past the codestream's end leaves the rest to the part's data (a cut file).
        const std::size_t dataEnd = std::min<std::size_t>(bytes.size(), partStart + std::size_t{length});
        if (const auto inside = FindTilePartMarker(bytes, dataStart, dataEnd))
            ThrowException(Refusal(name, PartName(partStart) + L" holds a tile-part marker at byte " +
                                             std::to_wstring(*inside) + L" inside its data."));
        at = dataEnd;
    }
}

} // namespace

void CheckJpeg2000Codestream(const std::wstring& name, const std::vector<std::uint8_t>& bytes, std::size_t start) {
    if (start > bytes.size()) return;
    const std::optional<Grid> grid = ReadAndCheckSize(name, bytes, start);
    if (!grid) return;
    const std::size_t componentCount = grid->components.size();
    // After SOC and the size segment.
    std::size_t at = start + 2 + 2 + 38 + 3 * componentCount;
    HeaderCoding main;
    main.components.resize(componentCount);
    MainHeaderCopies copies;
    if (ReadHeaderSegments(name, bytes, at, kStartOfTilePart, HeaderKind::Main, main, &copies) != HeaderEnd::Reached ||
        !main.coded)
        return;
    CheckMainHeaderCopies(name, *grid, copies);
    // OpenJPEG makes and frees the structures of one tile at a time: every tile as the main header codes it, then
    // each tile again whenever a tile-part header of its own has changed its coding.
    for (std::uint64_t tile = 0; tile < grid->TileCount(); ++tile) CheckTile(name, *grid, tile, main);
    CheckTileParts(name, *grid, main, bytes, at);
}

Jpeg2000Container FindJpeg2000Container(const std::vector<std::uint8_t>& bytes) {
    if (IsJp2File(bytes)) return Jpeg2000Container::Jp2;
    if (IsCodestream(bytes)) return Jpeg2000Container::Codestream;
    return Jpeg2000Container::None;
}

void CheckJpeg2000File(const std::wstring& name, const std::vector<std::uint8_t>& bytes) {
    switch (FindJpeg2000Container(bytes)) {
    case Jpeg2000Container::Jp2:
        CheckJpeg2000Codestream(name, bytes, Jp2CodestreamStart(bytes));
        break;
    case Jpeg2000Container::Codestream:
        CheckJpeg2000Codestream(name, bytes, 0);
        break;
    case Jpeg2000Container::None:
        break;
    }
}

void CheckJpeg2000HeaderComponents(const std::wstring& name, const std::vector<Jpeg2000ComponentSize>& components) {
    if (components.size() > kMaxJpeg2000Components)
        ThrowException(Refusal(name, L"the header as the decoder read it holds " + std::to_wstring(components.size()) +
                                         L" components, " + std::to_wstring(kMaxJpeg2000Components) + L" at most."));
    // One component at a time, so that no sum or product can wrap.
    std::uint64_t bytes = 0;
    for (const Jpeg2000ComponentSize& component : components) {
        const std::uint64_t samples = std::uint64_t{component.width} * component.height;
        bytes += std::min(samples, kMaxJpeg2000SampleBytes) * kSampleBytes;
        if (bytes > kMaxJpeg2000SampleBytes) break;
    }
    if (bytes > kMaxJpeg2000SampleBytes)
        ThrowException(Refusal(name, L"the " + std::to_wstring(components.size()) +
                                         L" components of the header as the decoder read it take more than " +
                                         Megabytes(kMaxJpeg2000SampleBytes) + L" MB."));
}

} // namespace vux::impl

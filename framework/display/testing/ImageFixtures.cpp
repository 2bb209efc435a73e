// Test image encoders over stb_image_write, libpgf and OpenJPEG.

#include "display/testing/ImageFixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <PGFimage.h>
#include <openjpeg.h>
#include <stb_image_write.h>

namespace vux::test {

// Fills a new RGBA image in row order, calling `colorAt` once per pixel and storing its channels
// as the bytes r, g, b, a; a zero width or height never calls it.
RefCounterPtr<Image> PaintImage(int width, int height, const std::function<Color(int x, int y)>& colorAt) {
    RefCounterPtr<Image> image(new Image(width, height, PixelRGBA));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color c = colorAt(x, y);
            std::uint8_t* p = image->GetPixelPtr(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return image;
}

RefCounterPtr<Image> MakePatternImage(int width, int height, ImagePixelType pixelType) {
    auto image = MakeRef<Image>(width, height, pixelType);
    const int bpp = Image::BytesPerPixel(pixelType);
    // Each byte is (7x + 13y + 71c + 20) mod 256, so neighbours in x, y and channel all differ:
    // pixel (1, 2) gives 124 in channel 1 and 195 in channel 2.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < bpp; ++c)
                image->GetPixelPtr(x, y)[c] = static_cast<std::uint8_t>((x * 7 + y * 13 + c * 71 + 20) & 0xFF);
    return image;
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
    std::vector<std::uint8_t> bytes;
    // The byte count per pixel doubles as stb's channel count, so 1 to 4 bytes select grey, grey
    // with alpha, RGB or RGBA; the stride passed below takes rows as packed, Width * channels
    // bytes apart.
    const int channels = Image::BytesPerPixel(image.PixelType);
    // stb hands the file over in chunks; each is appended through the context pointer, so the
    // vector ends up holding the whole PNG in order.
    auto append = [](void* context, void* data, int size) {
        auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
        const auto* begin = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), begin, begin + size);
    };
    // stb returns zero on failure, which becomes an exception rather than an empty result.
    if (!stbi_write_png_to_func(append, &bytes, image.Width, image.Height, channels, image.Pixels.data(),
                                image.Width * channels))
        throw std::runtime_error("PNG encoding failed");
    return bytes;
}

std::vector<std::uint8_t> EncodePgf(const Image& image, int bitsPerPixel, bool regionOfInterest) {
    PGFHeader header;
    header.width = static_cast<UINT32>(image.Width);
    header.height = static_cast<UINT32>(image.Height);
    // Quality 0 is libpgf's lossless setting, which is what the header promises.
    header.quality = 0;
    header.nLevels = 0;
    // The import reads `source` with `pitch` bytes a row through `map`; these start as a copy of
    // the pixels, their packed row length and the identity channel order, and the depth cases
    // below change them.
    std::vector<std::uint8_t> source(image.Pixels);
    int pitch = image.Width * Image::BytesPerPixel(image.PixelType);
    int map[4] = {0, 1, 2, 3};
    switch (bitsPerPixel) {
    case 8:
        header.mode = ImageModeGrayScale;
        header.channels = 1;
        break;
    case 16:
        // libpgf has no two-channel 8-bit output: 16 bits a pixel are one
        // 16-bit grey word, which the decoder hands on as its two bytes.
        header.mode = ImageModeGray16;
        header.channels = 1;
        break;
    case 24:
        header.mode = ImageModeRGBColor;
        header.channels = 3;
        // For 24 and 32 bits the import's channel map swaps the first and third channels, leaving
        // green and alpha where they are.
        map[0] = 2;
        map[2] = 0;
        break;
    case 32:
        header.mode = ImageModeRGBA;
        header.channels = 4;
        map[0] = 2;
        map[2] = 0;
        break;
    case 48: {
        header.mode = ImageModeRGB48;
        header.channels = 3;
        // Each 8-bit sample becomes a two-byte pair with the sample in the second byte and zero in
        // the first, so the buffer and the pitch both double: a 3-pixel RGB row of 9 bytes becomes
        // 18.
        source.assign(image.Pixels.size() * 2, 0);
        for (std::size_t i = 0; i < image.Pixels.size(); ++i) source[i * 2 + 1] = image.Pixels[i];
        pitch *= 2;
        break;
    }
    default:
        // Any other depth throws before libpgf is touched.
        throw std::runtime_error("unsupported PGF depth");
    }
    header.bpp = static_cast<UINT8>(bitsPerPixel);
    CPGFImage pgf;
    pgf.SetHeader(header, regionOfInterest ? PGFROI : 0);
    pgf.ImportBitmap(pitch, source.data(), static_cast<BYTE>(bitsPerPixel), map);
    // The memory stream starts with room for 8 bytes a pixel plus 4096, e.g. 4896 bytes for 10 x
    // 10; only the bytes up to its final position are copied out.
    CPGFMemoryStream stream(static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height) * 8 + 4096);
    UINT32 written = 0;
    pgf.Write(&stream, &written);
    const UINT8* data = stream.GetBuffer();
    return std::vector<std::uint8_t>(data, data + stream.GetPos());
}

namespace {

// Target of the OpenJPEG stream callbacks: Bytes grows to the furthest position written or skipped
// to, and Position is where the next write lands, which a seek may move back into bytes already
// written.
struct MemorySink {
    std::vector<std::uint8_t> Bytes;
    std::size_t Position = 0;
};

OPJ_SIZE_T WriteSink(void* buffer, OPJ_SIZE_T count, void* user) {
    auto& sink = *static_cast<MemorySink*>(user);
    // A write past the end grows the vector first; one that starts before the end after a backward
    // seek overwrites in place.
    if (sink.Bytes.size() < sink.Position + count) sink.Bytes.resize(sink.Position + count);
    std::memcpy(sink.Bytes.data() + sink.Position, buffer, count);
    sink.Position += count;
    return count;
}

// Skipping past the end fills the gap with zero bytes; the whole count is always reported as
// skipped.
OPJ_OFF_T SkipSink(OPJ_OFF_T count, void* user) {
    auto& sink = *static_cast<MemorySink*>(user);
    sink.Position += static_cast<std::size_t>(count);
    if (sink.Bytes.size() < sink.Position) sink.Bytes.resize(sink.Position);
    return count;
}

// Seeks always succeed; seeking beyond the end zero-fills up to the new position.
OPJ_BOOL SeekSink(OPJ_OFF_T offset, void* user) {
    auto& sink = *static_cast<MemorySink*>(user);
    sink.Position = static_cast<std::size_t>(offset);
    if (sink.Bytes.size() < sink.Position) sink.Bytes.resize(sink.Position);
    return OPJ_TRUE;
}

// Drops every error, warning and info message, so encoding prints nothing; failure shows only
// through the return values checked below.
void Quiet(const char*, void*) {}

} // namespace

namespace {

// Tiles of `tileSide` (0: one tile) and, with `partsByResolution`, a tile-part for each resolution of a tile.
std::vector<std::uint8_t> EncodeJpeg2000Tiled(const Image& image, bool codestream, int precision, bool subsampled,
                                              int tileSide, bool partsByResolution, int resolutions) {
    const int channels = Image::BytesPerPixel(image.PixelType);
    opj_image_cmptparm_t params[4];
    std::memset(params, 0, sizeof(params));
    for (int c = 0; c < channels; ++c) {
        // Only with `subsampled` does the last component get a 2 x 2 step, its size rounded up: a
        // 5 x 3 image gives a 3 x 2 component.
        const bool half = subsampled && c == channels - 1;
        params[c].dx = half ? 2 : 1;
        params[c].dy = half ? 2 : 1;
        params[c].w = static_cast<OPJ_UINT32>(half ? (image.Width + 1) / 2 : image.Width);
        params[c].h = static_cast<OPJ_UINT32>(half ? (image.Height + 1) / 2 : image.Height);
        params[c].prec = static_cast<OPJ_UINT32>(precision);
        params[c].sgnd = 0;
    }
    // One or two components are written as greyscale, three or four as sRGB.
    const bool grey = channels <= 2;
    opj_image_t* encoded =
        opj_image_create(static_cast<OPJ_UINT32>(channels), params, grey ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
    encoded->x0 = 0;
    encoded->y0 = 0;
    encoded->x1 = static_cast<OPJ_UINT32>(image.Width);
    encoded->y1 = static_cast<OPJ_UINT32>(image.Height);
    for (int c = 0; c < channels; ++c) {
        opj_image_comp_t& comp = encoded->comps[c];
        // The second of two or the fourth of four components is flagged as alpha.
        if ((channels == 2 && c == 1) || (channels == 4 && c == 3)) comp.alpha = 1;
        for (OPJ_UINT32 y = 0; y < comp.h; ++y)
            for (OPJ_UINT32 x = 0; x < comp.w; ++x) {
                // A subsampled component takes the top-left source pixel of each 2 x 2 block, so
                // its sample (1, 1) comes from pixel (2, 2).
                const int sx = static_cast<int>(x * comp.dx);
                const int sy = static_cast<int>(y * comp.dy);
                // Below 8 bits the sample keeps its top bits, so at precision 4 the value 200
                // becomes 12; above 8 bits it is stored unshifted and fills only the low 8 bits of
                // the wider range.
                comp.data[y * comp.w + x] = image.GetPixelPtr(sx, sy)[c] >> (precision < 8 ? 8 - precision : 0);
            }
    }
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0; // lossless
    parameters.cp_disto_alloc = 1;
    // OpenJPEG counts resolutions, one more than wavelet levels, so 2 gives one decomposition
    // level and 3 gives two.
    parameters.numresolution = resolutions;
    if (tileSide > 0) {
        parameters.tile_size_on = OPJ_TRUE;
        parameters.cp_tdx = tileSide;
        parameters.cp_tdy = tileSide;
    }
    if (partsByResolution) {
        // Flag 'R' starts a new tile-part at each resolution, so with three resolutions every tile
        // comes out in three tile-parts.
        parameters.tp_on = 1;
        parameters.tp_flag = 'R';
    }
    // J2K writes a bare codestream; JP2 wraps the same codestream in the JP2 file boxes.
    opj_codec_t* codec = opj_create_compress(codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
    opj_set_error_handler(codec, &Quiet, nullptr);
    opj_set_warning_handler(codec, &Quiet, nullptr);
    opj_set_info_handler(codec, &Quiet, nullptr);
    MemorySink sink;
    // OPJ_FALSE makes this an output stream; the sink is given with no free function because it
    // lives on this frame.
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    opj_stream_set_user_data(stream, &sink, nullptr);
    opj_stream_set_write_function(stream, &WriteSink);
    opj_stream_set_skip_function(stream, &SkipSink);
    opj_stream_set_seek_function(stream, &SeekSink);
    // The && chain stops at the first step that fails; stream, codec and image are released the
    // same way on success and failure before the result is checked.
    const bool ok = opj_setup_encoder(codec, &parameters, encoded) && opj_start_compress(codec, encoded, stream) &&
                    opj_encode(codec, stream) && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(encoded);
    if (!ok) throw std::runtime_error("JPEG 2000 encoding failed");
    // The sink's vector is the whole file, its size the furthest position reached.
    return sink.Bytes;
}

} // namespace

std::vector<std::uint8_t> EncodeJpeg2000(const Image& image, bool codestream, int precision, bool subsampled) {
    // One tile, no tile-parts and two resolutions.
    return EncodeJpeg2000Tiled(image, codestream, precision, subsampled, 0, false, 2);
}

std::vector<std::uint8_t> EncodeJpeg2000InTileParts(const Image& image, int tileSide) {
    // Always an 8-bit codestream without subsampling, in three resolutions so that each tile
    // splits into three tile-parts.
    return EncodeJpeg2000Tiled(image, true, 8, false, tileSide, true, 3);
}

namespace {

// Writes the low 16 bits of `value`, most significant byte first; higher bits are dropped.
void PutBig16(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

// Big-endian: 0x12345678 becomes the bytes 12 34 56 78.
void PutBig32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    PutBig16(bytes, value >> 16);
    PutBig16(bytes, value & 0xFFFF);
}

// SPcod / SPcoc of `coding`: wavelet levels, code-block size, code-block
// style, reversible filter, then the precinct sizes if it has any.
void PutComponentCoding(std::vector<std::uint8_t>& bytes, const Jpeg2000Coding& coding) {
    // Code-block sizes are stored as exponents minus 2, so the default exponent 6 (64 x 64) is
    // written as 4, once for width and once for height.
    const auto block = static_cast<std::uint8_t>(coding.blockExponent - 2);
    bytes.insert(bytes.end(), {coding.levels, block, block, 0, 1});
    // Exponent 15 writes no precinct bytes; the COD or COC that calls this clears its precinct
    // flag to match.
    if (coding.precinctExponent == 15) return;
    for (int r = 0; r <= coding.levels; ++r) {
        // One byte per resolution, levels + 1 in all, with the same exponent in both nibbles;
        // above the lowest resolution it never drops below 1, so exponent 0 with 2 levels writes
        // 0x00, 0x11, 0x11.
        const int exponent = r == 0 ? coding.precinctExponent : std::max<int>(coding.precinctExponent, 1);
        bytes.push_back(static_cast<std::uint8_t>(exponent << 4 | exponent));
    }
}

// A COD segment: layer-resolution order, no colour transform.
void PutCodingStyle(std::vector<std::uint8_t>& bytes, const Jpeg2000Coding& coding) {
    const bool precincts = coding.precinctExponent != 15;
    PutBig16(bytes, 0xFF52);
    // The length counts its own 2 bytes, 1 for Scod, 4 for order, layers and colour transform and
    // 5 for the coding parameters, making 12, plus one byte per resolution when precincts are
    // written.
    PutBig16(bytes, 12u + (precincts ? coding.levels + 1u : 0u));
    // Bit 0 of Scod says precinct sizes follow.
    bytes.push_back(precincts ? 1 : 0);
    bytes.push_back(0);
    PutBig16(bytes, coding.layers);
    bytes.push_back(0);
    PutComponentCoding(bytes, coding);
}

// A COC segment for `coding.component` of `components`.
void PutComponentCodingStyle(std::vector<std::uint8_t>& bytes, const Jpeg2000Coding& coding, std::uint16_t components) {
    const bool precincts = coding.precinctExponent != 15;
    // With 257 or more components the component index takes two bytes, which makes the segment one
    // byte longer: 10 instead of 9.
    const bool wideIndex = components >= 257;
    PutBig16(bytes, 0xFF53);
    PutBig16(bytes, (wideIndex ? 10u : 9u) + (precincts ? coding.levels + 1u : 0u));
    if (wideIndex)
        PutBig16(bytes, coding.component);
    else
        bytes.push_back(static_cast<std::uint8_t>(coding.component));
    bytes.push_back(precincts ? 1 : 0);
    PutComponentCoding(bytes, coding);
}

} // namespace

namespace {

// SOC, the size segment, the main header's coding style (the given one, or the default with the given one for one
// component or the first tile) and quantisation.
void PutMainHeader(std::vector<std::uint8_t>& bytes, std::uint32_t width, std::uint32_t height,
                   std::uint16_t components, int precision, std::uint32_t tileSide, const Jpeg2000Coding& coding) {
    bytes.insert(bytes.end(), {0xFF, 0x4F}); // start of codestream
    // Image and tile sizes, then depth and sub-sampling of each component.
    PutBig16(bytes, 0xFF51);
    // The size segment's length is 38 plus 3 bytes per component, e.g. 230 for 64 components.
    PutBig16(bytes, 38 + 3u * components);
    PutBig16(bytes, 0);
    // Image size, zero image offset, tile size (the whole image when `tileSide` is 0), zero tile
    // offset.
    for (std::uint32_t value :
         {width, height, 0u, 0u, tileSide ? tileSide : width, tileSide ? tileSide : height, 0u, 0u})
        PutBig32(bytes, value);
    PutBig16(bytes, components);
    for (std::uint16_t c = 0; c < components; ++c)
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(precision - 1), 1, 1});
    Jpeg2000Coding main = coding;
    // Any other place puts the default style in the main COD but keeps the given level count,
    // because the quantisation segment below counts its bands from `coding.levels` in every case.
    if (coding.place != Jpeg2000StylePlace::MainHeader) main = Jpeg2000Coding{coding.levels};
    // With FirstTile the `before` bytes go to the tile header instead, which
    // MakeEmptyJpeg2000Codestream writes.
    if (coding.place != Jpeg2000StylePlace::FirstTile)
        bytes.insert(bytes.end(), coding.before.begin(), coding.before.end());
    PutCodingStyle(bytes, main);
    if (coding.place == Jpeg2000StylePlace::OneComponent) PutComponentCodingStyle(bytes, coding, components);
    // Quantisation: none, two guard bits, one exponent per band.
    PutBig16(bytes, 0xFF5C);
    // The length counts its own 2 bytes, one style byte and one byte for each of the 3 x levels +
    // 1 bands, so levels 0 gives 4; the insert writes the style and band bytes together, 3 x
    // levels + 2 in all.
    PutBig16(bytes, 3u + 3u * coding.levels + 1u);
    bytes.insert(bytes.end(), 3u * coding.levels + 2u, 0x40);
}

} // namespace

void AppendJpeg2000TilePart(std::vector<std::uint8_t>& bytes, const Jpeg2000TilePart& part) {
    PutBig16(bytes, 0xFF90);
    PutBig16(bytes, 10);
    PutBig16(bytes, part.tile);
    // Without a set length, Psot counts the whole tile-part from its marker: 12 bytes of SOT, the
    // header, 2 for SOD and the data, e.g. 12 + 0 + 2 + 4 = 18 for four empty packets; a set
    // `length` is written as given.
    PutBig32(bytes, part.length.value_or(static_cast<std::uint32_t>(12 + part.header.size() + 2 + part.data.size())));
    bytes.insert(bytes.end(), {part.index, part.count});
    bytes.insert(bytes.end(), part.header.begin(), part.header.end());
    bytes.insert(bytes.end(), {0xFF, 0x93}); // start of data
    bytes.insert(bytes.end(), part.data.begin(), part.data.end());
}

std::vector<std::uint8_t> MakeEmptyJpeg2000Codestream(std::uint32_t width, std::uint32_t height,
                                                      std::uint16_t components, int precision, std::uint32_t tileSide,
                                                      const Jpeg2000Coding& coding) {
    std::vector<std::uint8_t> bytes;
    PutMainHeader(bytes, width, height, components, precision, tileSide, coding);
    // The first tile's only part: its own coding style if asked for, then an
    // empty packet (a zero byte) for each layer, resolution and component.
    Jpeg2000TilePart part{.count = 1};
    // With FirstTile the style goes only into this tile-part's header, after `before`, while the
    // main header carries the default COD.
    if (coding.place == Jpeg2000StylePlace::FirstTile) {
        part.header = coding.before;
        PutCodingStyle(part.header, coding);
    }
    // layers x (levels + 1) x components zero bytes, e.g. 9 for 1 layer, 2 levels and 3
    // components.
    part.data.assign(std::size_t{coding.layers} * (coding.levels + 1u) * components, 0);
    AppendJpeg2000TilePart(bytes, part);
    bytes.insert(bytes.end(), {0xFF, 0xD9}); // end of codestream
    return bytes;
}

std::vector<std::uint8_t> MakeJpeg2000TileParts(std::uint32_t width, std::uint32_t height, std::uint32_t tileSide,
                                                const std::vector<Jpeg2000TilePart>& parts) {
    std::vector<std::uint8_t> bytes;
    // One 8-bit component and the default coding; the parts follow in the order given, with their
    // tile numbers, indices and lengths written unchecked.
    PutMainHeader(bytes, width, height, 1, 8, tileSide, {});
    for (const Jpeg2000TilePart& part : parts) AppendJpeg2000TilePart(bytes, part);
    bytes.insert(bytes.end(), {0xFF, 0xD9}); // end of codestream
    return bytes;
}

std::vector<std::uint8_t> Jpeg2000CodingSegment(const Jpeg2000Coding& coding) {
    std::vector<std::uint8_t> bytes;
    PutCodingStyle(bytes, coding);
    return bytes;
}

std::vector<std::uint8_t> Jpeg2000Segment(std::uint16_t marker, const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> bytes;
    PutBig16(bytes, marker);
    // The length counts its own two bytes but not the marker, so a 3-byte body is declared as 5.
    PutBig16(bytes, static_cast<std::uint32_t>(2 + body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

std::vector<std::uint8_t> Jpeg2000ComponentCodingSegment(const Jpeg2000Coding& coding, std::uint16_t components) {
    std::vector<std::uint8_t> bytes;
    PutComponentCodingStyle(bytes, coding, components);
    return bytes;
}

std::vector<std::uint8_t> WrapInJp2(const std::vector<std::uint8_t>& codestream, std::uint32_t width,
                                    std::uint32_t height, std::uint16_t components, int precision) {
    // The 12-byte signature box, then the 20-byte file type box naming jp2 as brand and as
    // compatible brand, with minor version 0.
    std::vector<std::uint8_t> bytes = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 13, 10, 0x87, 10};
    bytes.insert(bytes.end(), {0, 0, 0, 20, 'f', 't', 'y', 'p', 'j', 'p', '2', ' ', 0, 0, 0, 0, 'j', 'p', '2', ' '});
    // Header box: image header (22 bytes) and the colour box (15 bytes, sRGB).
    bytes.insert(bytes.end(), {0, 0, 0, 45, 'j', 'p', '2', 'h', 0, 0, 0, 22, 'i', 'h', 'd', 'r'});
    PutBig32(bytes, height);
    PutBig32(bytes, width);
    PutBig16(bytes, components);
    // Depth minus one, then compression type 7, the only one JP2 defines, with the
    // unknown-colourspace and intellectual-property flags at 0.
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(precision - 1), 7, 0, 0});
    bytes.insert(bytes.end(), {0, 0, 0, 15, 'c', 'o', 'l', 'r', 1, 0, 0, 0, 0, 0, 16});
    // The codestream box length is its 8-byte box header plus the codestream, which follows
    // unchanged.
    PutBig32(bytes, static_cast<std::uint32_t>(8 + codestream.size()));
    bytes.insert(bytes.end(), {'j', 'p', '2', 'c'});
    bytes.insert(bytes.end(), codestream.begin(), codestream.end());
    return bytes;
}

} // namespace vux::test

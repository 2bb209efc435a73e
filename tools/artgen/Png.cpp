// The deterministic PNG encoder: straight RGBA rows, a fixed filter choice and fixed zlib settings.
#include "Png.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace artgen {

namespace {

// Writes the value big-endian, the byte order PNG uses for lengths, sizes and CRCs.
void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

// The length counts only data, while the CRC covers type and data; start marks where the type
// begins so the length bytes stay out of the CRC.
void Chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

// a is the left byte, b the one above and c the one above-left. The test order breaks ties toward
// a, then b, then c. With a = 10, b = 20, c = 15: p = 15, pa = 5, pb = 5, pc = 0, so c wins.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Straight RGBA rows from Cairo's premultiplied native-endian ARGB words.
std::vector<unsigned char> StraightRows(cairo_surface_t* surface, int width, int height) {
    // The flush makes pending drawing reach the pixel memory before it is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::size_t o = 0;
    for (int y = 0; y < height; ++y) {
        // Rows are addressed by stride, which can exceed width * 4. Each pixel is read as a native
        // 32-bit word, so alpha is the top byte on any byte order.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Fully transparent pixels get zero colour, so they are all identical bytes.
            if (a == 0) {
                r = g = b = 0;
            } else if (a < 255) {
                // Undoes premultiplication with rounding: r = 64 at a = 128 gives (16320 + 64) /
                // 128 = 128.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            rgba[o++] = static_cast<unsigned char>(r > 255 ? 255 : r);
            rgba[o++] = static_cast<unsigned char>(g > 255 ? 255 : g);
            rgba[o++] = static_cast<unsigned char>(b > 255 ? 255 : b);
            rgba[o++] = static_cast<unsigned char>(a);
        }
    }
    return rgba;
}

} // namespace

std::vector<unsigned char> EncodePng(cairo_surface_t* surface) {
    // Only ARGB32 is accepted, because StraightRows reads 4-byte words with alpha on top.
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) throw std::runtime_error("not an ARGB surface");
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const std::vector<unsigned char> rgba = StraightRows(surface, width, height);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;

    // Each row takes the filter with the smallest sum of absolute values.
    std::vector<unsigned char> filtered;
    // Each filtered row is its bytes plus one leading filter-type byte.
    filtered.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    std::array<std::vector<unsigned char>, 5> candidates;
    for (auto& c : candidates) c.resize(rowBytes);
    const std::vector<unsigned char> zeros(rowBytes, 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* cur = rgba.data() + static_cast<std::size_t>(y) * rowBytes;
        // The first row filters against a row of zeros.
        const unsigned char* up = y > 0 ? cur - rowBytes : zeros.data();
        std::array<unsigned long, 5> cost{};
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int x = cur[i];
            // With 4 bytes per pixel the left neighbour is 4 bytes back; the first pixel's left
            // and upper-left values are 0.
            const int a = i >= 4 ? cur[i - 4] : 0;
            const int b = up[i];
            const int c = i >= 4 ? up[i - 4] : 0;
            // Candidates 0 to 4 are None, Sub, Up, Average and Paeth, matching PNG's filter-type
            // numbers, so best can be written directly as the row's type byte.
            const int values[5] = {x, x - a, x - b, x - (a + b) / 2, x - Paeth(a, b, c)};
            for (std::size_t f = 0; f < 5; ++f) {
                const auto byte = static_cast<unsigned char>(values[f] & 0xFF);
                candidates[f][i] = byte;
                // Each byte is costed as a signed value's magnitude, so 250 counts as 6.
                cost[f] += byte < 128 ? byte : 256u - byte;
            }
        }
        std::size_t best = 0;
        // The strict < keeps the lowest-numbered filter on ties, so the choice is the same on
        // every run.
        for (std::size_t f = 1; f < 5; ++f)
            if (cost[f] < cost[best]) best = f;
        filtered.push_back(static_cast<unsigned char>(best));
        filtered.insert(filtered.end(), candidates[best].begin(), candidates[best].end());
    }

    z_stream z{};
    // Uses level 9, a 15-bit window with the zlib wrapper PNG requires, and memLevel 8, all fixed
    // so the same input gives the same bytes.
    if (deflateInit2(&z, 9, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("zlib");
    // deflateBound sizes the buffer for the whole input, so one deflate call with Z_FINISH can
    // finish the stream.
    std::vector<unsigned char> compressed(deflateBound(&z, static_cast<uLong>(filtered.size())));
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(filtered.size());
    z.next_out = compressed.data();
    z.avail_out = static_cast<uInt>(compressed.size());
    const int rc = deflate(&z, Z_FINISH);
    // total_out is read before deflateEnd releases the stream; the result is checked only after
    // deflateEnd so the stream is freed on failure too.
    compressed.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw std::runtime_error("zlib could not compress a picture");

    // The fixed 8-byte PNG signature.
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, adaptive filters, no interlace
    Chunk(out, "IHDR", header);
    // The whole compressed stream goes in one IDAT chunk.
    Chunk(out, "IDAT", compressed);
    Chunk(out, "IEND", {});
    return out;
}

void WritePng(const std::string& path, cairo_surface_t* surface) {
    // Encoding runs before any folder or file is touched, so a failing encode leaves nothing on
    // disk.
    const std::vector<unsigned char> bytes = EncodePng(surface);
    const std::filesystem::path p(path);
    if (p.has_parent_path()) {
        // Another thread may make the same folder at the same moment.
        std::error_code ignored;
        // An error here is ignored; a real failure shows up when the file cannot be opened and the
        // check below throws.
        std::filesystem::create_directories(p.parent_path(), ignored);
    }
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // This single check catches both a failed open and a failed write, because the stream's state
    // carries either failure.
    if (!out) throw std::runtime_error("cannot write " + path);
}

} // namespace artgen

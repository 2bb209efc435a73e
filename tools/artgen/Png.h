#pragma once
// EncodePng / WritePng: deterministic PNG files from Cairo image surfaces.

#include <cairo.h>

#include <string>
#include <vector>

namespace artgen {

// RGBA, 8 bits per channel, straight alpha; fixed zlib settings and no
// ancillary chunks, so the same pixels always give the same bytes.
std::vector<unsigned char> EncodePng(cairo_surface_t* surface);

// Writes the surface to path, creating the folders it needs; throws on failure.
void WritePng(const std::string& path, cairo_surface_t* surface);

} // namespace artgen

// Building portraits: the finished frame drawn at its natural size, its visible bounds, and scaled drawing.
#include "Portraits.h"

#include <algorithm>
#include <cstdint>

#include "Buildings.h"

namespace artgen {

// The surface is sized by FrameWidth and FrameHeight from the type's anchor and footprint. A
// colour selects the Painted picture at that colour's index in kPaintColours, so the colour must
// be one of them, since the search has no end check. Without a colour, the last construction frame
// is drawn. The inner block ends the context before the pixels are read.
Portrait::Portrait(const Grid& grid, const BuildingDesc& type, std::optional<PaintColour> colour)
    : m_picture(NewPicture(FrameWidth(grid, type.anchorX, type.sizeX, type.sizeY),
                           FrameHeight(grid, type.anchorY, type.sizeX))) {
    {
        ContextPtr cr = NewContext(m_picture.get());
        if (colour) {
            int index = 0;
            while (kPaintColours[index] != *colour) ++index;
            DrawBuildingFrame(cr.get(), grid, type, type.anchorX, type.anchorY, BuildingPicture::Painted, index);
        } else {
            DrawBuildingFrame(cr.get(), grid, type, type.anchorX, type.anchorY, BuildingPicture::Construction,
                              type.buildFrames - 1);
        }
    }
    // The flush makes Cairo's drawing visible in the raw data. Each ARGB32 pixel is read as one
    // native 32-bit word whose top byte is alpha, and alpha below 48 of 255 is skipped.
    cairo_surface_flush(m_picture.get());
    const unsigned char* data = cairo_image_surface_get_data(m_picture.get());
    const int width = cairo_image_surface_get_width(m_picture.get());
    const int height = cairo_image_surface_get_height(m_picture.get());
    const int stride = cairo_image_surface_get_stride(m_picture.get());
    // Faint shadows and anti-aliasing fringes do not count towards the bounds.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) < 48) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // If no pixel passes, the bounds stay the whole picture from (0, 0).
    if (right >= left && bottom >= top) {
        m_left = left;
        m_top = top;
        m_width = right - left + 1;
        m_height = bottom - top + 1;
    } else {
        m_width = width;
        m_height = height;
    }
}

void Portrait::Draw(cairo_t* cr, double x, double y, double w, double h) const {
    // The scale is the smaller fit, capped at 1. For example, a 400 x 300 visible area in a 188 x
    // 138 box gives min(0.47, 0.46, 1) = 0.46, so it draws at 184 x 138 and is centred 2 pixels
    // in. Offsetting the source by (-m_left, -m_top) puts the bounds' corner at the origin, and
    // the clip keeps pixels outside the bounds inside the box.
    const double scale = std::min({w / m_width, h / m_height, 1.0});
    const double dw = m_width * scale, dh = m_height * scale;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x + (w - dw) / 2, y + (h - dh) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, m_picture.get(), -m_left, -m_top);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

} // namespace artgen

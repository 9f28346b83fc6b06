#pragma once
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace testsupport {

/// How far two pictures of the same size differ, channel by channel (0..255).
struct ImageDiff {
    int maxChannel = 0;      ///< largest difference of any channel
    double meanChannel = 0;  ///< mean difference over all channels
    double shareOver32 = 0;  ///< share of pixels with a channel more than 32 apart
};

inline ImageDiff compareImages(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    ImageDiff d;
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) {
        d.maxChannel = 255;
        d.meanChannel = d.shareOver32 = 1e9;
        return d;
    }
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    const int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
    double sum = 0;
    long over = 0;
    for (int y = 0; y < h; ++y) {
        const auto* ra = reinterpret_cast<const uint32_t*>(pa + y * sa);
        const auto* rb = reinterpret_cast<const uint32_t*>(pb + y * sb);
        for (int x = 0; x < w; ++x) {
            int worst = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const int diff = std::abs(int((ra[x] >> shift) & 0xFF) - int((rb[x] >> shift) & 0xFF));
                worst = std::max(worst, diff);
                sum += diff;
            }
            d.maxChannel = std::max(d.maxChannel, worst);
            if (worst > 32) ++over;
        }
    }
    d.meanChannel = sum / (4.0 * w * h);
    d.shareOver32 = double(over) / (double(w) * h);
    return d;
}

}  // namespace testsupport

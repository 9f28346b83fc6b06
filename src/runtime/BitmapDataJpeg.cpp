// JPEG encoding of BitmapData (libjpeg), kept apart from the drawing code.
#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "runtime/BitmapData.h"

namespace rt {

namespace {
/// libjpeg reports fatal errors through this hook; jump back instead of exiting the process.
struct ErrorExit {
    // The base must stay the first member: libjpeg keeps only a pointer to it, and onError casts
    // that pointer back to the whole struct to reach the jump buffer.
    jpeg_error_mgr base;
    std::jmp_buf back;
};

void onError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorExit*>(cinfo->err)->back, 1);
}
}  // namespace

std::string BitmapData::encodeJpeg(int quality) const {
    // The call to pixels() comes first because it may have to make the surface from the vector
    // drawing; surface_ can be null until then.
    if (!pixels() || width_ <= 0 || height_ <= 0) return {};
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);

    jpeg_compress_struct cinfo{};
    ErrorExit err{};
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    std::vector<JSAMPLE> row(static_cast<size_t>(width_) * 3);
    // The first pass through setjmp gives 0 and goes on; a fatal libjpeg error returns here with
    // 1, and the answer is empty.
    if (setjmp(err.back)) {
        jpeg_destroy_compress(&cinfo);
        std::free(out);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = static_cast<JDIMENSION>(width_);
    cinfo.image_height = static_cast<JDIMENSION>(height_);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const auto* px = reinterpret_cast<const uint32_t*>(data + cinfo.next_scanline * stride);
        for (int x = 0; x < width_; ++x) {
            // Premultiplied ARGB over white: colour + (255 - alpha).
            const uint32_t p = px[x];
            // Half-transparent red is stored as 0x80800000: rest is 255 - 128 = 127, giving 255,
            // 127, 127. A premultiplied colour is at most its alpha, so the sum stays within 255.
            // RGB24 pixels have no alpha in their top byte, so nothing is added.
            const uint32_t rest = transparent_ ? 255 - (p >> 24) : 0;
            row[x * 3] = static_cast<JSAMPLE>(((p >> 16) & 0xFF) + rest);
            row[x * 3 + 1] = static_cast<JSAMPLE>(((p >> 8) & 0xFF) + rest);
            row[x * 3 + 2] = static_cast<JSAMPLE>((p & 0xFF) + rest);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The buffer belongs to the caller once compression is finished, so its bytes are copied
    // before it is freed.
    std::string bytes(reinterpret_cast<const char*>(out), outSize);
    std::free(out);
    return bytes;
}

}  // namespace rt

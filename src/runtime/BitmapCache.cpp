#include "runtime/BitmapCache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace rt {

namespace {

#ifdef __GLIBC__
// Pictures come and go in blocks of hundreds of kilobytes to tens of megabytes. Left to itself the
// allocator raises the size it maps blocks from the system at to that of the largest block freed,
// and serves later pictures from its heap, which then keeps their memory after they are let go; a
// fixed size keeps every large block mapped, so that its memory goes back when it is freed.
[[maybe_unused]] const bool gLargeBlocksMapped = mallopt(M_MMAP_THRESHOLD, 128 * 1024) != 0;
#endif
// Bytes of pictures let go since the allocator last gave free pages back. Smaller pictures (a zoom
// out) live in its heap, whose free pages it keeps until asked.
size_t gFreedBytes = 0;
constexpr size_t kTrimBytes = size_t(4) << 20;

// Everything kept, for the budget.
std::vector<KeptPicture*>& kept() {
    static auto* v = new std::vector<KeptPicture*>;  // never destroyed: entries with static storage may outlive it
    return *v;
}
// The budget of kept pictures, in pixels: the same on every screen, as memory is (a larger screen
// shows fewer of the same pictures, each of more pixels).
constexpr size_t kBudgetPixels = size_t(12) << 20;
size_t gBudgetPixels = 0;  // set by tests; 0: kBudgetPixels
// Pictures painted within this many frames are not let go to make others: what a frame shows is
// likely shown again soon (the frames of an animation shown in turn), and letting the least recent
// go to make the next would make every one of them again in each round when they cannot all fit.
constexpr uint64_t kRecentFrames = 60;
uint64_t gFrame = 1;
uint64_t gLastId = 0;

std::unordered_map<uint64_t, const TiledPicture*>& living() {
    static auto* m = new std::unordered_map<uint64_t, const TiledPicture*>;
    return *m;
}

// A source pixel over a destination pixel, premultiplied, rounded as cairo's OVER rounds.
inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t ia = 255 - (s >> 24);
    uint32_t rb = (d & 0x00FF00FF) * ia + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    rb += s & 0x00FF00FF;
    rb |= 0x10000100 - ((rb >> 8) & 0x00FF00FF);
    rb &= 0x00FF00FF;
    uint32_t ag = ((d >> 8) & 0x00FF00FF) * ia + 0x00800080;
    ag = ((ag + ((ag >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    ag += (s >> 8) & 0x00FF00FF;
    ag |= 0x10000100 - ((ag >> 8) & 0x00FF00FF);
    ag &= 0x00FF00FF;
    return rb | (ag << 8);
}

// Blends `n` source pixels over the destination, skipping transparent and copying opaque ones.
void blendRun(const uint32_t* s, uint32_t* d, int n) {
    int i = 0;
#ifdef __SSE2__
    // Four pixels at a time, with the same rounding: (t + 0x80) * 0x101 >> 16 is (t' + (t' >> 8)) >> 8.
    const __m128i zero = _mm_setzero_si128(), alphaBits = _mm_set1_epi32(int(0xFF000000));
    const __m128i half = _mm_set1_epi16(0x80), by101 = _mm_set1_epi16(0x0101), full = _mm_set1_epi16(0xFF);
    for (; i + 4 <= n; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i a = _mm_and_si128(src, alphaBits);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaBits)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), src);
            continue;
        }
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i slo = _mm_unpacklo_epi8(src, zero), shi = _mm_unpackhi_epi8(src, zero);
        const __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF);
        const __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF);
        const __m128i ialo = _mm_xor_si128(alo, full), iahi = _mm_xor_si128(ahi, full);
        __m128i dlo = _mm_unpacklo_epi8(dst, zero), dhi = _mm_unpackhi_epi8(dst, zero);
        dlo = _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(dlo, ialo), half), by101);
        dhi = _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(dhi, iahi), half), by101);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(src, _mm_packus_epi16(dlo, dhi)));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t p = s[i];
        const uint32_t a = p >> 24;
        if (a == 255) {
            d[i] = p;
        } else if (a != 0) {
            d[i] = over(p, d[i]);
        }
    }
}

// Blends `n` source pixels scaled by `m` < 255 over the destination (each channel times m, rounded
// as pixman rounds, then OVER); `fill` stands for every source pixel where it is not 0.
void fadedRun(const uint32_t* s, uint32_t fill, uint32_t* d, int n, uint32_t m) {
    auto times = [m](uint32_t v) {
        uint32_t rb = (v & 0x00FF00FF) * m + 0x00800080;
        rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
        uint32_t ag = ((v >> 8) & 0x00FF00FF) * m + 0x00800080;
        ag = (ag + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
        return rb | ag;
    };
    if (fill) {
        const uint32_t f = times(fill);
        for (int i = 0; i < n; ++i) d[i] = over(f, d[i]);
        return;
    }
    for (int i = 0; i < n; ++i)
        if (s[i] >> 24) d[i] = over(times(s[i]), d[i]);
}

// The memory under a canvas's pixels, let go with the surface unless taken from it first.
struct CanvasMemory {
    unsigned char* data = nullptr;
};
const cairo_user_data_key_t kCanvasMemory{};

void freeCanvasMemory(void* p) {
    auto* m = static_cast<CanvasMemory*>(p);
    std::free(m->data);
    delete m;
}

// An ARGB32 surface over `data` (`stride` bytes a row), which it frees when destroyed.
cairo_surface_t* surfaceOwning(unsigned char* data, int width, int height, int stride) {
    cairo_surface_t* s = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &kCanvasMemory, new CanvasMemory{data}, freeCanvasMemory) !=
            CAIRO_STATUS_SUCCESS) {
        std::free(data);
        cairo_surface_destroy(s);
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    return s;
}

}  // namespace

cairo_surface_t* TiledPicture::canvas(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    void* data = width > 0 && height > 0 && stride > 0 ? std::calloc(size_t(stride) * size_t(height), 1) : nullptr;
    if (!data) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    return surfaceOwning(static_cast<unsigned char*>(data), width, height, stride);
}

void TiledPicture::clear() {
    if (surface && beforeClear) beforeClear(beforeClearWith, *this);
    if (id) living().erase(id);
    id = 0;
    if (surface) {
        gFreedBytes +=
            size_t(cairo_image_surface_get_stride(surface)) * size_t(cairo_image_surface_get_height(surface));
        cairo_surface_destroy(surface);
    }
    surface = nullptr;
    x = y = sx = sy = width = height = tilesX = tilesY = 0;
    tiles.clear();
    colours.clear();
    rowSpans.clear();
    opaque = false;
}

void TiledPicture::map(cairo_surface_t* shared) {
    clear();
    if (!shared || cairo_image_surface_get_format(shared) != CAIRO_FORMAT_ARGB32) return;
    cut(cairo_surface_reference(shared), false);
}

void TiledPicture::adopt(cairo_surface_t* drawn) {
    clear();
    if (drawn) cut(drawn, true);
}

void TiledPicture::cut(cairo_surface_t* drawn, bool copy) {
    cairo_surface_flush(drawn);
    const unsigned char* data = cairo_image_surface_get_data(drawn);
    const int w = cairo_image_surface_get_width(drawn), h = cairo_image_surface_get_height(drawn);
    const int stride = cairo_image_surface_get_stride(drawn);
    auto row = [&](int y) { return reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride)); };
    // The non-transparent bounds.
    int x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (int y = 0; y < h; ++y) {
        const uint32_t* r = row(y);
        int first = 0;
        while (first < w && (r[first] >> 24) == 0) ++first;
        if (first == w) continue;
        int last = w - 1;
        while ((r[last] >> 24) == 0) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last + 1);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
    if (!data || x1 <= x0 || y1 <= y0) {
        cairo_surface_destroy(drawn);
        return;
    }
    if (!copy || (x0 == 0 && y0 == 0 && x1 == w && y1 == h)) {
        surface = drawn;
        sx = x0;
        sy = y0;
    } else if (auto* memory = static_cast<CanvasMemory*>(cairo_surface_get_user_data(drawn, &kCanvasMemory))) {
        // Rows moved to the front of the canvas's own memory (no row is overwritten before it is
        // read), which is then cut to their size.
        const int outStride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, x1 - x0);
        unsigned char* base = memory->data;
        for (int y = y0; y < y1; ++y)
            std::memmove(base + size_t(y - y0) * size_t(outStride), row(y) + x0, size_t(x1 - x0) * 4);
        memory->data = nullptr;
        cairo_surface_destroy(drawn);
        const size_t bytes = size_t(outStride) * size_t(y1 - y0);
        auto* kept = static_cast<unsigned char*>(std::realloc(base, bytes));
        surface = surfaceOwning(kept ? kept : base, x1 - x0, y1 - y0, outStride);
        sx = 0;
        sy = 0;
    } else {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
        unsigned char* out = cairo_image_surface_get_data(surface);
        const int outStride = cairo_image_surface_get_stride(surface);
        for (int y = y0; y < y1; ++y)
            std::memcpy(out + size_t(y - y0) * size_t(outStride), row(y) + x0, size_t(x1 - x0) * 4);
        cairo_surface_mark_dirty(surface);
        cairo_surface_destroy(drawn);
    }
    x = x0;
    y = y0;
    width = x1 - x0;
    height = y1 - y0;
    tilesX = (width + kTile - 1) / kTile;
    tilesY = (height + kTile - 1) / kTile;
    tiles.assign(size_t(tilesX) * size_t(tilesY), kEmpty);
    colours.assign(tiles.size(), 0);
    id = ++gLastId;
    living()[id] = this;
    const int cutStride = cairo_image_surface_get_stride(surface);
    const unsigned char* cut = cairo_image_surface_get_data(surface) + size_t(sy) * size_t(cutStride) + size_t(sx) * 4;
    opaque = true;
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx) {
            bool any = false, all = true;
            const int xe = std::min(width, (tx + 1) * kTile), ye = std::min(height, (ty + 1) * kTile);
            for (int py = ty * kTile; py < ye; ++py) {
                const auto* r = reinterpret_cast<const uint32_t*>(cut + size_t(py) * size_t(cutStride));
                for (int px = tx * kTile; px < xe; ++px) {
                    const uint32_t a = r[px] >> 24;
                    any |= a != 0;
                    all &= a == 255;
                }
            }
            // An opaque tile: of one colour? (most that are not differ within a few pixels)
            const uint32_t first =
                reinterpret_cast<const uint32_t*>(cut + size_t(ty * kTile) * size_t(cutStride))[tx * kTile];
            bool same = all;
            for (int py = ty * kTile; same && py < ye; ++py) {
                const auto* r = reinterpret_cast<const uint32_t*>(cut + size_t(py) * size_t(cutStride));
                for (int px = tx * kTile; same && px < xe; ++px) same = r[px] == first;
            }
            const uint8_t k = all ? (same ? kSolid : kOpaque) : any ? kMixed : kEmpty;
            const size_t t = size_t(ty) * size_t(tilesX) + size_t(tx);
            tiles[t] = k;
            if (k == kSolid) colours[t] = first;
            opaque &= k == kOpaque || k == kSolid;
        }
}

void TiledPicture::composite(unsigned char* dst, int stride, int px, int py, int x0, int y0, int x1, int y1,
                             uint32_t opacity) const {
    if (!surface) return;
    x0 = std::max(x0, px);
    y0 = std::max(y0, py);
    x1 = std::min(x1, px + width);
    y1 = std::min(y1, py + height);
    if (x1 <= x0 || y1 <= y0) return;
    const int srcStride = cairo_image_surface_get_stride(surface);
    const unsigned char* src = cairo_image_surface_get_data(surface) + size_t(sy) * size_t(srcStride) + size_t(sx) * 4;
    for (int y = y0; y < y1; ++y) {
        const int sy = y - py;
        const uint8_t* kinds = tiles.data() + size_t(sy / kTile) * size_t(tilesX);
        const auto* s = reinterpret_cast<const uint32_t*>(src + size_t(sy) * size_t(srcStride)) - px;
        auto* d = reinterpret_cast<uint32_t*>(dst + size_t(y) * size_t(stride));
        const uint32_t* solid = colours.data() + size_t(sy / kTile) * size_t(tilesX);
        for (int x = x0; x < x1;) {
            // A run of tiles of one kind (of one colour when solid) is done at once.
            int t = (x - px) / kTile;
            const uint8_t kind = kinds[t];
            do ++t;
            while (px + t * kTile < x1 && kinds[t] == kind && (kind != kSolid || solid[t] == solid[t - 1]));
            const int end = std::min(x1, px + t * kTile);
            if (opacity < 255) {
                if (kind != kEmpty && opacity)
                    fadedRun(s + x, kind == kSolid ? solid[t - 1] : 0, d + x, end - x, opacity);
                x = end;
                continue;
            }
            switch (kind) {
                case kEmpty:
                    break;
                case kSolid:
                    std::fill(d + x, d + end, solid[t - 1]);
                    break;
                case kOpaque:
                    std::memcpy(d + x, s + x, size_t(end - x) * 4);
                    break;
                default:
                    blendRun(s + x, d + x, end - x);
                    break;
            }
            x = end;
        }
    }
}

namespace {

// The first pixel whose centre lies at or beyond `edge` on an axis scaled by k from origin o.
int firstCentreFrom(double o, double k, double edge) {
    const double v = std::ceil(o + k * edge - 0.5);
    return int(std::clamp(v, -2e9, 2e9));
}

// The picture's pixel under the centre of device pixel `d` (k > 0), within [0, n).
int pixelUnder(int d, double o, double k, int n) {
    const double u = std::floor((d + 0.5 - o) / k);
    return u < 0 ? 0 : u >= n ? n - 1 : int(u);
}

}  // namespace

void TiledPicture::place(double kx, double ky, double ox, double oy, int left, int right, Scaled& at) const {
    at.kx = kx, at.ky = ky, at.ox = ox, at.oy = oy;
    at.columns.clear();
    at.x0 = at.x1 = at.y0 = at.y1 = 0;
    if (!surface || !(kx > 0) || !(ky > 0)) return;
    at.x0 = std::max(left, firstCentreFrom(ox, kx, 0)), at.x1 = std::min(right, firstCentreFrom(ox, kx, width));
    at.y0 = firstCentreFrom(oy, ky, 0), at.y1 = firstCentreFrom(oy, ky, height);
    if (at.x1 <= at.x0 || at.y1 <= at.y0) {
        at.x1 = at.x0, at.y1 = at.y0;
        return;
    }
    at.columns.resize(size_t(at.x1 - at.x0));
    for (int x = at.x0; x < at.x1; ++x) at.columns[size_t(x - at.x0)] = uint32_t(pixelUnder(x, ox, kx, width));
    if (rowSpans.size() != size_t(height)) {
        // Per row: the non-transparent columns and the longest run of opaque ones among them.
        rowSpans.assign(size_t(height), RowSpan{});
        const int srcStride = cairo_image_surface_get_stride(surface);
        const unsigned char* src =
            cairo_image_surface_get_data(surface) + size_t(sy) * size_t(srcStride) + size_t(sx) * 4;
        for (int y = 0; y < height; ++y) {
            const auto* r = reinterpret_cast<const uint32_t*>(src + size_t(y) * size_t(srcStride));
            int first = 0, last = width;
            while (first < last && (r[first] >> 24) == 0) ++first;
            while (last > first && (r[last - 1] >> 24) == 0) --last;
            RowSpan& span = rowSpans[size_t(y)];
            span.first = uint16_t(first), span.last = uint16_t(last);
            span.solidFirst = span.solidLast = uint16_t(first);
            for (int x = first; x < last;) {
                if ((r[x] >> 24) != 255) {
                    ++x;
                    continue;
                }
                int e = x;
                while (e < last && (r[e] >> 24) == 255) ++e;
                if (e - x > span.solidLast - span.solidFirst)
                    span.solidFirst = uint16_t(x), span.solidLast = uint16_t(e);
                x = e;
            }
        }
    }
}

void TiledPicture::compositeScaled(unsigned char* dst, int stride, int left, int top, const Scaled& at, int x0, int y0,
                                   int x1, int y1) const {
    if (!surface || rowSpans.size() != size_t(height)) return;
    x0 = std::max(x0, at.x0), y0 = std::max(y0, at.y0);
    x1 = std::min(x1, at.x1), y1 = std::min(y1, at.y1);
    if (x1 <= x0 || y1 <= y0) return;
    const int srcStride = cairo_image_surface_get_stride(surface);
    const unsigned char* src = cairo_image_surface_get_data(surface) + size_t(sy) * size_t(srcStride) + size_t(sx) * 4;
    const uint32_t* columns = at.columns.data() - at.x0;  // indexed by device column
    // The first device column in [x0, x1) that shows picture column `c` or one after it: where its
    // left edge falls, then a step or two to undo the rounding (columns never decrease).
    auto from = [&](uint32_t c) {
        int x = std::clamp(firstCentreFrom(at.ox, at.kx, c), x0, x1);
        while (x > x0 && columns[x - 1] >= c) --x;
        while (x < x1 && columns[x] < c) ++x;
        return x;
    };
    constexpr int kChunk = 256;
    uint32_t gathered[kChunk];
    int copiedRow = -1;  // the picture's row whose opaque run the device row above shows
    for (int y = y0; y < y1; ++y) {
        const int row = pixelUnder(y, at.oy, at.ky, height);
        const RowSpan& span = rowSpans[size_t(row)];
        if (span.first == span.last) continue;
        const auto* s = reinterpret_cast<const uint32_t*>(src + size_t(row) * size_t(srcStride));
        auto* d = reinterpret_cast<uint32_t*>(dst + size_t(y - top) * size_t(stride)) - left;
        const int a = from(span.first), b = from(span.solidFirst), c = from(span.solidLast), e = from(span.last);
        // Enlarged, rows repeat: the opaque run is the one just painted above.
        if (row == copiedRow) {
            std::memcpy(d + b, reinterpret_cast<const uint32_t*>(dst + size_t(y - 1 - top) * size_t(stride)) - left + b,
                        size_t(std::max(0, c - b)) * 4);
        } else {
            for (int x = b; x < c; ++x) d[x] = s[columns[x]];
            copiedRow = row;
        }
        auto blend = [&](int begin, int end) {
            for (int x = begin; x < end; x += kChunk) {
                const int n = std::min(kChunk, end - x);
                for (int i = 0; i < n; ++i) gathered[i] = s[columns[x + i]];
                blendRun(gathered, d + x, n);
            }
        };
        blend(a, b);
        blend(c, e);
    }
}

const TiledPicture* TiledPicture::byId(uint64_t id) {
    auto it = living().find(id);
    return it == living().end() ? nullptr : it->second;
}

const std::vector<Rectangle>& TiledPicture::differences(const TiledPicture& a, const TiledPicture& b, int dx, int dy) {
    using Key = std::tuple<uint64_t, uint64_t, int, int>;
    static auto* kept = new std::map<Key, std::vector<Rectangle>>;
    const Key key(a.id, b.id, dx, dy);
    if (auto it = kept->find(key); it != kept->end()) return it->second;
    if (kept->size() > 4096) kept->clear();
    std::vector<Rectangle>& out = (*kept)[key];
    // In b's cut coordinates: a's cut begins at (-dx, -dy). A pixel outside a cut is transparent.
    auto row = [](const TiledPicture& p, int y) -> const uint32_t* {
        if (!p.surface || y < 0 || y >= p.height) return nullptr;
        const int stride = cairo_image_surface_get_stride(p.surface);
        const unsigned char* r = cairo_image_surface_get_data(p.surface) + size_t(y + p.sy) * size_t(stride);
        return reinterpret_cast<const uint32_t*>(r) + p.sx;
    };
    auto pixel = [](const uint32_t* r, int width, int x) -> uint32_t { return r && x >= 0 && x < width ? r[x] : 0; };
    const int x0 = std::min(0, -dx), y0 = std::min(0, -dy);
    const int x1 = std::max(b.width, a.width - dx), y1 = std::max(b.height, a.height - dy);
    // Bands of a few rows, each giving the spans of columns that differ in it (spans less than a
    // tile apart joined), cut to the rows that differ: the damage cells then cover little more
    // than the pixels that change.
    constexpr int kBand = 4;
    std::vector<uint8_t> differs(size_t(x1 - x0));
    for (int top = y0; top < y1; top += kBand) {
        const int bottom = std::min(y1, top + kBand);
        std::fill(differs.begin(), differs.end(), 0);
        int ylo = bottom, yhi = top;
        for (int y = top; y < bottom; ++y) {
            const uint32_t* ra = row(a, y + dy);
            const uint32_t* rb = row(b, y);
            if (!ra && !rb) continue;
            bool any = false;
            for (int x = x0; x < x1; ++x)
                if (pixel(ra, a.width, x + dx) != pixel(rb, b.width, x)) differs[size_t(x - x0)] = 1, any = true;
            if (any) ylo = std::min(ylo, y), yhi = y + 1;
        }
        if (yhi <= ylo) continue;
        const int n = x1 - x0;
        for (int x = 0; x < n;) {
            if (!differs[size_t(x)]) {
                ++x;
                continue;
            }
            int last = x;
            for (int e = x + 1; e < n && e - last < kTile; ++e)
                if (differs[size_t(e)]) last = e;
            out.emplace_back(x0 + x, ylo, last + 1 - x, yhi - ylo);
            x = last + 1;
        }
    }
    return out;
}

KeptPicture::KeptPicture() {
    kept().push_back(this);
}

KeptPicture::~KeptPicture() {
    std::erase(kept(), this);
}

size_t KeptPicture::totalPixels() {
    size_t total = 0;
    for (const KeptPicture* k : kept()) total += k->keptPixels();
    return total;
}

size_t KeptPicture::budgetPixels() {
    return gBudgetPixels ? gBudgetPixels : kBudgetPixels;
}

void KeptPicture::setBudgetPixels(size_t pixels) {
    gBudgetPixels = pixels;
}

uint64_t KeptPicture::frame() {
    return gFrame;
}

void KeptPicture::setFrame(uint64_t frame) {
    gFrame = frame;
}

bool KeptPicture::makeRoom(size_t pixels) {
    // What the last frame painted is likely painted again in this one: letting it go would make it
    // again before the frame ends. It is let go, if need be, once the frame has drawn.
    const size_t budget = budgetPixels();
    if (pixels > budget / 4) return false;
    size_t total = 0, spare = 0;
    for (const KeptPicture* k : kept()) {
        total += k->keptPixels();
        if (k->usedFrame + kRecentFrames < gFrame) spare += k->keptPixels();
    }
    if (total + pixels <= budget) return true;
    if (total - spare + pixels > budget) return false;  // letting go would only make others again
    letGo(gFrame > kRecentFrames ? gFrame - kRecentFrames : 0, budget - pixels);
    return true;
}

void KeptPicture::keepInBudget(uint64_t frame) {
    letGo(frame, budgetPixels());
    if (gFreedBytes < kTrimBytes) return;
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    gFreedBytes = 0;
}

void KeptPicture::letGo(uint64_t frame, size_t budget) {
    size_t total = totalPixels();
    if (total <= budget) return;
    std::vector<KeptPicture*> old;
    for (KeptPicture* k : kept())
        if (k->keptPixels() && k->usedFrame < frame) old.push_back(k);
    std::sort(old.begin(), old.end(),
              [](const KeptPicture* a, const KeptPicture* b) { return a->usedFrame < b->usedFrame; });
    for (KeptPicture* k : old) {
        if (total <= budget) break;
        total -= k->keptPixels();
        k->release();
    }
}

void BitmapCache::release() {
    picture.clear();
    valid = false;
}

size_t BitmapCache::totalBytes() {
    size_t total = 0;
    for (const KeptPicture* k : kept())
        if (const auto* c = dynamic_cast<const BitmapCache*>(k)) total += c->picture.pixels() * 4;
    return total;
}

void BitmapCache::setBudget(size_t bytes) {
    KeptPicture::setBudgetPixels(bytes ? std::max<size_t>(1, bytes / 4) : 0);
}

}  // namespace rt

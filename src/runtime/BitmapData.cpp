#include "runtime/BitmapData.h"

#include "runtime/Bitmap.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>

#include "runtime/DisplayObject.h"
#include "runtime/Renderer.h"
#include "runtime/RtLog.h"

namespace rt {

namespace {

constexpr int kMaxSide = 16384;
// Memory for scaled copies; the least recently used go first beyond it.
constexpr size_t kScaledBudget = 96u << 20;

uint64_t gPictureSerial = 1;

struct ScaledPool {
    std::list<const BitmapData*> lru;  // most recently used first
    size_t bytes = 0;
};
ScaledPool& pool() {
    static ScaledPool* p = new ScaledPool;  // never destroyed: pictures with static storage may outlive it
    return *p;
}

uint32_t premultiply(uint32_t argb, bool transparent) {
    const uint32_t a = transparent ? argb >> 24 : 255;
    auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (m((argb >> 16) & 0xFF) << 16) | (m((argb >> 8) & 0xFF) << 8) | m(argb & 0xFF);
}

void setSource(cairo_t* cr, uint32_t argb, bool transparent) {
    const double a = transparent ? ((argb >> 24) & 0xFF) / 255.0 : 1.0;
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0, a);
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Writes `bytes` to `path` through a temporary file, fsync and rename, so a reader never sees half a file.
bool writeFileAtomic(const std::string& path, const std::string& bytes) {
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

struct BitmapData::Scaled {
    cairo_surface_t* surface = nullptr;
    double sx = 0, sy = 0;
    cairo_filter_t filter = CAIRO_FILTER_NEAREST;
    uint64_t version = 0;
    size_t bytes = 0;
    bool pending = false;     // the scale was asked for once; no copy yet
    uint64_t askedFrame = 0;  // the frame it was asked for first
    std::list<const BitmapData*>::iterator slot;
    bool pooled = false;
    ~Scaled() {
        if (surface) cairo_surface_destroy(surface);
    }
};

uint64_t BitmapData::changeSerial() {
    return gPictureSerial;
}

namespace {
uint64_t gFrame = 1;
}

void BitmapData::newFrame() {
    ++gFrame;
}

bool BitmapData::scaledCopyPending() const {
    return scaled_ && scaled_->pending;
}

size_t BitmapData::scaledBytes() {
    return pool().bytes;
}

void BitmapData::changed() {
    ++version_;
    ++gPictureSerial;
    for (Bitmap* b : viewers_) b->contentChanged();
}

void BitmapData::removeViewer(Bitmap* b) const {
    auto it = std::find(viewers_.begin(), viewers_.end(), b);
    if (it != viewers_.end()) viewers_.erase(it);
}

void BitmapData::dropScaled() const {
    if (!scaled_) return;
    if (scaled_->pooled) {
        pool().lru.erase(scaled_->slot);
        pool().bytes -= scaled_->bytes;
    }
    scaled_.reset();
}

cairo_surface_t* BitmapData::scaledCopy(double sx, double sy, cairo_filter_t filter) const {
    if (!surface_ || sx <= 0 || sy <= 0) return nullptr;
    // One pixel of margin on each side keeps the filter's soft edge.
    const double w = std::ceil(width_ * sx - 1e-9) + 2, h = std::ceil(height_ * sy - 1e-9) + 2;
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return nullptr;
    if (scaled_ && scaled_->sx == sx && scaled_->sy == sy && scaled_->filter == filter &&
        scaled_->version == version_) {
        if (scaled_->pending) {
            // Asked for again in the same frame (another rectangle of it): drawn directly as before.
            if (scaled_->askedFrame == gFrame) return nullptr;
            scaled_->pending = false;  // seen in two frames: make the copy now
        } else {
            pool().lru.splice(pool().lru.begin(), pool().lru, scaled_->slot);
            return scaled_->surface;
        }
    } else {
        dropScaled();
        scaled_ = std::make_unique<Scaled>();
        scaled_->sx = sx;
        scaled_->sy = sy;
        scaled_->filter = filter;
        scaled_->version = version_;
        scaled_->pending = true;
        scaled_->askedFrame = gFrame;
        return nullptr;
    }
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    cairo_t* cr = cairo_create(copy);
    cairo_translate(cr, 1, 1);
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, surface_, 0, 0);
    // Made once per scale, a copy reduced to half or less is filtered over every source pixel it
    // covers: bilinear sampling would skip pixels and leave its lines ragged.
    const bool reduced = filter != CAIRO_FILTER_NEAREST && sx <= 0.5 && sy <= 0.5;
    cairo_pattern_set_filter(cairo_get_source(cr), reduced ? CAIRO_FILTER_GOOD : filter);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    ScaledPool& p = pool();
    scaled_->surface = copy;
    scaled_->bytes = size_t(cairo_image_surface_get_stride(copy)) * size_t(h);
    p.lru.push_front(this);
    scaled_->slot = p.lru.begin();
    scaled_->pooled = true;
    p.bytes += scaled_->bytes;
    while (p.bytes > kScaledBudget && p.lru.size() > 1) p.lru.back()->dropScaled();
    return copy;
}

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor) : transparent_(transparent) {
    width = std::clamp(width, 0, kMaxSide);
    height = std::clamp(height, 0, kMaxSide);
    adopt(cairo_image_surface_create(transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height));
    if (surface_ && width > 0 && height > 0) fillRect(rect(), fillColor);
}

BitmapData::BitmapData(cairo_surface_t* adopted, bool transparent) : transparent_(transparent) {
    adopt(adopted);
}

void BitmapData::adopt(cairo_surface_t* s) {
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        logError("BitmapData: cannot create the picture");
        return;
    }
    surface_ = s;
    width_ = cairo_image_surface_get_width(s);
    height_ = cairo_image_surface_get_height(s);
    pattern_ = cairo_pattern_create_for_surface(s);
}

BitmapData::~BitmapData() {
    dispose();
}

void BitmapData::dispose() {
    dropScaled();
    changed();
    if (pattern_) cairo_pattern_destroy(pattern_);
    if (surface_) cairo_surface_destroy(surface_);
    pattern_ = nullptr;
    surface_ = nullptr;
    width_ = height_ = 0;
}

std::shared_ptr<BitmapData> BitmapData::fromPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    const cairo_format_t f = cairo_image_surface_get_format(s);
    if (f != CAIRO_FORMAT_ARGB32 && f != CAIRO_FORMAT_RGB24) {
        // Grey or palette images: convert to ARGB32.
        cairo_surface_t* c = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s),
                                                        cairo_image_surface_get_height(s));
        cairo_t* cr = cairo_create(c);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        s = c;
    }
    const bool transparent = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
    std::shared_ptr<BitmapData> bd(new BitmapData(s, transparent));
    if (!bd->surface_) return nullptr;
    return bd;
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
    const uint32_t a = transparent_ ? p >> 24 : 255;
    if (a == 0) return 0;
    auto u = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (u((p >> 16) & 0xFF) << 16) | (u((p >> 8) & 0xFF) << 8) | u(p & 0xFF);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    reinterpret_cast<uint32_t*>(data + y * stride)[x] = premultiply(argb, transparent_);
    cairo_surface_mark_dirty_rectangle(surface_, x, y, 1, 1);
    changed();
}

void BitmapData::fillRect(const Rectangle& r, uint32_t argb) {
    if (!surface_) return;
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    setSource(cr, argb, transparent_);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
    cairo_destroy(cr);
    changed();
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                            bool mergeAlpha) {
    if (!surface_ || !source.surface_) return;
    if (&source == this) {  // overlapping copy: go through a copy of the source
        std::shared_ptr<BitmapData> copy = clone();
        if (copy) copyPixels(*copy, sourceRect, destPoint, mergeAlpha);
        return;
    }
    const Rectangle src = sourceRect.intersection(source.rect());
    if (src.isEmpty()) return;
    const double dx = destPoint.x + (src.x - sourceRect.x), dy = destPoint.y + (src.y - sourceRect.y);
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, mergeAlpha ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source.surface_, dx - src.x, dy - src.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, dx, dy, src.width, src.height);
    cairo_fill(cr);
    cairo_destroy(cr);
    changed();
}

void BitmapData::draw(DisplayObject& source, const Matrix& matrix, const ColorTransform& colorTransform,
                      bool smoothing) {
    if (!surface_) return;
    cairo_t* cr = cairo_create(surface_);
    Renderer::renderSubtree(cr, source, matrix, colorTransform, smoothing ? StageQuality::Best : StageQuality::High, 1);
    cairo_destroy(cr);
    changed();
}

void BitmapData::draw(const BitmapData& source, const Matrix& matrix, const ColorTransform& colorTransform,
                      bool smoothing) {
    if (!surface_ || !source.surface_) return;
    cairo_t* cr = cairo_create(surface_);
    const cairo_matrix_t m = matrix.toCairo();
    cairo_set_matrix(cr, &m);
    if (colorTransform.colorIsIdentity()) {
        cairo_set_source_surface(cr, source.surface_, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        cairo_paint_with_alpha(cr, std::clamp(colorTransform.alphaMultiplier, 0.0, 1.0));
    } else {
        cairo_push_group(cr);
        cairo_set_source_surface(cr, source.surface_, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_pattern_t* g = cairo_pop_group(cr);
        cairo_surface_t* gs = nullptr;
        if (cairo_pattern_get_surface(g, &gs) == CAIRO_STATUS_SUCCESS)
            Renderer::applyColorTransform(gs, colorTransform);
        cairo_identity_matrix(cr);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    }
    cairo_destroy(cr);
    changed();
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    auto c = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
    if (surface_ && c->surface_) c->copyPixels(*this, rect(), {0, 0});
    return c;
}

bool BitmapData::savePng(const std::string& path) const {
    const std::string bytes = encodePng();
    return !bytes.empty() && writeFileAtomic(path, bytes);
}

std::string BitmapData::encodePng() const {
    std::string bytes;
    if (!surface_ || cairo_surface_write_to_png_stream(surface_, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        return {};
    return bytes;
}

}  // namespace rt

#include "runtime/BitmapData.h"

#include "runtime/Bitmap.h"
#include "runtime/BitmapCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/DisplayObject.h"
#include "runtime/Renderer.h"
#include "runtime/RtLog.h"

namespace rt {

namespace {

constexpr int kMaxSide = 16384;
// Scales kept at once for one picture (two bitmaps showing it at two scales keep both).
constexpr size_t kMaxScales = 4;
// A large picture shown reduced by less than half is drawn from itself, resampled where it is
// painted: a copy would hold nearly as many pixels again.
constexpr double kLargeSource = 1 << 20;

uint64_t gPictureSerial = 1;
size_t gScaledPixels = 0;  // held by every scaled copy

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

struct BitmapData::Scaled : KeptPicture {
    const BitmapData* owner = nullptr;
    TiledPicture copy;
    double sx = 0, sy = 0;
    cairo_filter_t filter = CAIRO_FILTER_NEAREST;
    uint64_t version = 0;
    bool pending = false;     // the scale was asked for once; no copy yet
    uint64_t askedFrame = 0;  // the frame it was asked for first

    ~Scaled() override { gScaledPixels -= copy.pixels(); }
    size_t keptPixels() const override { return copy.pixels(); }
    // The budget lets the copy go: the entry goes with it.
    void release() override { owner->dropScaled(this); }
};

uint64_t BitmapData::changeSerial() {
    return gPictureSerial;
}

size_t BitmapData::scaledBytes() {
    return gScaledPixels * 4;
}

void BitmapData::changed() {
    blank_ = false;
    ++version_;
    ++gPictureSerial;
    for (Bitmap* b : viewers_) b->contentChanged();
}

void BitmapData::removeViewer(Bitmap* b) const {
    auto it = std::find(viewers_.begin(), viewers_.end(), b);
    if (it != viewers_.end()) viewers_.erase(it);
}

void BitmapData::dropScaled() const {
    scaled_.clear();
    tiles_.reset();
}

void BitmapData::dropScaled(const Scaled* s) const {
    std::erase_if(scaled_, [s](const std::unique_ptr<Scaled>& e) { return e.get() == s; });
}

bool BitmapData::pixels() const {
    if (surface_) return true;
    cairo_surface_t* d = drawing();
    if (!d || width_ <= 0 || height_ <= 0) return false;
    // Played back as when the drawing was kept (BitmapData::draw), to the same pixels every time.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_surface(cr, d, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(d);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return false;
    }
    surface_ = s;
    pattern_ = cairo_pattern_create_for_surface(s);
    return true;
}

Rectangle BitmapData::inkBounds() const {
    if (inkVersion_ == version_) return ink_;
    inkVersion_ = version_;
    ink_ = {};
    if (width_ <= 0 || height_ <= 0) return ink_;
    ink_ = rect();
    if (!transparent_) return ink_;
    if (cairo_surface_t* d = drawing()) {
        double x = 0, y = 0, w = 0, h = 0;
        cairo_recording_surface_ink_extents(d, &x, &y, &w, &h);
        ink_ = w > 0 && h > 0 ? Rectangle(x, y, w, h).intersection(rect()) : Rectangle();
        return ink_;
    }
    if (!surface_ || cairo_image_surface_get_format(surface_) != CAIRO_FORMAT_ARGB32) return ink_;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width_; ++x)
            if (row[x] >> 24) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = y;
    }
    ink_ = x1 < 0 ? Rectangle() : Rectangle(x0, y0, x1 + 1 - x0, y1 + 1 - y0);
    return ink_;
}

const TiledPicture* BitmapData::tiles() const {
    if (!transparent_ || !pixels()) return nullptr;
    if (!tiles_ || tilesVersion_ != version_) {
        if (!tiles_) tiles_ = std::make_unique<TiledPicture>();
        cairo_surface_flush(surface_);
        tiles_->map(surface_);
        tilesVersion_ = version_;
    }
    return tiles_->surface ? tiles_.get() : nullptr;
}

const TiledPicture* BitmapData::keptCopy(double sx, double sy, cairo_filter_t filter) const {
    for (const auto& e : scaled_)
        if (e->sx == sx && e->sy == sy && e->filter == filter && !e->pending && e->version == version_) return &e->copy;
    return nullptr;
}

const TiledPicture* BitmapData::pictureAtHand(double sx, double sy, double& scaleX, double& scaleY,
                                              double& margin) const {
    if (!(sx > 0 && sy > 0)) return nullptr;
    // A picture of vector art is shown from its copies or drawn from its drawing, whether or not its
    // own pixels were made (the same frames either way).
    const TiledPicture* best = drawing() ? nullptr : tiles();
    double bestFar = best ? std::abs(std::log(sx)) + std::abs(std::log(sy)) : 0;
    Scaled* used = nullptr;
    scaleX = scaleY = 1, margin = 0;
    for (const auto& e : scaled_) {
        if (e->pending || e->version != version_ || !e->copy.surface) continue;
        const double far = std::abs(std::log(sx / e->sx)) + std::abs(std::log(sy / e->sy));
        if (best && !(far < bestFar)) continue;
        best = &e->copy, bestFar = far, used = e.get();
        scaleX = e->sx, scaleY = e->sy, margin = 1;
    }
    if (used) used->usedFrame = KeptPicture::frame();
    return best;
}

const TiledPicture* BitmapData::scaledCopy(double sx, double sy, cairo_filter_t filter, bool* pending,
                                           bool* refused) const {
    if (pending) *pending = false;
    if (refused) *refused = false;
    if (!hasPicture() || sx <= 0 || sy <= 0) return nullptr;
    // One pixel of margin on each side keeps the filter's soft edge.
    const double w = std::ceil(width_ * sx - 1e-9) + 2, h = std::ceil(height_ * sy - 1e-9) + 2;
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return nullptr;
    if (sx <= 1 && sy <= 1 && sx > 0.5 && sy > 0.5 && double(width_) * double(height_) > kLargeSource) return nullptr;
    const uint64_t frame = KeptPicture::frame();
    std::erase_if(scaled_, [this](const std::unique_ptr<Scaled>& e) { return e->version != version_; });
    Scaled* s = nullptr;
    for (const auto& e : scaled_)
        if (e->sx == sx && e->sy == sy && e->filter == filter) s = e.get();
    if (s && !s->pending) {
        s->usedFrame = frame;
        return &s->copy;
    }
    if (!s) {
        if (scaled_.size() >= kMaxScales) {
            // A scale asked for once gives way before a copy made: while a zoom asks for a new scale
            // every frame, the copies at hand stay to be shown resampled.
            auto oldest = std::min_element(scaled_.begin(), scaled_.end(), [](const auto& a, const auto& b) {
                return std::make_pair(!a->pending, a->usedFrame) < std::make_pair(!b->pending, b->usedFrame);
            });
            scaled_.erase(oldest);
        }
        scaled_.push_back(std::make_unique<Scaled>());
        s = scaled_.back().get();
        s->owner = this;
        s->sx = sx;
        s->sy = sy;
        s->filter = filter;
        s->version = version_;
        s->pending = true;
        s->askedFrame = frame;
        s->usedFrame = frame;
        if (pending) *pending = true;
        return nullptr;
    }
    // Asked for again in the same frame (another part of it): drawn directly as before.
    if (s->askedFrame == frame) {
        if (pending) *pending = true;
        return nullptr;
    }
    s->usedFrame = frame;
    if (!KeptPicture::makeRoom(size_t(w) * size_t(h))) {
        // Kept as asked for (without pixels), so that it is tried again when next drawn.
        if (refused) *refused = true;
        return nullptr;
    }
    s->pending = false;  // seen in two frames: make the copy now
    cairo_surface_t* copy = TiledPicture::canvas(int(w), int(h));
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        dropScaled(s);
        return nullptr;
    }
    cairo_t* cr = cairo_create(copy);
    cairo_translate(cr, 1, 1);
    cairo_scale(cr, sx, sy);
    if (drawing_ && drawingVersion_ == version_ && (sx > 1 || sy > 1)) {
        // Enlarged, a picture drawn from vector art is drawn again at the scale: as sharp as at its own.
        // Cairo renders the drawing into a scratch picture of what it paints first: painted in bands,
        // that scratch stays near a megabyte instead of the copy's size again.
        cairo_set_source_surface(cr, drawing_, 0, 0);
        cairo_matrix_t scale;
        cairo_get_matrix(cr, &scale);
        const int band = std::max(16, int((256 * 1024) / w));
        for (int y = 0; y < int(h); y += band) {
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_rectangle(cr, 0, y, w, std::min(band, int(h) - y));
            cairo_clip(cr);
            cairo_set_matrix(cr, &scale);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(drawing_);  // lets go of any picture cairo kept of the drawing (outside the budget)
        s->copy.adopt(copy);
        gScaledPixels += s->copy.pixels();
        s->usedFrame = frame;
        return &s->copy;
    }
    if (!pixels()) {
        cairo_destroy(cr);
        cairo_surface_destroy(copy);
        dropScaled(s);
        return nullptr;
    }
    cairo_set_source_surface(cr, surface_, 0, 0);
    // Made once per scale, a copy reduced to half or less is filtered over every source pixel it
    // covers: bilinear sampling would skip pixels and leave its lines ragged.
    const bool reduced = filter != CAIRO_FILTER_NEAREST && sx <= 0.5 && sy <= 0.5;
    cairo_pattern_set_filter(cairo_get_source(cr), reduced ? CAIRO_FILTER_GOOD : filter);
    cairo_paint(cr);
    cairo_destroy(cr);
    s->copy.adopt(copy);
    gScaledPixels += s->copy.pixels();
    s->usedFrame = frame;
    return &s->copy;
}

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor) : transparent_(transparent) {
    width = std::clamp(width, 0, kMaxSide);
    height = std::clamp(height, 0, kMaxSide);
    adopt(cairo_image_surface_create(transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height));
    if (surface_ && width > 0 && height > 0) fillRect(rect(), fillColor);
    blank_ = transparent && (fillColor >> 24) == 0;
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
    dropDrawing();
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
    if (!pixels() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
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
    if (!pixels() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    reinterpret_cast<uint32_t*>(data + y * stride)[x] = premultiply(argb, transparent_);
    cairo_surface_mark_dirty_rectangle(surface_, x, y, 1, 1);
    changed();
}

void BitmapData::fillRect(const Rectangle& r, uint32_t argb) {
    if (!pixels()) return;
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
    if (!pixels() || !source.pixels()) return;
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
    if (!pixels()) return;
    const StageQuality quality = smoothing ? StageQuality::Best : StageQuality::High;
    // A drawing scaled without rotation onto a blank picture is also kept as vector commands, so
    // that the picture shown enlarged is drawn again at that scale instead of resampled.
    const bool keep = blank_ && matrix.b == 0 && matrix.c == 0 && matrix.a > 0 && matrix.d > 0;
    blank_ = false;
    cairo_t* cr = cairo_create(surface_);
    Renderer::renderSubtree(cr, source, matrix, colorTransform, quality, 1);
    cairo_destroy(cr);
    changed();
    dropDrawing();
    if (!keep) return;
    const cairo_rectangle_t extents{0, 0, double(width_), double(height_)};
    cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    cr = cairo_create(rec);
    Renderer::renderSubtree(cr, source, matrix, colorTransform, quality, 1);
    cairo_destroy(cr);
    // Kept only when played back at the picture's own scale it gives the picture's pixels (a colour
    // change inside, done on pixels, is not kept as commands).
    cairo_surface_t* check = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    cr = cairo_create(check);
    cairo_set_source_surface(cr, rec, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(check);
    cairo_surface_flush(surface_);
    bool same = cairo_surface_status(check) == CAIRO_STATUS_SUCCESS;
    const unsigned char* a = cairo_image_surface_get_data(check);
    const unsigned char* b = cairo_image_surface_get_data(surface_);
    const int sa = cairo_image_surface_get_stride(check), sb = cairo_image_surface_get_stride(surface_);
    for (int y = 0; same && y < height_; ++y)
        for (int x = 0; x < width_ * 4; ++x)
            if (std::abs(int(a[size_t(y) * size_t(sa) + size_t(x)]) - int(b[size_t(y) * size_t(sb) + size_t(x)])) > 2) {
                same = false;
                break;
            }
    cairo_surface_destroy(check);
    if (!same) {
        cairo_surface_destroy(rec);
        return;
    }
    drawing_ = rec;
    drawingVersion_ = version_;
    if (!transparent_) return;
    // The pixels are made again from the drawing when asked for.
    tiles_.reset();
    cairo_pattern_destroy(pattern_);
    cairo_surface_destroy(surface_);
    pattern_ = nullptr;
    surface_ = nullptr;
}

void BitmapData::dropDrawing() {
    if (drawing_) cairo_surface_destroy(drawing_);
    drawing_ = nullptr;
}

void BitmapData::draw(const BitmapData& source, const Matrix& matrix, const ColorTransform& colorTransform,
                      bool smoothing) {
    if (!pixels() || !source.pixels()) return;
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
    if (pixels() && c->surface_) c->copyPixels(*this, rect(), {0, 0});
    return c;
}

bool BitmapData::savePng(const std::string& path) const {
    const std::string bytes = encodePng();
    return !bytes.empty() && writeFileAtomic(path, bytes);
}

std::string BitmapData::encodePng() const {
    std::string bytes;
    if (!pixels() || cairo_surface_write_to_png_stream(surface_, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        return {};
    return bytes;
}

}  // namespace rt

/*
 * Builds bitmaps and frame sequences from the art library on the first request and hands the same
 * shared objects to later callers. Getters with a numeric key check its range, look in their own
 * map and on a miss call picture, pictureOr or pictures for still art, or rasterise to step a clip
 * and draw its frames. Failed builds give nullptr and are not stored, so the next request tries
 * again. Sequences are filled from slot 1. The mayor's house differs: its map holds weak
 * references, so its pictures last only while a caller keeps them.
 */
#include "field/BitmapDataMaster.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/Utility.h"
#include "frameloft/core/Log.h"
#include "runtime/Bitmap.h"
#include "runtime/ClipLibrary.h"
#include "runtime/MovieClip.h"
#include "runtime/Sprite.h"

namespace city {

namespace {

constexpr const char* kName = "BitmapDataMaster";

std::string num(int n) {
    return std::to_string(n);
}

/// A transparent picture of the clip drawn with the top-left of `b` on its origin, `detail` pixels a
/// unit; a 1 x 1 empty picture when the frame has nothing to show (no size, or the clip hid itself).
std::shared_ptr<rt::BitmapData> drawAt(rt::MovieClip& clip, const rt::Rectangle& b, int detail = 1) {
    // The size is cut to whole units before detail multiplies it: a width of 10.7 at detail 3
    // gives 30 pixels, not 32.
    const int w = static_cast<int>(b.width) * detail;
    const int h = static_cast<int>(b.height) * detail;
    if (w <= 0 || h <= 0) return std::make_shared<rt::BitmapData>(1, 1, true, 0);
    auto bmd = std::make_shared<rt::BitmapData>(w, h, true, 0);
    // A hidden clip leaves the picture blank at its full w x h size.
    if (clip.visible()) {
        rt::Matrix m;
        // The move has to come before the scale, since b is in clip units: with b.x at -5 and
        // detail 2, a point at x = -2 moves to 3 and lands on pixel 6.
        m.translate(-b.x, -b.y);
        m.scale(detail, detail);
        bmd->draw(clip, m, {}, true);
    }
    return bmd;
}

/// Looks `key` up in `slots`, or builds it with `make` and keeps a non-null result.
template <class Map, class Key, class Make>
auto cached(Map& slots, const Key& key, Make make) -> typename Map::mapped_type {
    if (auto it = slots.find(key); it != slots.end()) return it->second;
    auto made = make();
    // A null result is handed back but not stored, so missing art is looked up, and logged, again
    // next time.
    if (made) slots.emplace(key, made);
    return made;
}

}  // namespace

BitmapDataMaster::BitmapDataMaster(Main* main) : main_(main) {}

BitmapDataMaster::~BitmapDataMaster() = default;

bool BitmapDataMaster::inRange(int v, int lo, int hi, const char* op) const {
    if (v >= lo && v <= hi) return true;
    Log::logError(kName, std::string(op) + "() @ キャッシュの範囲外です: " + num(v));
    return false;
}

BitmapDataMaster::Picture BitmapDataMaster::picture(const std::string& name, const char* op) {
    auto lib = rt::ClipLibrary::current();
    if (lib->hasBitmap(name)) return lib->bitmap(name);
    if (lib->hasSymbol(name)) {
        // Art drawn as a clip: its first frame, at its bounds.
        auto clip = lib->create(name);
        return drawAt(*clip, clip->getBounds(clip.get()));
    }
    Log::logError(kName, std::string(op) + "() @ 画像がありません: " + name);
    return nullptr;
}

BitmapDataMaster::Picture BitmapDataMaster::pictureOr(const std::string& name, const std::string& fallback,
                                                      const char* op) {
    auto lib = rt::ClipLibrary::current();
    // Testing for the art first keeps a missing variant out of the log; only a missing fallback is
    // reported.
    if (lib->hasBitmap(name) || lib->hasSymbol(name)) return picture(name, op);
    // The slot asked for keeps an instance of its own of the fallback picture.
    Picture p = picture(fallback, op);
    return p ? p->clone() : nullptr;
}

FrameSequencePtr BitmapDataMaster::pictures(const std::string& prefix, int count, int slots, const char* op) {
    auto seq = std::make_shared<FrameSequence>(slots);
    for (int i = 1; i <= count; ++i) {
        Picture p = picture(prefix + num(i), op);
        // One missing picture drops the whole sequence, so a returned one has no gap in slots 1 to
        // count.
        if (!p) return nullptr;
        (*seq)[i] = p;
    }
    return seq;
}

// The walk decides which frame slot i gets. For a clip of 3 frames, Jump and DrawStep fill slots 1
// to 3 with frames 1, 2, 3, while StepDraw moves on before drawing and gives 2, 3, 3, as the last
// frame stays. Still never moves the clip. Jump sends just the outer timeline to a frame; the two
// stepping walks move nested clips as well.
FrameSequencePtr BitmapDataMaster::rasterise(const std::string& name, Walk walk, bool boundsPerFrame, bool stopAfter,
                                             const char* op, int detail) {
    auto lib = rt::ClipLibrary::current();
    if (!lib->hasSymbol(name)) {
        Log::logError(kName, std::string(op) + "() @ クリップがありません: " + name);
        return nullptr;
    }
    std::shared_ptr<rt::MovieClip> clip = lib->create(name);
    const int n = clip->totalFrames();
    auto seq = std::make_shared<FrameSequence>(n + 1);
    // Measured before any step. Without boundsPerFrame this rectangle serves every slot, so all
    // pictures share one size and origin, and art that grows past it is cut off.
    rt::Rectangle b = clip->getBounds(clip.get());
    for (int i = 1; i <= n; ++i) {
        if (walk == Walk::Jump) clip->gotoAndStop(i);
        if (walk == Walk::StepDraw) Utility::gotoNextAll(*clip);
        if (boundsPerFrame) b = clip->getBounds(clip.get());
        // A still clip shows the same picture in every slot: one picture serves them all.
        (*seq)[i] = walk == Walk::Still && i > 1 ? (*seq)[1] : drawAt(*clip, b, detail);
        if (walk == Walk::DrawStep) Utility::gotoNextAll(*clip);
    }
    if (stopAfter) Utility::toAllStop(*clip);
    return seq;
}

BitmapDataMaster::Picture BitmapDataMaster::getObjThumbnail(int categoly, int pattern) {
    // The || stops at the first bad value, so a call logs at most one range error, and a bad key
    // never reaches the map.
    if (!inRange(categoly, 1, 4, "getObjThumbnail") || !inRange(pattern, 0, 16, "getObjThumbnail")) return nullptr;
    return cached(thumbnails_, std::tuple{categoly, pattern},
                  [&] { return picture("Img_" + num(categoly) + "_" + num(pattern), "getObjThumbnail"); });
}

BitmapDataMaster::Picture BitmapDataMaster::getCellGrounds(int y_size, int x_size, int pattern) {
    const char* op = "getCellGrounds";
    if (!inRange(y_size, 0, 3, op) || !inRange(x_size, 0, 3, op) || !inRange(pattern, 0, 5, op)) return nullptr;
    return cached(grounds_, std::tuple{y_size, x_size, pattern}, [&] {
        const std::string base = "Ground_" + num(y_size) + "_" + num(x_size) + "_";
        return pictureOr(base + num(pattern), base + "1", op);
    });
}

BitmapDataMaster::Picture BitmapDataMaster::getCellGroundsLined(int y_size, int x_size, int pattern,
                                                                rt::DisplayObject& line, const rt::Matrix& lineInGround,
                                                                rt::Point& origin) {
    // The key leaves out the line and its matrix: the first outline drawn for a size and pattern
    // is what later calls get, so callers must pass the same outline for the same key. A hit has
    // to fill origin too, since the picture is placed by it.
    const auto key = std::tuple{y_size, x_size, pattern};
    if (auto it = linedGrounds_.find(key); it != linedGrounds_.end()) {
        origin = it->second.second;
        return it->second.first;
    }
    Picture ground = getCellGrounds(y_size, x_size, pattern);
    if (!ground) return nullptr;
    // The ground as the tile shows it (centred on the origin), the outline over it.
    auto holderRef = std::make_shared<rt::Sprite>();
    rt::Sprite& holder = *holderRef;
    auto bmp = std::make_shared<rt::Bitmap>(ground, true);
    const double gx = -ground->width() / 2.0, gy = -ground->height() / 2.0;
    bmp->setX(gx);
    bmp->setY(gy);
    holder.addChild(bmp);
    // The outline is only borrowed, so its matrix, parent and index are saved before the holder
    // takes it. The shared reference below keeps it alive between parents, and needs the line to
    // be owned by a shared_ptr already.
    const rt::Matrix lineMatrix = line.matrix();
    auto* lineParent = line.parent();
    const int lineIndex = lineParent ? lineParent->getChildIndex(&line) : -1;
    std::shared_ptr<rt::DisplayObject> lineRef = line.shared_from_this();
    holder.addChild(lineRef);
    lineRef->setMatrix(lineInGround);
    const rt::Rectangle b = holder.getBounds(&holder);
    // Whole pixels between the picture's corner and the ground's, so the ground is copied, not resampled.
    origin = {gx - std::ceil(gx - b.x - 1e-9), gy - std::ceil(gy - b.y - 1e-9)};
    // With a ground 100 wide, gx is -50. If the outline reaches from -52.3 to 52.3, the gap of 2.3
    // rounds up to 3, origin.x is -53 and w is ceil(105.3) = 106. The 1e-9 keeps rounding noise on
    // a whole number from adding an empty pixel.
    const int w = int(std::ceil(b.right() - origin.x - 1e-9)), h = int(std::ceil(b.bottom() - origin.y - 1e-9));
    auto picture = std::make_shared<rt::BitmapData>(std::max(w, 1), std::max(h, 1), true, 0);
    rt::Matrix m;
    m.translate(-origin.x, -origin.y);
    picture->draw(holder, m, {}, true);
    // Puts the outline back with its old matrix and child index, so the caller's display tree
    // keeps its order. A line that came without a parent is left without one.
    holder.removeChild(lineRef.get());
    lineRef->setMatrix(lineMatrix);
    if (lineParent) lineParent->addChildAt(lineRef, lineIndex);
    linedGrounds_.emplace(key, std::pair{picture, origin});
    return picture;
}

BitmapDataMaster::Picture BitmapDataMaster::getObjectImage(int categolyNo, int pattern) {
    const char* op = "getObjectImage";
    if (!inRange(categolyNo, 1, 4, op) || !inRange(pattern, 0, 16, op)) return nullptr;
    return cached(objectImages_, std::tuple{categolyNo, pattern}, [&] {
        return pictureOr("Base_" + num(categolyNo) + "_" + num(pattern), pattern >= 5 ? "Base_1_5" : "Base_1_1", op);
    });
}

FrameSequencePtr BitmapDataMaster::getConstructAnimationImage(int size) {
    // Only the upper end is clamped: size 5 becomes 2, while -1 still fails the range check.
    size = std::min(size, 2);
    if (!inRange(size, 0, 2, "getConstructAnimationImage")) return nullptr;
    return cached(construct_, size, [&] {
        // Size 1 has two pictures but the same 4 slots, so its slot 3 stays empty.
        return pictures("ConAnim_" + num(size) + "_", size == 1 ? 2 : 3, 4, "getConstructAnimationImage");
    });
}

FrameSequencePtr BitmapDataMaster::getPresentBoxAnimationImage(int size) {
    if (!inRange(size, 0, 2, "getPresentBoxAnimationImage")) return nullptr;
    return cached(presentBox_, size,
                  [&] { return pictures("PBox_" + num(size) + "_", 2, 3, "getPresentBoxAnimationImage"); });
}

BitmapDataMaster::Picture BitmapDataMaster::getCloudImage(int imgNo) {
    if (!inRange(imgNo, 0, 5, "getCloudImage")) return nullptr;
    return cached(clouds_, imgNo, [&] { return picture("Cloud_" + num(imgNo), "getCloudImage"); });
}

BitmapDataMaster::Picture BitmapDataMaster::getSnsImage() {
    // With no key to look up, the pointer itself is the cache; null means not built yet or failed
    // last time.
    if (!sns_) sns_ = picture("SNS_IMG", "getSnsImage");
    return sns_;
}

FrameSequencePtr BitmapDataMaster::getConstructStartAnimationImages(int size) {
    const char* op = "getConstructStartAnimationImages";
    if (!inRange(size, 0, 2, op)) return nullptr;
    return cached(constructStart_, size,
                  [&] { return rasterise("ConStartMC_" + num(size), Walk::Jump, true, false, op); });
}

FrameSequencePtr BitmapDataMaster::getExplosionAnimation(int size) {
    const char* op = "getExplosionAnimation";
    if (!inRange(size, 0, 2, op)) return nullptr;
    return cached(explosion_, size,
                  [&] { return rasterise("Explosion_" + num(size), Walk::StepDraw, true, false, op); });
}

FrameSequencePtr BitmapDataMaster::getPaperShowerAnimation(int pattern) {
    const char* op = "getPaperShowerAnimation";
    if (!inRange(pattern, 0, 2, op)) return nullptr;
    return cached(paperShower_, pattern,
                  [&] { return rasterise("Pap_" + num(pattern), Walk::StepDraw, true, false, op); });
}

FrameSequencePtr BitmapDataMaster::getFireWorkAnimation(int colorNo) {
    const char* op = "getFireWorkAnimation";
    if (!inRange(colorNo, 0, 2, op)) return nullptr;
    return cached(fireWork_, colorNo,
                  [&] { return rasterise("FireWork" + num(colorNo), Walk::StepDraw, false, true, op); });
}

FrameSequencePtr BitmapDataMaster::getScoreBalloonImgs(int imgNo) {
    const char* op = "getScoreBalloonImgs";
    if (!inRange(imgNo, 0, 9, op)) return nullptr;
    return cached(scoreBalloon_, imgNo,
                  [&] { return rasterise("Balloon_" + num(imgNo), Walk::StepDraw, true, false, op); });
}

FrameSequencePtr BitmapDataMaster::getBalloonAnimation() {
    if (!balloon_) balloon_ = rasterise("Balloon", Walk::StepDraw, true, false, "getBalloonAnimation");
    return balloon_;
}

FrameSequencePtr BitmapDataMaster::getBoxOpenAnimation(int size) {
    const char* op = "getBoxOpenAnimation";
    if (!inRange(size, 0, 2, op)) return nullptr;
    return cached(boxOpen_, size, [&] { return rasterise("PB_Open_" + num(size), Walk::StepDraw, true, false, op); });
}

FrameSequencePtr BitmapDataMaster::getShichoHouseImage(int lv, int detail) {
    const char* op = "getShichoHouseImage";
    if (!inRange(lv, 0, SHICHO_LV_MAX, op) || !inRange(detail, 1, 8, op)) return nullptr;
    // operator[] adds an empty entry on first use, and an expired one acts the same, so both lead
    // to a redraw. The caller must keep the returned pointer: once the last holder drops it, the
    // next request for this level and detail draws again.
    std::weak_ptr<const FrameSequence>& slot = shichoHouse_[std::tuple{lv, detail}];
    if (FrameSequencePtr held = slot.lock()) return held;
    FrameSequencePtr made = rasterise("Obj_99_" + num(lv), Walk::Still, false, false, op, detail);
    slot = made;
    return made;
}

FrameSequencePtr BitmapDataMaster::getAccessary(const std::string& clipName) {
    return cached(accessaries_, clipName,
                  [&] { return rasterise(clipName, Walk::DrawStep, false, true, "getAccessary"); });
}

BitmapDataMaster::Picture BitmapDataMaster::getHistoryPartationLine() {
    if (!partation_) partation_ = picture("HisPartation", "getHistoryPartationLine");
    return partation_;
}

BitmapDataMaster::Picture BitmapDataMaster::getMissionIcons(int iconNo) {
    if (!inRange(iconNo, 0, 11, "getMissionIcons")) return nullptr;
    return cached(missionIcons_, iconNo, [&] { return picture("MissionIcon_" + num(iconNo), "getMissionIcons"); });
}

void BitmapDataMaster::resetUseFlgs() {
    for (auto& row : objectSequences_)
        for (auto& m : row) m.used = false;
}

void BitmapDataMaster::disposeNotUseCache() {
    for (auto& row : objectSequences_)
        for (auto& m : row) {
            if (m.used || !m.seq) continue;
            // The pictures themselves are disposed, not just this reference, so another holder of
            // the same sequence would be left with disposed pictures.
            for (size_t i = 1; i < m.seq->size(); ++i)
                if ((*m.seq)[i]) (*m.seq)[i]->dispose();
            m.seq.reset();
        }
}

}  // namespace city

/*
 * Fits the art of a full-screen wall to the visible screen shape and drives the controller whose
 * web page fills it. The constructor does the layout once, parks the clip off-stage and passes the
 * computed area to the controller; `create` then adds it to the root. `_start` brings the wall on
 * stage, and `_complete` or `_error` records the outcome in `stat` and tells the owner.
 * `call_stop` parks the wall so it can be opened again, while `_remove` detaches it and drops the
 * callbacks.
 */
#include "ads/Appjisha.h"

#include <algorithm>

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/ClipLibrary.h"
#include "runtime/DeviceProfile.h"
#include "runtime/MouseEvent.h"

namespace city {

namespace {
// A missing holder, a holder that is no container or a null bitmap leaves the art as it is. With
// `centred` the bitmap's middle lies on the holder's origin: a 640 x 960 image is placed at (-320,
// -480).
void putImage(const std::shared_ptr<rt::DisplayObject>& holder, std::shared_ptr<rt::BitmapData> bmd, bool centred) {
    auto* c = holder ? holder->asContainer() : nullptr;
    if (!c || !bmd) return;
    auto b = std::make_shared<rt::Bitmap>(bmd, true);
    if (centred) {
        b->setX(-bmd->width() / 2.0);
        b->setY(-bmd->height() / 2.0);
    }
    c->addChild(b);
}
}  // namespace

Appjisha::Appjisha(const rt::ClipInit& init, rt::DisplayObjectContainer* mainIns, rt::Stage* targetStage,
                   const std::string& domain, int appID, const std::string& vNo, int,
                   std::shared_ptr<rt::BitmapData> haikeiBmd, std::shared_ptr<rt::BitmapData> closeBmd,
                   std::shared_ptr<rt::BitmapData> mojiBmd, const std::string& lang)
    : rt::MovieClip(init), main(mainIns), language(lang) {
    auto haikei = findChild("mc_haikei"), cover = findChild("mc_blackCover"), moji = findChild("mc_moji"),
         in = findChild("mc_in");
    closeButton_ = findChild("button_close");
    loading_ = std::dynamic_pointer_cast<rt::MovieClip>(findChild("anim_loading"));
    putImage(haikei, std::move(haikeiBmd), true);
    putImage(closeButton_, std::move(closeBmd), false);
    putImage(moji, std::move(mojiBmd), false);

    // The visible area: the stage stretched to the screen's shape, the stage itself on the desktop.
    const rt::DeviceProfile& p = rt::DeviceProfile::current();
    double w = 640, h = 960;
    if (p.screenResolutionX > 0 && p.screenResolutionY > 0) {
        // Only one direction grows beyond the 640 x 960 stage. A 1536 x 2048 screen has ratio
        // 1.33, below 1.5, so w = 0.75 * 960 = 720; a 1080 x 1920 screen has 1.78, so h = 1137.8.
        const double ratio = static_cast<double>(p.screenResolutionY) / p.screenResolutionX;
        if (ratio < 960.0 / 640.0) {
            w = static_cast<double>(p.screenResolutionX) / p.screenResolutionY * 960;
        } else if (ratio > 960.0 / 640.0) {
            h = ratio * 640;
        }
    }
    if (p.os.find("Windows") != std::string::npos) {
        w = 640;
        h = 960;
    }
    // Tall screens stop at 1120, so the 1137.8 of a 1080 x 1920 screen is cut and dy below becomes
    // 80.
    h = std::min(h, 960.0 + 160);
    const double dx = (w - 640) / 2, dy = (h - 960) / 2;
    // Half the extra size lies on each side of the stage, so the close button moves out to the top
    // right and the two parts below to the top left.
    if (closeButton_) {
        closeButton_->setX(closeButton_->x() + dx);
        closeButton_->setY(closeButton_->y() - dy);
    }
    for (const auto& o : {moji, in})
        if (o) {
            o->setX(o->x() - dx);
            o->setY(o->y() - dy);
        }
    if (in) {
        in->setWidth(w - 20);
        in->setHeight(h - 120);
    }
    if (haikei) haikei->setY(480);
    if (cover) cover->setY(480);
    // Reads the position and height of `mc_in`, so it has to follow the move and the resize above.
    if (loading_ && in) loading_->setY(in->y() + in->height() / 2);
    // The fraction is dropped: a 1000 x 1400 screen gives w = 685.7 and an `areaWidth` of 685. The
    // controller below is built from these whole numbers, so they must be set first.
    areaWidth = static_cast<int>(w);
    areaHeight = static_cast<int>(h);

    adAppJisha =
        std::make_unique<AdAppJisha>(*this, mainIns, targetStage, domain, appID, vNo, areaWidth, areaHeight, lang);
    if (closeButton_)
        closeSub_ = closeButton_->addEventListener(rt::MouseEvent::MOUSE_DOWN, [this](rt::Event&) { onClose(); });
    setX(-3000);
    setY(-3000);
    adAppJisha->_set();
    if (loading_) loading_->stop();
}

Appjisha::~Appjisha() {
    if (closeButton_) closeButton_->removeEventListener(closeSub_);
}

std::shared_ptr<Appjisha> Appjisha::create(rt::DisplayObjectContainer* mainIns, rt::Stage* targetStage,
                                           const std::string& domain, int appID, const std::string& vNo, int mode,
                                           std::shared_ptr<rt::BitmapData> haikeiBmd,
                                           std::shared_ptr<rt::BitmapData> closeBmd,
                                           std::shared_ptr<rt::BitmapData> mojiBmd, const std::string& lang) {
    auto wall =
        rt::ClipLibrary::current()->make<Appjisha>(ASSET, mainIns, targetStage, domain, appID, vNo, mode,
                                                   std::move(haikeiBmd), std::move(closeBmd), std::move(mojiBmd), lang);
    // The wall joins the root parked off-screen (a clip cannot add itself while being constructed).
    if (mainIns) mainIns->addChild(wall);
    return wall;
}

void Appjisha::_start() {
    if (main && parent() == main) main->setChildIndex(this, main->numChildren() - 1);
    // Without a web view there is no kept page, so an earlier STAT_SUCCESS must not suppress the
    // loading animation below.
    if (!adAppJisha->webView()) stat = STAT_NOT_COMMUNICATING;
    setX(0);
    setY(0);
    if (stat != STAT_SUCCESS && loading_) {
        loading_->setVisible(true);
        loading_->play();
    }
    adAppJisha->_start();
}

void Appjisha::_complete() {
    if (loading_) {
        loading_->setVisible(false);
        loading_->stop();
    }
    stat = STAT_SUCCESS;
    setX(0);
    setY(0);
    if (jishaCompleteCallback) jishaCompleteCallback();
}

void Appjisha::_error() {
    // Any state but STAT_SUCCESS makes the next `_start` play the loading animation again.
    stat = STAT_FAILURE;
    if (jishaFailedCallback) jishaFailedCallback();
}

// `stat` is left alone, so a page that had loaded still counts as kept at the next `_start`. The
// close button passes 0 as `flg`.
void Appjisha::call_stop(int flg) {
    setX(-3000);
    setY(-3000);
    adAppJisha->_stop();
    if (jishaStopCallback) jishaStopCallback(flg);
}

void Appjisha::_remove() {
    if (closeButton_) closeButton_->removeEventListener(closeSub_);
    closeSub_ = 0;
    // Leaving the parent may release the last other reference to this clip; `hold` keeps it alive
    // for the member accesses that follow.
    const std::shared_ptr<rt::DisplayObject> hold = sharedSelf();
    if (parent()) parent()->removeChild(this);
    adAppJisha->_stop();
    jishaCompleteCallback = nullptr;
    jishaFailedCallback = nullptr;
    jishaStopCallback = nullptr;
}

}  // namespace city

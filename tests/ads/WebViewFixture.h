#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/DeviceProfile.h"
#include "runtime/Sprite.h"
#include "runtime/WebViewSide.h"
#include "services/SysUtil.h"
#include "support/StageFixture.h"

namespace testsupport {

/// A stage with a root container on a 1280 x 1920 iOS screen, the simulated web-view side (pages titled `title` by
/// default, loaded at the next pump) and the external browser captured in `opened`.
class WebViewTest : public StageTest {
protected:
    WebViewTest() : saved_(rt::DeviceProfile::current()) {
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::ios(1280, 1920));  // the stage's shape: 2 px a unit
        side->setPageTitle(std::string("おすすめ"));
        rt::registerNativeSide(rt::WebViewSide::EXTENSION_ID, side);
        city::SysUtil::setUrlOpener([this](const std::string& u) { opened.push_back(u); });
        stage_->addChild(root);
    }
    ~WebViewTest() override {
        city::SysUtil::setUrlOpener({});
        rt::unregisterNativeSide(rt::WebViewSide::EXTENSION_ID);
        rt::DeviceProfile::setCurrent(saved_);
    }
    /// The simulated view last created.
    const rt::WebViewSide::View& view() { return side->views().at(side->lastViewId()); }

    std::shared_ptr<rt::WebViewSide> side = std::make_shared<rt::WebViewSide>();
    std::shared_ptr<rt::Sprite> root = std::make_shared<rt::Sprite>();
    std::vector<std::string> opened;

private:
    rt::DeviceProfile saved_;
};

}  // namespace testsupport

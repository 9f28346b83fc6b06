#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ads/AdManager.h"
#include "app/Loading.h"
#include "app/Main.h"
#include "app/MainShori.h"
#include "app/SceneController.h"
#include "app/TitleScene.h"
#include "frameloft/utility/Device.h"
#include "runtime/DeviceProfile.h"
#include "runtime/Files.h"
#include "runtime/NativeApplication.h"
#include "runtime/SharedObject.h"
#include "scene/GameScene.h"
#include "services/SysUtil.h"
#include "storage/MyFileObject.h"
#include "support/StageFixture.h"

namespace testsupport {

/// The application on the headless stage and the fake clock, with its stores in a fresh temporary
/// directory and the device profile given to `start`. The app server is a closed loopback port.
class AppTest : public StageTest {
protected:
    AppTest() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "polkamore-app-XXXXXX").string();
        dir_ = ::mkdtemp(tmpl.data()) ? std::filesystem::path(tmpl) : std::filesystem::path();
        rt::Files::setStorageDir(dir_ / "storage");
        ::setenv("POLKAMORE_DOMAIN", "127.0.0.1:9", 1);
        city::SysUtil::setUrlOpener([this](const std::string& url) { opened.push_back(url); });
        resetRun();
    }
    ~AppTest() override {
        stop();
        resetRun();
        city::SysUtil::setUrlOpener({});
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::desktop());
        city::Device::reset();
        rt::Files::setStorageDir({});
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    /// Constructs the application for `profile` (the start-up of one run).
    void start(const rt::DeviceProfile& profile = rt::DeviceProfile::desktop()) {
        rt::DeviceProfile::setCurrent(profile);
        city::Device::reset();
        app = city::Main::create(*stage_);
    }
    /// Ends the run: the application object goes, the stores are forgotten as by a new process.
    void stop() {
        if (!app) return;
        stage_->removeChild(app.get());
        app.reset();
        resetRun();
    }
    /// Runs `n` frames.
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    /// Runs frames until the scene controller has started a scene of `T` (at most `limit`); answers
    /// the frames it took, or -1.
    template <class T>
    int runUntilStarted(int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (app->sceneController->getStartClass() == city::SceneClass::of<T>()) return i;
        }
        return -1;
    }
    /// Loop iterations without frames (while the frame rate is 0): input, lifecycle and timers only.
    void pump(int iterations = 3) {
        for (int i = 0; i < iterations; ++i) {
            loop_.step();
            clock_.advance(1);
        }
    }
    /// A pause and a resume of the operating system's, `awayMs` apart.
    void awayAndBack(int64_t awayMs = 1000) {
        rt::NativeApplication::instance().requestDeactivate();
        pump();
        clock_.advance(awayMs);
        rt::NativeApplication::instance().requestActivate();
        pump();
    }
    /// A tap at a stage point, and the 1 ms deferral after it.
    void tap(double x, double y) {
        input_.mouseDown(x, y);
        input_.mouseUp(x, y);
        advance(2);
    }

    std::shared_ptr<city::Main> app;
    std::vector<std::string> opened;

private:
    static void resetRun() {
        city::MyFileObject::resetRun();
        rt::SharedObject::closeAll();
        city::MainShori::chudanSystemFlg = false;
        city::MainShori::kuroobiFlg = false;
    }
    std::filesystem::path dir_;
};

}  // namespace testsupport

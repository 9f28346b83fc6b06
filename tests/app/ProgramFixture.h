#pragma once
#include <cstdlib>
#include <string>

#include "app/MainShori.h"
#include "frameloft/utility/Device.h"
#include "runtime/DeviceProfile.h"
#include "runtime/NativeApplication.h"
#include "services/SysUtil.h"
#include "storage/MyFileObject.h"
#include "support/TempDirFixture.h"

namespace apptest {

/// The program as `polkamore --headless` runs it, in the test's process: the app server at a closed
/// loopback port, no browser, and the run-wide state put back afterwards.
class ProgramTest : public testsupport::TempDirTest {
protected:
    ProgramTest() {
        ::setenv("POLKAMORE_DOMAIN", "127.0.0.1:9", 1);
        city::SysUtil::setUrlOpener([](const std::string&) {});
        city::MyFileObject::resetRun();
        rt::NativeApplication::instance().reset();
    }
    ~ProgramTest() override {
        city::MyFileObject::resetRun();
        rt::NativeApplication::instance().reset();
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::desktop());
        city::Device::reset();
        city::MainShori::chudanSystemFlg = false;
        city::SysUtil::setUrlOpener({});
    }
};

}  // namespace apptest

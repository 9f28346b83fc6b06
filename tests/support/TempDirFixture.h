#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/Files.h"
#include "runtime/SharedObject.h"

namespace testsupport {

/// A fresh temporary directory for one test, installed as the storage directory; removed afterwards.
/// Open object stores and injected write failures are forgotten on both sides of the test.
class TempDirTest : public ::testing::Test {
protected:
    TempDirTest() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "polkamore-test-XXXXXX").string();
        dir_ = ::mkdtemp(tmpl.data()) ? std::filesystem::path(tmpl) : std::filesystem::path();
        rt::Files::setStorageDir(dir_ / "storage");
        rt::Files::failNextWrites(0, rt::Files::Step::None);
        rt::SharedObject::closeAll();
    }
    ~TempDirTest() override {
        rt::SharedObject::closeAll();
        rt::Files::failNextWrites(0, rt::Files::Step::None);
        rt::Files::setStorageDir({});
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    /// The temporary directory.
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace testsupport

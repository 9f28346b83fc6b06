#pragma once
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "rules/Pro.h"
#include "rules/TextManager.h"
#include "runtime/MainThread.h"

namespace rulestest {

/// A temporary folder of master texts, removed with the object.
class TempTextDir {
public:
    TempTextDir() {
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("polkamore-rules-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(path_);
    }
    ~TempTextDir() { std::filesystem::remove_all(path_); }
    /// Writes one file byte for byte.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

/// Queues the 29 master files of `dir`, lets the reads complete and parses them into a new Pro.
inline std::unique_ptr<city::Pro> loadPro(const std::string& dir) {
    city::TextManager tm(dir);
    for (const char* f : city::TextManager::MASTER_FILES) tm.addFile(f);
    rt::pumpMain();
    auto pro = std::make_unique<city::Pro>();
    pro->onCompleteLoader(tm);
    return pro;
}

/// The rules object of the shipped master data, parsed once.
inline city::Pro& shippedPro() {
    static std::unique_ptr<city::Pro> pro = loadPro(std::string(POLKAMORE_DATA_DIR) + "/textfile");
    return *pro;
}

}  // namespace rulestest

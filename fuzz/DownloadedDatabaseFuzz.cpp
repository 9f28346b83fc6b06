// libFuzzer target: a database downloaded by the save transfer. Any bytes pass the gate or are refused
// without fault; a database that passes is installed as the user database, and the stores load it,
// take a flush of every kind of value and reload what was flushed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "runtime/Files.h"
#include "runtime/RtLog.h"
#include "runtime/Value.h"
#include "storage/MySqlLite.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt::setLogSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = fuzzsupport::scratchDir() / "db";
    fs::remove_all(dir);
    fs::create_directories(dir / "app");
    rt::Files::setStorageDir(dir);
    rt::Files::setApplicationDir(dir / "app");  // no master database, as in the tests
    const fs::path download = dir / "download.db";
    rt::Files::writeBytes(download, std::span(data, size));
    if (!city::MySqlLite::acceptableImport(download.string(), "etc_data_city")) return 0;

    // Installed: the user database is the download.
    city::MySqlLite::resetRun();
    rt::Files::copy(download, dir / "cityDB.db");
    auto store = city::MySqlLite::getLocal("city");
    if (store->getUserDB_PATH() != (dir / "cityDB.db").string()) fuzzsupport::fail();
    store->data["text"] = "テキスト";
    store->data["flag"] = true;
    store->data["list"] = rt::Value::array({"a", "b"});
    store->data["table"] = rt::Value::array({rt::Value::array({"1", "2"})});
    if (!store->flush()) fuzzsupport::fail();
    const rt::Value expected = store->data;
    city::MySqlLite::resetRun();
    auto reloaded = city::MySqlLite::getLocal("city");
    for (const char* key : {"text", "flag", "list", "table"})
        if (!(reloaded->data[key] == expected[key])) fuzzsupport::fail();
    city::MySqlLite::resetRun();
    return 0;
}

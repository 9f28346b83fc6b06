// libFuzzer target: the files of a file store. The first byte says which files exist (marker, primary,
// secondary, both reserve files, the legacy object store, the legacy secondary file); the rest, cut at
// "\xFESEP", is their content in that order. The store opens without fault, and after a flush that
// succeeded a new run reopens exactly what was flushed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "runtime/Files.h"
#include "runtime/RtLog.h"
#include "runtime/SharedObject.h"
#include "runtime/Value.h"
#include "storage/MyFileObject.h"

namespace {

namespace fs = std::filesystem;

void put(const fs::path& file, const std::string& bytes) {
    rt::Files::writeBytes(file, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt::setLogSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    const auto parts =
        fuzzsupport::split(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), "\xFESEP", 7);
    const fs::path dir = fuzzsupport::scratchDir() / "store";
    fs::remove_all(dir);
    rt::Files::setStorageDir(dir);
    city::MyFileObject::resetRun();

    const fs::path files[] = {dir / "city_master",   dir / "city_prim",     *rt::SharedObject::fileFor("city_seco"),
                              dir / "city_reserve1", dir / "city_reserve2", *rt::SharedObject::fileFor("city"),
                              dir / "city_seco"};
    for (int i = 0; i < 7; ++i)
        if (flags & (1 << i)) put(files[i], parts[i]);

    auto store = city::MyFileObject::getLocal("city");
    store->data["fuzz"] = rt::Value::array({1, "two", rt::Value::object({{"three", 3.5}})});
    const bool flushed = store->flush();
    const rt::Value expected = store->data;
    city::MyFileObject::resetRun();
    auto reopened = city::MyFileObject::getLocal("city");
    if (flushed && !(reopened->data == expected)) fuzzsupport::fail();
    city::MyFileObject::resetRun();
    return 0;
}

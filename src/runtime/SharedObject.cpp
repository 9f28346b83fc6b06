/*
 * Keeps named records in memory, each backed by one file. A process-wide registry owns the stores:
 * the first request for a name validates it, derives the file and loads it, and later requests get
 * the same object. Changes stay in memory until a flush, so dropping the registry discards
 * whatever was not flushed. Load problems are logged and leave the record empty instead of failing
 * the request.
 */
#include "runtime/SharedObject.h"

#include <map>
#include <memory>

#include "runtime/Amf3.h"
#include "runtime/Files.h"
#include "runtime/RtLog.h"

namespace rt {

namespace {

// The transparent comparator std::less<> lets lookups use a string_view without building a string.
std::map<std::string, std::unique_ptr<SharedObject>, std::less<>>& registry() {
    static std::map<std::string, std::unique_ptr<SharedObject>, std::less<>> stores;
    return stores;
}

bool validName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
    // Bytes are taken as unsigned so that UTF-8 bytes from 0x80 up pass; as negative chars they
    // would fall under the control character test.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    return true;
}

void logStore(const std::string& name, std::string_view text) {
    logError("object store \"" + name + "\": " + std::string(text));
}

}  // namespace

SharedObject::SharedObject(std::string name, std::filesystem::path file)
    : name_(std::move(name)), file_(std::move(file)) {}

std::optional<std::filesystem::path> SharedObject::fileFor(std::string_view name) {
    if (!validName(name)) return std::nullopt;
    // The name serves as both folder and file stem, so "save" gives objects/save/save.amf3.
    const std::string n(name);
    return Files::resolvePath(Files::storageDir() / "objects", n + "/" + n + ".amf3");
}

SharedObject* SharedObject::getLocal(std::string_view name) {
    auto& stores = registry();
    if (auto it = stores.find(name); it != stores.end()) return it->second.get();
    auto file = fileFor(name);
    if (!file) return nullptr;
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<SharedObject> store(new SharedObject(std::string(name), *file));
    store->open();
    return stores.emplace(std::string(name), std::move(store)).first->second.get();
}

void SharedObject::closeAll() {
    registry().clear();
}

void SharedObject::open() {
    auto bytes = Files::readBytes(file_);
    // An absent file is the normal first use: the record stays empty and no damage is noted.
    if (bytes.error == Files::Error::NotFound) return;
    if (!bytes.ok()) {
        damage_ = bytes.message;
    } else {
        // The decoded value reaches data only after all three checks pass, so a partly valid file
        // never shows up as a half-filled record.
        auto decoded = Amf3::decode(bytes.value);
        if (!decoded.ok())
            damage_ = decoded.message;
        else if (!decoded.value.isObject())
            damage_ = "the file holds no object";
        else if (decoded.consumed != bytes.value.size())
            damage_ = "unexpected bytes after the record";
        else
            data = std::move(decoded.value);
    }
    if (damaged()) logStore(name_, "damaged file " + file_.string() + " opened as empty: " + damage_);
}

SharedObject::FlushStatus SharedObject::flush() {
    // The test hook comes first: an injected answer uses up one count and touches neither the data
    // check nor the disk.
    if (injectedCount_ > 0) {
        --injectedCount_;
        return injected_;
    }
    if (!data.isObject()) {
        logStore(name_, "flush refused: data is not an object");
        return FlushStatus::Failed;
    }
    const auto written = Files::writeValue(file_, data);
    if (!written) {
        logStore(name_, "flush failed: " + written.message);
        return FlushStatus::Failed;
    }
    return FlushStatus::Written;
}

uint64_t SharedObject::size() const {
    // An empty object still encodes to some bytes, so the empty record is answered separately as
    // 0.
    if (data.size() == 0) return 0;
    return Amf3::encode(data).bytes.size();
}

void SharedObject::clear() {
    data = Value::object();
    Files::remove(file_);
}

void SharedObject::failNextFlushes(FlushStatus result, int count) {
    injected_ = result;
    // Written or a negative count ends up as 0, which switches the hook off. With Pending and 2,
    // the next two flushes answer Pending and the third one writes.
    injectedCount_ = result == FlushStatus::Written ? 0 : std::max(count, 0);
}

}  // namespace rt

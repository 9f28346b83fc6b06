/*
 * Loads an extension's XML descriptor into memory and picks the version out of its text. The id is
 * checked before it becomes part of a path, and failures are returned as error text in the
 * descriptor instead of being thrown.
 */
#include "runtime/ExtensionDescriptor.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace rt {

namespace {
std::string& dirSetting() {
    static std::string dir = std::string(POLKAMORE_DATA_DIR) + "/extensions";
    return dir;
}

// Extension ids are reverse domain names; anything else could leave the directory.
bool validId(const std::string& id) {
    // "com.example.ext" passes, while ".hidden", "a..b" and "a/b" are refused. Without slashes or
    // double dots the id stays a single folder name below the directory.
    if (id.empty() || id[0] == '.') return false;
    for (const char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return id.find("..") == std::string::npos;
}
}  // namespace

const std::string& ExtensionDescriptor::directory() {
    return dirSetting();
}

void ExtensionDescriptor::setDirectory(std::string dir) {
    dirSetting() = std::move(dir);
}

ExtensionDescriptor ExtensionDescriptor::read(const std::string& extensionId) {
    ExtensionDescriptor d;
    if (!validId(extensionId)) {
        d.error_ = "ArgumentError: not an extension id: " + extensionId;
        return d;
    }
    const std::string path = directory() + "/" + extensionId + "/extension.xml";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        d.error_ = "IOError: cannot open " + path;
        return d;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        d.error_ = "IOError: cannot read " + path;
        return d;
    }
    d.text_ = ss.str();
    return d;
}

std::string ExtensionDescriptor::versionNumber() const {
    // Compiled once, on first use. The dot does not match a line break, so an element spread over
    // several lines gives an empty version.
    static const std::regex re("<versionNumber>(.*)</versionNumber>");
    std::smatch m;
    if (!std::regex_search(text_, m, re)) return {};
    return m[1].str();
}

}  // namespace rt

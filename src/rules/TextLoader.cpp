/*
 * The constructor only builds the path and posts the read, so callers poll `loadFlg` and
 * `hasFailed()` to learn how it ended.
 */
#include "rules/TextLoader.h"

#include <fstream>
#include <sstream>

#include "frameloft/utility/Str.h"
#include "runtime/MainThread.h"

namespace city {

TextLoader::TextLoader(std::string fileName, std::string dir) : fileName_(std::move(fileName)) {
    std::string path = std::move(dir) + "/" + fileName_;
    rt::postToMain([this, path = std::move(path), token = life_.token()] {
        // The loader can be destroyed or replaced before this task runs, so `this` must not be
        // touched until the token has been checked.
        if (!rt::alive(token)) return;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            failed_ = true;
            return;
        }
        std::ostringstream buf;
        buf << in.rdbuf();
        if (in.bad()) {
            failed_ = true;
            return;
        }
        completeListener(buf.str());
    });
}

const std::string& TextLoader::getText() const {
    static const std::string empty;
    return loadFlg == 0 ? empty : loadText;
}

void TextLoader::completeListener(const std::string& raw) {
    loadText = Str::trimLineBreaks(Str::normalizeCRLF(raw));
    loadFlg = 1;
}

}  // namespace city

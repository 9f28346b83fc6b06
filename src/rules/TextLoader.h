#pragma once
#include <string>

#include "runtime/Lifetime.h"

namespace city {

/// Reads one master text "<dir>/<fileName>" as UTF-8. The read completes on a later pump of the main
/// thread (rt::postToMain), like an asynchronous load; a read that fails never completes and its
/// text stays empty.
class TextLoader {
public:
    /// Starts the read at once.
    TextLoader(std::string fileName, std::string dir);
    TextLoader(const TextLoader&) = delete;
    TextLoader& operator=(const TextLoader&) = delete;

    /// The normalised text, empty until the read has completed.
    const std::string& getText() const;
    /// Empties the text; the loader stays completed.
    void clearText() { loadText.clear(); }
    /// The file name this loader reads.
    const std::string& fileName() const { return fileName_; }
    /// True when the read was attempted and failed (the loader then never completes).
    bool hasFailed() const { return failed_; }

    /// 1 once the read has completed.
    int loadFlg = 0;

private:
    /// Completion: line breaks become LF, spaces, U+3000 and line breaks go from both ends.
    void completeListener(const std::string& raw);

    std::string fileName_;
    std::string loadText;
    bool failed_ = false;
    rt::Lifetime life_;
};

}  // namespace city

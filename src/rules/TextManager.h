#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rules/TextLoader.h"

namespace city {

/// Keeps one TextLoader per master file, by file name.
class TextManager {
public:
    /// The 29 master files, in the order the application queues them.
    static const std::array<const char*, 29> MASTER_FILES;

    /// Loads from `dir` (the application directory's "textfile" folder by default).
    explicit TextManager(std::string dir = std::string(POLKAMORE_DATA_DIR) + "/textfile");

    /// Creates a loader for the name, which starts reading at once; replaces an entry of the same name.
    void addFile(const std::string& fileName);
    /// The loader's text; empty while its read has not completed or for a name never added.
    std::string getLoadText(const std::string& fileName) const;
    /// Empties the text of every loader.
    void clearAllText();
    /// True when every added file has completed its read.
    bool isAllLoaded() const;
    /// True when some read failed (that file will never complete).
    bool hasFailure() const;
    /// The names added, in the order they were first queued.
    const std::vector<std::string>& fileNames() const { return queued_; }

private:
    std::string dir_;
    std::map<std::string, std::unique_ptr<TextLoader>> textLoaderArr;
    std::vector<std::string> queued_;
};

}  // namespace city

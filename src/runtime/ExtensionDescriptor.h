#pragma once
#include <string>

namespace rt {

/// The packaged descriptor of a native extension: `<extensions directory>/<id>/extension.xml`.
class ExtensionDescriptor {
public:
    /// Reads the descriptor of `extensionId` whole; check `ok()`.
    static ExtensionDescriptor read(const std::string& extensionId);

    /// True when the file was read.
    bool ok() const { return error_.empty(); }
    /// The file's text (UTF-8).
    const std::string& text() const { return text_; }
    /// Why it could not be read, as "name: message" (empty when ok).
    const std::string& error() const { return error_; }
    /// The text of the first <versionNumber>...</versionNumber> within one line; empty when absent.
    std::string versionNumber() const;

    /// The directory that holds one folder per extension id (default: the application directory's "extensions").
    static const std::string& directory();
    /// Replaces the directory (tests, or an installation elsewhere).
    static void setDirectory(std::string dir);

private:
    std::string text_;
    std::string error_;
};

}  // namespace rt

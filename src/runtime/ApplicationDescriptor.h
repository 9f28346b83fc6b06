#pragma once
#include <string>

namespace rt {

/// The application descriptor (data/application.xml): the XML text and the fields read from it.
struct ApplicationDescriptor {
    /// True when the file was read and has an <application> root.
    bool loaded = false;
    /// The whole XML text ("" when unreadable).
    std::string text;
    /// The root's xmlns attribute; its last "/"-separated segment names the runtime version.
    std::string xmlns;
    std::string id;
    std::string versionNumber;
    std::string versionLabel;
    std::string name;
    std::string filename;

    /// Reads and parses a descriptor file; `loaded` is false when it cannot be read or parsed.
    static ApplicationDescriptor load(const std::string& path);
    /// Parses descriptor text.
    static ApplicationDescriptor parse(const std::string& text);
    /// The descriptor of the application directory (POLKAMORE_DATA_DIR/application.xml).
    static std::string defaultPath();
    /// The last "/"-separated segment of the namespace ("" when there is none).
    std::string runtimeVersion() const;
};

}  // namespace rt

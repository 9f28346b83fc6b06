#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/BitmapData.h"
#include "runtime/ClipInit.h"
#include "runtime/ClipStyle.h"
#include "runtime/ClipSymbol.h"
#include "runtime/MovieClip.h"

namespace rt {

/// The art library: symbols and bitmap assets read from a folder of JSON files (data/clips/, format in
/// FORMAT.md) with the shared style sheet style.json. Instantiates symbols by asset name; a symbol that
/// names a class registered with registerClass is built by that class. Missing names are logged errors
/// and yield empty stand-ins, never a crash.
class ClipLibrary : public std::enable_shared_from_this<ClipLibrary> {
public:
    /// Builds a clip of a symbol for a registered class.
    using Factory = std::function<std::shared_ptr<MovieClip>(const ClipInit&)>;

    /// Use load() or fromJson().
    ClipLibrary() = default;
    /// Reads style.json and every other *.json file of `folder` (in name order). Faults are logged.
    static std::shared_ptr<ClipLibrary> load(const std::string& folder = defaultFolder());
    /// A library of one JSON text and an optional style text (tests).
    static std::shared_ptr<ClipLibrary> fromJson(const std::string& json, const std::string& styleJson = "");
    /// The art folder of the application directory.
    static std::string defaultFolder();

    /// The library the game uses (loaded from the default folder on first use).
    static std::shared_ptr<ClipLibrary> current();
    /// Replaces the library the game uses (tests; nullptr reloads on next use).
    static void setCurrent(std::shared_ptr<ClipLibrary> library);

    /// Registers the C++ class that builds the symbols naming `className`.
    static void registerClass(const std::string& className, Factory factory);
    /// Registers T (constructible from a ClipInit) for `className`.
    template <class T>
    static void registerClass(const std::string& className) {
        registerClass(className, [](const ClipInit& init) { return std::make_shared<T>(init); });
    }

    /// True when the library has the symbol.
    bool hasSymbol(const std::string& name) const { return symbols_.count(name) > 0; }
    /// The symbol's data, or nullptr.
    std::shared_ptr<const ClipSymbol> symbol(const std::string& name) const;
    /// Names of all symbols, sorted.
    std::vector<std::string> symbolNames() const;
    /// A new clip of the symbol (built by its registered class); an empty stand-in when missing.
    std::shared_ptr<MovieClip> create(const std::string& name) const;
    /// A new T(ClipInit, args...) for the symbol; built over no art (and logged) when it is missing.
    template <class T, class... Args>
    std::shared_ptr<T> make(const std::string& name, Args&&... args) const {
        return std::make_shared<T>(initFor(name), std::forward<Args>(args)...);
    }
    /// What a clip of `name` is built from (an empty init, logged, when it is missing).
    ClipInit initFor(const std::string& name) const;

    /// True when the library has the bitmap asset.
    bool hasBitmap(const std::string& name) const { return bitmaps_.count(name) > 0; }
    /// The picture of a bitmap asset, made on first use and shared (never draw into it); nullptr and a
    /// logged error when missing.
    std::shared_ptr<BitmapData> bitmap(const std::string& name) const;
    /// The style sheet.
    const ClipStyle& style() const { return style_; }

    /// Builds the element of a layer (used by MovieClip).
    std::shared_ptr<DisplayObject> createElement(const ClipSymbol::Layer& layer) const;

private:
    void add(std::map<std::string, ClipSymbol>& symbols, std::map<std::string, ClipBitmapSpec>& bitmaps);

    std::map<std::string, std::shared_ptr<const ClipSymbol>> symbols_;
    std::map<std::string, ClipBitmapSpec> bitmaps_;
    mutable std::map<std::string, std::shared_ptr<BitmapData>> pictures_;
    ClipStyle style_;
    std::string folder_;
};

}  // namespace rt

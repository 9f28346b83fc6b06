/*
 * Reads clip descriptions from JSON and builds display objects and pictures from them. Loading
 * parses the style first, because the parser of the clip files takes it, then gathers symbols and
 * bitmap specs by name. Building goes through create, which uses the factory registered for a
 * symbol's class or else a plain MovieClip; createElement makes the content of one layer and turns
 * to create or bitmap for references. The class registry, the current library and the nesting
 * count are shared by the whole process, while finished pictures are cached in each library. A
 * class has to be registered before its symbols are created.
 */
#include "runtime/ClipLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/Bitmap.h"
#include "runtime/ClipParser.h"
#include "runtime/Fonts.h"
#include "runtime/HtmlText.h"
#include "runtime/RtLog.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"

namespace rt {

namespace {

// Symbols nested deeper than this are a loop in the art (a symbol holding itself).
constexpr int kMaxNesting = 32;
// The number of create calls now in progress, counted across all libraries.
int nesting = 0;

// Built on first use, so that static initialisers in other source files can register classes
// whatever the order they run in.
std::map<std::string, ClipLibrary::Factory>& registry() {
    static std::map<std::string, ClipLibrary::Factory> r;
    return r;
}

std::shared_ptr<ClipLibrary>& currentRef() {
    static std::shared_ptr<ClipLibrary> lib;
    return lib;
}

// Replaces `out` with the file's bytes; when the file cannot be opened, `out` keeps its old
// content.
bool readFile(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

}  // namespace

std::string ClipLibrary::defaultFolder() {
    return std::string(POLKAMORE_DATA_DIR) + "/clips";
}

std::shared_ptr<ClipLibrary> ClipLibrary::load(const std::string& folder) {
    auto lib = std::make_shared<ClipLibrary>();
    lib->folder_ = folder;
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string text;
    const fs::path stylePath = fs::path(folder) / "style.json";
    if (fs::exists(stylePath, ec)) {
        // Stays empty when the file cannot be read, since parse is then not reached; that selects
        // the "cannot be read" message below.
        std::string error;
        if (!readFile(stylePath, text) || !lib->style_.parse(text, &error))
            logError("ClipLibrary: " + stylePath.string() + ": " + (error.empty() ? "cannot be read" : error));
    }
    std::vector<fs::path> files;
    // The error_code forms do not throw for a missing or unreadable folder: the loop ends, the
    // error is logged, and the files found so far are still loaded.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() == ".json" && p.filename() != "style.json") files.push_back(p);
    }
    if (ec) logError("ClipLibrary: cannot list " + folder + ": " + ec.message());
    // Directory order is unspecified; sorting gives the same parse order on every run.
    std::sort(files.begin(), files.end());
    std::map<std::string, ClipSymbol> symbols;
    std::map<std::string, ClipBitmapSpec> bitmaps;
    for (const auto& p : files) {
        if (!readFile(p, text)) {
            logError("ClipLibrary: cannot read " + p.string());
            continue;
        }
        ClipParser::parse(text, p.filename().string(), lib->style_, symbols, bitmaps);
    }
    lib->add(symbols, bitmaps);
    return lib;
}

std::shared_ptr<ClipLibrary> ClipLibrary::fromJson(const std::string& json, const std::string& styleJson) {
    auto lib = std::make_shared<ClipLibrary>();
    std::string error;
    if (!styleJson.empty() && !lib->style_.parse(styleJson, &error)) logError("ClipLibrary: style: " + error);
    std::map<std::string, ClipSymbol> symbols;
    std::map<std::string, ClipBitmapSpec> bitmaps;
    ClipParser::parse(json, "(text)", lib->style_, symbols, bitmaps);
    lib->add(symbols, bitmaps);
    return lib;
}

// Moves the entries out of the caller's maps, so their values are not to be used afterwards. A
// name already present is replaced, while clips still holding the old symbol keep it alive.
void ClipLibrary::add(std::map<std::string, ClipSymbol>& symbols, std::map<std::string, ClipBitmapSpec>& bitmaps) {
    for (auto& [name, s] : symbols) symbols_[name] = std::make_shared<const ClipSymbol>(std::move(s));
    for (auto& [name, b] : bitmaps) bitmaps_[name] = std::move(b);
}

std::shared_ptr<ClipLibrary> ClipLibrary::current() {
    auto& lib = currentRef();
    if (!lib) {
        lib = load();
        // Reached only for the library loaded here by default; one given to setCurrent does not
        // change the default font face.
        Fonts::setDefaultFace(lib->style().font());
    }
    return lib;
}

// Setting null makes the next call of current() load the default folder again.
void ClipLibrary::setCurrent(std::shared_ptr<ClipLibrary> library) {
    currentRef() = std::move(library);
}

void ClipLibrary::registerClass(const std::string& className, Factory factory) {
    registry()[className] = std::move(factory);
}

std::shared_ptr<const ClipSymbol> ClipLibrary::symbol(const std::string& name) const {
    auto it = symbols_.find(name);
    return it == symbols_.end() ? nullptr : it->second;
}

std::vector<std::string> ClipLibrary::symbolNames() const {
    std::vector<std::string> names;
    for (const auto& [name, s] : symbols_) names.push_back(name);
    return names;
}

ClipInit ClipLibrary::initFor(const std::string& name) const {
    auto s = symbol(name);
    if (!s) {
        logError("ClipLibrary: no symbol \"" + name + "\"");
        return {};
    }
    // The init shares ownership, so the library lives as long as something holds the init. The
    // lock gives null unless a shared_ptr owns this library, as it does after load and fromJson.
    return {s, weak_from_this().lock()};
}

// Answers a clip on every path, an empty one for an unknown name, so bitmap and createElement use
// the result without a null check.
std::shared_ptr<MovieClip> ClipLibrary::create(const std::string& name) const {
    const ClipInit init = initFor(name);
    if (!init.symbol) return std::make_shared<MovieClip>();
    // With 32 calls in progress the next one gets an empty clip, which ends the recursion of a
    // symbol that holds itself.
    if (nesting >= kMaxNesting) {
        logError("ClipLibrary: \"" + name + "\" is nested in itself; left empty");
        return std::make_shared<MovieClip>();
    }
    // The destructor lowers the count on every return below and also when a factory throws.
    struct Depth {
        Depth() { ++nesting; }
        ~Depth() { --nesting; }
    } depth;
    const std::string& cls = init.symbol->className;
    if (!cls.empty()) {
        auto it = registry().find(cls);
        if (it != registry().end()) {
            // A factory may answer null; the symbol is then built as a plain clip at the end.
            if (auto clip = it->second(init)) return clip;
            logError("ClipLibrary: class \"" + cls + "\" made nothing for \"" + name + "\"");
        } else {
            logError("ClipLibrary: class \"" + cls + "\" of \"" + name + "\" is not registered; a plain clip is used");
        }
    }
    return std::make_shared<MovieClip>(init);
}

// The cached picture itself is handed out, not a copy, so drawing into it changes it for everyone
// who shows it. A failure is not cached: the next call tries again and logs again.
std::shared_ptr<BitmapData> ClipLibrary::bitmap(const std::string& name) const {
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
    auto asset = bitmaps_.find(name);
    if (asset == bitmaps_.end()) {
        logError("ClipLibrary: no bitmap \"" + name + "\"");
        return nullptr;
    }
    std::shared_ptr<BitmapData> picture;
    if (!asset->second.file.empty()) {
        const std::string path = folder_ + "/" + asset->second.file;
        picture = BitmapData::fromPng(path);
        if (!picture) logError("ClipLibrary: bitmap \"" + name + "\": cannot read " + path);
    } else {
        picture = std::make_shared<BitmapData>(asset->second.width, asset->second.height, true, 0);
        auto shape = std::make_shared<Shape>();
        for (const auto& s : asset->second.shapes) s.drawInto(shape->graphics());
        picture->draw(*shape, {}, {}, true);
        if (!asset->second.symbol.empty()) {
            // Checked beforehand because create would answer an empty clip for a missing name, and
            // the log would not tell which bitmap asked for it.
            if (hasSymbol(asset->second.symbol))
                picture->draw(*create(asset->second.symbol), {}, {}, true);
            else
                logError("ClipLibrary: bitmap \"" + name + "\": no symbol \"" + asset->second.symbol + "\"");
        }
    }
    if (picture) pictures_[name] = picture;
    return picture;
}

// Each kind must set `element`, which is used unchecked after the switch; a new kind therefore
// needs its own case.
std::shared_ptr<DisplayObject> ClipLibrary::createElement(const ClipSymbol::Layer& layer) const {
    std::shared_ptr<DisplayObject> element;
    switch (layer.kind) {
        case ClipSymbol::Kind::Empty:
            element = std::make_shared<Sprite>();
            break;
        case ClipSymbol::Kind::Shapes: {
            auto shape = std::make_shared<Shape>();
            for (const auto& s : layer.shapes) s.drawInto(shape->graphics());
            element = shape;
            break;
        }
        case ClipSymbol::Kind::Bitmap:
            element = std::make_shared<Bitmap>(bitmap(layer.ref), true);
            break;
        case ClipSymbol::Kind::Text: {
            const auto& text = layer.text;
            auto field = std::make_shared<TextField>();
            field->setDefaultTextFormat(text.format);
            field->setSize(text.width, text.height);
            field->setMultiline(text.multiline);
            field->setWordWrap(text.wordWrap);
            if (text.html)
                field->setHtmlText(text.content);
            else
                field->setText(text.content);
            field->setAutoSize(text.autoSize);
            field->setType(text.type);
            element = field;
            break;
        }
        case ClipSymbol::Kind::Symbol:
            element = create(layer.ref);
            break;
    }
    element->setName(layer.name);
    // These settings are optional: when the layer leaves one out, the object keeps its own value.
    // The one for children is passed over when the element is not a container.
    if (layer.mouseEnabled) element->setMouseEnabled(*layer.mouseEnabled);
    if (layer.mouseChildren)
        if (auto* c = element->asContainer()) c->setMouseChildren(*layer.mouseChildren);
    return element;
}

}  // namespace rt

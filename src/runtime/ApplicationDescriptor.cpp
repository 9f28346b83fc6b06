/*
 * Reads an XML application descriptor by plain string search, without an XML parser. The loading
 * step hands the file's text to the parser, which finds the root element, takes its namespace,
 * then copies out five child elements with entities decoded. The parser sets the loaded flag only
 * once the root's start tag is complete, and the loader uses that flag to choose what to log.
 */
#include "runtime/ApplicationDescriptor.h"

#include <fstream>
#include <sstream>

#include "runtime/RtLog.h"

namespace rt {

namespace {

// Works in one pass and never rescans its output, so "&amp;lt;" becomes "&lt;" and not "<".
std::string decodeEntities(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        static const std::pair<const char*, char> kEntities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        bool done = false;
        for (const auto& [name, ch] : kEntities) {
            const std::string n(name);
            if (s.compare(i, n.size(), n) == 0) {
                out += ch;
                // Stops on the entity's last character, as the loop's own increment steps past it.
                i += n.size() - 1;
                done = true;
                break;
            }
        }
        // An unlisted entity such as "&#65;" stays as written: the ampersand goes out here and the
        // loop copies the rest.
        if (!done) out += '&';
    }
    return out;
}

// Text of the first <tag>...</tag> directly inside the root (the first occurrence), trimmed.
std::string element(const std::string& xml, const std::string& tag) {
    // The match is exact, so a tag carrying attributes is not found.
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    const size_t a = xml.find(open);
    if (a == std::string::npos) return "";
    const size_t b = xml.find(close, a + open.size());
    if (b == std::string::npos) return "";
    std::string v = xml.substr(a + open.size(), b - a - open.size());
    const size_t f = v.find_first_not_of(" \t\r\n"), l = v.find_last_not_of(" \t\r\n");
    // White space alone leaves f at npos, which must be tested before the cut. For "\n a b \n", f
    // is 2 and l is 4, giving the three characters "a b".
    return f == std::string::npos ? "" : decodeEntities(v.substr(f, l - f + 1));
}

}  // namespace

ApplicationDescriptor ApplicationDescriptor::parse(const std::string& text) {
    ApplicationDescriptor d;
    d.text = text;
    size_t root = text.find("<application");
    // "<application" has 12 characters, so root + 12 is the one after it; longer names that merely
    // begin the same way are skipped.
    while (root != std::string::npos && root + 12 < text.size() && text[root + 12] != ' ' && text[root + 12] != '>' &&
           text[root + 12] != '\n' && text[root + 12] != '\t' && text[root + 12] != '\r') {
        root = text.find("<application", root + 1);
    }
    if (root == std::string::npos) return d;
    const size_t end = text.find('>', root);
    if (end == std::string::npos) return d;
    // Cutting at ">" keeps the attribute search inside the root's start tag.
    const std::string head = text.substr(root, end - root);
    const size_t ns = head.find("xmlns=\"");
    if (ns != std::string::npos) {
        const size_t q = head.find('"', ns + 7);
        if (q != std::string::npos) d.xmlns = decodeEntities(head.substr(ns + 7, q - ns - 7));
    }
    d.id = element(text, "id");
    d.versionNumber = element(text, "versionNumber");
    d.versionLabel = element(text, "versionLabel");
    d.name = element(text, "name");
    d.filename = element(text, "filename");
    // Missing fields do not prevent this; they just stay empty.
    d.loaded = true;
    return d;
}

ApplicationDescriptor ApplicationDescriptor::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logError("application descriptor " + path + " cannot be read");
        return {};
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    ApplicationDescriptor d = parse(ss.str());
    // A damaged file is said; what was read of it is used as before.
    if (!d.loaded)
        logError("application descriptor " + path + " has no <application> element");
    else if (d.text.find("</application>") == std::string::npos)
        logError("application descriptor " + path + " is cut short (no </application>)");
    return d;
}

std::string ApplicationDescriptor::defaultPath() {
    return std::string(POLKAMORE_DATA_DIR) + "/application.xml";
}

std::string ApplicationDescriptor::runtimeVersion() const {
    const size_t slash = xmlns.rfind('/');
    // "a/b/32.0" gives "32.0"; a namespace ending in "/" gives "".
    return slash == std::string::npos ? "" : xmlns.substr(slash + 1);
}

}  // namespace rt

/*
 * Converts between a small HTML dialect and runs of formatted text in which "\r" ends a paragraph.
 * Reading scans the markup once: tags push and pop formats on a stack, and characters between them
 * are added to the run list in the format on top. Writing walks the runs and opens one P per
 * paragraph and one FONT per stretch of text. Both directions rely on normalised runs, where a
 * paragraph has a single alignment and equal neighbours are merged, so that written markup reads
 * back as the same runs. Malformed tags and entities are not errors; their characters stay in the
 * text.
 */
#include "runtime/HtmlText.h"
#include "runtime/TextUtil.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace rt {

namespace {

// Compares without regard to ASCII case. The casts matter because tolower is undefined for
// negative char values, which UTF-8 bytes can be.
bool ieq(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string upper(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// Decodes the entity at s[i] == '&'; answers the characters and moves i past it, or nothing.
std::optional<std::string> entity(std::string_view s, size_t& i) {
    const size_t semi = s.find(';', i);
    // Bounds the name to 9 characters, so a lone '&' in prose does not swallow text up to some
    // distant semicolon. The longest code point form, "&#x10FFFF;", has 8 and fits.
    if (semi == std::string_view::npos || semi - i > 10) return std::nullopt;
    const std::string_view name = s.substr(i + 1, semi - i - 1);
    std::string out;
    if (!name.empty() && name[0] == '#') {
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        const std::string digits(name.substr(hex ? 2 : 1));
        if (digits.empty()) return std::nullopt;
        char* end = nullptr;
        const unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        // Trailing garbage, zero and values past the last Unicode code point are refused. The
        // caller then keeps the '&' as a plain character.
        if (*end != '\0' || cp == 0 || cp >= 0x110000) return std::nullopt;
        appendUtf8(out, static_cast<uint32_t>(cp));
    } else if (name == "lt") {
        out = "<";
    } else if (name == "gt") {
        out = ">";
    } else if (name == "amp") {
        out = "&";
    } else if (name == "quot") {
        out = "\"";
    } else if (name == "apos") {
        out = "'";
    } else if (name == "nbsp") {
        appendUtf8(out, 0xA0);
    } else {
        return std::nullopt;
    }
    // Reached only on success, so a refused entity leaves i where it was.
    i = semi + 1;
    return out;
}

// Reads up to six hex digits after an optional "#" or "0x". Fewer digits are taken as a plain
// number, not as shorthand: "#FF" gives 255, which is pure blue. Anything else answers nothing,
// and the caller keeps the inherited colour.
std::optional<uint32_t> parseColor(std::string_view v) {
    if (!v.empty() && v[0] == '#')
        v.remove_prefix(1);
    else if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X'))
        v.remove_prefix(2);
    if (v.empty() || v.size() > 6) return std::nullopt;
    uint32_t c = 0;
    for (char ch : v) {
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return std::nullopt;
        c = c * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                                                                                        : std::tolower(ch) - 'a' + 10);
    }
    return c;
}

// Takes the leading number and ignores what follows, so "12px" gives 12. Text such as "nan" also
// parses; the range tests of the callers reject it because comparisons with NaN are false.
std::optional<double> parseNumber(std::string_view v) {
    const std::string s(v);
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (end == s.c_str()) return std::nullopt;
    return d;
}

// One parsed tag. Attributes keep their source order, so when a name is repeated the last usable
// value wins in Parser::handle.
struct Tag {
    std::string name;  // upper case
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attrs;  // upper-case name, raw value
};

// Parses the tag starting at s[i] == '<'; moves i past '>' or answers nothing when there is no tag.
std::optional<Tag> parseTag(std::string_view s, size_t& i) {
    size_t p = i + 1;
    Tag tag;
    if (p < s.size() && s[p] == '/') {
        tag.closing = true;
        ++p;
    }
    const size_t nameStart = p;
    while (p < s.size() && std::isalnum(static_cast<unsigned char>(s[p]))) ++p;
    // A '<' needs a letter or digit right after it, or after "</", to count as a tag. "a < b" and
    // "<!--" therefore stay text.
    if (p == nameStart) return std::nullopt;
    tag.name = upper(s.substr(nameStart, p - nameStart));
    for (;;) {
        while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
        if (p >= s.size()) return std::nullopt;
        if (s[p] == '>') break;
        // Skips the slash of a self-closing tag, so "<BR/>" reads like "<BR>".
        if (s[p] == '/') {
            ++p;
            continue;
        }
        const size_t an = p;
        while (p < s.size() && !std::isspace(static_cast<unsigned char>(s[p])) && s[p] != '=' && s[p] != '>' &&
               s[p] != '/')
            ++p;
        // Happens when '=' stands where a name should, as in "<P =x>". Without this exit the loop
        // would never advance.
        if (p == an) return std::nullopt;
        std::string name = upper(s.substr(an, p - an));
        while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
        std::string value;
        if (p < s.size() && s[p] == '=') {
            ++p;
            while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
            if (p < s.size() && (s[p] == '"' || s[p] == '\'')) {
                const char q = s[p++];
                const size_t close = s.find(q, p);
                // A quote that is never closed makes the whole tag plain text, beginning with its
                // '<'.
                if (close == std::string_view::npos) return std::nullopt;
                value.assign(s.substr(p, close - p));
                p = close + 1;
            } else {
                // An unquoted value ends only at white space or '>', so a slash belongs to it:
                // "ALIGN=left/" gives "left/".
                const size_t vs = p;
                while (p < s.size() && !std::isspace(static_cast<unsigned char>(s[p])) && s[p] != '>') ++p;
                value.assign(s.substr(vs, p - vs));
            }
        }
        // Attribute values may hold entities (a face name with a quote, say).
        std::string decoded;
        // Decoding waits until the value's end is known, so an "&quot;" inside cannot close the
        // quotes. An unknown entity is copied as it stands.
        for (size_t k = 0; k < value.size();) {
            if (value[k] == '&') {
                if (auto e = entity(value, k)) {
                    decoded += *e;
                    continue;
                }
            }
            decoded += value[k++];
        }
        tag.attrs.emplace_back(std::move(name), std::move(decoded));
    }
    i = p + 1;
    return tag;
}

// Holds the state of one parse: the stack of open formats, the runs so far, and a paragraph break
// that is owed but not yet written. Run moves the result out, so an instance serves one text.
class Parser {
public:
    // The bottom entry carries the base format under an empty name. It is never popped, so
    // current() always has something to answer.
    explicit Parser(const TextFormat& base) : emptyFormat_(base) { stack_.push_back({"", base}); }

    TextRuns run(std::string_view s) {
        size_t i = 0;
        std::string text;
        // Text is gathered until a tag or break interrupts it, and must be flushed before handle()
        // changes the format it belongs to.
        auto flushText = [&] {
            if (!text.empty()) emitText(text);
            text.clear();
        };
        while (i < s.size()) {
            const char c = s[i];
            if (c == '<') {
                // Works on a copy of the position. When no tag can be parsed, control falls
                // through and the '<' is added as text.
                size_t j = i;
                if (auto tag = parseTag(s, j)) {
                    flushText();
                    handle(*tag);
                    i = j;
                    continue;
                }
            } else if (c == '&') {
                size_t j = i;
                if (auto e = entity(s, j)) {
                    i = j;
                    if (*e == "\n" || *e == "\r") {  // an encoded line break breaks the line too
                        flushText();
                        breakLine();
                    } else {
                        text += *e;
                    }
                    continue;
                }
            } else if (c == '\r' || c == '\n') {
                flushText();
                breakLine();
                // "\r\n" counts as one break, so both characters are skipped together.
                i += (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
                continue;
            }
            text += c;
            ++i;
        }
        flushText();
        // An empty last paragraph is written in the format of the break before it: give that break
        // the paragraph's format, so the written form reads back as itself.
        if (pendingBreak_ && atParagraphStart_ && !out_.empty() && out_.back().text.back() == '\r' &&
            !(out_.back().format == pendingFormat_)) {
            // For example, "a" followed by an empty paragraph of size 30 ends as "a\r" in the
            // first format. The "\r" is taken off and added again as its own run of size 30, which
            // write() then uses for the empty paragraph. If this leaves an empty run behind,
            // normalise drops it.
            out_.back().text.pop_back();
            out_.push_back({"\r", pendingFormat_});
        }
        HtmlText::normalise(out_);
        return std::move(out_);
    }

private:
    const TextFormat& current() const { return stack_.back().second; }

    // Extends the last run when the format is equal. Callers pass non-empty text, so the last run
    // has a final character to inspect at the end of run().
    void append(const std::string& t, const TextFormat& f) {
        if (!out_.empty() && out_.back().format == f)
            out_.back().text += t;
        else
            out_.push_back({t, f});
    }
    void flushPendingBreak() {
        // A closing P only records its break. "<P>a</P><P>b</P>" therefore becomes "a\rb", with no
        // break after the last paragraph.
        if (!pendingBreak_) return;
        pendingBreak_ = false;
        append("\r", pendingFormat_);
        atParagraphStart_ = true;
        emptyFormat_ = current();
    }
    void emitText(const std::string& t) {
        flushPendingBreak();
        append(t, current());
        atParagraphStart_ = false;
    }
    void breakLine() {
        flushPendingBreak();
        append("\r", current());
        atParagraphStart_ = true;
        emptyFormat_ = current();
    }

    void handle(const Tag& tag) {
        if (tag.name == "BR") {
            if (!tag.closing) breakLine();
            return;
        }
        // Other tags leave the stack alone, which is how their content survives in the surrounding
        // format.
        if (tag.name != "P" && tag.name != "FONT") return;
        if (tag.closing) {
            // Searches from the innermost entry down to index 1, sparing the base entry. A closing
            // tag that matches nothing is ignored.
            for (size_t k = stack_.size(); k-- > 1;) {
                if (stack_[k].first != tag.name) continue;
                // Copied because the resize below destroys the entry.
                const TextFormat closed = stack_[k].second;
                // Also drops everything opened inside the tag: after "<P><FONT>a</P>" the FONT no
                // longer applies.
                stack_.resize(k);
                if (tag.name == "P") {  // the paragraph ends; its break is written when more follows
                    pendingBreak_ = true;
                    // An empty paragraph hands its innermost format to the break; one with text
                    // uses the format of the P itself.
                    pendingFormat_ = atParagraphStart_ ? emptyFormat_ : closed;
                }
                return;
            }
            return;
        }
        TextFormat f = current();
        if (tag.name == "P") {
            // A new P first settles the break owed by the previous one, or ends a line of loose
            // text. At the start of a paragraph it adds nothing, so "a<BR><P>b</P>" gives "a\rb"
            // and not two breaks.
            if (pendingBreak_)
                flushPendingBreak();
            else if (!atParagraphStart_)
                breakLine();
            for (const auto& [name, value] : tag.attrs) {
                if (name != "ALIGN") continue;
                if (ieq(value, "center"))
                    f.align = TextAlign::Center;
                else if (ieq(value, "right"))
                    f.align = TextAlign::Right;
                else if (ieq(value, "left"))
                    f.align = TextAlign::Left;
            }
        } else {
            // Only attributes that are present and valid change f; the rest is inherited from the
            // enclosing tag.
            for (const auto& [name, value] : tag.attrs) {
                if (name == "COLOR") {
                    if (auto c = parseColor(value)) f.color = *c;
                } else if (name == "SIZE") {
                    // Sizes below 1 are refused: they would be written as 0, which reads back as nothing.
                    if (auto n = parseNumber(value); n && *n >= 1 && *n < 10000) f.size = static_cast<int>(*n);
                } else if (name == "FACE") {
                    if (!value.empty()) f.font = value;
                } else if (name == "LETTERSPACING") {
                    if (auto n = parseNumber(value); n && *n > -1000 && *n < 1000) f.letterSpacing = *n;
                }
            }
        }
        if (atParagraphStart_) emptyFormat_ = f;  // an empty paragraph keeps its innermost format
        stack_.push_back({tag.name, f});
    }

    std::vector<std::pair<std::string, TextFormat>> stack_;
    TextRuns out_;
    bool pendingBreak_ = false;
    TextFormat pendingFormat_;
    TextFormat emptyFormat_;
    bool atParagraphStart_ = true;
};

// Escapes double quotes only inside attributes, where they would end the value. Other bytes pass
// through unchanged, which keeps UTF-8 sequences whole.
void escapeInto(std::string& out, std::string_view s, bool attribute) {
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                if (attribute)
                    out += "&quot;";
                else
                    out += c;
                break;
            default:
                out += c;
        }
    }
}

const char* alignName(const std::optional<TextAlign>& a) {
    switch (a.value_or(TextAlign::Left)) {
        case TextAlign::Center:
            return "CENTER";
        case TextAlign::Right:
            return "RIGHT";
        case TextAlign::Left:
            break;
    }
    return "LEFT";
}

// Prints up to six significant digits without trailing zeros, so 2.50 becomes "2.5".
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

void openFont(std::string& out, const TextFormat& f) {
    out += "<FONT FACE=\"";
    escapeInto(out, f.font.value_or(""), true);
    // Unset fields fall back to size 12, colour 0 and an empty face. The lower bound of 1 matches
    // what the parser accepts.
    out += "\" SIZE=\"" + std::to_string(std::max(f.size.value_or(12), 1)) + "\" COLOR=\"";
    // Fits '#', six digits and the terminator exactly; the mask below guarantees no more than six
    // digits.
    char color[8];
    std::snprintf(color, sizeof color, "#%06X", static_cast<unsigned>(f.color.value_or(0) & 0xFFFFFF));
    out += color;
    out += '"';
    if (f.letterSpacing.value_or(0) != 0) out += " LETTERSPACING=\"" + number(*f.letterSpacing) + "\"";
    out += '>';
}

}  // namespace

TextRuns HtmlText::parse(std::string_view html, const TextFormat& base) {
    return Parser(base).run(html);
}

// Turns "a\r\nb\nc" into "a\rb\rc" by skipping the '\r' of a pair and converting the '\n'.
TextRuns HtmlText::plain(std::string_view text, const TextFormat& format) {
    std::string t;
    t.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        t += text[i] == '\n' ? '\r' : text[i];
    }
    TextRuns runs;
    if (!t.empty()) runs.push_back({std::move(t), format});
    normalise(runs);
    return runs;
}

// Works in three passes: cut at paragraph ends, spread the alignment, merge. With "a\rb" left and
// "c" right, the pieces are "a\r", "b" and "c"; "c" takes the left alignment of "b", and if
// nothing else differs all become one run again.
void HtmlText::normalise(TextRuns& runs) {
    // Alignment per paragraph: split runs at paragraph ends so each piece belongs to one paragraph.
    TextRuns pieces;
    for (auto& r : runs) {
        size_t start = 0;
        while (start < r.text.size()) {
            const size_t cr = r.text.find('\r', start);
            // The "\r" stays with the paragraph it ends, so it takes that paragraph's alignment.
            const size_t end = cr == std::string::npos ? r.text.size() : cr + 1;
            pieces.push_back({r.text.substr(start, end - start), r.format});
            start = end;
        }
    }
    // Both variables carry over from piece to piece, because a paragraph can span several runs.
    bool paragraphStart = true;
    std::optional<TextAlign> align;
    for (auto& p : pieces) {
        if (paragraphStart) align = p.format.align;
        p.format.align = align;
        paragraphStart = !p.text.empty() && p.text.back() == '\r';
    }
    TextRuns merged;
    for (auto& p : pieces) {
        if (p.text.empty()) continue;
        if (!merged.empty() && merged.back().format == p.format)
            merged.back().text += p.text;
        else
            merged.push_back(std::move(p));
    }
    runs = std::move(merged);
}

std::string HtmlText::textOf(const TextRuns& runs) {
    std::string t;
    for (const auto& r : runs) t += r.text;
    return t;
}

// Expects normalised runs: the alignment of a paragraph is taken from its first run alone. A "\r"
// closes a paragraph, so "a\r" writes two, the second one empty.
std::string HtmlText::write(const TextRuns& runs, const TextFormat& emptyFormat) {
    std::string out;
    bool open = false;  // inside a P
    bool empty = true;  // the open P holds no character yet
    TextFormat paragraphFormat;
    auto openParagraph = [&](const TextFormat& f) {
        out += "<P ALIGN=\"";
        out += alignName(f.align);
        out += "\">";
        open = true;
        empty = true;
        paragraphFormat = f;
    };
    auto closeParagraph = [&] {
        // The empty FONT gives the parser a format to pick up when the markup is read back.
        if (empty) {  // keeps the format of an empty paragraph
            openFont(out, paragraphFormat);
            out += "</FONT>";
        }
        out += "</P>";
        open = false;
    };
    for (const auto& r : runs) {
        for (size_t start = 0; start < r.text.size();) {
            if (!open) openParagraph(r.format);
            const size_t cr = r.text.find('\r', start);
            const size_t end = cr == std::string::npos ? r.text.size() : cr;
            if (end > start) {
                openFont(out, r.format);
                escapeInto(out, std::string_view(r.text).substr(start, end - start), false);
                out += "</FONT>";
                empty = false;
            }
            // The paragraph stays open here, so the next run continues in it with its own FONT.
            if (cr == std::string::npos) break;
            closeParagraph();
            start = cr + 1;
        }
    }
    if (!open) {  // no text at all, or a break at the end: one more, empty paragraph
        openParagraph(runs.empty() ? emptyFormat : runs.back().format);
    }
    closeParagraph();
    return out;
}

}  // namespace rt

/*
 * Turns queued text into field markup, one character per step. `addText` splits a text into
 * parallel arrays for character, colour and size that share one index; `step` reads them at
 * `mojiCnt`, measures the grown line in the hidden field, appends to `lineArray` and redraws the
 * whole field. `machiCnt` counts towards `machiMax` between characters, and `delayFlg` marks the
 * wait after the last one. Words to colour must be registered before `addText`, because colours
 * are assigned there and not while writing.
 */
#include "app/TextWrite.h"

#include <cmath>
#include <regex>

#include "app/Main.h"
#include "frameloft/utility/Str.h"

namespace city {
namespace {

/// The characters (code points) of a UTF-8 text.
std::vector<std::string> chars(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the length: 0x41 is 1 byte, 0xCE 2, 0xE3 3 and 0xF0
        // 4. A stray continuation byte counts as 1, so the loop moves on for malformed input too.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off at the end of the text becomes a shorter last piece.
        if (i + n > s.size()) n = s.size() - i;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    // Resumes behind the inserted text, so a `to` containing `from` is not replaced again; `from`
    // must not be empty.
    for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
    return s;
}

std::string escape(const std::string& ch) {
    if (ch == "&") return "&amp;";
    if (ch == "<") return "&lt;";
    if (ch == ">") return "&gt;";
    return ch;
}

/// A wait of 0 or less means no wait.
int normaliseWait(int w) {
    return w <= 0 ? 0 : w;
}

// Ends the line probe of the constructor even when the text height does not grow past the box.
constexpr int kMaxCapacityLines = 1000;

}  // namespace

TextWrite::TextWrite(std::shared_ptr<rt::TextField> field) : targetTextField(std::move(field)) {
    main = Main::getInstance();
    const int fps = main ? main->fps : 20;
    delayMax = static_cast<int>(std::floor(fps * 0.2 + 0.5));

    rt::TextField& t = *targetTextField;
    const std::string keep = t.htmlText();
    // A probe character reveals the markup the field wraps around its text: what stands before it
    // becomes `tagStart`, what follows `tagEnd`. Both stay empty if it is not found. The old
    // content is put back afterwards.
    t.setText("あ");
    const std::string html = t.htmlText();
    const std::string plain = Str::trim(t.text());
    const size_t at = plain.empty() ? std::string::npos : html.find(plain);
    if (at != std::string::npos) {
        tagStart = html.substr(0, at);
        tagEnd = html.substr(at + plain.size());
    }
    static const std::regex sizePattern("SIZE=\"([0-9]+)\"", std::regex::icase);
    std::smatch m;
    if (std::regex_search(tagStart, m, sizePattern)) defFontSize = std::stoi(m[1].str());
    // Lines are broken by `step`, so the field must not wrap by itself. The measuring field copies
    // this setting below and therefore reports the width of an unbroken line.
    t.setWordWrap(false);
    t.setHtmlText(keep);

    duumyTextField = std::make_shared<rt::TextField>();
    rt::TextField& d = *duumyTextField;
    d.setSize(t.boxWidth(), t.boxHeight());
    d.setDefaultTextFormat(t.defaultTextFormat());
    d.setMultiline(t.multiline());
    d.setWordWrap(t.wordWrap());
    d.setAutoSize(t.autoSize());

    std::string probe = "あ";
    d.setText(probe);
    int fitted = 1;
    // `fitted` rises only after a probe that still fits: in a box for three lines the probe of
    // four breaks the loop and leaves 3.
    while (fitted < kMaxCapacityLines) {
        probe += "\rあ";
        d.setText(probe);
        if (d.textHeight() > d.boxHeight()) break;
        ++fitted;
    }
    lineMax = std::max(1, fitted);
    d.setText("");
}

TextWrite::~TextWrite() = default;

void TextWrite::addText(const std::string& _text, bool _kaigyo) {
    // The two-character break goes first; otherwise it would turn into two markers and an empty
    // line.
    std::string text = replaceAll(_text, "\r\n", KAIGYO);
    text = replaceAll(text, "\n", KAIGYO);
    text = replaceAll(text, "\r", KAIGYO);
    if (_kaigyo && !retArray.empty()) {
        retArray.push_back(KAIGYO);
        // Every queue entry needs a colour and a size entry, even a line break, or the shared
        // index would shift.
        colorMojiArray.emplace_back();
        sizeMojiArray.push_back(0);
    }
    const size_t begin = retArray.size();
    for (std::string& c : chars(text)) {
        retArray.push_back(std::move(c));
        colorMojiArray.emplace_back();
        sizeMojiArray.push_back(0);
    }
    const size_t end = retArray.size();
    auto hidden = [this](const std::string& c) { return machiDummyArray.count(c) > 0; };
    // Words are searched in this call's text only, so one split over two calls is not coloured.
    // Hidden characters inside a word are skipped: with "_" hidden, the word "AB" matches "A_B"
    // and colours entries 0 and 2. Where words overlap, the one registered later wins.
    for (const Word& w : words_) {
        for (size_t i = begin; i < end; ++i) {
            if (retArray[i] != w.chars[0]) continue;
            size_t j = i + 1, k = 1;
            bool ok = true;
            while (k < w.chars.size()) {
                if (j >= end) {
                    ok = false;
                    break;
                }
                if (hidden(retArray[j])) {
                    ++j;
                } else if (retArray[j] == w.chars[k]) {
                    ++j;
                    ++k;
                } else {
                    ok = false;
                    break;
                }
            }
            if (!ok) continue;
            for (size_t x = i; x < j; ++x) {
                if (hidden(retArray[x])) continue;
                colorMojiArray[x] = w.color;
                sizeMojiArray[x] = w.size;
            }
        }
    }
}

void TextWrite::writeStart() {
    if (startFlg == 1) return;
    startFlg = 1;
    delayFlg = 0;
    machiMax = defMachi;
    // One below the limit, so the first step shows a character at once: at speed 3 the count goes
    // from 2 to 3.
    machiCnt = defMachi - 1;
}

int TextWrite::writeLoop() {
    return step();
}

int TextWrite::extraWait(const std::map<std::string, int>& table, const std::string& ch) const {
    auto it = table.find(ch);
    return it == table.end() ? 0 : it->second;
}

std::string TextWrite::markupOf(size_t index) const {
    const std::string& ch = retArray[index];
    const std::string& color = colorMojiArray[index];
    // No colour means that no registered word covers the character; its size entry is then
    // ignored.
    if (color.empty()) return escape(ch);
    std::string s = "<FONT COLOR=\"" + color + "\"";
    if (sizeMojiArray[index] > 0) s += " SIZE=\"" + std::to_string(sizeMojiArray[index]) + "\"";
    return s + ">" + escape(ch) + "</FONT>";
}

void TextWrite::addLine() {
    lineArray.emplace_back();
    while (static_cast<int>(lineArray.size()) > lineMax) lineArray.erase(lineArray.begin());
    lineNum = static_cast<int>(lineArray.size());
}

void TextWrite::redraw() {
    std::string html = tagStart;
    for (size_t i = 0; i < lineArray.size(); ++i) {
        if (i) html += "<br>";
        html += lineArray[i];
    }
    html += tagEnd;
    // While `textAllWrite` runs, the markup is only collected, so the field is set once instead of
    // once per character.
    if (allWriteFlg == 1) {
        allWriteStr = std::move(html);
        drawn_ = true;
    } else if (targetTextField) {
        targetTextField->setHtmlText(html);
    }
}

int TextWrite::step() {
    if (pauseFlg == 1 || startFlg == 0) return PROCESS_NOT_STARTED;
    if (delayFlg == 1) {
        ++delayCnt;
        if (delayCnt >= delayMax) {
            startFlg = 0;
            delayFlg = 0;
            return PROCESS_OUTPUT_END;
        }
        return PROCESS_WAIT_AFTER_OUTPUT;
    }
    const int size = static_cast<int>(retArray.size());
    for (;;) {
        // Text queued during the end wait stays unshown until that wait is over and `writeStart`
        // is called again.
        if (mojiCnt >= size) {
            delayFlg = 1;
            return PROCESS_WAIT_AFTER_OUTPUT;
        }
        // Counting comes before the test, so limits 0 and 1 both let the next step act, while 3
        // means the third step.
        ++machiCnt;
        if (machiCnt < machiMax) return PROCESS_OUTPUTTING;
        machiCnt = 0;
        const std::string& c = retArray[mojiCnt];
        if (c == KAIGYO) {
            machiMax = kaiMachiCnt;
            // A single break only resets `kaiCnt`, and the next character opens the line. Of two
            // breaks in a row the first adds a line here, which stays empty: A, break, break, B
            // gives three lines.
            if (mojiCnt + 1 < size && retArray[mojiCnt + 1] == KAIGYO) addLine();
            redraw();
            ++mojiCnt;
            kaiCnt = 0;
            return PROCESS_OUTPUTTING;
        }
        if (machiDummyArray.count(c)) {
            // At speed 1 with an extra wait of 5 the limit is 6; this call already counts 1, so
            // the next character follows five calls later.
            machiMax = defMachi + extraWait(machiDummyArray, c);
            ++mojiCnt;
            continue;  // the following character at once; this run is the first step of the new wait
        }
        // `kaiCnt` is the number of characters on the current line; 0 asks for a new line before
        // anything is placed.
        if (kaiCnt == 0) addLine();
        const std::string cm = markupOf(static_cast<size_t>(mojiCnt));
        // A character on an empty line is placed even when it is wider than the field.
        if (kaiCnt > 0 && duumyTextField && targetTextField) {
            // Measures the line as it would be with this character, markup included, so a word's
            // own font size counts.
            duumyTextField->setHtmlText(tagStart + lineArray.back() + cm + tagEnd);
            if (duumyTextField->textWidth() > targetTextField->boxWidth() - 3) {
                // On the next pass the zero opens a line and skips the width test, so the same
                // character cannot be refused twice.
                kaiCnt = 0;
                continue;  // the character goes to a new line; this run is the first step of another wait
            }
        }
        lineArray.back() += cm;
        redraw();
        machiMax = defMachi + extraWait(machiArray, c);
        ++mojiCnt;
        ++kaiCnt;
        return PROCESS_OUTPUTTING;
    }
}

void TextWrite::textAllWrite() {
    // Nothing to finish when not writing, in the end wait or while paused (no step would end it).
    if (startFlg == 0 || delayFlg == 1 || pauseFlg == 1) return;
    allWriteFlg = 1;
    drawn_ = false;
    allWriteStr.clear();
    for (;;) {
        // Runs the ordinary steps without waiting for frames, so wrapping and scrolling come out
        // the same as in slow writing.
        const int r = step();
        if (r == PROCESS_WAIT_AFTER_OUTPUT || r == PROCESS_OUTPUT_END || r == PROCESS_NOT_STARTED) break;
    }
    allWriteFlg = 0;
    // If only hidden characters were left, nothing was drawn and the field keeps its content.
    if (drawn_ && targetTextField) targetTextField->setHtmlText(allWriteStr);
}

void TextWrite::mati_kesi() {
    startFlg = 0;
    delayFlg = 0;
}

void TextWrite::clearText() {
    if (targetTextField) targetTextField->setText("");
    if (duumyTextField) duumyTextField->setText("");
    // Registered words, waits, speed and the pause flag survive, so text added later is coloured
    // and timed as before.
    retArray.clear();
    colorMojiArray.clear();
    sizeMojiArray.clear();
    lineArray.clear();
    mojiCnt = 0;
    lineNum = 0;
    kaiCnt = 0;
    delayCnt = 0;
    startFlg = 0;
    delayFlg = 0;
}

void TextWrite::setWriteSpeed(int _sppedFps) {
    defMachi = std::max(1, _sppedFps);
}

void TextWrite::setMachiKai(int _machiCnt) {
    kaiMachiCnt = normaliseWait(_machiCnt);
}

// `_moji` must be a single character, because the table is looked up with single queue entries. A
// repeated call replaces the earlier wait.
void TextWrite::setMachi(const std::string& _moji, int _machiCnt) {
    machiArray[_moji] = normaliseWait(_machiCnt);
}

void TextWrite::setMachiNoDisp(const std::string& _moji, int _machiCnt) {
    machiDummyArray[_moji] = normaliseWait(_machiCnt);
}

void TextWrite::setOwariMachi(double _machiCnt) {
    const int fps = main ? main->fps : 20;
    // Rounds to the nearest step: 0.33 seconds at 20 frames is 6.6 and becomes 7.
    delayMax = static_cast<int>(std::floor(fps * _machiCnt + 0.5));
}

void TextWrite::setColor(const std::string& _str, const std::string& _rgb, int _fontSize) {
    // `addText` reads the first character of every registered word, so an empty one must not get
    // in.
    if (_str.empty()) return;
    // The first registration of a word stays in force; a new colour for it needs `clearColor`
    // first.
    for (const Word& w : words_)
        if (w.word == _str) return;
    words_.push_back({_str, _rgb, _fontSize, chars(_str)});
}

void TextWrite::clearColor() {
    words_.clear();
}

void TextWrite::setFontSize(int _fontSize) {
    if (_fontSize == now_size) return;
    now_size = _fontSize;
    static const std::regex sizePattern("SIZE=\"[0-9]+\"", std::regex::icase);
    tagStart = std::regex_replace(tagStart, sizePattern, "SIZE=\"" + std::to_string(_fontSize) + "\"");
}

std::string TextWrite::getLastChar() const {
    if (startFlg == 0 || delayFlg == 1 || mojiCnt >= static_cast<int>(retArray.size())) return "";
    // The next step adds one before comparing, so a character is due at `machiMax` - 1, or at
    // equality when both are 0, as after a line break without a wait.
    if (machiCnt != machiMax && machiCnt != machiMax - 1) return "";
    const std::string& c = retArray[mojiCnt];
    return c == KAIGYO ? "" : c;
}

void TextWrite::_remove() {
    if (targetTextField) targetTextField->setText("");
    if (duumyTextField) duumyTextField->setText("");
    retArray.clear();
    colorMojiArray.clear();
    sizeMojiArray.clear();
    lineArray.clear();
    machiArray.clear();
    machiDummyArray.clear();
    words_.clear();
    targetTextField.reset();
    duumyTextField.reset();
    main = nullptr;
    startFlg = 0;
}

}  // namespace city

#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/TextField.h"

namespace city {

class Main;

/// Reveals a text in a rich-text field character by character, like a typewriter: it lays the
/// text out itself line by line against the field's width, scrolls by dropping the oldest line
/// when the field is full, colours registered words, waits after chosen characters and line
/// breaks, hides pause-only marker characters and waits briefly after the last character. Its
/// owner calls `writeLoop` once per frame; each call is one step. It never loops for ever: a
/// character wider than the field is placed anyway and waits of 0 or less mean no wait.
class TextWrite {
public:
    static constexpr int PROCESS_NOT_STARTED = 0;
    static constexpr int PROCESS_OUTPUTTING = 1;
    static constexpr int PROCESS_WAIT_AFTER_OUTPUT = 2;
    static constexpr int PROCESS_OUTPUT_END = 3;
    /// The line-break marker of the queue (U+0398).
    static constexpr const char* KAIGYO = "\xCE\x98";

    /// A writer for a field of fixed size with a font size in its markup.
    explicit TextWrite(std::shared_ptr<rt::TextField> _targetTextField);
    ~TextWrite();
    TextWrite(const TextWrite&) = delete;
    TextWrite& operator=(const TextWrite&) = delete;

    /// Queues a text; with `_kaigyo` it starts on a new line when something is queued already.
    void addText(const std::string& _text, bool _kaigyo = true);
    /// Starts writing from the next queued character (ignored while writing); the next step shows one.
    void writeStart();
    /// One step: 0 not writing or paused, 1 characters remain, 2 the end wait, 3 the step ending it.
    int writeLoop();
    /// Shows at once everything still queued and leaves the writer in its end wait.
    void textAllWrite();
    /// Steps do nothing while paused.
    void writePause() { pauseFlg = 1; }
    /// Steps work again.
    void writeResume() { pauseFlg = 0; }
    /// True while writing is on.
    bool isStart() const { return startFlg == 1; }
    /// True while paused.
    bool isPause() const { return pauseFlg == 1; }
    /// Stops writing at once, without an end wait; the field keeps what it shows.
    void mati_kesi();
    /// Empties the field, the queue, the lines and the colours; stops writing.
    void clearText();
    /// Steps per character (at least 1), from the next character on.
    void setWriteSpeed(int _sppedFps);
    /// The wait after each line break, in steps (0 or less: none).
    void setMachiKai(int _machiCnt);
    /// An extra wait after the character `_moji` (0 or less: none).
    void setMachi(const std::string& _moji, int _machiCnt);
    /// Makes `_moji` a hidden character adding that many steps of wait (0 or less: none).
    void setMachiNoDisp(const std::string& _moji, int _machiCnt);
    /// The end wait in seconds: fps x seconds, rounded.
    void setOwariMachi(double _machiCnt);
    /// Registers a word to be written in the colour `_rgb` ("#RRGGBB") and, above 0, in `_fontSize`.
    void setColor(const std::string& _str, const std::string& _rgb, int _fontSize = 0);
    /// Forgets every registered word.
    void clearColor();
    /// Sets the font size of every size attribute of the field's own markup, from the next step on.
    void setFontSize(int _fontSize);
    /// The font size read at construction.
    void setDefaultFontSize() { setFontSize(defFontSize); }
    /// 1 while the end wait runs.
    int getEndDelay() const { return delayFlg; }
    /// The character the next step will handle; empty when it handles none or a line break.
    std::string getLastChar() const;
    /// Empties the field and drops every table; the writer cannot be used afterwards.
    void _remove();

    /// The measuring field, never displayed.
    std::shared_ptr<rt::TextField> duumyTextField;
    /// Number of lines that fit in the field (measured at construction).
    int lineCapacity() const { return lineMax; }

private:
    int step();
    void redraw();
    void addLine();
    std::string markupOf(size_t index) const;
    int extraWait(const std::map<std::string, int>& table, const std::string& ch) const;

    std::shared_ptr<rt::TextField> targetTextField;
    int mojiCnt = 0;
    int machiCnt = 0;
    int machiMax = 0;
    int kaiMachiCnt = 0;
    int kaiCnt = 0;
    int startFlg = 0;
    int defMachi = 1;
    std::string tagStart, tagEnd;
    int lineNum = 0;
    int lineMax = 1;
    int defFontSize = 0;
    Main* main = nullptr;
    int delayMax = 4;
    int delayFlg = 0;
    int delayCnt = 0;
    int now_size = 0;
    int pauseFlg = 0;
    int allWriteFlg = 0;
    std::string allWriteStr;
    bool drawn_ = false;
    std::vector<std::string> retArray;
    std::map<std::string, int> machiArray;
    std::map<std::string, int> machiDummyArray;
    struct Word {
        std::string word;
        std::string color;
        int size = 0;
        std::vector<std::string> chars;
    };
    std::vector<Word> words_;
    std::vector<std::string> colorMojiArray;
    std::vector<int> sizeMojiArray;
    std::vector<std::string> lineArray;  // lineArray[0] is line 1
};

}  // namespace city

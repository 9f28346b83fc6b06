#pragma once
#include <array>
#include <memory>
#include <string>

#include "frameloft/core/BaseMovieClipClass.h"
#include "runtime/Lifetime.h"

namespace rt {
class Bitmap;
class MovieClip;
}  // namespace rt

namespace city {

class Main;
class Savedata;

/// The build catalogue: one category's patterns as buttons, four to a page, with thumbnail, price and
/// state, and a properties panel for the pattern being placed. It decides nothing: a tapped pattern is
/// reported through `categolyPatternFlg`, and the owner closes it through `categolyMenuCloseFlg`.
/// It is the child `_in` of a wrapper clip that carries the slide-in and slide-out animations.
class CategolyMenu : public BaseMovieClipClass {
public:
    /// The asset name of the catalogue's clip (and of the class the library builds it with).
    static constexpr const char* ASSET = "CategolyMenu";
    /// The asset name of the wrapper ("openFrame", "closeFrame", child `_in`).
    static constexpr const char* WRAPPER_ASSET = "CategolyMenuWrap";
    /// Number of pattern buttons.
    static constexpr int BUTTONS = 16;

    /// Registers the class with the clip library, so the wrapper's `_in` is built as a catalogue.
    static void registerArt();
    /// A catalogue on its own (without the wrapper), from the current art library.
    static std::shared_ptr<CategolyMenu> create();
    /// Stopped; takes the application object and its game state; thumbnails emptied; `_container` masked.
    explicit CategolyMenu(const rt::ClipInit& init);
    ~CategolyMenu() override;

    /// Opens on page 1 for category 1..4 with nothing selected.
    void _start(int categoly);
    /// Closed: `startFlg` 0, `categolyMenuCloseFlg` 0, registrations dropped.
    void _stop();
    /// Per-frame step: page slide, page buttons, deferred reload.
    void play_loop();
    /// Redraws the buttons and the properties panel.
    void _reload();
    /// Sets the button frames from what is left after the pending placements' money or tickets.
    void enoughcheck(double totalSettiCost, double totalSettiTicket);
    /// Copies the in-use marks of the special patterns (by pattern number) and reloads next frame.
    template <class Seq>
    void updateSpUsing(const Seq& data) {
        int i = 0;
        for (const auto& v : data) {
            if (i >= static_cast<int>(usingData.size())) break;
            usingData[i++] = v != 0 ? 1 : 0;
        }
        updateFlg = 1;
    }
    /// Marks pattern `no` (0 = none) as selected; reloads when it or the category changed.
    void setSentakuchu(int no);
    /// Registers the page buttons and the sixteen pattern buttons.
    void addEvents();
    /// Drops those eighteen registrations.
    void removeEvents();
    /// Resume hook; nothing to do.
    void _fukki() {}
    /// Drops the registrations and releases the thumbnails.
    void _remove();

    /// Tap handlers.
    void _nextBtn();
    void _prevBtn();
    void _patternBtn(int no);

    /// 1 = the owner asks to close; cleared by `_stop`.
    int categolyMenuCloseFlg = 0;
    /// 1 from `_start` to `_stop`.
    int startFlg = 0;
    /// The pattern (1..16) of the last button tapped, 0 when none is waiting; the owner resets it.
    int categolyPatternFlg = 0;

    /// The category shown (0 before the first opening).
    int categoly() const { return loadCategoly; }
    /// The page shown, from 1.
    int page() const { return pageNo; }
    /// The number of pages of the category.
    int pageMax() const { return PAGE_MAX; }
    /// Pattern button `i` (1..16).
    std::shared_ptr<rt::MovieClip> patternButton(int i) const;
    /// 1 when pattern `i` is unlocked and was affordable at the last `enoughcheck`.
    int enoughOf(int i) const { return i >= 1 && i <= BUTTONS ? enough[i] : 0; }

    /// The gain prefix of the properties panel.
    static constexpr const char* PERFIVE_TXT = "5秒毎に";

private:
    Main* main = nullptr;
    Savedata* savedata = nullptr;
    int PAGE_MAX = 3;
    std::array<std::shared_ptr<rt::Bitmap>, BUTTONS + 1> categolyMenuImgs{};
    int loadCategoly = 0;
    int memento_btnFlg = 0;
    int MAX_PATTERN = 0;
    int updateFlg = 0;
    int memento_sentakuchu = -1;
    int memento_categoly = -1;
    int stopFrame = 1;
    int pageNo = 1;
    int pageFlg = 4;
    std::array<int, BUTTONS + 1> kaihouArray{};
    std::array<int, BUTTONS + 1> enough{};
    std::array<int, BUTTONS + 1> usingData{};
    std::shared_ptr<rt::MovieClip> _container;
    rt::Lifetime life_;
};

}  // namespace city

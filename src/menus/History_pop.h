#pragma once
#include <memory>
#include <vector>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

class MyScroll;
class hisMC;

/// The city history nested in the phone menu: one block per city rank reached, in a scrolling list
/// that is laid out again from the top at every opening.
class History_pop : public Base_pop {
public:
    /// The asset (and class) name of the dialog's clip.
    static constexpr const char* ASSET = "History_pop";

    /// A hidden dialog over `init` with its touch-swallowing area; remembers the content's top.
    explicit History_pop(const rt::ClipInit& init);
    ~History_pop() override;

    /// Opens: registers `close_btn`, rebuilds the list, plays "openFrame".
    void _start();
    /// Closes at once: `endFlg` 1, button unregistered, parked.
    void _stop();
    /// Per-frame step: the scroll list, then closing.
    void play_loop() override;
    /// Stops, unregisters, tears down the scroll list, base teardown.
    void _remove() override;
    /// Tap handler of `close_btn`.
    void _closeBtn();

    /// 1 when the closing animation starts; the host resets it.
    int willCloseFlg = 0;
    /// 1 once closed (nobody reads it).
    int endFlg = 0;

    /// The blocks made so far (tests).
    const std::vector<std::shared_ptr<hisMC>>& blocks() const { return blocks_; }
    /// The dialog clip (tests).
    const std::shared_ptr<rt::MovieClip>& dialog() const { return _dialog; }

private:
    void rebuild();
    void removeEvents();

    std::shared_ptr<rt::MovieClip> _dialog;
    std::shared_ptr<rt::MovieClip> _container;
    std::shared_ptr<rt::MovieClip> _masker;
    double topY = 0;
    std::vector<std::shared_ptr<hisMC>> blocks_;
    std::unique_ptr<MyScroll> scroll;
    int closeFlg = 0;
    rt::Lifetime life_;
};

}  // namespace city

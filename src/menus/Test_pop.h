#pragma once
#include <memory>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

/// A test dialog that announces an amount of money obtained; it credits nothing. Nothing opens it.
class Test_pop : public Base_pop {
public:
    /// The asset name of the dialog's clip.
    static constexpr const char* ASSET = "Test_pop";

    /// Builds the dialog from the current art library.
    static std::shared_ptr<Test_pop> create();
    /// A hidden dialog over `init` with its touch-swallowing area.
    explicit Test_pop(const rt::ClipInit& init);
    ~Test_pop() override;

    /// Opens with the amount in the money format.
    void _start(double amount);
    /// Closes at once: `endFlg` 1, button unregistered, parked.
    void _stop();
    /// Per-frame step: a close request closes at once.
    void play_loop() override;
    /// Stops, unregisters, base teardown.
    void _remove() override;
    /// Tap handler of `close_btn`.
    void _closeBtn();

    /// 1 once closed.
    int endFlg = 0;

private:
    void removeEvents();

    std::shared_ptr<rt::MovieClip> _dialog;
    double amount = 0;
    int closeFlg = 0;
    rt::Lifetime life_;
};

}  // namespace city

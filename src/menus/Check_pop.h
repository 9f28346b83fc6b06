#pragma once
#include <memory>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

/// The placement confirmation over the clip "Check_pop": shows the price and the per-5-seconds gain
/// of the pending buildings; "yes" stamps the sheet and raises `yesFlg`, "no" only closes it. The
/// owner pays and commits after `endFlg`.
class Check_pop : public Base_pop {
public:
    /// The asset name of the sheet's clip.
    static constexpr const char* ASSET = "Check_pop";

    /// Builds the sheet from the current art library.
    static std::shared_ptr<Check_pop> create();
    /// A hidden sheet over `init`; the stamp and coin icon ignore input.
    explicit Check_pop(const rt::ClipInit& init);
    ~Check_pop() override;

    /// Opens with the pending totals: money price, tax, population and reputation gains, ticket price.
    void _start(double cost, double income, double jinkou, double hyouban, int ticket);
    /// Closed: `endFlg` 1, registrations dropped, parked.
    void _stop();
    /// Per-frame step: opening, stamp, closing.
    void play_loop() override;
    /// Fills the price and gain texts.
    void _reload();
    /// Resume hook; nothing to do.
    void _fukki() {}
    /// Stops the sheet, drops the registrations, base teardown.
    void _remove() override;

    /// Tap handlers.
    void _yesBtn();
    void _noBtn();

    /// 1 once the player accepted; the owner resets it.
    int yesFlg = 0;
    /// 1 once the sheet has closed; the owner resets it.
    int endFlg = 0;

    /// The sheet clip.
    const std::shared_ptr<rt::MovieClip>& dialog() const { return _dialog; }

private:
    void addEvents();
    void removeEvents();

    std::shared_ptr<rt::MovieClip> _dialog;
    std::shared_ptr<rt::MovieClip> bg;
    int closeFlg = 0;
    int statsFlg = 0;
    double setti_cost = 0;
    double setti_income = 0;
    double setti_jinkou = 0;
    double setti_hyouban = 0;
    int setti_ticket = 0;
    int stampFlg = 0;
    rt::Lifetime life_;
};

}  // namespace city

#pragma once
#include <cstdint>
#include <memory>

#include "frameloft/core/BaseMovieClipClass.h"
#include "runtime/Lifetime.h"
#include "runtime/MouseEvent.h"

namespace city {

class CellData;
class Main;
class TextReplace;

/// One row of the building list over the clip "ObjListMC": a finished building's thumbnail, name,
/// stock, output, level, growth timer and rank-up cost. Presses become `upgradeFlg` / `destructFlg`,
/// which the list reads and clears. The list steps the row once per frame.
class ObjListMC : public BaseMovieClipClass {
public:
    /// The asset name of the row clip.
    static constexpr const char* ASSET = "ObjListMC";
    /// Presses longer than this (ms) are no tap.
    static constexpr int64_t TAP_MS = 150;
    /// A vertical move beyond this (units) since the press is no tap.
    static constexpr double TAP_MOVE = 50;

    /// Builds a row from the current art library.
    static std::shared_ptr<ObjListMC> create();
    /// An empty row over `init`: the editor thumbnail removed, the timer template kept.
    explicit ObjListMC(const rt::ClipInit& init);
    ~ObjListMC() override;

    /// Gives the row a building (registers and refreshes it) or none (unregisters, clears requests).
    void setCellData(CellData* cell);
    /// The building's leader cell, or null.
    CellData* getCellData() const { return cell_; }
    /// Refreshes every text, the cost and the availability from the game state.
    void update();
    /// Shows the rank-up button, hides the demolish button.
    void viewNormal();
    /// Shows the demolish button, hides the rank-up button.
    void viewCrush();
    /// One step: pending releases become requests, hold repeat, refresh every 10 steps.
    void play_loop();
    /// Cancels the hold of the rank-up button.
    void toDownReset();
    /// Registers the two buttons (once).
    void addEvents();
    /// Drops every registration under the row.
    void removeEvents();
    /// Unregisters and forgets the building.
    void _remove();

    /// 1 = rank-up requested; the list clears it.
    int upgradeFlg = 0;
    /// 1 = demolition requested; the list clears it.
    int destructFlg = 0;
    /// 1 while the last refresh found rank-up available.
    int enableFlg() const { return enable_; }

    /// Press and release handlers of the buttons (tap targets; public for tests).
    void upgradeDown(const rt::MouseEvent& e);
    void upgradeUp(const rt::MouseEvent& e);
    void upgradeOut();
    void crushDown(const rt::MouseEvent& e);
    void crushUp(const rt::MouseEvent& e);

private:
    void updateNormal();
    void updateSpecial();
    void applyMeido();
    bool isTap(const rt::MouseEvent& e) const;

    Main* main = nullptr;
    CellData* cell_ = nullptr;
    int pending_ = 0;  // 0 none, 2 rank-up, 5 demolish
    int enable_ = 0;
    bool held_ = false;
    int holdCount_ = 0;
    int64_t downTime_ = 0;
    double downY_ = 0;
    int reloadCount_ = 0;
    bool registered_ = false;
    std::shared_ptr<rt::MovieClip> imgContainer_;
    std::unique_ptr<TextReplace> timerReplace_;
    rt::Lifetime life_;
};

}  // namespace city

#pragma once
#include <memory>
#include <string>

#include "runtime/MovieClip.h"

namespace city {

class Main;
class Savedata;
class TextReplace;

/// The status bar at the top of the game screen: city rank, population, tax per person, reputation,
/// income per second and the next rank's population goal, plus the owner-driven money and speed
/// texts, the mission button and the money-spent animation. It keeps no game state: the owner feeds
/// it and it rewrites only the texts whose value changed.
class LvStatusMC : public rt::MovieClip {
public:
    /// The asset name of the bar's clip.
    static constexpr const char* ASSET = "LvStatusMC";

    /// Builds the bar from the current art library.
    static std::shared_ptr<LvStatusMC> create(Main* main, Savedata* savedata);
    /// The bar over `init`: input limited to the mission button, `useMoneyMC` hidden, goal template taken.
    LvStatusMC(const rt::ClipInit& init, Main* main, Savedata* savedata);
    ~LvStatusMC() override;

    /// Population, city rank, tax per person and reputation; rewrites the texts whose value changed.
    void setData(double jinkou, int cityLv, double perHuman, double hyouka);
    /// Rewrites the income per second and the population goal of the next rank.
    void _reload();
    /// Shows the money-spent animation and plays it from frame 1.
    void playUSEMONEYMC();
    /// Drops the application object and the game state.
    void _remove();

    /// The editor-placed content.
    std::shared_ptr<rt::MovieClip> _in;

private:
    Main* main = nullptr;
    Savedata* savedata = nullptr;
    std::unique_ptr<TextReplace> mokuhyoRp;
    const std::string persec_txt = "/秒";
    // The last values shown; -999 so that the first setData writes every text.
    int memento_lv = -999;
    double memento_jinkou = -999;
    double memento_hitori = -999;
    double memento_hyouka = -999;
};

}  // namespace city

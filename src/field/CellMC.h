#pragma once
#include <memory>

#include "field/FieldTile.h"
#include "runtime/Sprite.h"

namespace city {

class ConsMC;
class PresetBoxMC;
class PreRenderEffectMC;

/// The view of one field cell (also the field's placement ghost and move copy): at most one ground
/// tile of 1 x 1, 2 x 2 or 3 x 3 cells, the completion balloon, dimming, and the scaffold, present-box
/// and box-opening players. It takes presses itself (through its tile's touch area) and never lets its
/// children take them. Forwarding operations do nothing without a tile.
class CellMC : public rt::Sprite {
public:
    /// Values of `isConstructFlg`.
    static constexpr int isNOTCONSTRUCT = 0;
    static constexpr int isCONSTRUCTING = 1;
    static constexpr int isCOMPLETED = 2;

    /// A cell view without a tile.
    CellMC();
    ~CellMC() override;

    /// Replaces the tile when the size changes (row count 0: no tile); false when it is unchanged.
    bool setCellSize(int ysize, int xsize);
    /// One step of the players and the tile; `isMoving` pauses the sprite, scaffold, box players.
    void play_loop(bool isMoving);
    /// Shows the building sprite of the kind on the tile; 0 in either removes it.
    void setBuildImage(int categoly, int pattern);
    /// Gives the tile's player a frame sequence and starts it; null stops it.
    void setBuildBitmapData(const FieldTile::Frames& bds, double pictureScale = 1);
    /// Changes the ground picture number.
    void setTileNo(int no);
    /// Starts and stops the tile's red pulse.
    void playRED();
    void stopRED();
    /// Marks the tile selected and starts its hop; unmarks it and stops the hop.
    void playSelectAnimation();
    void stopSelectAnimation();
    /// Starts the tile's press tween; jumps it to its end.
    void playTouchAnimation();
    void stopTouchAnimation();
    /// Dims (multipliers 0.5) and undims the tile's containers and the players.
    void imgToDark();
    void imgToLight();
    /// Starts the completion balloon above the tile.
    void playBalloonAnimation();
    /// The current tile's touch area (also the cell's hit area), or null.
    const std::shared_ptr<rt::DisplayObject>& getTouchArea() const { return touchArea_; }
    /// Scaffold animation of a building of `size`; stopping does nothing when it is not running.
    void playConstructAnimation(int size);
    void stopConstructAnimation();
    /// Present-box animation of a building of `size`.
    void playPresentBoxAnimation(int size);
    void stopPresentBoxAnimation();
    /// Box-opening animation, played once.
    void openBoxAnimation(int size);
    void stopBoxAnimation();
    /// Releases the tile and the players.
    void _remove();

    /// The current tile, or null.
    const std::shared_ptr<FieldTile>& tile() const { return myTile_; }
    /// The balloon player, or null before the first balloon.
    const std::shared_ptr<PreRenderEffectMC>& balloonMC() const { return balloonMC_; }
    /// True while dimmed.
    bool isDark() const { return darkFlg != 0; }

    /// The current tile's rows and columns (0: no tile).
    int mySizeX = 0, mySizeY = 0;
    /// Ground picture number of every new tile.
    int myTileColor = 1;
    /// Construction state, owned by the field (isNOTCONSTRUCT or isCOMPLETED).
    int isConstructFlg = isNOTCONSTRUCT;
    /// The kind last drawn here (written by the field).
    int categolyNo = 0, patternNo = 0;
    /// The cell's column and row (written by the field).
    int positionX = 0, positionY = 0;
    /// 1 while the box opening plays.
    int openFlg = 0;

private:
    void removeTile();

    std::shared_ptr<FieldTile> myTile_;
    std::shared_ptr<rt::DisplayObject> touchArea_;
    std::shared_ptr<PreRenderEffectMC> balloonMC_;
    std::shared_ptr<ConsMC> myConsAnimeMC_;
    std::shared_ptr<PresetBoxMC> myPresentMC_;
    std::shared_ptr<PreRenderMC> boxOpenMC_;
    int darkFlg = 0;
    rt::ColorTransform darkTrans_{0.5, 0.5, 0.5, 1};
    rt::ColorTransform defaultTrans_;
};

}  // namespace city

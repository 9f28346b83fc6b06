#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "runtime/Sprite.h"

namespace city {

class AccessaryMC;
class BitmapDataMaster;
struct FieldObjectArt;
class Main;

/// Base of the building sprites: loops a building's idle images over a 35-tick cycle by a key-frame
/// table (or shows every image in turn), with optional accessories that loop by themselves on top.
/// Images come from the bitmap cache's "AC_c_p" clips. Origin: the middle of the image box's bottom edge.
class FieldObject : public rt::Sprite {
public:
    /// A made sprite of kind (1, 1) with nothing shown; takes the cache of the application object.
    FieldObject();
    ~FieldObject() override;

    /// Builds the sprite: the box, the main player holding image 1 (hidden). Classes run this first.
    virtual void _init();
    /// Moves the main player and the accessory left by half the box width and up by its height.
    void toAlign();
    /// Starts and shows the main player.
    void _start();
    /// Stops and hides the main player; accessories stay as they are.
    void _stop();
    /// One base tick of the cycle (the classes run it only while started, then their accessory's tick).
    virtual void play_loop();
    /// Adds a key frame and selects key-frame mode; a tick registered twice is a logged programming
    /// error ("同一フレームに対して複数宣言してるよ") and answers false, the table unchanged.
    bool registFrameAndImageNo(int frame, int imgNo);
    /// Selects every-frame mode: the cycle becomes the image array's length.
    void pureAnimation();
    /// Releases the players and the lists; the cached images stay.
    void _remove();

    /// 1 while started.
    int startFlg = 0;
    /// The building kind.
    int CATEGOLY = 1, PATTERN = 1;
    /// The cycle length in ticks (35 for every class; the array length in every-frame mode).
    int TOTALFRAMES = 0;
    /// Length of the main image array (images + 1).
    int PURE_TOTALFRAME = 0;
    /// 1 in every-frame mode.
    int pureAnimationFlg = 0;
    /// The image cache (the application object's; tests may set another before `_init`).
    BitmapDataMaster* cache = nullptr;

    /// The tick counter (0..TOTALFRAMES-1).
    int loopCount() const { return loop_cnt; }
    /// The player of the main images.
    const std::shared_ptr<AccessaryMC>& mainPlayer() const { return myAnimation; }
    /// The accessory players.
    const std::vector<std::shared_ptr<AccessaryMC>>& accessaries() const { return myAccessaries; }
    /// The key-frame table in registration order.
    const std::vector<std::pair<int, int>>& keyFrameTable() const { return keyFrames; }

protected:
    /// Sets up the accessory and the timing of a class's table row (steps 2 and 3 of building).
    void applyArt(const FieldObjectArt& art);
    /// Ticks the class's accessory, if any.
    void tickAccessary();

    Main* main;
    int loop_cnt = 0;
    int _myHeight = 0, _myWidth = 0;
    std::shared_ptr<AccessaryMC> myAnimation;
    std::vector<std::shared_ptr<rt::DisplayObject>> alignList;
    std::vector<std::shared_ptr<AccessaryMC>> myAccessaries;
    std::vector<std::pair<int, int>> keyFrames;
    std::shared_ptr<AccessaryMC> accessary_;
};

}  // namespace city

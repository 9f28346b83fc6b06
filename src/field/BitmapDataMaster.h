#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "field/FrameSequence.h"
#include "rules/MissionIcon.h"
#include "runtime/BitmapData.h"

namespace rt {
class DisplayObject;
class MovieClip;
}  // namespace rt

namespace city {

class Main;

/// The one store of ready-made pictures: turns art assets, looked up by name, into bitmaps on the
/// first request for a key and returns the same objects on every later request for the whole run.
/// A missing asset or a key outside its table is a logged programming error and answers nullptr
/// (the slot stays empty, so a later request looks again).
class BitmapDataMaster {
public:
    /// One cached picture (shared; never draw into or release it).
    using Picture = std::shared_ptr<rt::BitmapData>;

    /// Mission-icon ids, as the game rules assign them to the missions (`MissionIcon`).
    static constexpr int MISSION_ICON_BUILD = MissionIcon::BUILD;
    static constexpr int MISSION_ICON_LOGIN = MissionIcon::LOGIN;
    static constexpr int MISSION_ICON_VIDEO = MissionIcon::VIDEO;
    static constexpr int MISSION_ICON_JINKOU = MissionIcon::JINKOU;
    static constexpr int MISSION_ICON_HYOUBAN = MissionIcon::HYOUBAN;
    static constexpr int MISSION_ICON_SHOJIKIN = MissionIcon::SHOJIKIN;
    static constexpr int MISSION_ICON_ZEISHU = MissionIcon::ZEISHU;
    static constexpr int MISSION_ICON_TAP = MissionIcon::TAP;
    static constexpr int MISSION_ICON_FESTA = MissionIcon::FESTA;
    static constexpr int MISSION_ICON_AIRSHIP_ONE = MissionIcon::AIRSHIP_ONE;
    static constexpr int MISSION_ICON_AIRSHIP_TWO = MissionIcon::AIRSHIP_TWO;
    /// The highest level whose mayor's house images the cache holds.
    static constexpr int SHICHO_LV_MAX = 13;

    /// An empty cache of the application object; nothing is drawn yet.
    explicit BitmapDataMaster(Main* main);
    ~BitmapDataMaster();
    BitmapDataMaster(const BitmapDataMaster&) = delete;
    BitmapDataMaster& operator=(const BitmapDataMaster&) = delete;

    /// Catalogue picture "Img_c_p" (category 1..4, pattern 0..16).
    Picture getObjThumbnail(int categoly, int pattern);
    /// Ground "Ground_y_x_p", or "Ground_y_x_1" when the pattern has none (sizes 0..3, pattern 0..5).
    Picture getCellGrounds(int y_size, int x_size, int pattern);
    /// That ground with the tile's outline `line` (at `lineInGround`, the ground centred on the
    /// origin) drawn over it, as vector art: one picture that every tile of the size and pattern
    /// shows, at `origin` (the ground's own pixels stay on whole pixels of it).
    Picture getCellGroundsLined(int y_size, int x_size, int pattern, rt::DisplayObject& line,
                                const rt::Matrix& lineInGround, rt::Point& origin);
    /// Base "Base_c_p", or "Base_1_5" (pattern 5 and up) / "Base_1_1" when missing.
    Picture getObjectImage(int categolyNo, int pattern);
    /// Scaffold pictures "ConAnim_s_1..3" (size 1: two); sizes above 2 give the size-2 sequence.
    FrameSequencePtr getConstructAnimationImage(int size);
    /// Present-box pictures "PBox_s_1", "PBox_s_2" (size 0..2).
    FrameSequencePtr getPresentBoxAnimationImage(int size);
    /// Sky cloud "Cloud_n" (0..5).
    Picture getCloudImage(int imgNo);
    /// The picture attached to share posts, "SNS_IMG".
    Picture getSnsImage();
    /// Clip "ConStartMC_s" jumped frame by frame, bounds per frame (size 0..2).
    FrameSequencePtr getConstructStartAnimationImages(int size);
    /// Clip "Explosion_s", stepped then drawn, bounds per frame (size 0..2).
    FrameSequencePtr getExplosionAnimation(int size);
    /// Clip "Pap_p", stepped then drawn, bounds per frame (pattern 0..2).
    FrameSequencePtr getPaperShowerAnimation(int pattern);
    /// Clip "FireWork" + colour, stepped then drawn in the first frame's rectangle (colour 0..2).
    FrameSequencePtr getFireWorkAnimation(int colorNo);
    /// Festival balloon clip "Balloon_n", stepped then drawn, bounds per frame (0..9).
    FrameSequencePtr getScoreBalloonImgs(int imgNo);
    /// Completion balloon clip "Balloon", stepped then drawn, bounds per frame.
    FrameSequencePtr getBalloonAnimation();
    /// Box-opening clip "PB_Open_s", stepped then drawn, bounds per frame (size 0..2).
    FrameSequencePtr getBoxOpenAnimation(int size);
    /// Mayor's house "Obj_99_lv" (0..SHICHO_LV_MAX): every slot shows the clip's first state, first
    /// frame's rectangle, drawn at `detail` pixels a unit (1..8; the field draws it finer, so that it
    /// stays sharp at its closest zoom). Unlike the other pictures these live only while someone
    /// holds them: a finely drawn house is large, and the field shows one level at a time.
    FrameSequencePtr getShichoHouseImage(int lv, int detail = 1);
    /// Clip `clipName` drawn then stepped (frames 1..N) in the first frame's rectangle.
    FrameSequencePtr getAccessary(const std::string& clipName);
    /// The history divider "HisPartation".
    Picture getHistoryPartationLine();
    /// Mission icon "MissionIcon_n" (0..11).
    Picture getMissionIcons(int iconNo);

    /// Clears the use marks of the per-building sequence table.
    void resetUseFlgs();
    /// Frees the sequences of the per-building table whose mark is clear (nothing else is released).
    void disposeNotUseCache();

private:
    enum class Walk { Jump, StepDraw, DrawStep, Still };
    Picture picture(const std::string& name, const char* op);
    Picture pictureOr(const std::string& name, const std::string& fallback, const char* op);
    FrameSequencePtr pictures(const std::string& prefix, int count, int slots, const char* op);
    FrameSequencePtr rasterise(const std::string& name, Walk walk, bool boundsPerFrame, bool stopAfter, const char* op,
                               int detail = 1);
    bool inRange(int v, int lo, int hi, const char* op) const;

    [[maybe_unused]] Main* main_;
    std::map<std::tuple<int, int>, Picture> thumbnails_, objectImages_;
    std::map<std::tuple<int, int, int>, Picture> grounds_;
    std::map<std::tuple<int, int, int>, std::pair<Picture, rt::Point>> linedGrounds_;
    std::map<int, FrameSequencePtr> construct_, presentBox_, constructStart_, explosion_, paperShower_, boxOpen_,
        fireWork_, scoreBalloon_;
    std::map<std::tuple<int, int>, std::weak_ptr<const FrameSequence>> shichoHouse_;
    std::map<int, Picture> clouds_, missionIcons_;
    std::map<std::string, FrameSequencePtr> accessaries_;
    Picture sns_, partation_;
    FrameSequencePtr balloon_;
    // Per-building sequences (7 categories x 11 patterns) with use marks; nothing fills it today.
    struct Marked {
        std::shared_ptr<FrameSequence> seq;
        bool used = false;
    };
    std::array<std::array<Marked, 12>, 8> objectSequences_{};
};

}  // namespace city

#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/IFScene.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Lifetime.h"
#include "runtime/MovieClip.h"
#include "runtime/Point.h"

namespace rt {
class DisplayObject;
class MouseEvent;
}  // namespace rt

namespace city {

class CategolyMenu;
class CellData;
class CellMC;
class CellMenu;
class Check_pop;
class CityField;
class CloudMC;
class Extend_pop;
class FieldGrid;
class Festival_Layer;
class Get_pop;
class Houchi_pop;
class Howto_pop;
class Kakunin_pop;
class LinePop;
class List_pop;
class LvStatusMC;
class Lvup_pop;
class Main;
class Mission_pop;
class MyMultiDraggable;
class NewRecord_pop;
class Notice_pop;
class PreRenderEffectMC;
class Review_yudo_pop;
class Reward_pop;
class Savedata;
class Skip_pop;
class TelMenu_pop;
class TextReplace;
class TutorialLayer;

/// The playing screen: the city field in the background layer, the HUD over it, the status bar, the
/// building list screen, the festival layer, the pop-up layer and the tap-effect layer, all children
/// of the scene's art. One frame step (`play_loop`, registered while the scene is active) runs the
/// economy tick and, unless an ad covers the screen, the dispatcher `my_loop`: pop-ups, the slide
/// between field and list, and the loop of the current mode. Input handlers only set integer latches
/// that the loops consume and clear.
///
/// The implementation is split by concern: GameScene.cpp (construction, frame loop, dispatcher, auto
/// tap), GameSceneModes.cpp (modes, slide, lifecycle), GameSceneSky.cpp (clouds, news ticker),
/// GameSceneHud.cpp (HUD reloads, mission checks, HUD button handlers), GameScenePopups.cpp (pop-up
/// queue), GameSceneField.cpp (field and list mode, cell menu), GameSceneCamera.cpp (airships, zoom,
/// camera glide, event news), GameSceneEdit.cpp (construction editing), GameSceneCommit.cpp (commit,
/// placement switches), GameSceneFestival.cpp (festival), GameSceneTutorial.cpp (tutorial).
class GameScene : public rt::MovieClip, public IFScene {
public:
    static constexpr const char* CLASS_NAME = "GameScene";

    // ---- constants ----
    /// Screen modes.
    static constexpr int MODE_FIELD = 1, MODE_LIST = 2, MODE_FESTA = 3;
    /// Number of floating tap effects.
    static constexpr int TAPPING_OBJ_NUM = 3;
    /// Clamp of the button zoom.
    static constexpr double FIELD_SCALE_MIN = 0.3, FIELD_SCALE_MAX = 3;
    /// Frames a news line stays at most.
    static constexpr int NEWS_AUTO_CLOSE_SPAN = 300;
    /// Quiet frames before a random news line.
    static constexpr int NEWS_HASSEI_SPAN = 1200;
    /// Pixels an airship moves left per field step.
    static constexpr int AIRSHIP_SPEED = 4;
    /// Placement-guide states of `EDIT_STATUS`.
    static constexpr int EDIT_PUT = 2, EDIT_SELECT_PATTERN = 3, EDIT_NOTENOUGH = 4, EDIT_NOTENOUGH_TICKET = 5,
                         EDIT_LOCK = 6;
    /// Suffix of the zoom percentage.
    static constexpr const char* PER_TXT = "%";
    /// Frames between two login-day checks (10 minutes).
    static constexpr int LOGIN_CHECK_SPAN = 12000;

    /// Registers the classes of the children that the editor places in the scene's art (build
    /// catalogue, cell menu, list screen, status bar, festival layer). Idempotent.
    static void registerArt();

    GameScene();
    ~GameScene() override;

    // ---- scene contract and frame loop (GameScene.cpp, GameSceneModes.cpp) ----
    /// Starts the pan/zoom controller, music, taps, banner; then the tutorial or the login and mission checks.
    void _start() override;
    /// One frame: ad cover, economy tick, countdowns, dispatcher, news, auto tap, commit, reloads, login.
    void play_loop() override;
    /// Removes the frame callback, the taps, every ad and the music; stops listening to "gem".
    void _remove() override;
    /// Releases the controller, menus, field view, status bar, pop-ups and clouds.
    void _delete() override;
    /// Removes the frame callback.
    void _taiki() override;
    /// Music, taps, HUD reload and mission check again; frame callback back on.
    void _fukki() override;
    /// Pauses and saves the game state; frame callback off.
    void _chudan() override;
    /// Credits the time away; frame callback back on.
    void _active() override;
    /// The dispatcher; true when it consumed the frame.
    bool my_loop();
    /// One step of auto tap.
    void autoTap_loop();
    /// Writes the tap value into the tap effects when it changed.
    void reloadTAPVAL();
    /// Caches a display object as a bitmap that stays valid under scaling and moving.
    static void toCacheAsBitmap(rt::DisplayObject& target);
    /// True while the frame callback is registered.
    bool isLooping() const { return loopId_ != 0; }
    /// A token that expires with the scene: deferred callbacks (taps, video completions) hold it.
    rt::LifeToken lifeToken() const { return life_.token(); }

    // ---- modes, slide and taps (GameSceneModes.cpp) ----
    /// Starts the list screen and the slide to it.
    void toList();
    /// Back to the field: slide back from the list, or the game music after the festival.
    void toField();
    /// One step of the field/list slide; true while it still moves.
    bool exchange_loop();
    /// Registers the frame callback, the HUD taps and the "gem" listener (each stays single).
    void addEvents();

    // ---- sky: clouds and news ticker (GameSceneSky.cpp) ----
    /// Steps every cloud.
    void cloud_loop();
    /// The frame loop's news counting and closing, after the dispatcher.
    void news_loop();
    /// Field step: starts a random news line when one is due.
    void randomNews_loop();
    /// Shows a line on the ticker (text, appear animation, sound); used by random and event lines.
    void showNewsLine(const std::string& text);
    /// Closes the line on show (the base clip plays its closing).
    void closeNewsLine();

    // ---- HUD reloads and services (GameSceneHud.cpp) ----
    /// Reloads the whole HUD: the field's figures (`fieldspec_reload`), status bar, header, video countdown, speed
    /// text.
    void _allReload();
    /// Copies income, population, tap value and mission multipliers; refreshes the tap effects.
    void fieldspec_reload();
    /// Hands population, city rank, tax per person and reputation to the status bar.
    void lvstatus_reload();
    /// Money text, then the status bar's own reload.
    void header_reload();
    /// Video buttons: ready face, or cooling face with the "MM"/"SS" countdown and dimmed.
    void douga_nokori_reload();
    /// Writes the video buttons' face and dim again after a registration reset their brightness.
    void reapplyVideoDim();
    /// Fills "SPD" of the status bar's speed text with the growth speed.
    void speedReload();
    /// Rewrites the money text when the money changed.
    void statusMC_loop();
    /// Rewrites the zoom percentage when the field's scale changed.
    void percentage_check_loop();
    /// Writes the ticket count (at most 999) into both video buttons.
    void gem_reload();
    /// Plays the ticket-spend effect of both video buttons.
    void playUSETICKETMC();
    /// Starts or extends auto tap for `sec` seconds (5 taps a second).
    void toAUTOTAP(int sec);
    /// Clears every cell's pending twins.
    void resetTempData();
    /// Applies the game state's field level to the field view when it changed.
    void checkFieldLv();
    /// Recounts claimable missions; true when the count rose.
    bool missionChecker();
    /// Claims the population mission when cleared; true when it did.
    bool checkJinkouMission();
    /// Shows and plays the mission button's markers.
    void playNotifyMC();
    /// Hides and stops the mission button's markers.
    void stopNotifyMC();

    // ---- HUD tap handlers (GameSceneHud.cpp; each only sets its latch) ----
    void _categoly_btn(rt::MouseEvent& e);
    void _setti_btn(rt::MouseEvent& e);
    void _setti_cancel_btn(rt::MouseEvent& e);
    void _tel_btn(rt::MouseEvent& e);
    void _view_btn(rt::MouseEvent& e);
    void _douga_btn(rt::MouseEvent& e);
    void _list_btn(rt::MouseEvent& e);
    void _plus_btn(rt::MouseEvent& e);
    void _minus_btn(rt::MouseEvent& e);
    /// Opens the in-house app wall at once.
    void _jisya_app_btn(rt::MouseEvent& e);
    void _mission_btn(rt::MouseEvent& e);
    void _news_shutdown(rt::MouseEvent& e);

    // ---- pop-up queue (GameScenePopups.cpp) ----
    /// Steps every created pop-up in the fixed order; true when one holds the screen.
    bool pop_loop();
    /// Opens at most one automatic pop-up; true when it did or took the frame.
    bool popUpOpenCheck();
    /// Creators: create on first use into `popContainer`, raise to the top, open.
    void callExtendPop(int nowLv);
    void callHouchiPop(double money, double jinkou, double hyouban, double income, bool skip = false);
    void callLinePop();
    void callSkipPop();
    void callGetPop(int categoly, int pattern);
    void callNewRecoPop(double before, double bairitsu);
    void callHowtoPop();
    void callKakuninPop();
    void callTelMenu();
    void callNoticePop();
    void callRewardPop();
    void callMissionPop();
    void callLvupPop(int cityLv);
    void callCheckPop(double cost, double income, double jinkou, double hyouban, int ticket);
    /// The creation rule of the pop-ups: created on first use into `popContainer`, raised to its top.
    template <class P, class... Args>
    P& popUp(std::shared_ptr<P>& member, Args&&... args);
    /// The placement confirmation's yes: pays the pending totals and commits, or refuses when the money
    /// or the tickets no longer cover them; true when it committed.
    bool commitPlacement();

    // ---- field and list mode, cell menu (GameSceneField.cpp) ----
    /// The field-mode step; true when it consumed the frame.
    bool MODE_FIELD_LOOP();
    /// The list-mode step; true when it consumed the frame.
    bool MODE_LIST_LOOP();
    /// Applies the cell menu's requests; true when it consumed the frame.
    bool CELL_MENU_LOOP();
    /// Opens the cell menu on a cell.
    void toOpenCellMenu(int celly, int cellx);
    /// Closes the cell menu when open.
    void toCellMenuClose();
    /// Completion of the "Ticket" rewarded video: "finished" latches the payout.
    void watchedVideo(const std::string& result);
    /// Field step: a tap on the mayor's house pays, on a building completes it or glides to it; true
    /// when it took the frame.
    bool fieldTap();
    /// Plays the next tap effect centred on `at`.
    void playTappingEffect(const rt::DisplayObject& at);
    /// Opens the build catalogue of a category (ends a move first).
    void openCategolyMenu(int categoly);
    /// The catalogue's chosen pattern, then its close request.
    void categolyMenuResults();
    /// Clears the building led at (celly, cellx), with explosion and sound when asked; a move of it
    /// ends first. False, and nothing done, when the cell holds no building of a known kind.
    bool demolish(int celly, int cellx, bool withEffect);
    /// Ends a move in progress.
    void cancelMove();
    /// Plays a sound effect.
    void playSE(const char* name);

    // ---- airships, zoom, camera glide, event news (GameSceneCamera.cpp) ----
    /// Field step: the airship spawn clock.
    void airshipSpawn_loop();
    /// The spawn clock's start at construction: a random 1..20, so that the first check comes after
    /// 980 to 999 field steps.
    static int firstSpawnCount();
    /// Moves the flying airships.
    void airship_loop();
    /// Starts an airship of kind 1 or 2.
    void toAirshipStart(int shurui);
    /// Press handler of both airships.
    void _touchShip(rt::MouseEvent& e);
    /// Field step: grants the reward of a tapped airship.
    void airshipReward();
    /// Starts a button zoom towards `nextScale`.
    void toAutoZoom(double nextScale);
    /// Field step: one step of a running button zoom.
    void autoZoom_loop();
    /// Starts a camera glide bringing a cell under the cell menu at `scale`.
    void setMoveAssist(int celly, int cellx, double scale);
    /// Field step: one step of a running camera glide.
    void moveAssist_loop();
    /// Shows an event news line.
    void toSpecialNews(const std::string& newsTxt);

    // ---- construction editing (GameSceneEdit.cpp) ----
    /// The editing step of every field frame; true ends the field step busy.
    bool edit_loop();
    /// Field step: writes an accepted placement into the pending twins; true when it did.
    bool writePutObject();
    /// Field step: the cancel button (drops every pending placement, closes the catalogue).
    void toSettiCancel();
    /// Field step: paces the unlock check; true when a kind was unlocked.
    bool kaihouCheck_loop();
    /// Recounts the pending buildings and their totals.
    void tempParams();
    /// Rewrites the placement status panels.
    void statusMC_reload();
    /// Marks and shows the effect area of a special building led at (celly, cellx).
    void playAroundRED(int pattern, int celly, int cellx);
    /// Clears every effect-area mark and red display.
    void stopAllRED();
    /// Footprint test of a kind led at (celly, cellx); cells of `throughCell`'s building count as free.
    bool checkCanPut(int categoly, int pattern, int celly, int cellx, const CellData* throughCell = nullptr);
    /// Clears the building led at (celly, cellx).
    void deleteCellData(int celly, int cellx);
    /// Ends a move without moving; does nothing while no move is in progress, so the field concern
    /// calls it whenever the field mode is left (list, festival).
    void toIdouCancel();
    /// Ranks up the building led at (celly, cellx).
    void toRankup(int celly, int cellx);
    /// Completes the building led at (celly, cellx).
    void toCompleteCell(int celly, int cellx);
    /// The unlock check; true when a pattern was unlocked.
    bool checkObjectKaihou();
    /// The edit state.
    int EDIT_STATUS() const { return _EDIT_STATUS; }
    /// Stores the edit state; any value but 0 sends the guide's inner clip to its frame.
    void setEDIT_STATUS(int value);

    // ---- commit and placement switches (GameSceneCommit.cpp) ----
    /// Turns every pending placement into a building.
    void writeFieldData();
    /// Recounts the special patterns in use into `usingArray`.
    void checkUsingSpecials();
    /// Demolishes every building but the mayor's house.
    void toFieldAllClear();
    /// The decide, cancel and placement-status switches.
    void setti_btn_statusReload();
    /// Has no effect.
    void setticost_reload();

    // ---- festival (GameSceneFestival.cpp) ----
    /// Registers the festival layer's class for the art (called by `registerArt`).
    static void registerFestivalArt();
    /// Binds the editor-placed festival layer (construction).
    void bindFestivalLayer();
    /// Starts the festival layer and its music.
    void toFestival();
    /// The festival-mode step; always true.
    bool MODE_FESTA_LOOP();
    /// The cool-down test; true when a festival can start.
    bool checkFesStatus();
    /// Switches the festival and standby buttons.
    void fes_btn_statsCheck();
    /// Field step: the standby button's skip offer; true when it took the frame.
    bool fesStandby_loop();
    /// Pop-up queue entry of the festival-skip dialog: steps it, then applies its answer once it has
    /// closed; true while it holds the screen.
    bool fesSkip_loop();
    void _fes_btn(rt::MouseEvent& e);
    void _fes_standby_btn(rt::MouseEvent& e);

    // ---- tutorial (GameSceneTutorial.cpp) ----
    /// Construction: creates the tutorial layer on a first run.
    void createTutorialLayer();
    /// `_start`: raises and starts the tutorial layer.
    void startTutorial();
    /// First entry of the pop-up queue: steps the tutorial; true while it holds the screen.
    bool tutorial_loop();

    // ---- application and game state ----
    Main* main = nullptr;
    Savedata* savedata = nullptr;
    /// The city grid of the game state.
    FieldGrid* FIELD_DB = nullptr;
    /// Column and row limits of the highest field level.
    int MAX_X = 0, MAX_Y = 0;

    // ---- children placed in the editor ----
    /// Background; its `bg` is the backdrop; holds the clouds, field view, airships and firework.
    std::shared_ptr<rt::MovieClip> haikei;
    /// The HUD.
    std::shared_ptr<rt::MovieClip> interfaces;
    /// Decoration above the HUD.
    std::shared_ptr<rt::MovieClip> interface_over;
    /// Decoration behind the footer.
    std::shared_ptr<rt::MovieClip> footer_dummy;
    /// The status bar.
    std::shared_ptr<LvStatusMC> lvStatusMC;
    /// The building list screen.
    std::shared_ptr<List_pop> list_pop;
    /// The festival layer.
    std::shared_ptr<Festival_Layer> festivalLayer;
    /// The pop-up layer.
    std::shared_ptr<rt::MovieClip> popContainer;
    /// The layer of the three tap effects.
    std::shared_ptr<rt::MovieClip> tapObjContainer;

    // ---- the 21 HUD children ----
    std::shared_ptr<CellMenu> cell_menu;
    std::shared_ptr<rt::MovieClip> plus_btn, minus_btn, jisya_app_btn, percentageMC, view_btn, douga_btn;
    std::shared_ptr<rt::MovieClip> spStatusMC, statusMC, setti_btn, setti_cancel_btn, haichiMC;
    std::shared_ptr<rt::MovieClip> fukidashiMC, help_fukidashiMC;
    /// Wrapper of the build catalogue.
    std::shared_ptr<rt::MovieClip> categoly_menu;
    std::shared_ptr<rt::MovieClip> footer, tel_btn, list_btn, fes_btn, fes_standby_btn, newsMC;
    /// The build catalogue, child `_in` of `categoly_menu`.
    std::shared_ptr<CategolyMenu> categolyMenu;

    // ---- core (frame loop, tap effects) ----
    int MODE = 0;
    /// This frame's verdict: covered by an ad, or consumed by the dispatcher.
    bool busy = false;
    std::shared_ptr<CityField> myField;
    std::unique_ptr<MyMultiDraggable> zoomHandler;
    std::vector<std::shared_ptr<CloudMC>> bgClouds;
    /// The floating tap effects (art "TappingMC").
    std::vector<std::shared_ptr<rt::MovieClip>> tappingMCs;
    int tappingItr = 0;
    std::shared_ptr<CellMC> shichoCell;
    double TAP_VALUE = 0;
    double memento_tap_val = 0;
    /// Runtime milliseconds when the static interstitial was first seen; 0 while it is not shown.
    double interAdStartTime = 0;
    int loginCheckCnt = 11980;
    int time_reload_cnt = 0;
    int reload_cnt = 0;
    int fieldUpDataFlg = 0;
    int missionCheckFlg = 0;
    int watchedFlg = 0;
    int lvupAfterFlg = 0;
    int autoTapFlg = 0, autoTapCount = 0;
    int auto_span = 4, span_cnt = 0;
    int tutorialFlg = 0;
    std::shared_ptr<TutorialLayer> tutorialLayer;
    int news_cnt = 0, newsViewFlg = 0, newsCloseFlg = 0;

    // ---- pop-up queue ----
    int yudoFlg = 0, yudoEndFlg = 0, autoMissionViewFlg = 0, fukidashiStatusFlg = 0;
    int jinkou_check_loop_cnt = 0;
    int memento_missionCompdNUM = 0;
    std::shared_ptr<Review_yudo_pop> review_yudo_pop;
    std::shared_ptr<Extend_pop> extend_pop;
    std::shared_ptr<Houchi_pop> houchi_pop;
    std::shared_ptr<LinePop> line_pop;
    std::shared_ptr<Skip_pop> skip_pop;
    std::shared_ptr<Get_pop> get_pop;
    std::shared_ptr<NewRecord_pop> newreco_pop;
    std::shared_ptr<Howto_pop> howto_pop;
    std::shared_ptr<Kakunin_pop> kakunin_pop;
    std::shared_ptr<TelMenu_pop> telmenu_pop;
    std::shared_ptr<Notice_pop> notice_pop;
    std::shared_ptr<Reward_pop> reward_pop;
    std::shared_ptr<Mission_pop> mission_pop;
    std::shared_ptr<Lvup_pop> lvup_pop;
    std::shared_ptr<Check_pop> check_pop;

    // ---- modes and slide ----
    /// 0 none, 1 sliding to the list, 2 sliding back to the field.
    int excFlg = 0;

    // ---- field mode, camera and airships ----
    double view_center_scale = 1.3;
    int moveAssistFlg = 0;
    int loop_num = 0, loop_cnt = 0;
    double vx = 0, vy = 0, vs = 0;
    rt::Point assist_pt;
    /// The glide target's origin in the field's coordinates while gliding.
    std::optional<rt::Point> assistLocal;
    int menuStartX = 0, menuStartY = 0;
    int autoZoomFlg = 0;
    double goalScale = 1;
    int airship_hassei_cnt = firstSpawnCount();
    int airship_hassei_time = 50;
    double ship_hassei_coolTime = 600000;
    std::shared_ptr<rt::MovieClip> airship1, airship2;
    int airship1StartFlg = 0, airship2StartFlg = 0;
    int touchAirShipFlg = 0;
    std::shared_ptr<PreRenderEffectMC> orangeFirework;

    // ---- construction editing ----
    int putCategolyNo = 0, putPatternNo = 0;
    int putx = 0, puty = 0;
    int putObjFlg = 0;
    int writingFlg = 0;
    double totalSettiCost = 0, totalSettiTicket = 0, totalSettiIncome = 0, totalSettiJinkou = 0, totalSettiHyouban = 0;
    int _EDIT_STATUS = 0;
    int idouTargetX = 0, idouTargetY = 0;
    int viewCategolyFlg = 0;
    int kaihouCheckFlg = 0, kaihouCheckDelayCnt = 0;
    /// Per special pattern (index 1..n), 1 when one stands or is pending; empty until the first count.
    std::vector<int> usingArray;
    double ZEISHU_BONUS = 1, JINKOU_BONUS = 1;

    // ---- HUD and festival ----
    double ADD_MONEY_PERSEC = 0;
    double TOTAL_JINKOU = 0;
    double TAP_BONUS = 1;
    int fieldLv = 0, memento_applyFieldLv = 0;
    double memento_percent = 0;
    double money_log = -999;
    int douga_standbyFlg = -1;
    int memento_nokori_sec = -999;
    int setti_statsFlg = 0, setti_c_statsFlg = 0, setti_st_statsFlg = 0;
    int changeVisFlg = 0;
    int festaStandbyCompFlg = 0, fesBtnVisFlg = 0, fesCoolSkipFlg = 0, fesAutoCloseCnt = 0;
    std::unique_ptr<TextReplace> fes_timeRp1, baisokuRp, cmNokoriRp, cmNokoriRp2;

    // ---- request latches of the HUD ----
    int categolyMenuFlg = 0, telTapFlg = 0, decideFlg = 0, setti_cancelFlg = 0, view_defFlg = 0;
    int douga_viewFlg = 0, listFlg = 0, buttonZoomFlg = 0, missionBtnFlg = 0, festaFlg = 0, fes_stb_btnFlg = 0;

private:
    void registerLoop();
    void unregisterLoop();
    void listenGem();
    void unlistenGem();
    void bindChildren();
    void commitFieldChange();
    /// True while a pending placement is not yet a building (the catalogue is still open on it).
    bool hasUnbuiltPlacement() const;

    rt::EventDispatcher::ListenerId loopId_ = 0;
    rt::EventDispatcher::ListenerId gemId_ = 0;
    std::weak_ptr<Savedata> gemSource_;  // the game state that holds the "gem" listener
    /// Every deferred callback of the scene (taps, video completions) holds a token of this.
    rt::Lifetime life_;
};

}  // namespace city

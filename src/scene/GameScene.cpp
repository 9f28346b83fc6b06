/*
 * Builds the city screen from its art, then drives it one frame at a time. The constructor binds
 * the child clips before it touches them and sets up the city view; _start adds the pan and zoom
 * controller, the input and the music. From then on play_loop advances the economy, lets my_loop
 * decide what may act, and has commitFieldChange save and redraw a changed city. These steps talk
 * through integer flags that one step sets and a later one clears, so their order within a frame
 * matters.
 */
#include "scene/GameScene.h"

#include "ads/AdManager.h"
#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/MyGameEvent.h"
#include "app/MyUtil.h"
#include "app/TextReplace.h"
#include "app/Utility.h"
#include "field/BitmapDataMaster.h"
#include "field/CellMC.h"
#include "field/CityField.h"
#include "field/CloudMC.h"
#include "field/PreRenderEffectMC.h"
#include "field/xd/MyMultiDraggable.h"
#include "menus/CategolyMenu.h"
#include "menus/CellMenu.h"
#include "menus/List_pop.h"
#include "menus/LvStatusMC.h"
#include "menus/Reward_pop.h"
#include "rules/CellData.h"
#include "rules/FieldGrid.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/ClipLibrary.h"
#include "runtime/Clock.h"
#include "runtime/TextField.h"
#include "sound/SoundMaster.h"
#include "storage/BaseSharedObject.h"

namespace city {

namespace {
// Runs in the base-class initializer, before any member exists. The classes must be registered
// first, because the art is instantiated from this init and would otherwise get plain clips for
// the typed children.
rt::ClipInit sceneArt() {
    GameScene::registerArt();
    auto lib = rt::ClipLibrary::current();
    return lib ? lib->initFor(GameScene::CLASS_NAME) : rt::ClipInit{};
}

/// A child that takes touches itself while its own children do not.
void singleTarget(rt::MovieClip& mc) {
    mc.setMouseEnabled(true);
    mc.setMouseChildren(false);
}

/// Hidden and stopped, with every clip inside; no touches.
void parked(rt::MovieClip& mc) {
    mc.setVisible(false);
    Utility::toAllStop(mc);
    Utility::toEnabled(mc);
}
}  // namespace

void GameScene::registerArt() {
    static bool done = false;
    if (done) return;
    done = true;
    CategolyMenu::registerArt();
    CellMenu::registerArt();
    rt::ClipLibrary::registerClass<List_pop>(List_pop::ASSET);
    // The status bar needs a factory because its constructor takes the application and the save
    // data. Both are looked up when the clip is created, not at registration, and either may be
    // null.
    rt::ClipLibrary::registerClass(LvStatusMC::ASSET, [](const rt::ClipInit& init) -> std::shared_ptr<rt::MovieClip> {
        Main* app = Main::getInstance();
        return std::make_shared<LvStatusMC>(init, app, app ? app->savedata.get() : nullptr);
    });
    registerFestivalArt();
}

void GameScene::toCacheAsBitmap(rt::DisplayObject& target) {
    target.setCacheAsBitmap(true);
}

GameScene::GameScene() : rt::MovieClip(sceneArt()) {
    main = Main::getInstance();
    // A borrowed raw pointer, as is FIELD_DB below: Main holds the save data, and the grid lives
    // inside it.
    if (main) savedata = main->savedata.get();
    MODE = MODE_FIELD;
    Pro* pro = main ? main->pro.get() : nullptr;

    // Must come before everything below, which dereferences the bound clips without a null check.
    bindChildren();
    if (lvStatusMC && lvStatusMC->_in)
        baisokuRp = std::make_unique<TextReplace>(lvStatusMC->_in->textField("speed_txt"));
    fes_timeRp1 = std::make_unique<TextReplace>(fes_standby_btn->textField("skip_btn.nokori_txt"));

    if (pro) {
        // The limits come from the highest field level, not the city's present one, so they stay
        // fixed as the city grows.
        const int top = pro->fieldLvMasta.FIELD_LV_MAX;
        MAX_Y = pro->fieldLvMasta.getYLimit(top);
        MAX_X = pro->fieldLvMasta.getXLimit(top);
    }
    if (savedata) FIELD_DB = &savedata->FIELD_DB;
    if (main && main->bitmapDataMaster) main->bitmapDataMaster->resetUseFlgs();

    // Touch settings and the states after construction.
    setMouseEnabled(true);
    // Only the container itself stops taking touches; the buttons inside it still receive theirs.
    // The same holds for the pop-up layer, the catalogue wrapper and the footer.
    interfaces->setMouseEnabled(false);
    Utility::toEnabled(*interface_over);
    Utility::toEnabled(*footer_dummy);
    popContainer->setMouseEnabled(false);
    Utility::toEnabled(*tapObjContainer);
    if (auto bg = std::dynamic_pointer_cast<rt::MovieClip>(haikei->child("bg"))) singleTarget(*bg);
    cell_menu->setVisible(false);
    if (list_pop) {  // closed until the list button slides it in
        list_pop->setVisible(false);
        // Moved far to the right as well as hidden, so the slide has a place to start from.
        list_pop->setX(3000);
    }
    for (auto* b : {&plus_btn, &minus_btn, &jisya_app_btn, &view_btn, &douga_btn, &setti_btn, &setti_cancel_btn,
                    &tel_btn, &list_btn, &fes_btn, &fes_standby_btn})
        singleTarget(**b);
    Utility::toEnabled(*percentageMC);
    parked(*douga_btn->clip("useTicketMC"));
    for (auto* p : {&spStatusMC, &statusMC, &haichiMC, &fukidashiMC, &help_fukidashiMC}) parked(**p);
    categoly_menu->setMouseEnabled(false);
    if (categolyMenu) categolyMenu->setMouseEnabled(false);
    footer->setMouseEnabled(false);
    footer->clip("_in")->setMouseEnabled(false);
    for (int i = 1; i <= 4; ++i) singleTarget(*footer->clip("_in.categoly_btn" + std::to_string(i)));
    tel_btn->stop();
    tel_btn->clip("_anim._in")->stop();
    list_btn->stop();
    list_btn->clip("_in")->gotoAndStop(1);
    newsMC->setVisible(false);
    newsMC->stop();
    if (lvStatusMC && lvStatusMC->_in) {
        for (const char* marker : {"mission_btn.notifyMC", "mission_btn.compMC"}) {
            auto m = lvStatusMC->_in->clip(marker);
            m->setVisible(false);
            m->stop();
        }
    }

    // Tall screens: top controls move up, bottom controls down.
    const double half = (pro ? pro->displayDifferHeight : 0) / 2;
    // The extra height is split evenly: a difference of 100 moves these up by 50 and the next
    // group down by 50. Without Pro the shift is 0 and the art's own layout stands.
    for (auto* up : {&plus_btn, &minus_btn, &jisya_app_btn, &percentageMC, &view_btn, &douga_btn, &spStatusMC,
                     &statusMC, &fes_btn, &fes_standby_btn})
        (*up)->setY((*up)->y() - half);
    for (auto* down : {&setti_btn, &setti_cancel_btn, &haichiMC, &fukidashiMC, &help_fukidashiMC, &categoly_menu,
                       &footer, &tel_btn, &list_btn, &newsMC})
        (*down)->setY((*down)->y() + half);
    if (lvStatusMC) lvStatusMC->setY(lvStatusMC->y() - half);
    interface_over->setY(interface_over->y() - half);  // the status bar's shadow goes with it
    footer_dummy->setY(footer_dummy->y() + half);
    toCacheAsBitmap(*footer_dummy);
    fes_standby_btn->gotoAndStop(fes_standby_btn->totalFrames());
    fes_btn->gotoAndStop(fes_btn->totalFrames());
    categoly_menu->setVisible(false);
    setti_btn->setVisible(false);
    setti_cancel_btn->setVisible(false);

    // The tap effects, placed in the scene's coordinates.
    auto lib = rt::ClipLibrary::current();
    // A fixed pool that is created once and reused. Without a library it is filled with empty
    // clips, so code that picks an effect by index still finds one.
    for (int i = 0; i < TAPPING_OBJ_NUM; ++i) {
        auto fx = lib ? lib->create("TappingMC") : std::make_shared<rt::MovieClip>();
        Utility::toEnabled(*fx);
        fx->stop();
        fx->setVisible(false);
        tapObjContainer->addChild(fx);
        tappingMCs.push_back(fx);
    }

    setti_statsFlg = 2;
    cmNokoriRp = std::make_unique<TextReplace>(douga_btn->textField("_btn.nokori_txt"));
    // The list screen may be absent, so this replacer can be built over a null text field.
    cmNokoriRp2 = std::make_unique<TextReplace>(list_pop ? list_pop->textField("douga_btn._btn.nokori_txt") : nullptr);

    for (int i = 0; i < 6; ++i) {
        auto cloud = std::make_shared<CloudMC>();
        Utility::toEnabled(*cloud);
        toCacheAsBitmap(*cloud);
        haikei->addChild(cloud);
        // Alternates between images 1 and 2: clouds 0, 2 and 4 get image 1, clouds 1, 3 and 5 get
        // image 2.
        if (main && main->bitmapDataMaster) cloud->setBitmapData(main->bitmapDataMaster->getCloudImage(i % 2 + 1));
        cloud->setX(MyUtil::xGetRandom(100, 700));
        cloud->setY(MyUtil::xGetRandom(100, 480));
        bgClouds.push_back(cloud);
    }
    if (auto bg = haikei->child("bg")) toCacheAsBitmap(*bg);

    myField = std::make_shared<CityField>();
    // Added after the clouds, so the city is drawn in front of them.
    haikei->addChild(myField);
    myField->setX(320);
    myField->setY(1200);
    myField->setScaleX(1);
    myField->setScaleY(1);

    // The field level is applied and leftover pending placements are cleared before the view is
    // loaded, so the first picture shows only the real city at its proper size.
    checkFieldLv();
    resetTempData();
    myField->reloadViewFieldData(true);
    _allReload();
    gem_reload();
    percentage_check_loop();
    // Taken only after the view has been loaded. commitFieldChange fetches it again after each
    // reload for the same reason.
    shichoCell = myField->shichoCell;

    if (savedata && savedata->getTutorialFlg() == 0) {
        createTutorialLayer();
        tutorialFlg = 1;
    }
    myField->setMouseEnabled(false);  // its cells stay touch targets
    // The stored flag carries over from earlier runs, so a value of 1 marks this step as already
    // finished.
    if (main && main->system_so && main->system_so->data.get("rev_yudoFlg").toInt() == 1) yudoEndFlg = 1;

    for (auto* c : {&plus_btn, &minus_btn, &view_btn, &spStatusMC, &douga_btn, &statusMC, &fes_standby_btn, &setti_btn,
                    &setti_cancel_btn, &percentageMC, &fukidashiMC, &newsMC, &list_btn})
        toCacheAsBitmap(**c);
    for (const char* panel : {"destructMC", "special"})
        if (auto p = cell_menu->child(panel)) toCacheAsBitmap(*p);

    listenGem();
    // Comes last so that it also stops the clips created and attached above.
    Utility::toAllStop(*this);
}

// The gem listener sits on the save data, which can outlive the scene, so it has to be taken off
// here. The controller works on the field and the background and is detached while both still
// exist.
GameScene::~GameScene() {
    unregisterLoop();
    unlistenGem();
    if (zoomHandler) zoomHandler->_remove();
}

void GameScene::bindChildren() {
    auto part = [this](const char* name) {
        auto mc = clip(name);  // a logged empty stand-in when the art lacks it
        if (!mc->parent()) mc->setName(name);
        return mc;
    };
    haikei = part("haikei");
    if (!haikei->parent()) addChild(haikei);  // without the art the field still gets its layer
    interfaces = part("interfaces");
    interface_over = part("interface_over");
    footer_dummy = part("footer_dummy");
    // A cast lookup yields null when the art lacks the child or has another class there. That is
    // why lvStatusMC, list_pop and categolyMenu are tested before use, while clips from part and
    // hud are not.
    lvStatusMC = std::dynamic_pointer_cast<LvStatusMC>(findChild("lvStatusMC"));
    list_pop = std::dynamic_pointer_cast<List_pop>(findChild("list_pop"));
    popContainer = part("popContainer");
    tapObjContainer = part("tapObjContainer");
    if (!tapObjContainer->parent()) addChild(tapObjContainer);
    bindFestivalLayer();

    auto hud = [this](const char* name) { return interfaces->clip(name); };
    cell_menu = std::dynamic_pointer_cast<CellMenu>(interfaces->findChild("cell_menu"));
    if (!cell_menu) cell_menu = CellMenu::create();  // a menu over no art keeps every caller simple
    plus_btn = hud("plus_btn");
    minus_btn = hud("minus_btn");
    jisya_app_btn = hud("jisya_app_btn");
    percentageMC = hud("percentageMC");
    view_btn = hud("view_btn");
    douga_btn = hud("douga_btn");
    spStatusMC = hud("spStatusMC");
    statusMC = hud("statusMC");
    setti_btn = hud("setti_btn");
    setti_cancel_btn = hud("setti_cancel_btn");
    haichiMC = hud("haichiMC");
    fukidashiMC = hud("fukidashiMC");
    help_fukidashiMC = hud("help_fukidashiMC");
    categoly_menu = hud("categoly_menu");
    categolyMenu = std::dynamic_pointer_cast<CategolyMenu>(categoly_menu->findChild("_in"));
    footer = hud("footer");
    tel_btn = hud("tel_btn");
    list_btn = hud("list_btn");
    fes_btn = hud("fes_btn");
    fes_standby_btn = hud("fes_standby_btn");
    newsMC = hud("newsMC");
}

void GameScene::registerLoop() {
    // An id of 0 means not registered. The test keeps repeated calls from stepping the scene twice
    // per frame.
    if (!loopId_)
        loopId_ = addEventListener(
            rt::Event::ENTER_FRAME, [this](rt::Event&) { play_loop(); }, 0, false, life_.token());
}

void GameScene::unregisterLoop() {
    if (loopId_) removeEventListener(loopId_);
    loopId_ = 0;
}

void GameScene::listenGem() {
    if (gemId_ || !savedata || !main) return;
    // Remembered weakly, so that unlistenGem can reach the same object later without keeping it
    // alive.
    gemSource_ = main->savedata;
    gemId_ = savedata->addEventListener(
        MyGameEvent::GEM, [this](rt::Event&) { gem_reload(); }, 0, false, life_.token());
}

void GameScene::unlistenGem() {
    // The game state may already be gone (a scene held past the application's end).
    if (auto source = gemSource_.lock(); source && gemId_) source->removeEventListener(gemId_);
    gemId_ = 0;
    gemSource_.reset();
}

void GameScene::_start() {
    const double d = main && main->pro ? main->pro->displayDifferHeight : 0;
    // The visible band grows at both ends on tall screens: a difference of 0 gives 150 to 760, a
    // difference of 100 gives 100 to 810.
    const int top = static_cast<int>(150 - d / 2), bottom = static_cast<int>(760 + d / 2);
    // Created once; a further call keeps the existing controller along with its scale and limits.
    if (myField && !zoomHandler) {
        zoomHandler = std::make_unique<MyMultiDraggable>(myField, haikei);
        zoomHandler->setViewArea(top, bottom, 0, 640);
        zoomHandler->isOverMovingBoundAnimation = false;
        zoomHandler->setScaleLimit(0.6, 3);
        zoomHandler->_start();
    }
    if (savedata && savedata->chudanFlg > 0) savedata->_active();
    if (main && main->soundMaster && savedata) main->soundMaster->playGameBGM(savedata->getBgmNo());
    addEvents();
    if (main && main->adManager) main->adManager->showFooter();
    // The festival buttons and the countdown are right from the first frame, not a second later.
    checkFesStatus();
    // During the tutorial the login bonus and the mission checks of this start are skipped. The
    // periodic login check in play_loop still runs.
    if (tutorialFlg == 1) {
        startTutorial();
        return;
    }
    if (savedata) savedata->checkLoginBonus();
    // Three outcomes: a risen count shows the markers and requests the mission view, a count of
    // zero hides them, and an unchanged count above zero leaves them as they are.
    if (missionChecker()) {
        autoMissionViewFlg = 1;
        playNotifyMC();
    } else if (memento_missionCompdNUM == 0) {
        stopNotifyMC();
    }
    if (checkJinkouMission()) _allReload();
}

void GameScene::play_loop() {
    busy = false;
    // Counted on ad-covered frames too, so a check that falls due under an ad runs on the first
    // uncovered frame.
    ++loginCheckCnt;
    AdManager* ads = main ? main->adManager.get() : nullptr;
    if (ads && ads->_is_disp_interAdMC()) {
        busy = true;
        if (interAdStartTime == 0) interAdStartTime = static_cast<double>(rt::getTimer());
    } else {
        interAdStartTime = 0;
    }
    // This cover blocks the screen but does not start the interstitial clock, so the economy ticks
    // under it without the cap.
    if (ads && ads->_is_disp_jishaZengamen()) busy = true;

    // The city keeps earning under the static interstitial only for as long as the offline cap.
    bool changed = false;
    if (savedata) {
        // Elapsed time is cut to whole seconds. With a cap of 3600, 3,599,999 ms still ticks and
        // 3,600,000 ms switches to holdTick.
        const bool tick = interAdStartTime == 0 ||
                          static_cast<int64_t>((static_cast<double>(rt::getTimer()) - interAdStartTime) / 1000) <
                              savedata->getMaxHouchiSec();
        changed = tick ? savedata->play_loop() : savedata->holdTick();
    }
    // Nothing below runs under an ad, including the clearing of the touch latches at the end. The
    // quiet time before a news line starts over.
    if (busy) {
        news_cnt = 0;
        return;
    }

    if (++time_reload_cnt >= Pro::FRAME_RATE) {
        time_reload_cnt = 0;
        douga_nokori_reload();
        checkFesStatus();
    }
    // A consumed frame does not return here: news, auto tap, commit and the reloads also run while
    // a pop-up holds the screen.
    busy = my_loop();
    if (zoomHandler) zoomHandler->flgReset();
    news_loop();

    statusMC_loop();
    autoTap_loop();
    fes_btn_statsCheck();
    if (orangeFirework) orangeFirework->play_loop();
    if (categolyMenu && categolyMenu->startFlg == 1) categolyMenu->setSentakuchu(putPatternNo);

    // Placed after the dispatcher, so a change flagged during this frame is saved and shown in the
    // same frame.
    commitFieldChange();
    if (changed) missionCheckFlg = 1;
    if (++reload_cnt >= 10) {
        reload_cnt = 0;
        _allReload();
    }
    // The counter starts at 11980, so the first check falls due on the 20th frame, and later ones
    // 12000 frames apart.
    if (loginCheckCnt >= LOGIN_CHECK_SPAN) {
        loginCheckCnt = 0;
        if (savedata && savedata->checkLoginBonus()) missionCheckFlg = 1;
    }

    // Taps that no step used this frame are dropped here, so they cannot fire later in another
    // mode.
    categolyMenuFlg = 0;
    if (myField) {
        myField->touchX = 0;
        myField->touchY = 0;
    }
    telTapFlg = 0;
}

void GameScene::commitFieldChange() {
    if (fieldUpDataFlg != 1 || !savedata) return;
    // Cleared before the work, so a change flagged by one of the calls below is kept for the next
    // frame.
    fieldUpDataFlg = 0;
    savedata->writeFieldData();
    savedata->_save("フィールドオブジェクト情報を更新しました");
    // A change that is not the placement's own commit (a building completing by itself while the
    // catalogue is open) keeps the placements still pending: the player still sees and pays for them.
    const bool pending = hasUnbuiltPlacement();
    // The pending test has to be made before this reset, which wipes the very values it reads.
    if (!pending) resetTempData();
    if (myField) {
        myField->reloadViewFieldData();
        shichoCell = myField->shichoCell;
    }
    _allReload();
    // Open menus still show the city from before the change and are refreshed in place rather than
    // closed.
    if (cell_menu->startFlg == 1) cell_menu->_reload();
    if (list_pop && list_pop->startFlg == 1) {
        list_pop->_categolyReload();
        list_pop->update();
    }
    missionCheckFlg = 1;
    kaihouCheckFlg = 0;
    if (pending) {
        tempParams();  // the totals and effect areas of what is still pending, against the new city
    } else {
        stopAllRED();
        checkUsingSpecials();
    }
    // The HUD was just reloaded, so the ten-frame countdown to the next full reload starts again.
    reload_cnt = 0;
}

bool GameScene::hasUnbuiltPlacement() const {
    if (!FIELD_DB) return false;
    // Rows and columns count from 1 and both limits are included. A cell with tempCategoly 2 and
    // categoly 0 is pending; with both at 2 it is already a building and does not count.
    for (int row = 1; row <= FIELD_DB->LIM_Y(); ++row)
        for (int col = 1; col <= FIELD_DB->LIM_X(); ++col)
            if (const CellData* c = FIELD_DB->at(row, col); c && c->tempCategoly != 0 && c->categoly() == 0)
                return true;
    return false;
}

bool GameScene::my_loop() {
    AdManager* ads = main ? main->adManager.get() : nullptr;
    // Returning before the payout below means a finished video is rewarded only once its ad has
    // left the screen.
    if (ads && (ads->_is_disp_interAdMC() || ads->_is_disp_jishaWall() || ads->isPlayingVideoAd())) return true;

    // The time stamp, the tickets and the view count are written and saved together, then the
    // dialog and countdown are updated. Clearing the flag at the end makes one video pay once.
    if (watchedFlg == 1 && savedata) {
        savedata->setRewardMovieTimeStampGEM(static_cast<double>(rt::wallTimeMs()));
        savedata->gem(savedata->gem() + Pro::CM_REWARD_TICKET_NUM);
        savedata->setCmViewCount(savedata->getCmViewCount() + 1);
        savedata->_save("動画を閲覧しリワードを付与した");
        if (reward_pop) reward_pop->after_start();
        douga_nokori_reload();
        watchedFlg = 0;
    }

    if (pop_loop()) return true;

    // Steps 1 to 3 each consume a frame: the first opens the extension pop-up, the others only
    // wait. As pop_loop runs earlier and returns while a pop-up holds the screen, the waiting
    // frames pass after it closes.
    switch (lvupAfterFlg) {
        case 1:
            lvupAfterFlg = 2;
            callExtendPop(savedata ? savedata->CITY_LV : 0);
            return true;
        case 2:
            lvupAfterFlg = 3;
            return true;
        case 3:
            lvupAfterFlg = 0;
            return true;
        default:
            break;
    }

    cloud_loop();
    percentage_check_loop();

    if (list_pop) {
        list_pop->play_loop();
        // The list reports its end once. The zoom buttons get their normal look back, and a cell
        // menu left open is closed.
        if (list_pop->endFlg == 1) {
            list_pop->endFlg = 0;
            if (main && main->myClickManager) {
                Pro::toButtonNormal(*main->myClickManager, plus_btn.get());
                Pro::toButtonNormal(*main->myClickManager, minus_btn.get());
            }
            toCellMenuClose();
        }
        // The list screen's video button asks for the same dialog as the field's.
        if (list_pop->douga_viewFlg == 1) {
            list_pop->douga_viewFlg = 0;
            douga_viewFlg = 1;
        }
    }

    if (popUpOpenCheck()) return true;

    // While the slide moves no mode loop runs, so neither screen reacts halfway, yet the frame is
    // not reported as consumed.
    if (!exchange_loop()) {
        bool consumed = false;
        if (MODE == MODE_FIELD)
            consumed = MODE_FIELD_LOOP();
        else if (MODE == MODE_FESTA)
            consumed = MODE_FESTA_LOOP();
        else if (MODE == MODE_LIST)
            consumed = MODE_LIST_LOOP();
        if (consumed) return true;
    }
    return false;
}

void GameScene::autoTap_loop() {
    if (autoTapFlg != 1) return;
    // With a span of 4, three frames only count and the fourth pays.
    if (++span_cnt < auto_span) return;
    span_cnt = 0;
    --autoTapCount;
    // The money is paid in every mode; the animation is played only where the house can be seen.
    if (savedata) savedata->money(savedata->money() + TAP_VALUE);
    if (MODE == MODE_FIELD && shichoCell) {
        shichoCell->playTouchAnimation();
        playTappingEffect(*shichoCell);
    }
    // The last tap is paid before the count reaches 0, so a count of 5 gives exactly five
    // payments.
    if (autoTapCount <= 0) autoTapFlg = 0;
}

void GameScene::reloadTAPVAL() {
    // Avoids rewriting the texts on each reload. Both values start at 0, so nothing is written
    // until the tap value first differs from 0.
    if (TAP_VALUE == memento_tap_val) return;
    memento_tap_val = TAP_VALUE;
    const std::string text = main && main->pro ? main->pro->getMoneyRounds(TAP_VALUE) : "";
    for (auto& fx : tappingMCs) {
        fx->textField("_in.in_txt")->setText(text);
        fx->textField("_in.in2_txt")->setText(text);
    }
}

}  // namespace city

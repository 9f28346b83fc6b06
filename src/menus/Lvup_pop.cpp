/*
 * Steps the level-up ceremony through numbered stages. `_start` fills both clips with the level's
 * texts and house picture and enters stage 1; from there `play_loop` moves the stage forward,
 * mostly by comparing a clip's current frame with its labels. The tap handlers do not change the
 * stage: they set a latch that the next step reads and then clears, so a tap counts only while a
 * stage waits for it. The last stage runs `_stop`, which raises `endFlg` for the owner.
 */
#include "menus/Lvup_pop.h"

#include "app/Main.h"
#include "app/MainShori.h"
#include "app/MyClickManager.h"
#include "app/TextReplace.h"
#include "app/Utility.h"
#include "field/BitmapDataMaster.h"
#include "rules/BasicMission.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/Bitmap.h"
#include "runtime/ClipLibrary.h"
#include "runtime/TextField.h"
#include "services/MyShare.h"
#include "sound/SoundMaster.h"

namespace city {

namespace {
/// The frame of a clip's label by position (0 = first), or its last frame when it has fewer labels.
int labelFrame(const rt::MovieClip& mc, size_t index) {
    // Falling back to the last frame keeps the stage tests reachable: a clip without the label
    // moves on when it ends.
    const auto& labels = mc.currentLabels();
    return index < labels.size() ? labels[index].frame : mc.totalFrames();
}
std::string objName(int i) {
    return "obj" + std::to_string(i);
}
/// The room between the city-name panel and the tap-income panel that the house may take in height;
/// a grander house is shown smaller so that it stays between them.
constexpr double kHouseRoom = 300;
}  // namespace

std::shared_ptr<Lvup_pop> Lvup_pop::create() {
    return rt::ClipLibrary::current()->make<Lvup_pop>(ASSET);
}

Lvup_pop::Lvup_pop(const rt::ClipInit& init) : Base_pop(init, "Lvup_pop") {
    setDummySprite();
    startMC = clip("startMC");
    afterMC = clip("afterMC");
    jokenRp = std::make_unique<TextReplace>(startMC->textField("tasseiMC.tassei_txt"));
    cityNameRp = std::make_unique<TextReplace>(afterMC->textField("announceMC.announce_txt"));
    afterMC->clip("announceMC.tel_icon")->stop();
    startMC->stop();
    afterMC->stop();
    startMC->setMouseChildren(false);
    auto holder = afterMC->clip("sichoContainer");
    // Emptied first so that the bitmap added below is the container's only child. It starts
    // without a picture; `_start` sets one on each opening.
    Utility::removeChildAll(*holder);
    sichoBmp = std::make_shared<rt::Bitmap>(nullptr, Main::BITMAP_SMOOTHING);
    holder->addChild(sichoBmp);
    Utility::toAllStop(*startMC->clip("claps"));
    auto light = startMC->clip("lightMC");
    Utility::toAllStop(*light);
    light->setVisible(false);
}

Lvup_pop::~Lvup_pop() = default;

std::string Lvup_pop::shareText() const {
    return "街が" + NEXT_CITY_NAME + "になりました！";
}

void Lvup_pop::_start(int cityLv) {
    to_start();
    viewLv = cityLv;
    addEvents();

    if (main && main->pro) {
        const Pro& pro = *main->pro;
        // The population and the old name both belong to the level before: opening for level 3
        // asks for condition 2, name 2 as BEFORE and name 3 as AFTER.
        const double reached = pro.JinkouMission ? pro.JinkouMission->getJoken(viewLv - 1) : 0;
        jokenRp->replace({{"NNNN", Pro::getAboutStringJP(reached, 1)}});
        // Kept in a member because `shareText` needs it later, when the share button is tapped.
        NEXT_CITY_NAME = pro.capitalRankMasta.getName(viewLv);
        cityNameRp->replace({{"BEFORE", pro.capitalRankMasta.getName(viewLv - 1)}, {"AFTER", NEXT_CITY_NAME}});
        const double tap = savedata ? savedata->HOUSE_TAP_VALUE : 0;
        afterMC->textField("tapValMC.value_txt")->setHtmlText(pro.getMoneyRounds(tap, true));
    }

    startMC->setVisible(true);
    startMC->gotoAndPlay(2);
    Utility::toAllPlay(*startMC);
    // The hands stay hidden until the opening clip reaches its first label, where `play_loop`
    // shows them.
    startMC->clip("claps")->setVisible(false);
    afterMC->setVisible(false);
    afterMC->gotoAndStop(1);
    afterMC->clip("announceMC.tel_icon")->gotoAndPlay("upFrame");
    afterMC->clip("titleMC")->gotoAndStop(viewLv);
    statusFlg = 1;
    // Both latches must be reset here, since the step that ends stage 7 returns before clearing
    // them.
    tapstartFlg = 0;
    tapafterFlg = 0;
    if (main && main->soundMaster) {
        main->soundMaster->stopBGM();
        main->soundMaster->playSE(SoundMaster::JINGLE_LEVELUP);
        main->soundMaster->playSE(SoundMaster::SE_CLAP);
    }
    BitmapDataMaster::Picture house;
    if (main && main->bitmapDataMaster) {
        // The second picture of the sequence is used. With fewer than two, `house` stays empty and
        // the bitmap loses the picture of an earlier opening.
        auto seq = main->bitmapDataMaster->getShichoHouseImage(viewLv);
        if (seq && seq->size() > 1) house = (*seq)[1];
    }
    sichoBmp->setBitmapData(house);
    if (house) {
        // Tall houses shrink and none is enlarged. A picture 200 wide and 400 high gets 300 / 400
        // = 0.75, is drawn 150 by 300 and sits at (-75, -150), so its centre lies on the
        // container's origin.
        const double fit = house->height() > kHouseRoom ? kHouseRoom / house->height() : 1.0;
        sichoBmp->setScaleX(fit);
        sichoBmp->setScaleY(fit);
        sichoBmp->setX(-house->width() * fit / 2.0);
        sichoBmp->setY(-house->height() * fit / 2.0);
    }
}

void Lvup_pop::addEvents() {
    // Without a click manager no tap is registered, and the ceremony waits in stage 2 unless
    // `_startTap` is called directly.
    if (!main || !main->myClickManager) return;
    auto& cm = *main->myClickManager;
    auto tapArea = afterMC->clip("tapArea");
    // The callbacks hold a bare `this`, so they must not run after the object is gone; each is
    // registered with a token from `life_`.
    cm.addEventListener(
        startMC, [this](rt::MouseEvent&) { _startTap(); }, life_.token());
    cm.setDownMeido(startMC.get(), 0);
    cm.addEventListener(
        tapArea, [this](rt::MouseEvent&) { _afterTap(); }, life_.token());
    cm.setDownMeido(tapArea.get(), 0);
    cm.addEventListener(
        afterMC->clip("tw_btn"), [this](rt::MouseEvent&) { _twBtn(); }, life_.token());
}

void Lvup_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
}

void Lvup_pop::_startTap() {
    // The stage is tested when the tap arrives, so a tap during the opening animation is dropped
    // rather than remembered.
    if (statusFlg == 2) tapstartFlg = 1;
}

void Lvup_pop::_afterTap() {
    if (statusFlg == 4 || statusFlg == 6) tapafterFlg = 1;
}

void Lvup_pop::_twBtn() {
    // Shares only while the ceremony is open. The tap has no effect on the stage or the latches.
    if (startFlg == 0 || !main) return;
    if (main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    if (main->mainShori && main->mainShori->share) {
        auto picture = main->bitmapDataMaster ? main->bitmapDataMaster->getSnsImage() : nullptr;
        main->mainShori->share->_send_for_image(shareText(), picture);
    }
}

void Lvup_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    // Stage 8 lasts exactly one step: the ceremony closes on the step after the closing ended.
    if (statusFlg == 8) {
        _stop();
        return;
    }
    SoundMaster* sound = main ? main->soundMaster.get() : nullptr;
    if (statusFlg == 1) {
        // Equality rather than >= keeps the music and applause from starting again on every later
        // frame.
        if (startMC->currentFrame() == labelFrame(*startMC, 0)) {
            if (sound) sound->playBGM(SoundMaster::BGM_LVUP);
            auto claps = startMC->clip("claps");
            claps->setVisible(true);
            Utility::toAllPlay(*claps);
            // The hands clap out of step.
            const std::pair<const char*, int> hands[] = {
                {"hand1", 3}, {"hand3", 2}, {"hand5", 4}, {"hand6", 2}, {"hand7", 5}};
            for (const auto& [name, frame] : hands) claps->clip(name)->gotoAndPlay(frame);
            if (sound) sound->playSE(SoundMaster::SE_KANSEI);
        }
        if (startMC->currentFrame() >= startMC->totalFrames()) statusFlg = 2;
    }
    // The stage tests are separate `if`s in rising order, so a single step can pass through more
    // than one stage.
    if (statusFlg == 2 && tapstartFlg == 1) {
        afterMC->clip("tw_btn")->setVisible(false);
        afterMC->gotoAndPlay(2);
        afterMC->setVisible(true);
        for (int i = 1; i <= 12; ++i) {
            if (i == 7 || i == 12) continue;  // the clip shows these two itself
            auto obj = afterMC->clip(objName(i));
            obj->setVisible(true);
            obj->play();
        }
        for (const char* name : {"announceMC", "titleMC", "tapValMC"}) afterMC->clip(name)->setVisible(true);
        statusFlg = 3;
    }
    // The opening clip stays up until the new-city clip reaches its first label; only then is it
    // hidden and the owner told through `reloadFlg`.
    if (statusFlg == 3 && afterMC->currentFrame() >= labelFrame(*afterMC, 0)) {
        startMC->setVisible(false);
        Utility::toAllStop(*startMC);
        if (sound) sound->playSE(SoundMaster::SE_KANSEI);
        reloadFlg = 1;
        statusFlg = 4;
    }
    // The latch stays set here, so one tap can serve stage 6 as well. With the second label on
    // frame 60, a tap taken at frame 59 passes stages 5 and 6 and starts the closing in the same
    // step; a tap at frame 45 needs a second one later.
    if (statusFlg == 4 && tapafterFlg == 1) {
        afterMC->gotoAndPlay(afterMC->currentFrame() + 1);
        statusFlg = 5;
    }
    if (statusFlg == 5 && afterMC->currentFrame() >= labelFrame(*afterMC, 1) - 1) statusFlg = 6;
    if (statusFlg == 6 && tapafterFlg == 1) {
        Utility::toAllStop(*afterMC);
        afterMC->gotoAndPlay("closeFrame");
        statusFlg = 7;
    }
    if (statusFlg == 7 && afterMC->currentFrame() >= afterMC->totalFrames()) {
        statusFlg = 8;
        // The saved city level decides, not `viewLv`. The request goes out one step before
        // `endFlg` is raised.
        if (main && savedata && savedata->CITY_LV > 2) main->showInterAd("Lvup");
        return;  // the tap latches survive this step
    }
    tapstartFlg = 0;
    tapafterFlg = 0;
}

void Lvup_pop::_stop() {
    // Also reached through `_remove`, so a teardown leaves `endFlg` at 1 too.
    statusFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
}

void Lvup_pop::_remove() {
    _stop();
    removeEvents();
    Base_pop::_remove();
}

}  // namespace city

/*
 * Plays a result sheet as a timed sequence. _start() stores the figures, writes the texts and
 * hides the lines; play_loop() then moves statusFlg from 1 (opening) through 2 (the lines, staged
 * by animationFlg) and 3 (waiting for OK, then closing) to 4, where _stop() runs. The OK handler
 * just sets closeFlg, and the closing animation is driven from play_loop(). The ad slot is taken
 * when the opening ends and given back when the closing begins, with _stop() as a second place
 * that releases it.
 */
#include "menus/Result_pop.h"

#include "ads/AdManager.h"
#include "app/Main.h"
#include "app/MainShori.h"
#include "app/MyClickManager.h"
#include "app/TextReplace.h"
#include "app/Utility.h"
#include "field/BitmapDataMaster.h"
#include "frameloft/utility/Str.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/ClipLibrary.h"
#include "runtime/TextField.h"
#include "services/MyShare.h"
#include "sound/SoundMaster.h"

namespace city {

namespace {
constexpr const char* kLines[] = {"siki1", "siki2", "siki3", "specialMC", "kekka"};
}

std::shared_ptr<Result_pop> Result_pop::create() {
    return rt::ClipLibrary::current()->make<Result_pop>(ASSET);
}

Result_pop::Result_pop(const rt::ClipInit& init) : Base_pop(init, "Result_pop") {
    setDummySprite();
    _dialog = clip("_dialog");
    _dialog->stop();
    shousaiMC = _dialog->clip("shousaiMC");
    Utility::toEnabled(*_dialog->clip("_waku"));
    Utility::toEnabled(*_dialog->clip("rect450"));
    for (const char* l : kLines) Utility::toEnabled(*shousaiMC->clip(l));
    _dialog->clip("ok_btn")->setMouseChildren(false);
    _dialog->clip("tw_btn")->setMouseChildren(false);
    // One replacer serves all openings: fillTexts() gives it a new value for NNN each time.
    bairitsuRp = std::make_unique<TextReplace>(shousaiMC->textField("siki3._in.bairitsu_txt"));
}

Result_pop::~Result_pop() = default;

// closeFlg is not reset here; a new opening relies on _stop() having put it back to 0, or _okBtn()
// would refuse the tap.
void Result_pop::_start(int score_, int kaisu_, double persec_, double bairitsu_, double result_, int bonus_) {
    to_start();
    if (main && main->myClickManager) {
        auto& cm = *main->myClickManager;
        auto token = life_.token();
        cm.addEventListener(
            _dialog->clip("ok_btn"), [this](rt::MouseEvent&) { _okBtn(); }, token);
        cm.addEventListener(
            _dialog->clip("tw_btn"), [this](rt::MouseEvent&) { _twBtn(); }, token);
    }
    // Read once per opening, so the frame, the positions below and ad_start() agree until the
    // dialog closes. A missing ad manager counts as true: the sheet keeps the layout with the
    // frame, though no ad is requested.
    sinsaCheck = !main || !main->adManager || main->adManager->sinsaCheck();
    _dialog->clip("_waku")->setVisible(sinsaCheck);
    score = score_;
    kaisu = kaisu_;
    persec = persec_;
    bairitsu = bairitsu_;
    result = result_;
    bonus = bonus_;
    fillTexts();
    _dialog->play();
    gotoAndPlay("openFrame");
    statusFlg = 1;
    // The lines wait hidden on frame 2, the frame from which showAndPlay() starts them when their
    // turn comes.
    for (const char* l : {"siki1", "siki2", "siki3", "specialMC"}) {
        auto line = shousaiMC->clip(l);
        line->gotoAndStop(2);
        line->setVisible(false);
    }
    auto kekka = shousaiMC->clip("kekka");
    kekka->setVisible(false);
    _dialog->clip("ok_btn")->setVisible(false);
    shousaiMC->play();
    // Holds the total still until stage 5 of play_loop() starts it.
    Utility::toAllStop(*kekka);
    // Without an ad the sheet sits 185 units lower.
    shousaiMC->setY(sinsaCheck ? -255 : -70);
    // Moves by the same 185 units as the sheet, which keeps the button's origin 30 units above the
    // sheet's in both layouts.
    _dialog->clip("tw_btn")->setY(sinsaCheck ? -285 : -100);
}

void Result_pop::fillTexts() {
    const Pro* pro = main ? main->pro.get() : nullptr;
    // Without the rules object the bare number is shown, with no money format.
    auto money = [&](double v, bool colour) { return pro ? pro->getMoneyString(v, colour) : Str::numberText(v); };
    const std::string commas = Str::numberFormat(score);
    shousaiMC->textField("pt_txt1")->setText(commas);
    shousaiMC->textField("pt_txt2")->setText(commas);
    shousaiMC->textField("siki1.tf.zeishu_txt")->setHtmlText(money(persec, true) + Pro::PERSEC_HTMLTEXT);
    // The formula line takes the plain digits, unlike the grouped form used for the two fields
    // above.
    shousaiMC->textField("siki2.tf1.pt_txt1")->setText(std::to_string(score));
    shousaiMC->textField("siki2.tf1.pt_txt2")->setText(std::to_string(score));
    shousaiMC->textField("siki2.tf2.kaisu_txt")->setText(std::to_string(kaisu));
    const std::string speed = Str::numberText(bairitsu);
    shousaiMC->textField("siki3.byou.bai_txt1")->setText(speed + "秒");
    shousaiMC->textField("siki3.byou.bai_txt2")->setText(speed + "秒");
    bairitsuRp->replace({{"NNN", speed}});
    // With a bonus of 1 or less the old text may stay, because play_loop() skips this line by the
    // same test.
    if (bonus > 1) {
        shousaiMC->textField("specialMC.tf.bai_txt1")->setText(std::to_string(bonus) + "倍");
        shousaiMC->textField("specialMC.tf.bai_txt2")->setText(std::to_string(bonus) + "倍");
    }
    // The pen reveals the total through the mask; the mask is off while the text changes.
    auto inner = shousaiMC->clip("kekka.kekka");
    auto masker = shousaiMC->clip("kekka.masker");
    inner->setMask(nullptr);
    inner->textField("result_txt")->setHtmlText("＝" + money(result, true));
    inner->setMask(masker);
    // Asks for the money string with the colour flag off, since this text goes to the share call
    // and not into an HTML field.
    tw_string = "マネーポイント" + commas + "達成！\n合計" + money(result, false) + "をゲットしました！";
}

void Result_pop::showAndPlay(rt::MovieClip& line) {
    line.setVisible(true);
    line.gotoAndPlay(2);
}

// Tests for the exact frame, so the coin sounds as the line passes the label and not on the frames
// after it. A label index the clip does not have stays silent.
void Result_pop::coinOnLabel(rt::MovieClip& line, size_t labelIndex) {
    const auto& labels = line.currentLabels();
    if (labelIndex < labels.size() && line.currentFrame() == labels[labelIndex].frame && main && main->soundMaster)
        main->soundMaster->playSE(SoundMaster::SE_COIN);
}

void Result_pop::ad_start() {
    if (adFlg == 1) return;
    // The slot counts as taken even when no ad is shown, so ad_stop() later calls closeRectan() in
    // both cases.
    adFlg = 1;
    if (sinsaCheck) {
        if (main && main->adManager) main->adManager->showRectan(_dialog->clip("rect450").get());
        _dialog->clip("_waku")->setVisible(true);
    } else {
        _dialog->clip("_waku")->setVisible(false);
    }
}

void Result_pop::ad_stop() {
    // Lets play_loop() and _stop() both call this while the ad is closed just once.
    if (adFlg == 0) return;
    adFlg = 0;
    if (main && main->adManager) main->adManager->closeRectan();
}

void Result_pop::_okBtn() {
    // Accepts a single tap, and not before the total has been written out.
    if (statusFlg != 3 || closeFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    closeFlg = 1;
}

void Result_pop::_twBtn() {
    // Sharing works at any stage while the dialog is open and leaves closeFlg alone, so it can be
    // repeated and does not close the sheet.
    if (startFlg == 0 || !main) return;
    if (main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    if (main->mainShori && main->mainShori->share)
        main->mainShori->share->_send_for_image(
            tw_string, main->bitmapDataMaster ? main->bitmapDataMaster->getSnsImage() : nullptr);
}

void Result_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    if (statusFlg == 1) {
        const auto& labels = currentLabels();
        // The opening ends one frame before the second label: with that label on frame 20, frame
        // 19 is enough. The clip needs at least two labels to get past this phase.
        if (labels.size() >= 2 && currentFrame() >= labels[1].frame - 1) {
            statusFlg = 2;
            animationFlg = 1;
            ad_start();
            showAndPlay(*shousaiMC->clip("siki1"));
        }
    }
    if (statusFlg == 2) {
        auto siki1 = shousaiMC->clip("siki1");
        auto siki2 = shousaiMC->clip("siki2");
        auto siki3 = shousaiMC->clip("siki3");
        auto special = shousaiMC->clip("specialMC");
        auto kekka = shousaiMC->clip("kekka");
        // Each stage waits for the last frame of its line before it shows the next, so two lines
        // never write at the same time.
        if (animationFlg == 1) {
            coinOnLabel(*siki1, 0);
            if (atEnd(*siki1)) {
                animationFlg = 2;
                showAndPlay(*siki2);
            }
        } else if (animationFlg == 2) {
            // This line holds two figures, the score and the count, hence two labels with a coin
            // each.
            coinOnLabel(*siki2, 0);
            coinOnLabel(*siki2, 1);
            if (atEnd(*siki2)) {
                animationFlg = 3;
                showAndPlay(*siki3);
            }
        } else if (animationFlg == 3) {
            coinOnLabel(*siki3, 0);
            if (atEnd(*siki3)) {
                // A bonus of 3 adds stage 4 with its own line; a bonus of 1 goes straight to the
                // total.
                if (bonus > 1) {
                    animationFlg = 4;
                    showAndPlay(*special);
                } else {
                    animationFlg = 5;
                }
            }
        } else if (animationFlg == 4) {
            coinOnLabel(*special, 0);
            if (atEnd(*special)) animationFlg = 5;
        }
        // Stands outside the chain above so that the total starts in the same step in which the
        // last line ends. Its visibility marks whether it has started: hidden means start it now,
        // visible means wait for its last frame. This needs _start() to have hidden it.
        if (animationFlg == 5) {
            if (!kekka->visible()) {
                kekka->clip("writingEffect")->gotoAndPlay(2);
                kekka->clip("penMC")->play();
                kekka->gotoAndPlay(2);
                kekka->setVisible(true);
            } else if (atEnd(*kekka)) {
                kekka->clip("penMC")->stop();
                _dialog->clip("ok_btn")->setVisible(true);
                statusFlg = 3;
                if (main && main->soundMaster) {
                    main->soundMaster->playSE(SoundMaster::SE_CASHER);
                    main->soundMaster->playSE(SoundMaster::SE_CLAP);
                }
            }
        }
    }
    if (statusFlg == 3) {
        if (closeFlg == 1) {
            // The ad goes as the closing animation starts, so it does not stay over a dialog that
            // is leaving.
            gotoAndPlay("closeFrame");
            ad_stop();
            closeFlg = 2;
        } else if (closeFlg == 2 && atEnd(*this)) {
            if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
            statusFlg = 4;
            if (savedata && savedata->CITY_LV >= 2 && main) main->showInterAd("Fever");
            // Returns with statusFlg at 4, which puts _stop() one step after the request for the
            // full-screen ad.
            return;
        }
    }
    if (statusFlg == 4) _stop();
}

void Result_pop::_stop() {
    closeFlg = 0;
    endFlg = 1;
    if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
    ad_stop();
    to_stop();
    _dialog->stop();
    shousaiMC->stop();
    Utility::toAllStop(*shousaiMC->clip("kekka"));
}

void Result_pop::_remove() {
    // Running _stop() first gives the ad slot back even when the dialog is torn down while still
    // open.
    _stop();
    if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
    Base_pop::_remove();
}

}  // namespace city

/*
 * Steps the open dialogs, acts on their answers and decides which one opens next. Dialogs report
 * through integer flags such as endFlg and yesFlg; pop_loop clears a flag before acting on it, so
 * each answer is handled once. popUpOpenCheck turns requests and game state into new dialogs, and
 * the call methods open them through popUp. A yes in the placement check ends in commitPlacement,
 * which pays for the pending buildings and writes them to the field.
 */
#include "ads/AdManager.h"
#include "app/Main.h"
#include "field/CityField.h"
#include "menus/CategolyMenu.h"
#include "menus/Check_pop.h"
#include "menus/Extend_pop.h"
#include "menus/Get_pop.h"
#include "menus/Houchi_pop.h"
#include "menus/Howto_pop.h"
#include "menus/Kakunin_pop.h"
#include "menus/LinePop.h"
#include "menus/LvStatusMC.h"
#include "menus/Lvup_pop.h"
#include "menus/Mission_pop.h"
#include "menus/NewRecord_pop.h"
#include "menus/Notice_pop.h"
#include "menus/Review_yudo_pop.h"
#include "menus/Reward_pop.h"
#include "menus/Skip_pop.h"
#include "menus/TelMenu_pop.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "scene/GameScene.h"
#include "sound/SoundMaster.h"

// The pop-up queue: every dialog of the game screen is created on first use in the pop-up layer and
// polled once a frame in one fixed order; the automatic ones open one per frame by priority.

namespace city {

namespace {
/// Steps a created pop-up; true while it is shown and so holds the pass.
template <class P>
bool stepHeld(const std::shared_ptr<P>& pop) {
    // startFlg is read after the step, so a dialog that closes during this step lets go in the
    // same frame and its endFlg can be handled right away.
    if (!pop) return false;
    pop->play_loop();
    return pop->startFlg == 1;
}
}  // namespace

/// The creation rule: constructed on first use into the pop-up layer, raised to its top each opening.
template <class P, class... Args>
P& GameScene::popUp(std::shared_ptr<P>& member, Args&&... args) {
    // The arguments reach create on the first use only; on later calls the existing dialog is
    // reused and they are ignored.
    if (!member) member = P::create(std::forward<Args>(args)...);
    // Before popContainer exists the scene itself serves as the layer.
    rt::DisplayObjectContainer& layer = popContainer ? static_cast<rt::DisplayObjectContainer&>(*popContainer) : *this;
    layer.addChild(member);
    return *member;
}

void GameScene::callExtendPop(int nowLv) {
    popUp(extend_pop)._start(nowLv);
}
// skip picks the opening for time bought in the reward dialog; the absence totals in
// popUpOpenCheck use the plain one.
void GameScene::callHouchiPop(double money, double jinkou, double hyouban, double income, bool skip) {
    auto& pop = popUp(houchi_pop);
    if (skip)
        pop._start_skipped(money, jinkou, hyouban, income);
    else
        pop._start(money, jinkou, hyouban, income);
}
void GameScene::callLinePop() {
    popUp(line_pop, SoundMaster::SE_CLICK, SoundMaster::SE_CANCEL).popOpen();
}
void GameScene::callSkipPop() {
    popUp(skip_pop)._start();
}
void GameScene::callGetPop(int categoly, int pattern) {
    popUp(get_pop)._start(categoly, pattern);
}
void GameScene::callNewRecoPop(double before, double bairitsu) {
    popUp(newreco_pop)._start(before, bairitsu);
}
void GameScene::callHowtoPop() {
    popUp(howto_pop)._start();
}
void GameScene::callKakuninPop() {
    popUp(kakunin_pop)._start();
}
void GameScene::callTelMenu() {
    popUp(telmenu_pop)._start();
}
void GameScene::callNoticePop() {
    popUp(notice_pop)._start();
}
void GameScene::callRewardPop() {
    popUp(reward_pop)._start();
}
void GameScene::callMissionPop() {
    popUp(mission_pop)._start();
}
void GameScene::callLvupPop(int cityLv) {
    popUp(lvup_pop)._start(cityLv);
}
// Only asks. The answer comes back through yesFlg, and pop_loop then calls commitPlacement.
void GameScene::callCheckPop(double cost, double income, double jinkou, double hyouban, int ticket) {
    popUp(check_pop)._start(cost, income, jinkou, hyouban, ticket);
}

// True means the frame is taken: a dialog is showing or has just caused something. The pass ends
// at the first such dialog, so those further down are not even stepped. The order therefore
// matters, for example the how-to is polled before the phone menu and can lie over it while the
// menu waits, still started.
bool GameScene::pop_loop() {
    if (tutorial_loop()) return true;
    if (stepHeld(review_yudo_pop)) return true;
    if (stepHeld(extend_pop)) return true;
    if (stepHeld(houchi_pop)) return true;
    if (houchi_pop && houchi_pop->endFlg == 1) {  // the next dialog shows only the next absence
        houchi_pop->endFlg = 0;
        // popUpOpenCheck opens this dialog whenever houchiValue is not 0; left as it was, the same
        // absence would be shown again and again.
        savedata->houchiValue = savedata->houchiJinkou = savedata->houchiHyouban = savedata->houchiIncome = 0;
        savedata->skipValue = savedata->skipJinkou = savedata->skipHyouban = 0;
    }
    if (line_pop && line_pop->isStat()) return true;
    if (fesSkip_loop()) return true;
    if (stepHeld(get_pop)) return true;
    if (get_pop && get_pop->endFlg == 1) {
        get_pop->endFlg = 0;
        // What was received may change what the player can afford, so an open catalogue is
        // refreshed and checked again with the totals of the pending placement.
        if (categolyMenu && categolyMenu->startFlg == 1) {
            categolyMenu->_reload();
            categolyMenu->enoughcheck(totalSettiCost, totalSettiTicket);
        }
    }
    if (stepHeld(newreco_pop)) return true;
    if (howto_pop) {
        howto_pop->play_loop();
        // Raised while the how-to is still closing, so the phone menu underneath can react before
        // it is stepped again.
        if (howto_pop->willCloseFlg == 1) {
            howto_pop->willCloseFlg = 0;
            if (telmenu_pop && telmenu_pop->startFlg == 1) telmenu_pop->howtoWillClose();
        }
        if (howto_pop->startFlg == 1) return true;
    }
    if (stepHeld(kakunin_pop)) return true;
    // The confirmed wipe: the field is cleared first, then the news line announces it.
    if (kakunin_pop && kakunin_pop->destroyFlg == 1) {
        kakunin_pop->destroyFlg = 0;
        toFieldAllClear();
        toSpecialNews(Pro::NEWS_ALL_DELETE);
        return true;
    }
    if (telmenu_pop) {
        telmenu_pop->play_loop();
        // The phone menu makes way for the confirmation, which is polled earlier in this pass and
        // so holds the queue from the next frame.
        if (telmenu_pop->destroy_kakuninFlg == 1) {
            telmenu_pop->destroy_kakuninFlg = 0;
            telmenu_pop->_stop();
            callKakuninPop();
            return true;
        }
        // The two requests differ: the how-to opens over the menu, which stays started, whereas
        // the line dialog replaces it.
        if (telmenu_pop->startFlg == 1) {
            if (telmenu_pop->howtoCallFlg == 1) {
                telmenu_pop->howtoCallFlg = 0;
                callHowtoPop();
            }
            if (telmenu_pop->callLinePopFlg == 1) {
                telmenu_pop->callLinePopFlg = 0;
                callLinePop();
                telmenu_pop->_stop();
            }
            return true;
        }
        if (telmenu_pop->endFlg == 1) {  // hung up
            telmenu_pop->endFlg = 0;
            playSE(SoundMaster::SE_RECEIVE);
            if (tel_btn)
                if (auto receiver = tel_btn->clip("_anim._in")) receiver->gotoAndPlay("downFrame");
            return true;
        }
    }
    if (stepHeld(notice_pop)) return true;
    // The player went on from the notice to the mission list.
    if (notice_pop && notice_pop->openFlg == 1) {
        notice_pop->openFlg = 0;
        callMissionPop();
        return true;
    }
    if (stepHeld(reward_pop)) return true;
    if (reward_pop && reward_pop->endFlg == 1) {
        reward_pop->endFlg = 0;
        if (reward_pop->yesFlg == 1) {
            reward_pop->yesFlg = 0;
            if (main && main->adManager) {
                // The video can finish after the scene has been deleted. The callback holds this
                // token and tests it before it touches the scene.
                const rt::LifeToken alive = lifeToken();
                main->adManager->playRewardedAd("Ticket", [this, alive](const std::string& result) {
                    if (rt::alive(alive)) watchedVideo(result);
                });
            }
            return true;
        }
        if (reward_pop->timeSkipFlg == 1) {
            reward_pop->timeSkipFlg = 0;
            // The price is taken and the hour advanced before the dialog reads the skip totals.
            // Saving comes last, so payment and progress are stored together.
            savedata->gem(savedata->gem() - Pro::TIME_SKIP_COST);
            savedata->toSkipHour(1);
            callHouchiPop(savedata->skipValue, savedata->skipJinkou, savedata->skipHyouban, savedata->skipIncome, true);
            savedata->_save("時間を進めた");
            return true;
        }
    }
    if (mission_pop) {
        mission_pop->play_loop();
        if (mission_pop->startFlg == 1) {
            // A reward was taken while the list is still open; the views are reloaded at once
            // instead of when it closes.
            if (mission_pop->rewardFlg != 0) {
                mission_pop->rewardFlg = 0;
                _allReload();
            }
            return true;
        }
        if (mission_pop->endFlg == 1) {
            mission_pop->endFlg = 0;
            // Has popUpOpenCheck run the mission check again, since the visit may have changed
            // what is left to collect.
            missionCheckFlg = 1;
        }
    }
    if (lvup_pop) {
        lvup_pop->play_loop();
        if (lvup_pop->startFlg == 1) {
            if (lvup_pop->reloadFlg == 1) {  // the new city is revealed
                lvup_pop->reloadFlg = 0;
                checkFieldLv();
                if (myField) myField->reloadViewFieldData(true);
            }
            return true;
        }
        // The level-up effect is over, so its flag is dropped and the normal game music returns.
        if (lvup_pop->endFlg == 1) {
            lvup_pop->endFlg = 0;
            if (main && main->pro) main->pro->fieldLvupEffectFlg = 0;
            if (main && main->soundMaster) main->soundMaster->playGameBGM(savedata->getBgmNo());
            lvupAfterFlg = 1;
            return true;
        }
    }
    if (stepHeld(check_pop)) return true;
    if (check_pop && check_pop->endFlg == 1) {
        check_pop->endFlg = 0;
        if (check_pop->yesFlg == 1) {
            check_pop->yesFlg = 0;
            // A refused purchase does not take the frame: the pass goes on and returns false.
            if (commitPlacement()) return true;
        }
    }
    return false;
}

// Buys the pending placement; true when it was carried out. Both currencies are checked before
// either is charged, so the player never pays half. On refusal the totals and the chosen pattern
// stay, and the placement can still be changed.
bool GameScene::commitPlacement() {
    // Tickets can drop while the catalogue is open: a yes that the holdings no longer cover is a "no".
    if (savedata->money() < totalSettiCost || savedata->gem() < totalSettiTicket) {
        playSE(SoundMaster::SE_CANCEL);
        // Missing tickets win when both run short: with 50 money against 100 and 1 ticket against
        // 3, the ticket message is shown.
        setEDIT_STATUS(savedata->gem() < totalSettiTicket ? EDIT_NOTENOUGH_TICKET : EDIT_NOTENOUGH);
        if (haichiMC) {
            haichiMC->setVisible(true);
            haichiMC->play();
        }
        return false;
    }
    playSE(SoundMaster::SE_CASHER);
    savedata->money(savedata->money() - totalSettiCost);
    savedata->gem(savedata->gem() - totalSettiTicket);
    // Each spending effect plays only if its currency was really used; a placement without a
    // ticket price shows just the money one.
    if (totalSettiCost != 0 && lvStatusMC) lvStatusMC->playUSEMONEYMC();
    if (totalSettiTicket != 0) playUSETICKETMC();
    writeFieldData();
    fieldUpDataFlg = 1;
    writingFlg = 0;
    // Cleared only after payment, because the charges and the effects above read these totals.
    totalSettiCost = totalSettiIncome = totalSettiJinkou = totalSettiHyouban = 0;
    putPatternNo = 0;
    if (myField) myField->setPutTempObject(0, 0, 0);
    playSE(SoundMaster::SE_CONSTRUCTING);
    if (categolyMenu) categolyMenu->categolyMenuCloseFlg = 1;
    setEDIT_STATUS(0);
    if (haichiMC) {
        haichiMC->setVisible(false);
        haichiMC->stop();
    }
    stopAllRED();
    return true;
}

// Opens at most one dialog per call, the first whose condition holds, and returns true if it
// opened one or is busy preparing it. Requests further down keep their flags and wait for a later
// call.
bool GameScene::popUpOpenCheck() {
    if (!savedata) return false;
    if (autoMissionViewFlg == 1) {
        autoMissionViewFlg = 0;
        callNoticePop();
        return true;
    }
    // The flag is left set during the festival, so the check is only postponed and runs once the
    // mode changes.
    if (missionCheckFlg != 0 && MODE != MODE_FESTA) {  // in the festival the check waits
        missionCheckFlg = 0;
        if (missionChecker()) {
            playNotifyMC();
            callNoticePop();
            return true;
        }
        if (memento_missionCompdNUM == 0) stopNotifyMC();
    }
    if (fukidashiStatusFlg == 1) {  // the phone's help bubble plays out, then the phone menu opens
        if (help_fukidashiMC) {
            const auto& labels = help_fukidashiMC->currentLabels();
            // The sound belongs to the bubble's first label and is played on the frame where the
            // clip stands on it.
            if (!labels.empty() && help_fukidashiMC->currentFrame() == labels.front().frame)
                playSE(SoundMaster::SE_NAVI);
        }
        // Without a bubble clip there is nothing to wait for, and the phone menu opens at once.
        if (!help_fukidashiMC || help_fukidashiMC->currentFrame() >= help_fukidashiMC->totalFrames()) {
            if (help_fukidashiMC) {
                help_fukidashiMC->setVisible(false);
                help_fukidashiMC->stop();
            }
            callTelMenu();
            fukidashiStatusFlg = 0;
        }
        return true;
    }
    if (missionBtnFlg == 1) {
        playSE(SoundMaster::SE_CLICK);
        missionBtnFlg = 0;
        callMissionPop();
        return true;
    }
    if (douga_viewFlg == 1) {
        playSE(SoundMaster::SE_CLICK);
        douga_viewFlg = 0;
        callRewardPop();
        return true;
    }
    if (savedata->houchiValue != 0) {  // the totals stay until the dialog closes
        callHouchiPop(savedata->houchiValue, savedata->houchiJinkou, savedata->houchiHyouban, savedata->houchiIncome);
        return true;
    }
    if (yudoFlg == 1) {  // the review prompt lies above the pop-up layer
        yudoFlg = 0;
        if (!review_yudo_pop) review_yudo_pop = Review_yudo_pop::create();
        addChild(review_yudo_pop);
        review_yudo_pop->_start();
        return true;
    }
    // Counts only calls that found nothing to open above, so the population missions are tested on
    // every twentieth such call.
    if (++jinkou_check_loop_cnt >= 20) {
        jinkou_check_loop_cnt = 0;
        if (checkJinkouMission()) {
            _allReload();
            return true;
        }
    }
    if (savedata->newRecordBaisokuLv != 0) {
        const int lv = savedata->newRecordBaisokuLv;
        // The new top level is stored and saved before the marker is cleared, so the record is
        // kept even when no dialog follows.
        savedata->setExpBaisokuMaxLv(lv);
        savedata->_save("最大倍速を更新した");
        savedata->newRecordBaisokuLv = 0;
        speedReload();
        // The dialog compares two neighbouring levels: level 3 shows the rates of 2 and 3. Level 1
        // has no level below it and is recorded silently.
        if (lv > 1 && main && main->pro) {
            const BaisokuMasta& table = main->pro->baisokuMasta;
            callNewRecoPop(table.getBairitsu(lv - 1), table.getBairitsu(lv));
            return true;
        }
    }
    // Only requests the prompt; the yudoFlg branch above opens it on a later call. yudoEndFlg
    // stays 1 afterwards and keeps the request from being repeated.
    if (yudoEndFlg == 0 && savedata->CITY_LV > 1 && savedata->willReviewYudo()) {
        yudoFlg = 1;
        yudoEndFlg = 1;
        return true;
    }
    return false;
}

}  // namespace city

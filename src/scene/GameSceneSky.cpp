/*
 * Moves the background clouds and runs the news line. news_cnt has two uses: while newsViewFlg is
 * 0 it measures the quiet time before a random line, and while a line is shown it measures how
 * long. randomNews_loop opens a line, and news_loop closes it and returns to the quiet state.
 */
#include "app/Main.h"
#include "app/MyUtil.h"
#include "field/CloudMC.h"
#include "rules/Pro.h"
#include "runtime/TextField.h"
#include "scene/GameScene.h"
#include "sound/SoundMaster.h"

namespace city {

void GameScene::cloud_loop() {
    for (auto& cloud : bgClouds) cloud->play_loop();
}

void GameScene::news_loop() {
    switch (newsViewFlg) {
        case 0:
            news_cnt = busy ? 0 : news_cnt + 1;
            break;
        case 1:
            news_cnt = busy ? 0 : news_cnt + 1;
            // A random line gives way to a busy scene, a chosen building category or another mode.
            // State 2 below ignores all three and ends only on request or after its time.
            if (newsCloseFlg == 1 || busy || news_cnt > NEWS_AUTO_CLOSE_SPAN || putCategolyNo != 0 ||
                MODE != MODE_FIELD) {
                newsCloseFlg = 0;
                closeNewsLine();
            }
            break;
        case 2:
            ++news_cnt;
            if (newsCloseFlg == 1 || news_cnt > NEWS_AUTO_CLOSE_SPAN) {
                newsCloseFlg = 0;
                closeNewsLine();
            }
            break;
        default:
            break;
    }
}

void GameScene::randomNews_loop() {
    // Being busy resets the counter, so the wait has to pass without interruption.
    if (newsViewFlg != 0 || news_cnt <= NEWS_HASSEI_SPAN || !main || !main->pro) return;
    const auto& table = main->pro->randomNewsMasta;
    if (table.NEWS_PATTERN <= 0) return;
    news_cnt = 0;
    newsViewFlg = 1;
    showNewsLine(table.getNaiyo(MyUtil::xGetRandom(1, table.NEWS_PATTERN)));
}

void GameScene::showNewsLine(const std::string& text) {
    newsMC->textField("_in.naiyouMC.tfMC.news_txt")->setText(text);
    // The previous line's closing chain may still play inside: rewound, it cannot close this line.
    newsMC->clip("_in")->gotoAndStop(1);
    newsMC->clip("_in.naiyouMC")->gotoAndStop(1);
    newsMC->gotoAndPlay("startFrame");
    newsMC->setVisible(true);
    newsMC->clip("_in.naiyouMC")->setVisible(false);
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_NEWS);
}

// The state is idle at once although the closing animation still plays, so the next wait overlaps
// it.
void GameScene::closeNewsLine() {
    news_cnt = 0;
    newsViewFlg = 0;
    newsMC->clip("_in.naiyouMC")->gotoAndPlay("closeFrame");
}

}  // namespace city

/*
 * Runs an advice popup that writes a greeting and then answers topic buttons with lines built from
 * the player's saved progress. Click handlers play a sound and record a request in `topic` or
 * `closeFlg`; `play_loop` carries it out on its next pass. There the text writer advances first,
 * then a requested topic is started, then a requested close is passed on through `willCloseFlg`.
 * `_start` must run before clicks can arrive, since it registers the listeners.
 */
#include "menus/Advice_pop.h"

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/MyUtil.h"
#include "app/TextColor.h"
#include "app/TextWrite.h"
#include "rules/BasicMission.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/ClipLibrary.h"
#include "runtime/TextField.h"
#include "sound/SoundMaster.h"

namespace city {

namespace {
struct TopicButton {
    const char* name;
    Advice_pop::Topic topic;
};
constexpr TopicButton kTopics[] = {{"city_btn", Advice_pop::CITY},       {"zeishu_btn", Advice_pop::ZEISHU},
                                   {"rankup_btn", Advice_pop::RANKUP},   {"jinkou_btn", Advice_pop::JINKOU},
                                   {"hyouban_btn", Advice_pop::HYOUBAN}, {"advice_btn", Advice_pop::ADVICE}};
}  // namespace

std::shared_ptr<Advice_pop> Advice_pop::create() {
    return rt::ClipLibrary::current()->make<Advice_pop>(ASSET);
}

Advice_pop::Advice_pop(const rt::ClipInit& init) : Base_pop(init, "Advice_pop") {
    setDummySprite();
    // The button clip itself becomes the mouse target instead of the clips inside it.
    for (const TopicButton& b : kTopics) clip("buttons")->clip(b.name)->setMouseChildren(false);
    writer = std::make_unique<TextWrite>(textField("output_txt"));
}

Advice_pop::~Advice_pop() = default;

void Advice_pop::_start() {
    to_start();
    // Without a click manager the popup still opens and writes its greeting, but its buttons do
    // not respond.
    if (main && main->myClickManager) {
        auto& cm = *main->myClickManager;
        auto token = life_.token();
        cm.addEventListener(
            clip("back_btn._in"), [this](rt::MouseEvent&) { _backBtn(); }, token);
        for (const TopicButton& b : kTopics) {
            const Topic t = b.topic;
            cm.addEventListener(
                clip("buttons")->clip(b.name), [this, t](rt::MouseEvent&) { _topicBtn(t); }, token);
        }
    }
    clip("back_btn")->gotoAndPlay("openFrame");
    writer->clearText();
    writer->addText(GREETING);
    writer->writeStart();
}

// Besides returning the line, this registers highlight colours with the writer for the numbers in
// it, so it must run before the line is added. Topics without a branch here, and missing game
// data, give an empty text.
std::string Advice_pop::topicLine(Topic t) const {
    if (!main || !main->pro || !savedata) return "";
    const Pro& pro = *main->pro;
    writer->clearColor();
    if (t == CITY && pro.JinkouMission) {
        // One above the saved reward level, so the line names the next goal: with level 2 saved,
        // it asks for the condition of level 3.
        const int level = savedata->getGotMissionRewardLv(pro.JinkouMission->ACCESS_SAVEDATA_LV_ARRAY_INDEX) + 1;
        const std::string goal = Pro::getAboutStringJP(pro.JinkouMission->getJoken(level)) + "人";
        writer->setColor(goal, TextColor::RED);
        return "人口が" + goal + "を超えると街が大きくなりますよ！";
    }
    if (t == HYOUBAN) {
        const auto& steps = pro.baisokuMasta;
        const int s = steps.getSTEP(static_cast<int>(savedata->TOTAL_POPULAR));
        const std::string now = Pro::getDecreaseTime(static_cast<int>(savedata->GROWTH_SPEED));
        writer->setColor(now, TextColor::GREEN);
        std::string line = "評判をあげることでランクアップにかかる時間を短くすることができます\n現在は" + now;
        // Only below the top step is there a next condition to quote; at the limit, `s + 1` is not
        // looked up and a closing praise is used.
        if (s < steps.getSTEPLIMIT()) {
            const std::string cond = MyUtil::numberFormat(steps.getJoken(s + 1));
            const std::string next = Pro::getDecreaseTime(static_cast<int>(steps.getBairitsu(s + 1)));
            writer->setColor(cond, TextColor::RED);
            writer->setColor(next, TextColor::ORANGE);
            return line + "で、評判が" + cond + "を超えると" + next + "になりますよ";
        }
        return line + "です。\nとても凄いですね！街が活気であふれています！";
    }
    return "";
}

void Advice_pop::writeTopic(Topic t) {
    // Cleared before the line is known, so a topic with no text still removes the previous answer.
    writer->clearText();
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_NAVI);
    const std::string line = topicLine(t);
    if (!line.empty()) {
        writer->addText(line);
        writer->writeStart();
    }
}

void Advice_pop::_topicBtn(Topic t) {
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    // A second click before the next loop pass replaces the first, and one answer is written.
    topic = t;
}

void Advice_pop::_backBtn() {
    // `closeFlg` goes from 0 (open) to 1 (close requested) to 2 (handed on); any value but 0 makes
    // further clicks do nothing.
    if (closeFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    closeFlg = 1;
}

void Advice_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
}

void Advice_pop::_stop() {
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
}

void Advice_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    writer->writeLoop();
    if (topic != NONE) {
        writeTopic(topic);
        // Reset after use; otherwise the same answer would restart, with its sound, on every pass.
        topic = NONE;
    }
    if (closeFlg == 1) {
        // Listeners go before the close is handed on, so no further button click registered here
        // starts a topic while the popup closes.
        removeEvents();
        closeFlg = 2;
        willCloseFlg = 1;
    }
}

void Advice_pop::_remove() {
    _stop();
    removeEvents();
    if (writer) writer->_remove();
    Base_pop::_remove();
}

}  // namespace city

/*
 * Renders one mission into a row of the missions dialog. The dialog attaches a mission and calls
 * `_reload`, which derives everything on show from it in one pass: the condition sentence, a
 * percentage that picks both the gauge frame and the badge, the claim button's label and the icon.
 * The row holds the mission by plain pointer and does not own it, so the mission must outlive its
 * use here. Nothing is refreshed between calls, so a change in the mission shows only after
 * another `_reload`.
 */
#include "menus/MissionMC.h"

#include <cmath>
#include <string>

#include "app/Main.h"
#include "app/MyUtil.h"
#include "app/TextColor.h"
#include "app/TextReplace.h"
#include "field/BitmapDataMaster.h"
#include "rules/MissionData.h"
#include "rules/MoneyMission.h"
#include "rules/Pro.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/TextField.h"

namespace city {

namespace {
std::string wholeText(double v) {
    // The cast cuts off any fraction; the factors passed in are already rounded by `rewardFactor`.
    std::string s = std::to_string(static_cast<long long>(v));
    return s;
}
}  // namespace

MissionMC::MissionMC(const rt::ClipInit& init) : BaseMovieClipClass(init, "MissionMC"), main(Main::getInstance()) {
    stop();
    setMouseEnabled(false);
    auto gauge = clip("gaugeMC");
    gauge->stop();
    gauge->setMouseEnabled(false);
    gauge->setMouseChildren(false);
    // Made once here and reused by each refresh, unlike the replacer of the condition sentence,
    // which is rebuilt every time.
    gaugeReplace_ = std::make_unique<TextReplace>(gauge->textField("jokyo_txt"));
    auto iconMC = clip("missionICON");
    iconMC->setMouseEnabled(false);
    iconMC->setMouseChildren(false);
    clip("clearMarker")->setMouseEnabled(false);
    auto btn = clip("get_btn");
    // With its children out of the way, a tap anywhere on the button is reported for the button
    // itself, which is where the dialog puts the row key.
    btn->setMouseChildren(false);
    btn->clip("categolyMC")->stop();
}

MissionMC::~MissionMC() = default;

double MissionMC::rewardFactor(const MissionData& m) {
    // Bonuses other than tickets are shown as the gain over the level before: bonus 5 after bonus
    // 2 gives 2.5, and floor(2.5 + 0.5) shows 3. Level 1 compares with 1, and a previous bonus of
    // 0 falls back to the bonus itself instead of dividing by zero. Tickets return early,
    // unrounded.
    const int lv = m.VIEW_MISSIONLV;
    if (m.RewardType == MissionData::RewardType_Ticket) return m.getBonus(lv);
    const double before = lv > 1 ? m.getBonus(lv - 1) : 1;
    const double ratio = before != 0 ? m.getBonus(lv) / before : m.getBonus(lv);
    return std::floor(ratio + 0.5);
}

int MissionMC::rewardFrame(const MissionData& m) {
    switch (m.RewardType) {
        case MissionData::RewardType_TapBonus:
            return 1;
        case MissionData::RewardType_Ticket:
            return 2;
        default:
            return 3;
    }
}

void MissionMC::_reload() {
    if (!mission_) return;
    const MissionData& m = *mission_;
    Pro* pro = main ? main->pro.get() : nullptr;
    const bool money = dynamic_cast<const MoneyMission*>(&m) != nullptr;
    // Money missions use the game's money notation; without the rules object they fall back to
    // plain number format.
    auto num = [&](double v) { return money && pro ? pro->getMoneyString(v, true) : MyUtil::numberFormat(v); };
    // Condition sentence with its target in red, letters drawn 1 unit closer.
    std::string joken = m.jokenString;
    const std::string target = std::string("<FONT COLOR='") + TextColor::RED + "'>" + num(m.BUNBO) + "</FONT>";
    // Only the first "NN" is replaced, and a sentence without one is shown as it is.
    if (auto p = joken.find("NN"); p != std::string::npos) joken.replace(p, 2, target);
    auto jokenTf = textField("joken_txt");
    // Rebuilt on each refresh because the sentence already contains this level's target; hence no
    // pairs are left to pass to `replace`.
    jokenReplace_ = std::make_unique<TextReplace>(jokenTf, joken);
    jokenReplace_->replace({});
    rt::TextFormat f;  // only the spacing: the red target keeps its colour
    f.letterSpacing = -1;
    jokenTf->setTextFormat(f);

    // The percentage doubles as the gauge frame, and frames start at 1, hence the lower bound.
    // Progress 1 of 300 floors to 0 and becomes 1; 299 of 300 floors to 99, so 100 appears only
    // once the target is reached. A target of 0 or less counts as reached, which also avoids the
    // division.
    if (m.BUNSHI > m.BUNBO || m.BUNBO <= 0)
        percent_ = 100;
    else
        percent_ = std::max(1, static_cast<int>(std::floor(m.BUNSHI / m.BUNBO * 100)));
    if (percent_ > 100) percent_ = 100;
    const bool finished = m.MISSION_STATUS == MissionData::Status_ALLCOMPLETE;
    auto gauge = clip("gaugeMC");
    if (finished) {
        gauge->textField("jokyo_txt")->setText("MAX");
        clip("clearMarker")->setVisible(true);
        clip("get_btn")->setVisible(false);
        // Fills the gauge whatever the counts say; the badge below tests `finished` separately so
        // that it stays hidden.
        percent_ = 100;
    } else {
        gaugeReplace_->replace({{"RRR", rt::Value(num(m.BUNSHI))}, {"GGG", rt::Value(num(m.BUNBO))}});
        clip("clearMarker")->setVisible(false);
        clip("get_btn")->setVisible(true);
    }
    gauge->gotoAndStop(percent_);

    auto btn = clip("get_btn");
    btn->clip("categolyMC")->gotoAndStop(rewardFrame(m));
    const double factor = rewardFactor(m);
    std::string label;
    switch (m.RewardType) {
        case MissionData::RewardType_TapBonus:
            label = "タップ×" + wholeText(factor) + "倍";
            break;
        case MissionData::RewardType_ZeishuBonus:
            label = "税金×" + wholeText(factor) + "倍";
            break;
        case MissionData::RewardType_JinkouBonus:
            label = "人口×" + wholeText(factor) + "倍";
            break;
        case MissionData::RewardType_Ticket:
            label = "チケット×" + MyUtil::numberFormat(factor);
            break;
        // Any other reward kind leaves the label empty, while `rewardFrame` still gives it frame
        // 3.
        default:
            break;
    }
    btn->textField("num_txt")->setText(label);

    auto iconMC = clip("missionICON");
    // The old icon goes first, or each refresh would stack another bitmap in the clip.
    if (icon_) iconMC->removeChild(icon_.get());
    icon_.reset();
    if (main && main->bitmapDataMaster) {
        if (auto pic = main->bitmapDataMaster->getMissionIcons(m.GENRE)) {
            auto bmp = std::make_shared<rt::Bitmap>(pic, Main::BITMAP_SMOOTHING);
            bmp->setX(-pic->width() / 2.0);
            bmp->setY(-pic->height() / 2.0);
            icon_ = bmp;
            // Index 0 puts the picture beneath the clip's other children, so the achieved badge
            // stays visible on top.
            iconMC->addChildAt(bmp, 0);
        }
    }
    iconMC->clip("compMC")->setVisible(percent_ == 100 && !finished);
}

void MissionMC::_remove() {
    // A row is finished after this: `gaugeReplace_` is created only in the constructor, so an
    // unfinished mission must not be attached and reloaded again.
    mission_ = nullptr;
    jokenReplace_.reset();
    gaugeReplace_.reset();
    if (icon_) clip("missionICON")->removeChild(icon_.get());
    icon_.reset();
}

}  // namespace city

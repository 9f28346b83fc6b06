// Mission progress, mission multipliers, login days, the review prompt and the offline-reward video.
#include <cmath>

#include "app/MyGameEvent.h"
#include "rules/MissionIcon.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "storage/BaseSharedObject.h"

namespace city {

namespace {

// Mission icon ids by save index 0..9.
constexpr int MISSION_ICONS[] = {
    MissionIcon::SHOJIKIN, MissionIcon::ZEISHU, MissionIcon::BUILD, MissionIcon::HYOUBAN,     MissionIcon::TAP,
    MissionIcon::VIDEO,    MissionIcon::FESTA,  MissionIcon::LOGIN, MissionIcon::AIRSHIP_ONE, MissionIcon::AIRSHIP_TWO};

}  // namespace

// Refreshes the status, goal and progress of the missions and returns how many in missionList have
// a reward ready to claim. The population mission is updated too but is not part of that count.
int Savedata::calcMissionCheck() {
    // Counts distinct category and pattern pairs, not buildings: three of one pattern and one of
    // another make 2.
    int kinds = 0;
    for (int c = 1; c <= 4; ++c)
        for (int p = 1; p <= 16; ++p)
            if (getBuildCounts(c, p) > 0) ++kinds;
    // The order must match the save index and MISSION_ICONS, since all are read with the same i. A
    // mission past the end gets the value 0 and the icon 0.
    const double measured[] = {getRecordMoney(),
                               getRecordIncomePerHuman(),
                               static_cast<double>(kinds),
                               getRecordHyouban(),
                               tapCount(),
                               static_cast<double>(getCmViewCount()),
                               fesCount(),
                               static_cast<double>(getTotalLoginDays()),
                               static_cast<double>(getAirshipTapCount(1)),
                               static_cast<double>(getAirshipTapCount(2))};
    int count = 0;
    for (size_t i = 0; i < pro_.missionList.size(); ++i) {
        MissionData& m = *pro_.missionList[i];
        const int index = static_cast<int>(i);
        m.ACCESS_SAVEDATA_LV_ARRAY_INDEX = index;
        m.MISSION_INDEX = index + 1;
        // The level shown is the one after the last claimed: with 3 claimed of 10 it is 4. With 10
        // claimed, 11 exceeds the maximum, so the mission is complete and the view stays at 10.
        int next = getGotMissionRewardLv(index) + 1;
        if (next > m.MAX_MISSIONLV) {
            m.MISSION_STATUS = MissionData::Status_ALLCOMPLETE;
            next = m.MAX_MISSIONLV;
        }
        m.VIEW_MISSIONLV = next;
        const double joken = m.getJoken(next);
        const double value = i < std::size(measured) ? measured[i] : 0;
        if (m.MISSION_STATUS != MissionData::Status_ALLCOMPLETE)
            m.MISSION_STATUS = value >= joken ? MissionData::Status_CLEARED : MissionData::Status_NOTENOUGH;
        if (value >= joken && m.MISSION_STATUS != MissionData::Status_ALLCOMPLETE) ++count;
        m.BUNBO = joken;
        m.BUNSHI = value;
        m.GENRE = i < std::size(MISSION_ICONS) ? MISSION_ICONS[i] : 0;
    }
    // Kept outside missionList with its own save slot; calcCityLvEffective derives the city level
    // from the level claimed there.
    MissionData& j = *pro_.JinkouMission;
    j.ACCESS_SAVEDATA_LV_ARRAY_INDEX = JINKOU_MISSION_INDEX;
    int next = getGotMissionRewardLv(JINKOU_MISSION_INDEX) + 1;
    j.BUNSHI = getRecordJinkou();
    if (next > j.MAX_MISSIONLV) {
        next = j.MAX_MISSIONLV;
        j.VIEW_MISSIONLV = next;
        j.MISSION_STATUS = MissionData::Status_ALLCOMPLETE;
        j.BUNBO = j.getJoken(next);
    } else {
        j.VIEW_MISSIONLV = next;
        j.BUNBO = j.getJoken(next);
        j.MISSION_STATUS = j.BUNSHI >= j.BUNBO ? MissionData::Status_CLEARED : MissionData::Status_NOTENOUGH;
    }
    return count;
}

// Bonuses of one reward type multiply: claimed tax bonuses of 1.5 and 2 give 3, and an unclaimed
// mission counts as 1. The save slot is read from the field that calcMissionCheck fills.
void Savedata::applyMissionEffective() {
    MISSION_ZEISHU_BONUS = MISSION_JINKOU_BONUS = MISSION_TAP_BONUS = 1;
    for (const MissionData* m : pro_.missionList) {
        const int lv = getGotMissionRewardLv(m->ACCESS_SAVEDATA_LV_ARRAY_INDEX);
        const double bonus = lv != 0 ? m->getBonus(lv) : 1;
        if (!std::isfinite(bonus)) continue;
        if (m->RewardType == MissionData::RewardType_ZeishuBonus)
            MISSION_ZEISHU_BONUS *= bonus;
        else if (m->RewardType == MissionData::RewardType_JinkouBonus)
            MISSION_JINKOU_BONUS *= bonus;
        else if (m->RewardType == MissionData::RewardType_TapBonus)
            MISSION_TAP_BONUS *= bonus;
    }
    // Finite factors can still overflow when multiplied, so the product is checked again.
    for (double* b : {&MISSION_ZEISHU_BONUS, &MISSION_JINKOU_BONUS, &MISSION_TAP_BONUS})
        if (!std::isfinite(*b)) *b = 1;
}

// The threshold is 20 hours in milliseconds: after a login at 08:00 the next one counts once 04:00
// the following day has passed. Storing the stamp makes a repeated call return false.
bool Savedata::checkLoginBonus() {
    if (!(now - getLastLoginDay() > 72000000)) return false;
    setLastLoginDay(now);
    myData_.set("loginDayCnt", getTotalLoginDays() + 1);
    return true;
}

// The prompt is allowed while neither flag is set. Without an ads object its check is skipped;
// yudoEnd sets rev_yudoFlg, which ends the prompting.
bool Savedata::willReviewYudo() {
    if (env_.ads && !env_.ads->sinsaCheck()) return false;
    const rt::Value& sys = env_.system_so->data;
    if (flag(sys.get("review")) > 0) return false;
    if (flag(sys.get("rev_yudoFlg")) > 0) return false;
    return true;
}

void Savedata::yudoEnd() {
    // The flag needs an object to be stored in, so any other value is replaced by an empty one
    // first.
    if (!env_.system_so->data.isObject()) env_.system_so->data = rt::Value::object();
    env_.system_so->data.set("rev_yudoFlg", 1);
    env_.system_so->flush();
}

void Savedata::dispatchHouchiReward(bool success) {
    MyGameEvent e(MyGameEvent::HOUCHI_REWARD_END);
    e.data = MyGameEvent::HouchiReward{success};
    dispatchEvent(e);
}

// The amount waits in HOUCHI_REWARD_VALUE and is paid only when the ad reports "finished". A
// missing ads object is reported as a failure at once, so the listener still gets an answer.
void Savedata::playHouchiReward(double reward) {
    HOUCHI_REWARD_VALUE = reward;
    if (!env_.ads) {
        dispatchHouchiReward(false);
        return;
    }
    const rt::LifeToken token = life_.token();
    env_.ads->playRewardedAd("Houchi", [this, token](const std::string& result) {
        // The callback may run after this object is gone, so the token must be tested before any
        // member is touched.
        if (!rt::alive(token)) return;
        if (result == "finished") {
            // Paid before the event goes out, so listeners already see the new balance.
            money(money() + HOUCHI_REWARD_VALUE);
            dispatchHouchiReward(true);
        } else if (result == "timeout" || result == "failed" || result == "canceled") {
            dispatchHouchiReward(false);
        }
    });
}

}  // namespace city

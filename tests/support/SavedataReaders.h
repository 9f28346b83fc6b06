#pragma once
#include <vector>

#include "rules/Savedata.h"

namespace testsupport {

/// The state's readers of stored amounts and times: each stays finite and at least 0.
inline std::vector<double> savedAmounts(const city::Savedata& sd) {
    return {sd.tapCount(),
            sd.fesCount(),
            sd.getArchiveTotalMoney(),
            sd.getArchiveMaxMoney(),
            sd.getArchiveMaxJinkou(),
            sd.getArchiveMaxZeishu(),
            sd.getArchiveMaxHyouka(),
            sd.getRecordMoney(),
            sd.getRecordJinkou(),
            sd.getRecordHyouban(),
            sd.getRecordIncomePerHuman(),
            sd.getFestaUseTimeStamp(),
            sd.getFestaCoolSkipUseTimeStamp(),
            sd.getRewardMovieTimeStampGEM(),
            sd.getLastLoginDay(),
            sd.airship1_lastTouchTime(),
            sd.airship2_lastTouchTime(),
            sd.houchiValue,
            sd.skipValue,
            sd.ADD_MONEY_PERSEC};
}

/// The state's readers of stored counts: each stays at least 0.
inline std::vector<int> savedCounts(const city::Savedata& sd) {
    return {sd.getCmViewCount(),         sd.getAirshipTapCount(1),    sd.getAirshipTapCount(2), sd.getBuildCounts(1, 1),
            sd.getTotalLoginDays(),      sd.getArchiveTapCount(),     sd.getTESTCOUNT(),        sd.getExpBaisokuMaxLv(),
            sd.getGotMissionRewardLv(0), sd.getGotMissionRewardLv(10)};
}

}  // namespace testsupport

// libFuzzer target: the master texts. The first byte picks one of the 29 files, the rest replaces its text
// (the other files stay as shipped); the rules object parses them all, and every table getter and formula
// answers for any key, inside and outside the tables; the yield and cost formulas with finite numbers.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "rules/Pro.h"
#include "rules/TextManager.h"
#include "runtime/MainThread.h"
#include "runtime/RtLog.h"

namespace {

namespace fs = std::filesystem;

// Original texts, at the same indexes as MASTER_FILES. Filled once at start and then used to undo
// the change each input makes.
std::array<std::string, 29> shipped;

fs::path textDir() {
    return fuzzsupport::scratchDir() / "textfile";
}

// Truncating keeps the tail of a longer earlier text from surviving a shorter one, and binary mode
// writes the bytes unchanged. The temporary stream closes at the end of the statement, so the file
// is complete before anything reads it.
void put(const std::string& file, const std::string& text) {
    std::ofstream(textDir() / file, std::ios::binary | std::ios::trunc) << text;
}

void finite(double v) {
    if (!std::isfinite(v)) fuzzsupport::fail();
}

// Calls the getters with keys from below the first entry to past the last. Results are dropped,
// since the test is that the call returns; only the four calc formulas are also checked through
// finite().
void exercise(city::Pro& pro) {
    for (int c = 0; c <= 5; ++c) {
        // A category may have no table, in which case the lookup gives null and the getters are
        // skipped.
        if (const city::FieldObjectMasta* m = pro.getFieldObjectMasta(c)) {
            for (int p = -1; p <= 18; ++p) {
                m->getObjectName(p);
                m->getObjectSizeX(p);
                m->getObjectSizeY(p);
                static_cast<void>(m->getObjectProduct(p) + m->getObjectJinkou(p) + m->getObjectChimeido(p));
                static_cast<void>(m->getObjectCost(p) + m->getObjectJokenJinkou(p));
            }
        }
        // Goes one level past the limit, with 64 as a cap so that a huge limit cannot stall the
        // run: a limit of 10 visits -1 to 11, a limit of 1000 stops at 63.
        if (const city::RankupTimeMasta* r = pro.getRankupTimeMasta(c))
            for (int lv = -1; lv <= r->getRankLimit() + 1 && lv < 64; ++lv)
                for (int p = 0; p <= 17; ++p) r->getHouchiTime(lv, p);
        for (int p = -1; p <= 17; ++p) {
            // Steps of 3 sample the levels -1, 2, 5 and so on up to 38, which keeps the four
            // formulas affordable for every category and pattern.
            for (int lv = -1; lv <= 40; lv += 3) {
                finite(pro.calcObjectPerformance(c, p, lv, 1.5, 2.5));
                finite(pro.calcObjectJinkouPerfomance(c, p, lv, 1.5, 2.5));
                finite(pro.calcObjectPopular(c, p, lv, 2.5));
                finite(pro.calcObjectRankupCost(c, p, lv));
            }
        }
    }
    const city::SpBuildingMasta& sp = pro.getSpBuildingMasta();
    for (int p = -1; p <= 18; ++p) {
        sp.getEffectCategoly(p);
        sp.getEffectType(p);
        static_cast<void>(sp.getEffectBASE(p) + sp.getEffectADDING(p));
        sp.getLimitLv(p);
        sp.getEffectArea(p);
        sp.getEffectAreaSize(p);
        sp.getEffectString(p);
        for (int lv = -1; lv <= 12; lv += 4) pro.getSpecialEffective(p, lv);
    }
    // growMastas is indexed directly, without a null test as above, so c stays within 1 to 3 here.
    for (int c = 1; c <= 3; ++c)
        for (int lv = -1; lv <= pro.growMastas[c].getRowCount() + 1 && lv < 64; ++lv)
            for (int p = 0; p <= 13; ++p) static_cast<void>(pro.growMastas[c].getGrowUpValuePerFiveSecond(lv, p));
    for (int lv = -1; lv <= 15; ++lv) {
        pro.capitalRankMasta.getName(lv);
        pro.capitalRankMasta.getReward(lv);
        static_cast<void>(pro.capitalRankMasta.getJinkouJoken(lv) + pro.capitalRankMasta.getTapValue(lv));
        pro.capitalRankMasta.getSkinNo(lv);
        pro.capitalRankMasta.getFieldLv(lv);
        pro.fieldLvMasta.getYLimit(lv);
        pro.fieldLvMasta.getXLimit(lv);
        static_cast<void>(pro.fieldLvMasta.getJouken(lv));
    }
    // Runs from a negative value to 1e300, which is far beyond any integer type.
    for (double j : {-1.0, 0.0, 1.0, 1e3, 1e9, 1e300}) pro.capitalRankMasta.getRank(j);
    for (int s = -1; s <= pro.baisokuMasta.getSTEPLIMIT() + 1 && s < 64; ++s) {
        static_cast<void>(pro.baisokuMasta.getBairitsu(s));
        pro.baisokuMasta.getJoken(s);
    }
    for (int h : {-1, 0, 1, 100, 1000000, 2147483647}) pro.baisokuMasta.getSTEP(h);
    for (city::NewsMasta* n : {&pro.randomNewsMasta, &pro.normalNewsMasta, &pro.specialNewsMasta}) {
        for (int i = -1; i <= 40; ++i) {
            n->getNaiyo(i);
            n->getCategoly(i);
            n->getPattern(i);
        }
        for (int c = 0; c <= 5; ++c) n->getPatternRandomIndexArray(c);
    }
    // Each mission carries its own top level, so the range is taken from the mission and capped at
    // 256.
    for (city::MissionData* m : pro.missionList) {
        for (int lv = -1; lv <= m->MAX_MISSIONLV + 1 && lv < 256; ++lv) {
            static_cast<void>(m->getJoken(lv));
            m->getBonus(lv);
        }
        m->getMissionString();
    }
    for (int lv = -1; lv <= pro.JinkouMission->MAX_MISSIONLV + 1 && lv < 256; ++lv)
        static_cast<void>(pro.JinkouMission->getJoken(lv));
}

}  // namespace

// libFuzzer calls this once before the first input. The directory must exist before put() runs,
// because a stream that cannot open its file drops the text silently.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt::setLogSink([](std::string_view) {});
    fs::create_directories(textDir());
    for (size_t i = 0; i < shipped.size(); ++i) {
        std::ifstream in(fs::path(POLKAMORE_DATA_DIR) / "textfile" / city::TextManager::MASTER_FILES[i],
                         std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        shipped[i] = ss.str();
        // All files are laid out here, so an input has to rewrite only the one it changes.
        put(city::TextManager::MASTER_FILES[i], shipped[i]);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The remainder makes every byte value a valid index: 28 picks the last file, 29 the first
    // again and 30 the second.
    const size_t file = data[0] % shipped.size();
    const char* name = city::TextManager::MASTER_FILES[file];
    // A one-byte input leaves nothing after the selector, so the chosen file becomes empty.
    put(name, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    {
        // The block ends the lives of the manager and the rules object before the file is put
        // back. Both are built anew for each input, so no parsed table carries over.
        city::TextManager tm(textDir().string());
        for (const char* f : city::TextManager::MASTER_FILES) tm.addFile(f);
        // The pump has to come between adding the files and asking whether they are all loaded.
        // Even a malformed text must count as loaded.
        rt::pumpMain();
        if (!tm.isAllLoaded()) fuzzsupport::fail();
        city::Pro pro;
        pro.onCompleteLoader(tm);
        exercise(pro);
    }
    // Without this, changes would pile up across inputs, and a failure could not be reproduced
    // from its own input alone.
    put(name, shipped[file]);
    return 0;
}

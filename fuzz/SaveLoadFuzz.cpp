// libFuzzer target: the game's own save. The input is up to three AMF3 records, the game, archive and
// system stores in that order (a missing or undecodable record is an empty store). The game state loads
// them on the shipped master data under a fake clock, plays (ticks, a stall, missions, login, skips,
// pause and resume) and saves. Every reader answers within its range, nothing the state writes is
// non-finite, and every flush decodes to exactly what was written. The custom mutator changes one node
// of the decoded records (hostile numbers, other types, dates, sparse or huge arrays, keys removed or
// added) and encodes them again, which reaches what byte flips of the encoding do not.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "rules/TextManager.h"
#include "runtime/Amf3.h"
#include "runtime/Clock.h"
#include "runtime/MainThread.h"
#include "runtime/RtLog.h"
#include "runtime/Timers.h"
#include "runtime/Value.h"
#include "storage/BaseSharedObject.h"
#include "support/SavedataReaders.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using rt::Value;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::unique_ptr<city::Pro> pro;

/// A store that keeps what each flush encoded; the flush fails the run when the bytes do not decode to
/// the data that was flushed.
class CheckedStore : public city::BaseSharedObject {
public:
    explicit CheckedStore(Value v) { data = v.isObject() ? std::move(v) : Value::object(); }
    bool flush() override {
        const auto enc = rt::Amf3::encode(data);
        if (!enc.ok()) fuzzsupport::fail();
        const auto dec = rt::Amf3::decode(enc.bytes, UINT64_MAX);
        if (!dec.ok() || dec.consumed != enc.bytes.size() || !(dec.value == data)) fuzzsupport::fail();
        return true;
    }
};

class NoAds : public city::Savedata::Ads {
public:
    void setHouchiOn(bool) override {}
    void setChudanFukkiOn(bool) override {}
    bool sinsaCheck() override { return true; }
    void playRewardedAd(const std::string&, std::function<void(const std::string&)> done) override { done("finished"); }
};

/// The records of an input: decoded one after the other, at most three.
std::vector<Value> records(const uint8_t* data, size_t size, std::vector<size_t>* ends = nullptr) {
    std::vector<Value> out;
    size_t at = 0;
    while (out.size() < 3 && at < size) {
        const auto dec = rt::Amf3::decode(std::span(data + at, size - at));
        if (!dec.ok() || dec.consumed == 0) break;
        out.push_back(dec.value);
        at += dec.consumed;
        if (ends) ends->push_back(at);
    }
    return out;
}

void inRange(double v, double lo, double hi) {
    if (!(v >= lo && v <= hi)) fuzzsupport::fail();
}

/// What every reader of the state answers stays within the state's own ranges.
void checkReaders(city::Savedata& sd) {
    inRange(sd.money(), 0, city::Savedata::NUMBER_MAX);
    inRange(sd.gem(), 0, city::Savedata::GEM_MAX);
    for (double n : testsupport::savedAmounts(sd)) inRange(n, 0, std::numeric_limits<double>::max());
    for (int n : testsupport::savedCounts(sd))
        if (n < 0) fuzzsupport::fail();
    if (sd.getTapMissionLv() < 1 || sd.getPlayTimeSec() < 0) fuzzsupport::fail();
    if (sd.getBgmNo() < 1 || sd.getBgmNo() > 8) fuzzsupport::fail();
    for (const auto& h : sd.getHistory(sd.CITY_LV))
        if (h.getYear() < 2000) fuzzsupport::fail();
}

/// The value at the member and element path of `root`, or null when the path does not exist.
const Value* at(const Value& root, const std::vector<std::string>& path) {
    const Value* v = &root;
    for (const std::string& p : path) {
        v = v->find(p);
        if (!v) return nullptr;
    }
    return v;
}

/// Fails when `written` holds a non-finite number that `read` did not hold at the same place: the state
/// may keep a hostile value as it was stored, but never writes one of its own.
void checkFinite(const Value& written, const Value& read, std::vector<std::string>& path) {
    if (written.isNumber() && !std::isfinite(written.toNumber())) {
        const Value* before = at(read, path);
        if (!before || !before->isNumber() || !(*before == written)) fuzzsupport::fail();
    }
    written.forEachElement([&](uint32_t i, const Value& e) {
        path.push_back(std::to_string(i));
        checkFinite(e, read, path);
        path.pop_back();
    });
    written.forEachMember([&](std::string_view k, const Value& e) {
        path.emplace_back(k);
        checkFinite(e, read, path);
        path.pop_back();
    });
}

/// Loads, plays and saves; answers the three stores' data after the save.
void play(const std::vector<Value>& in, uint8_t plan) {
    rt::FakeClock clock;
    rt::ScopedClock scoped(clock);
    rt::timers().clear();
    CheckedStore game(in.size() > 0 ? in[0] : Value()), archive(in.size() > 1 ? in[1] : Value()),
        system(in.size() > 2 ? in[2] : Value());
    const Value readGame = game.data, readArchive = archive.data, readSystem = system.data;
    NoAds ads;
    city::Savedata::Env env;
    env.game_so = &game;
    env.archive_so = &archive;
    env.system_so = &system;
    env.pro = pro.get();
    env.ads = &ads;
    auto sd = std::make_unique<city::Savedata>(env);
    checkReaders(*sd);

    const auto tick = [&](int n, int64_t stepMs) {
        for (int i = 0; i < n; ++i) {
            clock.advance(stepMs);
            rt::timers().runDue();
            sd->play_loop();
        }
    };
    tick(6, 50);
    if (plan & 1) tick(1, 3 * 3600 * 1000LL);  // a stall: the program did not run for three hours
    sd->calcMissionCheck();
    sd->checkLoginBonus();
    sd->willReviewYudo();
    if (plan & 2) {
        sd->simulateHouchi(3);
        sd->toSkipHour(1);
        sd->toMaxHouchi();
    }
    sd->addHistoryMission(0, 1);
    sd->tapCount(sd->tapCount() + 1);
    sd->fesCount(sd->fesCount() + 1);
    sd->setCmViewCount(sd->getCmViewCount() + 1);
    sd->setAirshipTapCount(1, sd->getAirshipTapCount(1) + 1);
    sd->setArchiveTapCount();
    if (plan & 4) {
        sd->_chudan();
        clock.advance(2 * 3600 * 1000LL);
        sd->_active();
    }
    tick(3, 50);
    sd->_save("fuzz");
    checkReaders(*sd);

    std::vector<std::string> path;
    checkFinite(game.data, readGame, path);
    checkFinite(archive.data, readArchive, path);
    checkFinite(system.data, readSystem, path);
    sd.reset();
    rt::timers().clear();
}

// ---- the structure-aware mutator ----

/// Key names the game state reads, for added members.
constexpr const char* kKeys[] = {"money",
                                 "gem",
                                 "lastTime",
                                 "lastLoginDay",
                                 "loginDayCnt",
                                 "fesCount",
                                 "tapCount",
                                 "festa_usedTime",
                                 "fieldDataArray",
                                 "fieldBuildLvArray",
                                 "pool_human",
                                 "pool_income",
                                 "write_time",
                                 "gotMissionRewardArray",
                                 "missionClearsArray",
                                 "buildCounts",
                                 "tutorialFlg",
                                 "recordJinkou",
                                 "keika_year_millsec",
                                 "cityLvKeikaYearArray",
                                 "play_millsec",
                                 "totalMoney",
                                 "maxJinkou",
                                 "objMaxLv",
                                 "bgmNo",
                                 "review",
                                 "rev_yudoFlg",
                                 "airshipCount",
                                 "grow_start_time",
                                 "fieldKanseiArray"};

constexpr double kHostile[] = {kNaN,
                               kInf,
                               -kInf,
                               1e300,
                               -1e300,
                               1e82,
                               -1e82,
                               8.64e15,
                               -8.64e15,
                               8.64e15 + 1,
                               2147483648.0,
                               4294967296.0,
                               9007199254740992.0,
                               -1,
                               0,
                               0.5,
                               1e81,
                               1e16};

/// Every value inside `v` (itself included), in a fixed order.
void nodes(Value& v, std::vector<Value*>& out) {
    out.push_back(&v);
    v.forEachElement([&](uint32_t, Value& e) { nodes(e, out); });
    v.forEachMember([&](std::string_view, Value& e) { nodes(e, out); });
}

void mutateNode(Value& v, std::mt19937& rng) {
    const auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    const double hostile = kHostile[pick(std::size(kHostile))];
    switch (pick(10)) {
        case 0:
        case 1:
            v = hostile;
            break;
        case 2:
            v = Value::date(hostile);
            break;
        case 3:
            v = Value::array({Value::date(hostile)});
            break;
        case 4: {  // another type
            const Value kinds[] = {Value(),    Value(nullptr),  Value(true),    Value("1"),
                                   Value("x"), Value::object(), Value::array(), Value::bytes({1, 2})};
            v = kinds[pick(std::size(kinds))];
            break;
        }
        case 5: {  // a sparse or a long array
            Value a = v.isArray() ? v : Value::array();
            const uint32_t index =
                pick(2) ? static_cast<uint32_t>(pick(64)) : static_cast<uint32_t>(1000 + pick(60000));
            a[index] = hostile;
            v = std::move(a);
            break;
        }
        case 6: {  // a member removed
            if (v.isObject() && v.size() > 0) {
                const auto keys = v.keys();
                v.remove(keys[pick(keys.size())]);
            } else if (v.isArray() && v.length() > 0) {
                v.setLength(static_cast<uint32_t>(pick(v.length())));
            }
            break;
        }
        case 7: {  // a member added
            if (!v.isObject()) v = Value::object();
            v[kKeys[pick(std::size(kKeys))]] = pick(2) ? Value(hostile) : Value::array({hostile});
            break;
        }
        case 8:  // a number nudged
            v = v.toNumber() + (pick(2) ? 1 : -1);
            break;
        default:  // a grid of hostile numbers
            v = Value::array({Value::array({hostile, hostile}), Value::array({hostile})});
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt::setLogSink([](std::string_view) {});
    city::TextManager tm(std::string(POLKAMORE_DATA_DIR) + "/textfile");
    for (const char* f : city::TextManager::MASTER_FILES) tm.addFile(f);
    rt::pumpMain();
    pro = std::make_unique<city::Pro>();
    pro->onCompleteLoader(tm);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<size_t> ends;
    const std::vector<Value> in = records(data, size, &ends);
    // A byte after the records, when there is one, chooses which parts of the play run.
    const size_t used = ends.empty() ? 0 : ends.back();
    const uint8_t plan = used < size ? data[used] : 0xFF;
    play(in, plan);
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    std::mt19937 rng(seed);
    std::vector<size_t> ends;
    std::vector<Value> recs = records(data, size, &ends);
    if (recs.empty() || rng() % 8 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    while (recs.size() < 3 && rng() % 2) recs.push_back(Value::object());
    std::vector<Value*> all;
    for (Value& r : recs) nodes(r, all);
    mutateNode(*all[rng() % all.size()], rng);
    std::vector<uint8_t> out;
    for (const Value& r : recs) {
        const auto enc = rt::Amf3::encode(r);
        if (!enc.ok()) return LLVMFuzzerMutate(data, size, maxSize);
        out.insert(out.end(), enc.bytes.begin(), enc.bytes.end());
    }
    const size_t used = ends.empty() ? 0 : ends.back();
    if (used < size) out.push_back(data[used]);
    if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

/*
 * Drives the transfer of a save between devices against a local fake server. One device uploads
 * its database under a code pair; another fetches it with these codes, examines the copy, lets the
 * server compare it, and uses it from the next start on. Results come by callback, so the tests
 * pump the loop until one has arrived, and a fake clock brings on the time-outs. The text held by
 * the fake server links upload, download and check, and tests can replace it or single replies to
 * provoke a refusal.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/MyClickManager.h"
#include "runtime/Base64.h"
#include "runtime/Clock.h"
#include "runtime/HttpForm.h"
#include "runtime/MainThread.h"
#include "runtime/Player.h"
#include "runtime/RtLog.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/Timers.h"
#include "storage/DataIkouPop.h"
#include "storage/SqlFixture.h"
#include "support/FakeAppServer.h"

using city::DataIkouPop;
using city::MySqlLite;
using rt::Value;
using testsupport::FakeAppServer;
using testsupport::pumpUntil;
using Reply = FakeAppServer::Reply;

namespace {

// The one pair the fake server issues and accepts. Some tests spell the same characters out in
// replies, SQL and typed input, so a change here has to be made there too.
constexpr const char* kKey = "Ab3dEf7H";
constexpr const char* kCode = "9z8Y";

/// The app server's side of the transfer, as the client relies on it: issues one code pair, keeps
/// the uploaded database under it and hands it back.
class TransferServer {
public:
    explicit TransferServer(FakeAppServer& s) : server_(s) { install(); }
    /// Puts every endpoint back to the protocol's answers.
    void install() {
        FakeAppServer& s = server_;
        s.respond("/ikou_ver2/get_savekey.php", [](const auto&) {
            return Reply::ok(std::string("res_stat=ok&savekey=") + kKey + "&rand_id=" + kCode);
        });
        s.respond("/ikou_ver2/save_json.php", [this](const FakeAppServer::Request& r) {
            // `m_` guards `stored_`, which the handlers and the test's own store() both use.
            std::lock_guard lock(m_);
            stored_ = r.formValue("jsonStr");
            // Repeats the codes of the request rather than the constants, so the reply reflects
            // what the client really sent.
            return Reply::ok("res_stat=ok&savekey=" + r.formValue("savekey") + "&rand_id=" + r.formValue("rand_id"));
        });
        s.respond("/ikou_ver2/save_get.php", [this](const FakeAppServer::Request& r) {
            std::lock_guard lock(m_);
            if (r.formValue("savekey") != kKey || r.formValue("rand_id") != kCode) return Reply::ok("res_stat=ng");
            // Base64 may contain "+", "/" and "=". Unencoded, a "+" would be read back as a space
            // from the form text and the database would be damaged.
            return Reply::ok(std::string("res_stat=ok&savekey=") + kKey + "&rand_id=" + kCode +
                             "&jsonStr=" + rt::HttpForm::percentEncode(stored_));
        });
        s.respond("/ikou_ver2/save_check.php", [this](const FakeAppServer::Request& r) {
            std::lock_guard lock(m_);
            // Compares the text the client sends back with the stored one, so a copy that changed
            // on the way is answered with ng.
            return Reply::ok(r.formValue("jsonStr") == stored_ ? "res_stat=ok" : "res_stat=ng");
        });
        s.reply("/ikou_ver2/save_comp.php", Reply::ok("res_stat=ok"));
        s.reply("/ikou_ver2/save_can.php", Reply::ok("res_stat=ok"));
    }
    /// Holds `base64` as the uploaded save.
    void store(std::string base64) {
        std::lock_guard lock(m_);
        stored_ = std::move(base64);
    }

private:
    FakeAppServer& server_;
    std::mutex m_;
    std::string stored_;
};

}  // namespace

class TransferTest : public storagetest::SqlStoreTest {
protected:
    TransferTest() : scoped_(clock_), protocol_(server_) {
        // The timers are shared by the whole process, so they are emptied both before and after
        // each test.
        rt::timers().clear();
        host.serverDomain = "127.0.0.1:" + std::to_string(server_.port());
        rt::setLogSink([this](std::string_view line) { log_.emplace_back(line); });
    }
    ~TransferTest() override {
        // The sink captures `this` and writes to `log_`, so it is taken out before the members are
        // destroyed.
        rt::setLogSink({});
        rt::timers().clear();
    }
    /// Runs the loop until `done` holds, moving the fake clock with it.
    bool waitFor(const std::function<bool()>& done) {
        return pumpUntil([&] {
            // Due timers run before the condition is tested, so a time-out brought on by
            // `clock_.advance()` can end the wait in the same pass.
            rt::timers().runDue();
            return done();
        });
    }
    /// A database file made by the statements of `sql` (each ended by "|"), as Base64 text.
    std::string databaseText(const std::string& sql) {
        const auto path = dir() / "made.db";
        {
            // The inner scope closes the connection, so the file is complete before its bytes are
            // read.
            rt::SqlConnection c;
            EXPECT_TRUE(c.open(path.string(), rt::SqlConnection::Mode::ReadWriteCreate).ok());
            EXPECT_TRUE(c.execute("PRAGMA page_size = 512").ok());
            size_t start = 0;
            // Cuts the text at each "|" and drops whatever follows the last one. A statement
            // therefore needs its closing "|" and cannot contain that character itself: "A|B|"
            // runs A and B, while "A|B" runs A alone.
            for (size_t end; (end = sql.find('|', start)) != std::string::npos; start = end + 1)
                EXPECT_TRUE(c.execute(sql.substr(start, end - start)).ok()) << sql.substr(start, end - start);
        }
        const auto bytes = rt::Files::readBytes(path);
        // The next call uses the same path and must start from an empty database, or its CREATE
        // TABLE would find the table already there.
        std::filesystem::remove(path);
        return rt::Base64::encode(bytes.value);
    }
    /// Starts the device's user database with small pages: the fake server takes form bodies of at
    /// most 8 KB, and a database of default pages is larger than that.
    void smallPages() {
        std::filesystem::create_directories(rt::Files::storageDir());
        rt::SqlConnection c;
        ASSERT_TRUE(c.open(userDb(), rt::SqlConnection::Mode::ReadWriteCreate).ok());
        ASSERT_TRUE(c.execute("PRAGMA page_size = 512").ok());
        // SQLite fixes the page size when it first writes the database. Creating and dropping a
        // table forces that write, so the store that opens the file later keeps the pages of 512
        // bytes.
        ASSERT_TRUE(c.execute("CREATE TABLE seed (x)").ok());
        ASSERT_TRUE(c.execute("DROP TABLE seed").ok());
    }
    /// Receives with the test's codes; the result flag, or nothing when no result came.
    std::optional<int> receive(MySqlLite& so) {
        std::optional<int> result;
        int calls = 0;
        so.getSaveData(kKey, kCode, [&](int ok) {
            result = ok;
            ++calls;
        });
        waitFor([&] { return result.has_value(); });
        // The condition never holds, so this pumps for the full limit and gives a second callback
        // the chance to arrive and be counted.
        pumpUntil([] { return false; }, 50);
        // Zero calls are allowed too: the caller then gets an empty optional and its own
        // comparison fails.
        EXPECT_LE(calls, 1);
        return result;
    }
    /// The log lines that mention a secret.
    std::vector<std::string> leaks(const std::vector<std::string>& secrets) const {
        std::vector<std::string> out;
        // An empty secret would match every line and is skipped. A line with two secrets is listed
        // twice, which does no harm where the result is expected to be empty.
        for (const auto& line : log_)
            for (const auto& s : secrets)
                if (!s.empty() && line.find(s) != std::string::npos) out.push_back(line);
        return out;
    }

    // Members are built in this order: `scoped_` needs the clock, and `protocol_` registers its
    // endpoints with the server in its constructor.
    rt::FakeClock clock_;
    rt::ScopedClock scoped_;
    FakeAppServer server_;
    TransferServer protocol_;
    std::vector<std::string> log_;
};

TEST_F(TransferTest, SaveMovesToAnotherDeviceWithTheCodePair) {
    smallPages();
    auto sender = MySqlLite::getLocal("city");
    sender->data["money"] = 123;
    sender->data["list"] = Value::array({1, 2});
    ASSERT_TRUE(sender->flush());
    // Both stores live in the same database file, so the upload started from `sender` must carry
    // this one as well; the end of the test looks for it.
    MySqlLite::getLocal("game_city")->data["grid"] = "g";
    ASSERT_TRUE(MySqlLite::getLocal("game_city")->flush());

    std::optional<int> ok;
    std::string key, code;
    sender->sendSaveData([&](int f, const std::string& k, const std::string& c) {
        ok = f;
        key = k;
        code = c;
    });
    ASSERT_TRUE(waitFor([&] { return ok.has_value(); }));
    EXPECT_EQ(*ok, 1);
    EXPECT_EQ(key, kKey);
    EXPECT_EQ(code, kCode);
    EXPECT_EQ(sender->data["savekey"], Value(kKey));  // in the uploaded database itself
    const auto keyReq = server_.requests("/ikou_ver2/get_savekey.php");
    ASSERT_EQ(keyReq.size(), 1u);
    EXPECT_EQ(keyReq[0].formValue("app_id"), "106");
    const std::string userId = keyReq[0].formValue("qm_user_id");
    // The user id consists of 16 letters without digits, and the id sent to the server is the one
    // kept in the store.
    EXPECT_EQ(userId.size(), 16u);
    EXPECT_EQ(userId.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    EXPECT_EQ(sender->data["qm_user_id"], Value(userId));
    const std::string upload = server_.requests("/ikou_ver2/save_json.php").at(0).formValue("jsonStr");

    // The other device.
    rt::Files::setStorageDir(dir() / "other");
    restart();
    auto receiver = MySqlLite::getLocal("city");
    // The receiver has a save of its own, so finding 123 later proves that it was replaced and not
    // merely filled in.
    receiver->data["money"] = 5;
    ASSERT_TRUE(receiver->flush());
    EXPECT_EQ(receive(*receiver), 1);
    EXPECT_TRUE(receiver->torikomiSaikidou);
    // After a successful receive the store refuses to save until the restart. Otherwise the old
    // data in memory, here 6, could overwrite the received 123.
    receiver->data["money"] = 6;
    EXPECT_FALSE(receiver->flush());
    EXPECT_FALSE(rt::Files::exists(userDb() + "tmp"));
    // The completion notice may reach the server after the result callback has run, so it is
    // waited for separately.
    ASSERT_TRUE(waitFor([&] { return server_.requests("/ikou_ver2/save_comp.php").size() == 1; }));

    restart();
    // The number 123 comes back as the text "123", because the value column is TEXT.
    EXPECT_EQ(MySqlLite::getLocal("city")->data["money"], Value("123"));
    EXPECT_EQ(MySqlLite::getLocal("game_city")->data["grid"], Value("g"));
    // The first 40 characters of the upload are enough to recognise it in a log line, even if the
    // line was cut short.
    EXPECT_TRUE(leaks({kKey, kCode, upload.substr(0, 40)}).empty());
}

TEST_F(TransferTest, ReceiveRejectsWhatItCannotTrustAndKeepsSaving) {
    const std::string goodTable =
        "CREATE TABLE etc_data_city (key TEXT NOT NULL, value TEXT, type TEXT, PRIMARY KEY (key))|";
    // A copy must contain the save key it was requested with. The cases about layout include this
    // row, so that the layout alone is the reason for the refusal.
    const std::string goodRow = std::string("INSERT INTO etc_data_city VALUES ('savekey', '") + kKey + "', 'P')|";
    auto table = [](const std::string& columns, const char* options = "") {
        return "CREATE TABLE etc_data_city (" + columns + ")" + options + "|";
    };
    // A file whose header asks for a newer writer: the engine reads it but refuses every write.
    auto readOnly = [](const std::string& base64) {
        auto bytes = rt::Base64::decode(base64).bytes;
        // Offset 18 of an SQLite header is the write version. SQLite knows 1 and 2, so 3 leaves
        // the file readable but not writable; the read version in the next byte stays as it was.
        bytes.at(18) = 3;
        return rt::Base64::encode(bytes);
    };
    // `reachesCheck` tells how far a case gets. The device examines a copy before it asks the
    // server to compare it, so a copy refused locally must cause no save_check request, and one
    // that passes causes exactly one.
    const struct Case {
        const char* what;
        std::string upload;  // Base64 held by the server
        Reply get;           // the save_get reply when not from the protocol (status 0: protocol)
        bool reachesCheck;
        const char* check;  // the save_check reply
    } cases[] = {
        {"wrong res_stat", "", Reply::ok("res_stat=ng"), false, ""},
        {"not Base64", "***", Reply{0, ""}, false, ""},
        {"not a database", rt::Base64::encode(std::vector<uint8_t>(600, 'x')), Reply{0, ""}, false, ""},
        {"a trigger",
         databaseText(goodTable + goodRow +
                      "CREATE TRIGGER t AFTER INSERT ON etc_data_city BEGIN DELETE FROM etc_data_city; END|"),
         Reply{0, ""}, false, ""},
        {"a foreign table", databaseText(goodTable + goodRow + "CREATE TABLE evil (x)|"), Reply{0, ""}, false, ""},
        // Layouts that read like the store's but would refuse its own writes.
        {"a CHECK",
         databaseText(table("key TEXT NOT NULL, value TEXT, type TEXT CHECK (type = 'P'), PRIMARY KEY (key)") +
                      goodRow),
         Reply{0, ""}, false, ""},
        {"a STRICT table",
         databaseText(table("key TEXT NOT NULL, value TEXT, type TEXT, PRIMARY KEY (key)", " STRICT") + goodRow),
         Reply{0, ""}, false, ""},
        {"an extra NOT NULL column",
         databaseText(table("key TEXT NOT NULL, value TEXT, type TEXT, x TEXT NOT NULL, PRIMARY KEY (key)") +
                      "INSERT INTO etc_data_city VALUES ('savekey', '" + kKey + "', 'P', 'x')|"),
         Reply{0, ""}, false, ""},
        {"a number column",
         databaseText(table("key TEXT NOT NULL, value INTEGER, type TEXT, PRIMARY KEY (key)") + goodRow), Reply{0, ""},
         false, ""},
        {"a NOT NULL value",
         databaseText(table("key TEXT NOT NULL, value TEXT NOT NULL, type TEXT, PRIMARY KEY (key)") + goodRow),
         Reply{0, ""}, false, ""},
        {"another key", databaseText(table("key TEXT, value TEXT PRIMARY KEY, type TEXT") + goodRow), Reply{0, ""},
         false, ""},
        {"a case-blind key",
         databaseText(table("key TEXT NOT NULL COLLATE NOCASE, value TEXT, type TEXT, PRIMARY KEY (key)") + goodRow),
         Reply{0, ""}, false, ""},
        {"a unique index", databaseText(goodTable + goodRow + "CREATE UNIQUE INDEX u ON etc_data_city (type)|"),
         Reply{0, ""}, false, ""},
        {"a file the engine only reads", readOnly(databaseText(goodTable + goodRow)), Reply{0, ""}, false, ""},
        {"an expression index", databaseText(goodTable + goodRow + "CREATE INDEX e ON etc_data_city (length(value))|"),
         Reply{0, ""}, false, ""},
        {"no store table",
         databaseText("CREATE TABLE etc_data_other (key TEXT, value TEXT, type TEXT)|"
                      "INSERT INTO etc_data_other VALUES ('savekey', 'Ab3dEf7H', 'P')|"),
         Reply{0, ""}, false, ""},
        {"another save key", databaseText(goodTable + "INSERT INTO etc_data_city VALUES ('savekey', 'zzzzzzzz', 'P')|"),
         Reply{0, ""}, false, ""},
        {"server disowns the copy", databaseText(goodTable + goodRow + "CREATE INDEX plain ON etc_data_city (type)|"),
         Reply{0, ""}, true, "res_stat=ng"},
        {"time-out", "", Reply::delayed(300, "res_stat=ok"), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.clearRequests();
        // Restores the normal answers first, because the previous case may have replaced some; the
        // special replies of this case are set afterwards and would be undone by a later
        // install().
        protocol_.install();
        protocol_.store(c.upload);
        if (c.get.status != 0) server_.reply("/ikou_ver2/save_get.php", c.get);
        if (c.reachesCheck) server_.reply("/ikou_ver2/save_check.php", Reply::ok(c.check));
        restart();
        auto so = MySqlLite::getLocal("city");
        // The storage directory is not emptied between cases. Storing the name of the case makes
        // sure that a value left by an earlier one cannot satisfy the comparison below.
        so->data["mine"] = c.what;
        ASSERT_TRUE(so->flush());

        // receive() does not move the clock, so the time-out case makes its own call and jumps
        // 5000 ahead while the reply is still held back.
        if (c.get.delayMs != 0) {
            std::optional<int> result;
            so->getSaveData(kKey, kCode, [&](int f) { result = f; });
            clock_.advance(5000);
            waitFor([&] { return result.has_value(); });
            EXPECT_EQ(result, 0);
        } else {
            EXPECT_EQ(receive(*so), 0);
        }
        EXPECT_EQ(server_.requests("/ikou_ver2/save_check.php").size(), c.reachesCheck ? 1u : 0u);
        EXPECT_FALSE(so->torikomiSaikidou);
        EXPECT_FALSE(rt::Files::exists(userDb() + "tmp"));
        // The stores keep their database and go on saving.
        so->data["after"] = 1;
        EXPECT_TRUE(so->flush());
        // Reopening makes the comparison read the database on disk instead of the values still in
        // memory.
        restart();
        auto again = MySqlLite::getLocal("city");
        EXPECT_EQ(again->data["mine"], Value(c.what));
        EXPECT_EQ(again->data["after"], Value("1"));
    }
}

TEST_F(TransferTest, SendFailsWithEmptyCodesAndUploadsOnlyAFreshBackup) {
    smallPages();
    auto so = MySqlLite::getLocal("city");
    // The codes start as "unset", so an empty string afterwards proves that the callback delivered
    // one.
    struct Result {
        std::optional<int> ok;
        std::string key = "unset", code = "unset";
    };
    auto send = [&] {
        Result r;
        so->sendSaveData([&](int f, const std::string& k, const std::string& c) {
            r.ok = f;
            r.key = k;
            r.code = c;
        });
        waitFor([&] { return r.ok.has_value(); });
        return r;
    };

    server_.reply("/ikou_ver2/get_savekey.php", Reply::ok("savekey=Ab3dEf7H&rand_id=9z8Y"));  // no res_stat
    Result r = send();
    EXPECT_EQ(r.ok, 0);
    // The joined text is empty only if both codes are, although the refused reply did contain a
    // pair.
    EXPECT_EQ(r.key + r.code, "");
    EXPECT_EQ(so->data["savekey"], Value(""));

    // The backup copy fails: nothing stale may travel.
    protocol_.install();
    // Makes the next rename fail once, which breaks the backup copy after the codes have been
    // issued. The send has to stop there instead of uploading an older backup.
    rt::Files::failNextWrites(1, rt::Files::Step::Rename);
    r = send();
    EXPECT_EQ(r.ok, 0);
    // The request list has not been cleared in this test, so this covers both failed sends so far.
    EXPECT_TRUE(server_.requests("/ikou_ver2/save_json.php").empty());
    EXPECT_EQ(so->data["savekey"], Value(kKey));  // the issued codes stay stored

    server_.reply("/ikou_ver2/save_json.php", Reply::delayed(300, "res_stat=ok"));
    std::optional<int> late;
    so->sendSaveData([&](int f, const std::string&, const std::string&) { late = f; });
    // The clock may move only once the upload has reached the server. Earlier, the time-out would
    // hit the request for the codes and the test would miss the upload step.
    ASSERT_TRUE(waitFor([&] { return server_.requests("/ikou_ver2/save_json.php").size() == 1; }));
    clock_.advance(5000);
    ASSERT_TRUE(waitFor([&] { return late.has_value(); }));
    EXPECT_EQ(late, 0);

    std::optional<int> cancelled;
    // Cancelling needs just the code pair and works after the upload has timed out; its callback
    // gets 1 when the server answers ok.
    so->sendSaveCan(kKey, kCode, [&](int f) { cancelled = f; });
    ASSERT_TRUE(waitFor([&] { return cancelled.has_value(); }));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(server_.requests("/ikou_ver2/save_can.php").at(0).formValue("savekey"), kKey);

    host.serverDomain = "127.0.0.1:1";  // nobody listens
    restart();
    so = MySqlLite::getLocal("city");
    // A refused connection must also end in a callback with 0, not leave the caller waiting.
    r = send();
    EXPECT_EQ(r.ok, 0);
}

namespace {

/// The host of the dialog on a program's stage, with the SQL-backed main store.
class DialogOnStageHost : public storagetest::SqlHost {
public:
    // The stage belongs to the player; this is a plain pointer that the test sets before it
    // installs the host and shows the dialog.
    rt::DisplayObjectContainer* root() override { return stage; }
    city::MyClickManager* clickManager() override { return &clicks; }
    std::shared_ptr<city::BaseSharedObject> mainStore() override { return store; }

    rt::Stage* stage = nullptr;
    city::MyClickManager clicks{-0.3};
    std::shared_ptr<city::BaseSharedObject> store;
};

}  // namespace

// On the desktop the player types the two codes: a press focuses a field, the keys edit it, and the
// receive runs with the trimmed codes against the server.
TEST_F(TransferTest, CodesTypedIntoTheReceivePanelFetchTheSave) {
    const std::string table =
        "CREATE TABLE etc_data_city (key TEXT NOT NULL, value TEXT, type TEXT, PRIMARY KEY (key))|";
    // The savekey row makes the copy acceptable, and the money row is what the test looks for
    // after the restart.
    protocol_.store(databaseText(table + "INSERT INTO etc_data_city VALUES ('savekey', '" + kKey + "', 'P')|" +
                                 "INSERT INTO etc_data_city VALUES ('money', '777', 'P')|"));
    rt::ProgramOptions options;
    options.headless = true;
    // More than the 300 ticks at which the waiting loop below gives up, so that loop sets the
    // limit.
    options.frames = 400;
    options.inputScript = (dir() / "typing.txt").string();
    rt::Player player(options);
    DialogOnStageHost dialogHost;
    dialogHost.serverDomain = host.serverDomain;
    dialogHost.stage = &player.stage();
    dialogHost.store = MySqlLite::getLocal("city");
    city::StorageHost::install(&dialogHost);
    DataIkouPop::show();
    auto& pop = *DataIkouPop::instance();
    const auto mc = pop.popMc();
    // Where the script presses: the centres of the receive panel's parts, as that panel places them.
    pop._torikomuBtn();
    auto at = [&](const char* path) {
        // The bounds are taken in stage coordinates, which the script's taps use. A part at x 100
        // with width 40 is pressed at 120.
        const rt::Rectangle r = mc->child(path)->getBounds(&player.stage());
        return std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + r.height / 2);
    };
    const std::string keyField = at("jusin_in.input_mc.savekey_txt"), codeField = at("jusin_in.input_mc.rand_id_txt");
    const std::string receive = at("jusin_in.jusinBtn"), start = at("top_in.torikomuBtn");
    DataIkouPop::show();  // back to the start panel
    const std::string shot = (dir() / "typed.png").string();
    // The temporary stream closes at the end of this statement, so the script is complete before
    // the player starts. Each line begins with its tick. In the key field, Q is typed and deleted
    // again; Home, six Rights and one Left put the caret at 5, just before the X of " Ab3dXf7H ";
    // Delete removes the X and E takes its place, giving " Ab3dEf7H ".
    std::ofstream(options.inputScript)
        << "2 tap " << start << "\n"
        << "4 tap " << keyField << "\n"
        << "5 text  Ab3dXf7H \n"  // surrounding spaces, and a typo
        << "6 text Q\n7 key Backspace\n"
        << "8 key Home\n9 key Right\n9 key Right\n9 key Right\n9 key Right\n9 key Right\n9 key Right\n"
        << "9 key Left\n"
        << "10 key Delete\n10 text E\n"
        << "14 tap " << codeField << "\n"
        << "15 text 9z8\n16 text Y\n"
        << "17 screenshot " << shot << "\n"
        << "18 tap 5 5\n19 text zz\n"  // a press elsewhere: typing goes nowhere
        << "20 tap " << receive << "\n";
    ASSERT_TRUE(player.start()) << player.error();
    const auto keyText = mc->textField("jusin_in.input_mc.savekey_txt");
    const auto codeText = mc->textField("jusin_in.input_mc.rand_id_txt");
    // Stops at tick 19, before the tap on the receive button at 20, so the fields can be read as
    // the typing left them.
    while (player.tick() < 19 && player.iterate()) {
    }
    // The spaces are still in the field; the request checked below carries the key without them.
    EXPECT_EQ(keyText->text(), " Ab3dEf7H ");
    EXPECT_EQ(codeText->text(), "9z8Y");
    // The press at 5, 5 took the focus away, which is why the "zz" typed after it appears in
    // neither field.
    EXPECT_EQ(player.stage().focus(), nullptr);
    // The receive: the frames go on while the server answers.
    while (!mc->child("jusin2_in")->visible() && player.tick() < 300) {
        player.iterate();
        // Between frames the loop waits for the "tushinchu" part to be hidden, within a limit, so
        // the 300 ticks are not used up before the server has answered.
        pumpUntil([&] { return !mc->child("tushinchu")->visible(); }, 2000);
    }
    EXPECT_TRUE(mc->child("jusin2_in")->visible());
    const auto got = server_.requests("/ikou_ver2/save_get.php");
    // One tap must send one request, however many frames pass during the wait.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].formValue("savekey"), kKey);
    EXPECT_EQ(got[0].formValue("rand_id"), kCode);
    EXPECT_TRUE(dialogHost.store->torikomiSaikidou);
    EXPECT_TRUE(rt::Files::exists(shot));
    pop.dispose();
    // `dialogHost` and the player are locals of this test, so the fixture's host is installed
    // again before they are destroyed. The restart then opens the received database.
    city::StorageHost::install(&host);
    restart();
    EXPECT_EQ(MySqlLite::getLocal("city")->data["money"], Value("777"));
}

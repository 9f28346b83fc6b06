/*
 * Checks the SQL store from its text encoding of arrays up to its recovery from a damaged database
 * file. The store tests open a store with MySqlLite::getLocal, change its data, flush, and then
 * either read the file over a separate connection with rows() or call restart() and load it again.
 * The stores share one OneSQL manager, and restart() drops both, so the tests fetch them anew
 * afterwards. The failure tests prepare the files, their times or the schema by hand, with the
 * store closed where the opening itself is under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/SqlFixture.h"

using city::MySqlLite;
using city::OneSQL;
using rt::Value;
using Rows = std::vector<std::vector<std::string>>;

// The type code has one "A" per nesting level. A line feed ends each element or row and a tab ends
// each cell, so {{1, 2}, {3}} becomes "1\t2\t\n3\t\n" with code "AA".
TEST(SqlCodecTest, ArraysTravelAsTypedText) {
    const double nan = std::nan("");
    // back is listed apart from in because the round trip loses information: the number 2 returns
    // as the text "2", while true stays a boolean. In an "AA" table the line "5" has no tab to end
    // a cell, so it returns as an empty array.
    const struct {
        const char* what;
        Value in;
        OneSQL::Csv csv;
        Value back;
    } cases[] = {
        {"plain values", Value::array({"1", 2, true}), {"A", "1\n2\ntrue\n"}, Value::array({"1", "2", true})},
        {"empty", Value::array(), {"A", ""}, Value::array()},
        {"table",
         Value::array({Value::array({1, 2}), Value::array({3})}),
         {"AA", "1\t2\t\n3\t\n"},
         Value::array({Value::array({"1", "2"}), Value::array({"3"})})},
        {"plain element in a table",
         Value::array({Value::array({1}), 5}),
         {"AA", "1\t\n5\n"},
         Value::array({Value::array({"1"}), Value::array()})},
        {"undefined and NaN",
         Value::array({0.5, nan, Value(), "undefined", false}),
         {"A", "0.5\n\n\n\nfalse\n"},
         Value::array({"0.5", "", "", "", false})},
        {"text with a line feed does not come back", Value::array({"a\nb"}), {"A", "a\nb\n"}, Value::array({"a", "b"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Encoding can rewrite the array it is given, so it works on a variable of its own and not
        // on the const table entry.
        Value live = c.in;
        EXPECT_EQ(OneSQL::arrayTOcsv(live), c.csv);
        EXPECT_EQ(OneSQL::csvToArray(c.csv.csv, c.csv.type), c.back);
    }
    Value live = Value::array({1, nan, Value()});
    OneSQL::arrayTOcsv(live);
    EXPECT_EQ(live, Value::array({1, "", ""}));  // normalised in the caller's array itself

    // The letters after the "V"s choose how each element is converted, so "VI" gives the number 1
    // where an "A" array gives the text "1".
    EXPECT_EQ(OneSQL::csvToVector("1\n2\n", "VI"), Value::array({1, 2}));
    EXPECT_EQ(OneSQL::csvToVector("0\n1.5\n", "VN"), Value::array({0, 1.5}));
    // This value is above the signed 32-bit maximum of 2147483647, so a signed conversion could
    // not hold it.
    EXPECT_EQ(OneSQL::csvToVector("4294967295\n", "VUI"), Value::array({4294967295.0}));
    EXPECT_EQ(OneSQL::csvToVector("a\nnull\nundefined\n", "VS"), Value::array({"a", nullptr, nullptr}));
    // An empty line, "false" and "null" decode to false; other text such as "x" counts as true.
    EXPECT_EQ(OneSQL::csvToVector("true\nx\n\nfalse\nnull\n", "VB"), Value::array({true, true, false, false, false}));
    EXPECT_EQ(OneSQL::csvToVector("1\t2\t\n3\t\n", "VVI"), Value::array({Value::array({1, 2}), Value::array({3})}));
    EXPECT_EQ(OneSQL::csvToVector("", "VS"), Value::array());

    // 1e21 is the size at which ECMAScript's number text switches to an exponent, and the expected
    // "1e+21" matches that form.
    Value t = true, n = 1e21, h = 0.5;
    EXPECT_EQ(OneSQL::encodeValue(t), (OneSQL::Csv{"P", "true"}));
    EXPECT_EQ(OneSQL::encodeValue(n), (OneSQL::Csv{"P", "1e+21"}));
    EXPECT_EQ(OneSQL::encodeValue(h), (OneSQL::Csv{"P", "0.5"}));
}

class SqlStore : public storagetest::SqlStoreTest {};

TEST_F(SqlStore, ValuesSurviveARestartAndOnlyChangesAreWritten) {
    auto so = MySqlLite::getLocal("city");
    EXPECT_TRUE(std::filesystem::exists(backupDb()));  // a new installation starts with a backup
    so->data["n"] = 5;
    so->data["b"] = true;
    so->data["list"] = Value::array({1, 2});
    // A null for a key without a row writes nothing, so the table below has three rows and not
    // four.
    so->data["nothing"] = nullptr;
    EXPECT_TRUE(so->flush());
    EXPECT_EQ(rows(userDb(), "etc_data_city"), (Rows{{"b", "true", "P"}, {"list", "1\n2\n", "A"}, {"n", "5", "P"}}));
    auto& sql = *OneSQL::existing();
    // The flag is 1 once a flush has written something and returns to 0 when backupEXE has brought
    // the backup up to date.
    EXPECT_EQ(sql.backUpupdFlg(), 1);
    sql.backupEXE();
    EXPECT_EQ(sql.backUpupdFlg(), 0);
    EXPECT_EQ(rows(backupDb(), "etc_data_city").size(), 3u);

    restart();
    so = MySqlLite::getLocal("city");
    EXPECT_EQ(so->data["n"], Value("5"));  // a number comes back as its text
    EXPECT_EQ(so->data["b"], Value(true));
    EXPECT_EQ(so->data["list"], Value::array({"1", "2"}));
    so->data["n"] = 5;  // loosely equal to "5": unchanged
    // The comparison is loose inside arrays too: {1, 2} equals the loaded {"1", "2"}.
    so->data["list"] = Value::array({1, 2});
    EXPECT_TRUE(so->flush());
    EXPECT_EQ(OneSQL::existing()->backUpupdFlg(), 0);  // nothing was written

    so->data["n"] = nullptr;  // deletes the row
    so->data["list"] = 7;     // array to number: updated in place as "P"
    so->data.remove("b");     // a removed key keeps its row
    EXPECT_TRUE(so->flush());
    EXPECT_EQ(rows(userDb(), "etc_data_city"), (Rows{{"b", "true", "P"}, {"list", "7", "P"}}));
    // The row of n was deleted above, so this has to insert it again; together with b and list
    // that makes three rows.
    so->data["n"] = "again";
    EXPECT_TRUE(so->flush());
    EXPECT_EQ(rows(userDb(), "etc_data_city").size(), 3u);

    // A second store shares the file named after the first and keeps its own table.
    auto game = MySqlLite::getLocal("game_city");
    game->data["g"] = 1;
    EXPECT_TRUE(game->flush());
    EXPECT_EQ(rows(userDb(), "etc_data_game_city"), (Rows{{"g", "1", "P"}}));
    EXPECT_FALSE(std::filesystem::exists(rt::Files::storageDir() / "game_cityDB.db"));
    restart();
    // b was removed from data but never set to null, so its row survived and loads again.
    EXPECT_EQ(MySqlLite::getLocal("city")->data["b"], Value(true));
}

TEST_F(SqlStore, ColumnNamesInAnyCaseLoadAsTheGateAcceptsThem) {
    // The database engine matches column names without regard to case; so do the gate and the load.
    std::filesystem::create_directories(rt::Files::storageDir());
    {
        // The inner scope closes this connection before the store opens the same file.
        rt::SqlConnection c;
        ASSERT_TRUE(c.open(userDb(), rt::SqlConnection::Mode::ReadWriteCreate).ok());
        ASSERT_TRUE(c.execute("CREATE TABLE etc_data_city (KEY TEXT NOT NULL, \"Value\" TEXT, Type TEXT, "
                              "PRIMARY KEY (KEY))")
                        .ok());
        ASSERT_TRUE(c.execute("INSERT INTO etc_data_city VALUES ('money', '5', 'P'), ('list', '1\n2\n', 'A')").ok());
    }
    ASSERT_TRUE(MySqlLite::acceptableImport(userDb(), "etc_data_city"));
    auto so = MySqlLite::getLocal("city");
    EXPECT_EQ(so->data["money"], Value("5"));
    EXPECT_EQ(so->data["list"], Value::array({"1", "2"}));
    // If the key column were looked up by exact case, KEY would not be found and rows could end up
    // under the name "undefined".
    EXPECT_FALSE(so->data.has("undefined"));
    // 6 differs from the loaded "5", so this flush has to update a row through the differently
    // cased columns.
    so->data["money"] = 6;
    EXPECT_TRUE(so->flush());
    restart();
    EXPECT_EQ(MySqlLite::getLocal("city")->data["money"], Value("6"));
}

TEST_F(SqlStore, StoredRowsOfAnyTypeCodeLoadFlushAndReload) {
    // Rows as a damaged or edited (downloaded) database holds them: every code against every value.
    const std::vector<std::string> codes = {"", "P", "A", "AA", "V", "VV", "VI", "VN", "X"};
    const std::vector<std::string> values = {"", "1\n", "a\tb\n"};
    std::filesystem::create_directories(rt::Files::storageDir());
    {
        rt::SqlConnection c;
        ASSERT_TRUE(c.open(userDb(), rt::SqlConnection::Mode::ReadWriteCreate).ok());
        ASSERT_TRUE(c.execute("CREATE TABLE etc_data_city (\"key\" TEXT NOT NULL, \"value\" TEXT, \"type\" TEXT, "
                              "PRIMARY KEY (\"key\" ASC))")
                        .ok());
        for (size_t t = 0; t < codes.size(); ++t)
            for (size_t v = 0; v < values.size(); ++v) {
                // The key joins the two indexes: "8.1" is code "X" with value "1\n", and "0.2" is
                // the empty code with "a\tb\n".
                ASSERT_TRUE(c.execute("INSERT INTO etc_data_city VALUES (?, ?, ?)",
                                      {std::to_string(t) + "." + std::to_string(v), values[v], codes[t]})
                                .ok());
            }
    }
    ASSERT_TRUE(MySqlLite::acceptableImport(userDb(), "etc_data_city"));
    auto so = MySqlLite::getLocal("city");
    const Value loaded = so->data;
    for (size_t t = 0; t < codes.size(); ++t)
        for (size_t v = 0; v < values.size(); ++v)
            EXPECT_TRUE(so->data.has(std::to_string(t) + "." + std::to_string(v)));
    // A code that names no vector keeps the lines as stored.
    EXPECT_EQ(so->data["0.2"], Value::array({"a\tb"}));
    EXPECT_EQ(so->data["8.1"], Value::array({"1"}));
    // "V" alone names no element type, so its line stays the text "1"; "VI" below turns the same
    // line into a number.
    EXPECT_EQ(so->data["4.1"], Value::array({"1"}));
    EXPECT_EQ(so->data["6.1"], Value::array({1}));
    // A new key makes the flush really write while the odd rows are loaded; the reload then shows
    // that it left their values as they were.
    so->data["added"] = 1;
    EXPECT_TRUE(so->flush());
    restart();
    so = MySqlLite::getLocal("city");
    for (size_t t = 0; t < codes.size(); ++t)
        for (size_t v = 0; v < values.size(); ++v) {
            const std::string key = std::to_string(t) + "." + std::to_string(v);
            EXPECT_EQ(so->data[key], loaded[key]) << "code \"" << codes[t] << "\", value " << v;
        }
    EXPECT_EQ(so->data["added"], Value("1"));
    EXPECT_TRUE(so->flush());
}

// A flush is one transaction: when one row fails, the rows written before it are undone and the
// base for the next comparison stays put.
TEST_F(SqlStore, FailingStatementRollsTheWholeFlushBack) {
    auto so = MySqlLite::getLocal("city");
    so->data["a"] = 1;
    ASSERT_TRUE(so->flush());
    // The trigger rejects just the key "bad", so the change of a from 1 to 2 would succeed on its
    // own and can be lost only through the rollback.
    so->execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON etc_data_city WHEN NEW.key = 'bad' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_EQ(host.errorScreens, 0);

    so->data["a"] = 2;
    so->data["bad"] = 3;
    EXPECT_FALSE(so->flush());
    EXPECT_EQ(rows(userDb(), "etc_data_city"), (Rows{{"a", "1", "P"}}));
    EXPECT_EQ(so->dataLast()["a"], Value(1));  // the diff base did not move
    EXPECT_FALSE(so->dataLast().has("bad"));

    so->execute("DROP TRIGGER refuse");
    // Because the base still holds a = 1 and no "bad", this flush sees both changes again and
    // writes them without data being touched.
    EXPECT_TRUE(so->flush());
    EXPECT_EQ(rows(userDb(), "etc_data_city"), (Rows{{"a", "2", "P"}, {"bad", "3", "P"}}));
}

TEST_F(SqlStore, BuildersBindEveryValueAndQuoteNames) {
    auto so = MySqlLite::getLocal("city");
    // In SQL text a quote inside a name is doubled, while the builders below take the raw name and
    // do the quoting themselves.
    so->execute("CREATE TABLE \"odd \"\"name\" (a TEXT, b TEXT, c TEXT)");
    // a holds SQL and b looks like a marked expression; both must be stored as plain text. Only
    // the value from getTime() is replaced, by the current time.
    so->insertAction(
        "odd \"name",
        Value::object({{"a", "x'); DROP TABLE etc_data_city; --"}, {"b", "#1+1#"}, {"c", *so->getTime()}}));
    so->updateAction("odd \"name", Value::object({{"b", "#datetime('now')#"}}), "a = ?",
                     {"x'); DROP TABLE etc_data_city; --"});
    so->selectAction("SELECT a, b, c FROM \"odd \"\"name\"");
    ASSERT_EQ(so->getResultLength(), 1);
    const Value row = so->fetchRow();
    EXPECT_EQ(row["a"], Value("x'); DROP TABLE etc_data_city; --"));
    EXPECT_EQ(row["b"], Value("#datetime('now')#"));
    EXPECT_GT(row["c"].toNumber(), 1e9);  // the exact sentinel became the epoch seconds
    // A null row marks the end of the result, here after the one row has been read.
    EXPECT_TRUE(so->fetchRow().isNull());
    so->deleteAction("odd \"name", "a = ?", {"x'); DROP TABLE etc_data_city; --"});
    so->selectAction("SELECT a FROM \"odd \"\"name\"");
    EXPECT_EQ(so->getResultLength(), 0);
    EXPECT_TRUE(so->fetchRow().isNull());
    EXPECT_EQ(host.errorScreens, 0);
}

TEST_F(SqlStore, ABuilderWhoseTransactionCannotBeginRunsNothing) {
    auto so = MySqlLite::getLocal("city");
    so->execute("CREATE TABLE t (key TEXT, value TEXT, type TEXT)");
    OneSQL& sql = *OneSQL::existing();
    // Creating the table may have marked the database as changed, so the flag is brought to 0
    // first; it can then show that the failed insert did not set it.
    sql.backupEXE();
    ASSERT_EQ(sql.backUpupdFlg(), 0);
    // A transaction left open on the write connection makes the builder's own BEGIN fail.
    ASSERT_TRUE(sql.writeConnection().begin().ok());
    // SQLite does not nest BEGIN, so the builder fails before its INSERT and reports it on the
    // error screen.
    so->insertAction("t", Value::object({{"key", "outside"}}));
    EXPECT_EQ(host.errorScreens, 1);
    EXPECT_NE(sql.errorMessage().find("SQLエラー"), std::string::npos);
    EXPECT_EQ(sql.backUpupdFlg(), 0);
    // Had the insert run inside the outer transaction, this commit would make its row visible to
    // the separate connection used by rows().
    ASSERT_TRUE(sql.writeConnection().commit().ok());
    EXPECT_TRUE(rows(userDb(), "t").empty()) << "the insert never ran";
}

TEST_F(SqlStore, UnopenableDatabaseRecoversFromAnOlderBackupOnce) {
    {
        auto so = MySqlLite::getLocal("city");
        so->data["k"] = "kept";
        ASSERT_TRUE(so->flush());
        ASSERT_TRUE(OneSQL::existing()->backupNow());
    }
    restart();
    const auto backupTime = std::filesystem::last_write_time(backupDb());
    // 4096 bytes of 0x42 do not start with the SQLite file header, so the file cannot be opened as
    // a database.
    ASSERT_TRUE(rt::Files::writeBytes(userDb(), std::vector<uint8_t>(4096, 0x42)));
    // Writing the file has just made it the newer one. Setting it ten seconds behind the backup
    // allows the automatic restore, which shows no error screen.
    std::filesystem::last_write_time(userDb(), backupTime - std::chrono::seconds(10));

    auto so = MySqlLite::getLocal("city");
    EXPECT_EQ(OneSQL::existing()->autoRekabari(), 1);
    EXPECT_EQ(OneSQL::existing()->openErrFlg(), 0);
    EXPECT_EQ(host.errorScreens, 0);
    EXPECT_EQ(so->data["k"], Value("kept"));
}

TEST_F(SqlStore, UnopenableNewerDatabaseShowsTheScreenAndRefusesToFlush) {
    {
        auto so = MySqlLite::getLocal("city");
        so->data["k"] = "in backup";
        ASSERT_TRUE(so->flush());
        ASSERT_TRUE(OneSQL::existing()->backupNow());
    }
    restart();
    ASSERT_TRUE(rt::Files::writeBytes(userDb(), std::vector<uint8_t>(4096, 0x42)));
    // Here the damaged file is ten seconds newer than the backup. Restoring could lose later
    // progress, so the store asks through the error screen and leaves the backup unused until the
    // button is pressed.
    std::filesystem::last_write_time(userDb(), std::filesystem::last_write_time(backupDb()) + std::chrono::seconds(10));

    auto so = MySqlLite::getLocal("city");
    OneSQL& sql = *OneSQL::existing();
    EXPECT_EQ(sql.openErrFlg(), 4);
    EXPECT_EQ(host.errorScreens, 1);
    EXPECT_NE(sql.errorMessage().find("セーブデータの読み込みに失敗しました。"), std::string::npos);
    EXPECT_NE(sql.errorMessage().find(OneSQL::fileDateToString(backupDb())), std::string::npos);
    EXPECT_EQ(sql.errorButtonText(), "バックアップデータを使う");
    so->data["k"] = "lost";
    // Without an open database the flush must report failure, and "lost" never reaches the file
    // that is restored below.
    EXPECT_FALSE(so->flush());
    EXPECT_EQ(so->getResultLength(), 0);

    sql.pressErrorButton();
    EXPECT_EQ(sql.errorMessage(), "バックアップデータからの復旧に成功しました。<br>アプリを再起動してください。");
    EXPECT_TRUE(sql.errorButtonText().empty());
    // The first press showed the screen a second time with its result and emptied the button text;
    // the count staying at 2 proves that this press does nothing.
    sql.pressErrorButton();  // a second press restores nothing more
    EXPECT_EQ(host.errorScreens, 2);

    restart();
    EXPECT_EQ(MySqlLite::getLocal("city")->data["k"], Value("in backup"));
}

TEST_F(SqlStore, MasterTablesAreCopiedAndAMissingMasterStopsADevice) {
    {
        rt::SqlConnection master;
        ASSERT_TRUE(
            master.open((dir() / "app/cityDB_Master.db").string(), rt::SqlConnection::Mode::ReadWriteCreate).ok());
        ASSERT_TRUE(master.execute("CREATE TABLE m_build (id INTEGER, name TEXT)").ok());
        ASSERT_TRUE(master.execute("CREATE INDEX m_build_id ON m_build (id)").ok());
        ASSERT_TRUE(master.execute("CREATE TABLE m_other (x)").ok());
        ASSERT_TRUE(master.execute("INSERT INTO m_build VALUES (1, '家')").ok());
    }
    // Just the listed tables are copied from the master file, together with their indexes, so
    // m_build_id appears in the user database and m_other does not.
    auto so = MySqlLite::getLocal("city", {"m_build"});
    so->selectActionMaster("SELECT name FROM m_build WHERE id = ?", {1});
    EXPECT_EQ(so->fetchRow()["name"], Value("家"));
    std::vector<rt::SqlConnection::SchemaEntry> schema;
    rt::SqlConnection user;
    ASSERT_TRUE(user.open(userDb(), rt::SqlConnection::Mode::ReadOnly).ok());
    ASSERT_TRUE(user.schema(schema).ok());
    std::vector<std::string> names;
    for (const auto& e : schema) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"m_build", "m_build_id", "etc_data_city"}));
    user.close();

    // The other tests run as a desktop build without a master file and start normally; on a device
    // the same absence is an error that also blocks flush.
    struct DeviceHost : storagetest::SqlHost {
        bool isDesktop() const override { return false; }
    } device;
    city::StorageHost::install(&device);
    std::filesystem::remove(dir() / "app/cityDB_Master.db");
    // The new host and the removed file take effect with the next getLocal, which starts from
    // nothing after this call.
    restart();
    so = MySqlLite::getLocal("city");
    EXPECT_EQ(OneSQL::existing()->errorMessage(), "マスターデータが存在しません");
    EXPECT_EQ(device.errorScreens, 1);
    EXPECT_FALSE(so->flush());
    // device is a local, so the fixture's host has to be installed again before the test ends;
    // otherwise the installed pointer would refer to a destroyed object.
    restart();
    city::StorageHost::install(&host);
}

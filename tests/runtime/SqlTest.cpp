/*
 * Checks the SQLite wrapper against real database files in a fresh directory per test. A
 * connection opens a file and prepares statements, which are bound, stepped and read by column;
 * failures come back as status values and not as exceptions. SqlTransaction wraps a begun
 * transaction and undoes it at scope end unless committed. Several tests close one connection by
 * leaving a block before they reopen or alter its file, so those scopes matter.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/SqlConnection.h"
#include "runtime/SqlTransaction.h"

namespace fs = std::filesystem;
using rt::SqlConnection;
using rt::SqlStatement;
using Mode = rt::SqlConnection::Mode;

namespace {

// Primary SQLite result codes, as compared with SqlStatus::code; finer detail is kept apart in
// extendedCode.
constexpr int kNotADatabase = 26;
constexpr int kCantOpen = 14;
constexpr int kConstraint = 19;

std::string key(const char* prefix, size_t i) {
    std::string k(prefix);
    k += std::to_string(i);
    return k;
}

/// A fresh directory per test with a helper to read files back.
class SqlTest : public ::testing::Test {
protected:
    SqlTest() {
        std::string tmpl = (fs::temp_directory_path() / "sqltest-XXXXXX").string();
        // mkdtemp rewrites the X characters inside tmpl, which is why it gets the writable data().
        dir_ = mkdtemp(tmpl.data());
    }
    ~SqlTest() override { fs::remove_all(dir_); }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    static std::string readAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    /// An open read-write database with a key-value table.
    void openKv(SqlConnection& c) {
        // ASSERT macros need a void function, so the connection is passed in and not returned. A
        // failure leaves only this helper; the calling test goes on.
        ASSERT_TRUE(c.open(file("kv.db"), Mode::ReadWriteCreate).ok());
        ASSERT_TRUE(c.execute("CREATE TABLE IF NOT EXISTS kv (key TEXT NOT NULL PRIMARY KEY, value TEXT)").ok());
    }
    // The table name is joined into the text because SQL parameters can stand for values but not
    // for names. A failed query gives -1, which cannot be mistaken for an empty table.
    static int count(SqlConnection& c, const std::string& table) {
        SqlStatement st = c.prepare("SELECT COUNT(*) AS n FROM " + table);
        return st.step() == SqlStatement::Step::Row ? static_cast<int>(st.getInt("n")) : -1;
    }
    fs::path dir_;
};

TEST_F(SqlTest, ParameterTextIsStoredAsPlainText) {
    SqlConnection c;
    openKv(c);
    const std::vector<std::string> values = {
        "O'Brien",
        "\"double\" and 'single'",
        "#datetime('now', 'localtime')#",
        "'); DROP TABLE kv; --",
        "a # b ## c",
        ":key @value ? ?1",
        "日本語の'テキスト'",
        "",
    };
    // One prepared statement serves the whole loop, so run() must leave it ready for new bindings.
    SqlStatement named = c.prepare("INSERT INTO kv (key, value) VALUES (:key, @value)");
    ASSERT_TRUE(named.status().ok()) << named.status().message;
    for (size_t i = 0; i < values.size(); ++i) {
        ASSERT_TRUE(named.bind(":key", key("n", i)));
        ASSERT_TRUE(named.bind("value", values[i]));  // bare name finds @value
        ASSERT_TRUE(named.run().ok()) << named.status().message;
        ASSERT_TRUE(c.execute("INSERT INTO kv VALUES (?, ?)", {key("p", i), values[i]}).ok());
    }
    // Each value is stored twice, under an n key and a p key, so named and positional binding are
    // compared without key clashes. The count also shows that the DROP TABLE text was never
    // executed.
    EXPECT_EQ(count(c, "kv"), static_cast<int>(2 * values.size()));

    SqlStatement read = c.prepare("SELECT value, typeof(value) AS t FROM kv WHERE key = ?");
    for (size_t i = 0; i < values.size(); ++i) {
        for (const char* prefix : {"n", "p"}) {
            read.bindAll({key(prefix, i)});
            ASSERT_EQ(read.step(), SqlStatement::Step::Row) << prefix << i;
            // Column names match without regard to case: VALUE finds value.
            EXPECT_EQ(read.getText("VALUE"), values[i]);
            // The empty string must be stored as text too, not as NULL.
            EXPECT_EQ(read.getText("t"), "text");
            EXPECT_EQ(read.step(), SqlStatement::Step::Done);
        }
    }
}

TEST_F(SqlTest, OpenReadsTheHeader) {
    const std::string text = file("notes.db");
    std::ofstream(text) << "this is not a database file, but it is long enough to hold a header......";
    const std::string before = readAll(text);
    // SQLite itself delays reading the file until first use, so open() has to touch the header to
    // report this error right away, in both modes.
    for (Mode m : {Mode::ReadOnly, Mode::ReadWriteCreate}) {
        SqlConnection c;
        const rt::SqlStatus s = c.open(text, m);
        EXPECT_EQ(s.code, kNotADatabase) << s.message;
        EXPECT_FALSE(c.isOpen());
        EXPECT_FALSE(s.message.empty());
    }
    // A refused open must not change a byte of the file, even in the mode that may create and
    // write.
    EXPECT_EQ(readAll(text), before);

    SqlConnection ro;
    EXPECT_EQ(ro.open(file("missing.db"), Mode::ReadOnly).code, kCantOpen);
    EXPECT_FALSE(fs::exists(file("missing.db")));

    // A database left in WAL mode is switched to the DELETE journal by a read-write open.
    {
        SqlConnection w;
        ASSERT_TRUE(w.open(file("wal.db"), Mode::ReadWriteCreate).ok());
        ASSERT_TRUE(w.execute("PRAGMA journal_mode=WAL").ok());
        // WAL mode is recorded in the file and outlasts the connection. The block closes this
        // connection because the journal cannot leave WAL mode while another one is using the
        // database.
        ASSERT_TRUE(w.execute("CREATE TABLE t (x)").ok());
    }
    SqlConnection w;
    ASSERT_TRUE(w.open(file("wal.db"), Mode::ReadWriteCreate).ok());
    SqlStatement jm = w.prepare("PRAGMA journal_mode");
    ASSERT_EQ(jm.step(), SqlStatement::Step::Row);
    EXPECT_EQ(jm.getText(0), "delete");
}

TEST_F(SqlTest, TransactionsRollBack) {
    SqlConnection c;
    openKv(c);
    ASSERT_TRUE(c.begin().ok());
    EXPECT_TRUE(c.inTransaction());
    ASSERT_TRUE(c.execute("INSERT INTO kv VALUES ('a', '1')").ok());
    ASSERT_TRUE(c.rollback().ok());
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(count(c, "kv"), 0);

    {
        rt::SqlTransaction t(c);
        ASSERT_TRUE(t.status().ok());
        ASSERT_TRUE(c.execute("INSERT INTO kv VALUES ('b', '2')").ok());
        // A failing statement inside the transaction leaves it to the owner to decide.
        EXPECT_EQ(c.execute("INSERT INTO kv VALUES ('b', '3')").code, kConstraint);
    }  // not committed: rolled back
    // The first insert of 'b' succeeded, so a count of 0 shows that the destructor undid the whole
    // transaction and not just the failed row.
    EXPECT_EQ(count(c, "kv"), 0);

    {
        rt::SqlTransaction t(c);
        ASSERT_TRUE(c.execute("INSERT INTO kv VALUES ('c', '3')").ok());
        ASSERT_TRUE(t.commit().ok());
        // After a commit the guard is inactive, so its destructor has nothing to roll back.
        EXPECT_FALSE(t.active());
    }
    // Another connection on the same file sees only the committed row.
    SqlConnection reader;
    ASSERT_TRUE(reader.open(file("kv.db"), Mode::ReadOnly).ok());
    EXPECT_EQ(count(reader, "kv"), 1);
}

TEST_F(SqlTest, SchemaListsCreationStatements) {
    SqlConnection c;
    ASSERT_TRUE(c.open(file("master.db"), Mode::ReadWriteCreate).ok());
    ASSERT_TRUE(c.execute("CREATE TABLE item (id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT UNIQUE)").ok());
    ASSERT_TRUE(c.execute("CREATE INDEX item_code ON item (code)").ok());
    ASSERT_TRUE(c.execute("CREATE TABLE price (item INTEGER, yen REAL)").ok());
    std::vector<SqlConnection::SchemaEntry> s;
    ASSERT_TRUE(c.schema(s).ok());
    // sqlite_sequence and the automatic index of UNIQUE are the engine's own.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].type, "table");
    EXPECT_EQ(s[0].name, "item");
    // The statement comes back exactly as it was written, so it can be compared as plain text.
    EXPECT_EQ(s[0].sql, "CREATE TABLE item (id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT UNIQUE)");
    EXPECT_EQ(s[1].type, "index");
    EXPECT_EQ(s[1].name, "item_code");
    EXPECT_EQ(s[1].table, "item");
    EXPECT_EQ(s[1].sql, "CREATE INDEX item_code ON item (code)");
    EXPECT_EQ(s[2].name, "price");
}

TEST_F(SqlTest, ErrorsAreValuesAndClosedStatementsFail) {
    SqlConnection c;
    openKv(c);
    SqlStatement bad = c.prepare("SELEC value FROM kv");
    EXPECT_FALSE(bad.valid());
    EXPECT_EQ(bad.status().code, 1);
    EXPECT_NE(bad.status().message.find("syntax error"), std::string::npos);
    // A statement that failed to prepare can still be used without harm: it keeps its error and
    // every step reports Error.
    EXPECT_EQ(bad.step(), SqlStatement::Step::Error);

    SqlStatement ins = c.prepare("INSERT INTO kv VALUES (:key, :value)");
    EXPECT_FALSE(ins.bind(":nokey", 1));
    // The statement has two parameters, so index 3 is out of range; like an unknown name, it is
    // refused with false.
    EXPECT_FALSE(ins.bind(3, 1));
    ASSERT_TRUE(ins.bind(":key", "k"));
    ASSERT_TRUE(ins.bind(":value", nullptr));
    ASSERT_TRUE(ins.run().ok());
    // run() keeps the bindings, so a second run inserts key 'k' again and hits the primary key.
    const rt::SqlStatus dup = ins.run();
    EXPECT_EQ(dup.code, kConstraint);
    EXPECT_NE(dup.extendedCode, dup.code);  // the extended code names the primary-key constraint
    EXPECT_FALSE(dup.description().empty());

    SqlStatement typed = c.prepare("SELECT value, 42 AS i, 2.5 AS r, 'x' AS t FROM kv");
    ASSERT_EQ(typed.step(), SqlStatement::Step::Row);
    EXPECT_TRUE(typed.isNull("value"));
    EXPECT_EQ(typed.get("i"), rt::SqlValue(42));
    EXPECT_EQ(typed.get("r"), rt::SqlValue(2.5));
    EXPECT_EQ(typed.get("t"), rt::SqlValue("x"));
    // An unknown column also reads as null, so isNull() alone cannot tell a misspelt name from a
    // stored NULL.
    EXPECT_TRUE(typed.isNull("unknown"));

    // typed still stands on a row here. Closing the connection invalidates its statements, and
    // later reads give empty text.
    c.close();
    EXPECT_FALSE(typed.valid());
    EXPECT_EQ(typed.step(), SqlStatement::Step::Error);
    EXPECT_EQ(typed.getText(0), "");
    EXPECT_FALSE(c.execute("SELECT 1").ok());
}

TEST_F(SqlTest, DateFunctionsReadTheRuntimeClock) {
    // The clock counts milliseconds and the SQL functions show whole seconds, so the trailing 123
    // is dropped. The expected date and time are in UTC.
    rt::FakeClock clk(1700000000123LL);
    rt::ScopedClock scoped(clk);
    SqlConnection c;
    ASSERT_TRUE(c.open(file("d.db"), Mode::ReadWriteCreate).ok());
    SqlStatement st =
        c.prepare("SELECT strftime('%s', 'now') AS s, datetime('now') AS dt, date('2024-02-28', '+1 day') AS leap");
    ASSERT_EQ(st.step(), SqlStatement::Step::Row);
    EXPECT_EQ(st.getText("s"), "1700000000");
    EXPECT_EQ(st.getText("dt"), "2023-11-14 22:13:20");
    // Date arithmetic from a fixed day does not depend on the clock: 2024 is a leap year, so the
    // day after 28 February is the 29th.
    EXPECT_EQ(st.getText("leap"), "2024-02-29");
}

TEST_F(SqlTest, DefensiveModeAndIntegrityCheck) {
    const std::string path = file("untrusted.db");
    {
        SqlConnection c;
        ASSERT_TRUE(c.open(path, Mode::ReadWriteCreate).ok());
        ASSERT_TRUE(c.execute("CREATE TABLE t (x TEXT)").ok());
        ASSERT_TRUE(c.execute("CREATE INDEX tx ON t (x)").ok());
        // One transaction spares a disk sync per insert. Declared after c, the guard is also
        // destroyed before the connection it refers to.
        rt::SqlTransaction t(c);
        // 400 rows of 40 characters, held in the table and again in the index, make the file long
        // enough for the damage done below.
        for (int i = 0; i < 400; ++i)
            ASSERT_TRUE(c.execute("INSERT INTO t VALUES (?)", {std::string(40, 'a' + i % 26)}).ok());
        ASSERT_TRUE(t.commit().ok());
        EXPECT_TRUE(c.integrityCheck().ok());
    }
    {
        SqlConnection c;
        ASSERT_TRUE(c.open(path, Mode::ReadWriteCreate, true).ok());
        // The schema table cannot be written, even with writable_schema.
        c.execute("PRAGMA writable_schema=ON");
        EXPECT_FALSE(c.execute("UPDATE sqlite_master SET sql = 'CREATE TABLE t (y)' WHERE name = 't'").ok());
    }
    // Damage the middle of the file (index pages), keeping the header intact.
    {
        // Opening for both reading and writing keeps the existing contents; output mode alone
        // would truncate the file.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        // With pages of 4096 bytes this is 100 bytes into the fourth page, well clear of the
        // header in the first.
        f.seekp(3 * 4096 + 100);
        const std::string junk(600, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    SqlConnection c;
    // Opening still succeeds because only the header is examined; the damage appears once
    // integrityCheck() walks the pages.
    ASSERT_TRUE(c.open(path, Mode::ReadOnly, true).ok());
    const rt::SqlStatus s = c.integrityCheck();
    EXPECT_EQ(s.code, 11) << s.message;
}

}  // namespace

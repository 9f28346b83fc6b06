/*
 * Keeps one key/value store per app prefix: load() reads its table into `data` and `dataLast_`,
 * and flush() hands both to the OneSQL manager for writing. It also moves a save between devices
 * through a chain of HTTP replies. Sending fetches a key, writes it into the database, makes a
 * backup and uploads that backup. Receiving makes a backup first, tests the download as a
 * temporary file, closes the database, asks the server to confirm and then copies the file over
 * the user database. After a successful import torikomiSaikidou blocks flush(), because memory
 * still holds the old save.
 */
#include "storage/MySqlLite.h"

#include <cctype>

#include "frameloft/utility/Random.h"
#include "runtime/Base64.h"
#include "runtime/Files.h"
#include "runtime/SqlConnection.h"
#include "runtime/SqlTransaction.h"
#include "storage/MyHTTP.h"
#include "storage/OneSQL.h"
#include "storage/StorageHost.h"

namespace city {

namespace {

// A function-local static is built on first use, so the map exists whenever a store is first asked
// for. It shares ownership of each store until resetRun() clears it.
std::map<std::string, std::shared_ptr<MySqlLite>>& instance_all() {
    static std::map<std::string, std::shared_ptr<MySqlLite>> all;
    return all;
}

std::string quoteIdent(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

/// A request succeeded: the server answered and its `res_stat` is exactly "ok".
bool succeeded(const rt::Value& reply) {
    return reply["as_stat"].toInt() == 1 && reply["res_stat"].isText() && reply["res_stat"].text() == "ok";
}

/// A reply pair as text ("" when absent).
std::string pair(const rt::Value& reply, const char* name) {
    const rt::Value& v = reply[name];
    return v.isText() ? v.text() : std::string();
}

/// 16 letters drawn from a-z and A-Z.
std::string makeUserId() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string id;
    // 51 is the index of 'Z', the last of the 52 letters. Index 52 would be the terminating null.
    for (int i = 0; i < 16; ++i) id += kLetters[Random::range(0, 51)];
    return id;
}

/// The words of an SQL text with their parenthesis depth, upper-cased; quoted names, strings and
/// comments are skipped.
std::vector<std::pair<std::string, int>> sqlWords(std::string_view sql) {
    // For CREATE TABLE "check" (a TEXT) the result is CREATE and TABLE at depth 0, then A and TEXT
    // at depth 1. The quoted name leaves no word, so a table merely named "check" is not mistaken
    // for a constraint.
    std::vector<std::pair<std::string, int>> words;
    int depth = 0;
    size_t i = 0;
    // Starts on the opening quote and leaves i just behind the closing one. In 'it''s' the doubled
    // quote is stepped over as a pair, whereas brackets have no such escape. An unterminated quote
    // runs past the end and so ends the scan.
    auto skipTo = [&](char close) {
        for (++i; i < sql.size(); ++i) {
            if (sql[i] != close) continue;
            if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
                ++i;  // a doubled quote stands for itself
                continue;
            }
            break;
        }
        ++i;
    };
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`') {
            skipTo(c);
        } else if (c == '[') {
            skipTo(']');
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            // Stops on the newline itself, which the last branch then steps over.
            i = sql.find('\n', i);
            if (i == std::string_view::npos) i = sql.size();
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const size_t end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
        } else if (c == '(' || c == ')') {
            depth += c == '(' ? 1 : -1;
            ++i;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::string w;
            for (;
                 i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_' || sql[i] == '$');
                 ++i)
                w += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
            words.emplace_back(std::move(w), depth);
        } else {
            ++i;
        }
    }
    return words;
}

std::string upper(std::string s) {
    // The cast is needed for bytes above 127: where char is signed they are negative, and toupper
    // is undefined for such values.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

/// True when the rows of a PRAGMA about `table` satisfy `ok` (a PRAGMA that fails answers false).
template <class F>
bool everyPragmaRow(rt::SqlConnection& c, const char* pragma, const std::string& table, F&& ok) {
    rt::SqlStatement s = c.prepare(std::string("PRAGMA ") + pragma + "(" + quoteIdent(table) + ")");
    if (!s.status().ok()) return false;
    for (;;) {
        const auto step = s.step();
        // No rows at all also answers true, so a caller that needs rows must count them itself, as
        // storeLayout does with its columns.
        if (step == rt::SqlStatement::Step::Done) return true;
        if (step != rt::SqlStatement::Step::Row || !ok(s)) return false;
    }
}

/// True when `table` has exactly the store's layout, so that every write of the store succeeds:
/// the text columns key (the primary key, binary order), value and type, nullable but for the key,
/// and no CHECK, STRICT, other collation, foreign key, generated column or index that could refuse a row.
bool storeLayout(rt::SqlConnection& c, const std::string& table, const std::string& createSql) {
    const auto words = sqlWords(createSql);
    for (size_t i = 0; i < words.size(); ++i) {
        const auto& [w, depth] = words[i];
        // STRICT is a table option written behind the closing parenthesis, so it matters only at
        // depth 0. The other two words are refused at every depth.
        if (w == "CHECK" || w == "REFERENCES" || (w == "STRICT" && depth == 0)) return false;
        // COLLATE BINARY passes, since it is the default order. COLLATE NOCASE is refused: it
        // would make "a" and "A" collide as keys although the store treats them as two.
        if (w == "COLLATE" && (i + 1 == words.size() || words[i + 1].first != "BINARY")) return false;
    }
    int columns = 0;
    bool key = false, value = false, type = false;
    // table_xinfo is used because table_info leaves out generated and hidden columns. The result
    // columns read are 1 name, 2 declared type, 3 not-null, 5 position in the primary key and 6
    // hidden.
    const bool columnsOk = everyPragmaRow(c, "table_xinfo", table, [&](rt::SqlStatement& s) {
        ++columns;
        const std::string name = upper(s.getText(1));
        const bool text = upper(s.getText(2)) == "TEXT";
        const bool notNull = s.getInt(3) != 0, pk = s.getInt(5) != 0, hidden = s.getInt(6) != 0;
        if (!text || hidden) return false;
        // These returns assign on purpose: the flag is remembered for the test after the loop and
        // also decides whether the loop goes on. A primary key over several columns fails, because
        // value and type must not be part of it.
        if (name == "KEY") return key = pk;
        if (name == "VALUE") return value = !pk && !notNull;
        if (name == "TYPE") return type = !pk && !notNull;
        return false;
    });
    // With exactly three columns and all three flags set, no column can be missing or extra. A
    // table that yields no rows stops here too, with a count of 0.
    if (!columnsOk || columns != 3 || !key || !value || !type) return false;
    // An index may only order: unique, partial and expression indices can refuse a write.
    std::vector<std::string> indices;
    // Columns 2, 3 and 4 are unique, origin and partial. The index SQLite makes for the primary
    // key is itself unique, hence the exception for origin "pk". Names are collected here for the
    // second pass below.
    const bool indicesOk = everyPragmaRow(c, "index_list", table, [&](rt::SqlStatement& s) {
        indices.push_back(s.getText(1));
        return (s.getInt(2) == 0 || s.getText(3) == "pk") && s.getInt(4) == 0;
    });
    if (!indicesOk) return false;
    // In index_xinfo a column number of -2 marks an expression, while -1 is the rowid and passes.
    for (const std::string& index : indices)
        if (!everyPragmaRow(c, "index_xinfo", index, [](rt::SqlStatement& s) { return s.getInt(1) != -2; }))
            return false;
    // The test refuses the first row it sees, so only an empty list of foreign keys answers true.
    const bool noForeignKeys = everyPragmaRow(c, "foreign_key_list", table, [](rt::SqlStatement&) { return false; });
    return noForeignKeys;
}

/// True when a scratch copy of `file` takes the store's three writes (insert, update, delete) in every
/// table of `tables`: a file that reads fine can still refuse them (a write version the engine does
/// not write, for one). The copy is removed; the file itself is not touched.
bool takesWrites(const std::string& file, const std::vector<std::string>& tables) {
    const std::string scratch = file + ".probe";
    // The trial runs on a copy beside the file, so even a failing write leaves the download as it
    // was.
    if (!rt::Files::copy(file, scratch)) return false;
    bool ok = false;
    {
        // The inner block ends the transaction and then the connection before the scratch files
        // are deleted below.
        rt::SqlConnection c;
        if (c.open(scratch, rt::SqlConnection::Mode::ReadWriteCreate, true).ok()) {
            rt::SqlTransaction tx(c);
            ok = tx.status().ok();
            // The leading control byte makes a clash with a real key unlikely. A clash would
            // violate the primary key, fail the insert and so refuse the file.
            const std::string probe = "\x01probe";
            for (const std::string& t : tables) {
                const std::string q = quoteIdent(t);
                // Once a step fails, ok stays false and the remaining statements and tables are
                // skipped. The delete comes last because it needs the row that the insert made.
                ok = ok &&
                     c.execute("INSERT INTO " + q + " (\"key\", \"value\", \"type\") VALUES (?, ?, ?)",
                               {probe, std::string("1"), std::string("P")})
                         .ok() &&
                     c.execute("UPDATE " + q + " SET \"value\" = ?, \"type\" = ? WHERE \"key\" = ?",
                               {std::string("1\t\n"), std::string("AA"), probe})
                         .ok() &&
                     c.execute("DELETE FROM " + q + " WHERE \"key\" = ?", {probe}).ok();
            }
        }
    }
    rt::Files::remove(scratch);
    rt::Files::remove(scratch + "-journal");
    return ok;
}

}  // namespace

// The checks run from general to specific: the file must open, pass the integrity check, contain
// only plain tables and indices of stores, and finally accept writes. The first failure ends the
// test with false, and the file stays where it is for the caller to remove.
bool MySqlLite::acceptableImport(const std::string& file, const std::string& table) {
    rt::Files::remove(file + "-journal");  // a stale journal must not be applied to the download
    rt::SqlConnection c;
    if (!c.open(file, rt::SqlConnection::Mode::ReadOnly, true).ok()) return false;
    if (!c.integrityCheck().ok()) return false;
    std::vector<rt::SqlConnection::SchemaEntry> schema;
    if (!c.schema(schema).ok()) return false;
    bool hasTable = false;
    std::vector<std::string> tables;
    for (const auto& e : schema) {
        // Views and triggers are refused here, so no trigger can run during the store's writes.
        if (e.type != "table" && e.type != "index") return false;
        // rfind with position 0 is a prefix test. For an index this looks at the table it belongs
        // to, so the index's own name is free.
        if (e.table.rfind("etc_data_", 0) != 0) return false;
        if (e.type == "table") {
            if (!storeLayout(c, e.name, e.sql)) return false;
            // Other stores' tables may travel in the same file, but this store's own must be among
            // them, compared by exact name.
            hasTable = hasTable || e.name == table;
            tables.push_back(e.name);
        }
    }
    // The connection is closed before takesWrites copies the file. The copy is tried only when the
    // table was found, so the list of tables is not empty there.
    c.close();
    return hasTable && takesWrites(file, tables);
}

MySqlLite::MySqlLite(const std::string& appPrefix, const std::vector<std::string>& copyTables,
                     const std::string& SD_PATH, PrivateLockClass)
    : appPrefix_(appPrefix), table_("etc_data_" + appPrefix) {
    // Both must be objects, and the manager must be set, before load() fills them key by key.
    data = rt::Value::object();
    dataLast_ = rt::Value::object();
    oneSQL_ = &OneSQL::getInstance(appPrefix, copyTables, SD_PATH);
    load();
}

MySqlLite::~MySqlLite() = default;

std::shared_ptr<MySqlLite> MySqlLite::getLocal(const std::string& appPrefix, const std::vector<std::string>& copyTables,
                                               const std::string& SD_PATH) {
    auto& all = instance_all();
    // For a known prefix the existing store is returned, and copyTables and SD_PATH of this call
    // have no effect.
    if (auto it = all.find(appPrefix); it != all.end()) return it->second;
    auto store = std::make_shared<MySqlLite>(appPrefix, copyTables, SD_PATH, PrivateLockClass{});
    all[appPrefix] = store;
    return store;
}

std::shared_ptr<MySqlLite> MySqlLite::getInstance() {
    auto& all = instance_all();
    // The map is sorted, so this is the store with the smallest prefix, not the oldest: after
    // creating "b" and then "a" it returns "a". Without stores the result is null.
    return all.empty() ? nullptr : all.begin()->second;
}

void MySqlLite::resetRun() {
    // The stores are released before the manager is reset, because each holds the manager's
    // address.
    instance_all().clear();
    OneSQL::resetRun();
}

// ---- loading and flushing ----

void MySqlLite::load() {
    // With an open error both maps stay empty, and flush() refuses for the same reason, so this
    // empty state is not written out.
    if (oneSQL_->openErrFlg() != 0) return;
    oneSQL_->execute("CREATE TABLE IF NOT EXISTS " + quoteIdent(table_) +
                     " (\"key\" TEXT NOT NULL, \"value\" TEXT, \"type\" TEXT, PRIMARY KEY (\"key\" ASC))");
    // Column names match without regard to case, as the gate accepts them; the result names are fixed.
    oneSQL_->selectAction("SELECT \"key\" AS \"key\", \"value\" AS \"value\", \"type\" AS \"type\" FROM " +
                          quoteIdent(table_));
    for (rt::Value row = oneSQL_->fetchRow(); row.isObject(); row = oneSQL_->fetchRow()) {
        const std::string key = row["key"].toString();
        const std::string text = row["value"].isText() ? row["value"].text() : std::string();
        // A row without a type is read as plain, "P".
        const std::string type = row["type"].isText() ? row["type"].text() : std::string("P");
        rt::Value value;
        if (type == "A" || type == "AA")
            value = OneSQL::csvToArray(text, type);
        else if (type == "P")
            value = text == "true" ? rt::Value(true) : text == "false" ? rt::Value(false) : rt::Value(text);
        else
            value = OneSQL::csvToVector(text, type);
        // Both maps start with equal content, so just after loading there is no difference between
        // them. The value is copied first and moved second; the other order would leave `data`
        // with a moved-from value.
        data[key] = value;
        dataLast_[key] = std::move(value);
    }
}

bool MySqlLite::prepareStatements() {
    // The statements are kept between flushes. If one of them is not valid, all three are prepared
    // again on the current write connection.
    if (insStmt_.valid() && updStmt_.valid() && delStmt_.valid()) return true;
    rt::SqlConnection& c = oneSQL_->writeConnection();
    const std::string t = quoteIdent(table_);
    insStmt_ = c.prepare("INSERT INTO " + t + " (\"key\", \"value\", \"type\") VALUES (:key, :value, :type)");
    updStmt_ = c.prepare("UPDATE " + t + " SET \"value\" = :value, \"type\" = :type WHERE \"key\" = :key");
    delStmt_ = c.prepare("DELETE FROM " + t + " WHERE \"key\" = :key");
    return insStmt_.valid() && updStmt_.valid() && delStmt_.valid();
}

bool MySqlLite::flush() {
    // After an import `data` still holds the previous save, and writing it would undo the import.
    if (torikomiSaikidou) return false;
    if (!oneSQL_->writeOpen() || oneSQL_->openErrFlg() != 0) return false;
    if (!prepareStatements()) return false;
    return oneSQL_->flush(data, dataLast_, insStmt_, updStmt_, delStmt_);
}

// ---- the transfer ----

MyHTTP& MySqlLite::http() {
    // The client is made on first use and keeps the domain read then; a later change of the host's
    // domain does not reach it.
    if (!myHTTP_) myHTTP_ = std::make_unique<MyHTTP>(StorageHost::current().domain());
    return *myHTTP_;
}

std::string MySqlLite::appId() const {
    return std::to_string(StorageHost::current().appID());
}

void MySqlLite::post(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields,
                     std::function<void(const rt::Value&)> done) {
    rt::HttpForm form;
    for (const auto& [name, value] : fields) form.add(name, value);
    // The callbacks passed in capture the store, so the token is tested before they are called. An
    // empty `done` is allowed for requests whose answer does not matter.
    http()._request(path, form, [done = std::move(done), token = life_.token()](const rt::Value& reply) {
        if (rt::alive(token) && done) done(reply);
    });
}

void MySqlLite::reportSend(int okFlg, const std::string& savekey, const std::string& rand_id) {
    // A send and a cancel share one result slot: the latest caller's callback gets the result.
    if (res_func1_) {
        // Called through a copy, because the callback may start another transfer, which assigns
        // res_func1_ while the function is still running.
        SendResult f = res_func1_;
        f(okFlg, savekey, rand_id);
    } else if (res_func1Can_) {
        OkResult f = res_func1Can_;
        f(okFlg);
    }
}

void MySqlLite::reportGet(int okFlg) {
    if (OkResult f = res_func2_) f(okFlg);
}

void MySqlLite::sendSaveData(SendResult res_func) {
    res_func1_ = std::move(res_func);
    res_func1Can_ = nullptr;
    // The old key pair is cleared in memory and in the store before the first request, so a failed
    // key request does not leave the previous pair behind.
    savekey_.clear();
    rand_id_.clear();
    data["savekey"] = "";
    data["rand_id"] = "";
    flush();
    http();
    const rt::Value& user = data["qm_user_id"];
    // The user id is made once, on the first send, and written to the store; later sends reuse it.
    if (user.isNullish() || user.toString().empty()) {
        data["qm_user_id"] = makeUserId();
        flush();
    }
    post("ikou_ver2/get_savekey.php?", {{"app_id", appId()}, {"qm_user_id", data["qm_user_id"].toString()}},
         [this](const rt::Value& reply) { sendAfterKey(reply); });
}

void MySqlLite::sendAfterKey(const rt::Value& reply) {
    if (!succeeded(reply)) return reportSend(0, "", "");
    savekey_ = pair(reply, "savekey");
    rand_id_ = pair(reply, "rand_id");
    data["savekey"] = savekey_;
    data["rand_id"] = rand_id_;
    // The database itself must carry the new key (the receiver checks it), and only a backup that
    // was just made from it may travel.
    if (!flush() || !oneSQL_->backupNow()) return reportSend(0, "", "");
    // What travels is the backup file, not the live database. It is binary, hence the Base64 text
    // in the form field.
    const auto bytes = rt::Files::readBytes(oneSQL_->getbackupDB_PATH());
    if (!bytes.ok()) return reportSend(0, "", "");
    post("ikou_ver2/save_json.php?",
         {{"jsonStr", rt::Base64::encode(bytes.value)},
          {"savekey", savekey_},
          {"rand_id", rand_id_},
          {"app_id", appId()}},
         [this](const rt::Value& r) {
             // The caller gets the pair from this second reply, not the members stored after the
             // first one.
             if (succeeded(r))
                 reportSend(1, pair(r, "savekey"), pair(r, "rand_id"));
             else
                 reportSend(0, "", "");
         });
}

void MySqlLite::sendSaveCan(const std::string& savekey, const std::string& rand_id, OkResult res_func) {
    // The key pair comes from the caller, so savekey_ and rand_id_ are neither used nor changed.
    // The two empty texts are dropped, since an OkResult takes only the flag.
    res_func1Can_ = std::move(res_func);
    res_func1_ = nullptr;
    post("ikou_ver2/save_can.php?", {{"savekey", savekey}, {"rand_id", rand_id}, {"app_id", appId()}},
         [this](const rt::Value& r) { reportSend(succeeded(r) ? 1 : 0, "", ""); });
}

void MySqlLite::getSaveData(const std::string& savekey, const std::string& rand_id, OkResult res_func) {
    res_func2_ = std::move(res_func);
    post("ikou_ver2/save_get.php", {{"savekey", savekey}, {"rand_id", rand_id}, {"app_id", appId()}},
         [this](const rt::Value& reply) { receiveAfterGet(reply); });
}

void MySqlLite::receiveAfterGet(const rt::Value& reply) {
    if (!succeeded(reply)) return reportGet(0);
    savekey_ = pair(reply, "savekey");
    rand_id_ = pair(reply, "rand_id");
    // The backup must hold the device's current database before anything can replace it.
    if (!oneSQL_->backupNow()) return reportGet(0);

    // Undecodable, empty or oversized data is turned away before a file is written.
    const rt::Base64::Decoded decoded = rt::Base64::decode(pair(reply, "jsonStr"));
    if (!decoded.ok || decoded.bytes.empty() || decoded.bytes.size() > kMaxImportBytes) return reportGet(0);
    const std::string tmp = oneSQL_->getTmpDB_PATH();
    // The order matters: importedKeyMatches reads from table_, whose presence and layout
    // acceptableImport has just confirmed. It compares with savekey_, which was set from this
    // reply above.
    if (!rt::Files::writeBytes(tmp, decoded.bytes) || !acceptableImport(tmp, table_) || !importedKeyMatches(tmp)) {
        rt::Files::remove(tmp);
        return reportGet(0);
    }
    const auto bytes = rt::Files::readBytes(tmp);
    if (!bytes.ok()) {
        rt::Files::remove(tmp);
        return reportGet(0);
    }
    // The server is sent the bytes read back from the temporary file, the same file that is copied
    // later, rather than the text it delivered.
    const std::string jsonStr = rt::Base64::encode(bytes.value);
    // Closed only after every local test has passed. From here each ending except a successful
    // import must open the database again.
    oneSQL_->_close();
    post("ikou_ver2/save_check.php?",
         {{"jsonStr", jsonStr}, {"savekey", savekey_}, {"rand_id", rand_id_}, {"app_id", appId()}},
         [this, tmp](const rt::Value& r) { receiveAfterCheck(r, tmp); });
}

void MySqlLite::receiveAfterCheck(const rt::Value& reply, const std::string& tmp) {
    if (!succeeded(reply)) {
        // The user database was not touched: reopen it, so the stores save again.
        rt::Files::remove(tmp);
        oneSQL_->_open();
        return reportGet(0);
    }
    const std::string user = oneSQL_->getUserDB_PATH();
    const bool copied = static_cast<bool>(rt::Files::copy(tmp, user));
    const auto userSize = rt::Files::size(user);
    const auto tmpSize = rt::Files::size(tmp);
    // A copy that reports success is still checked by size and by reading the key back. The
    // optionals are tested first, so neither is dereferenced when empty.
    if (!copied || !userSize || !tmpSize || *userSize != *tmpSize || !importedKeyMatches(user)) {
        rt::Files::remove(tmp);
        // The restore comes before the reopening, so that the connection is opened on the restored
        // file.
        oneSQL_->restoreFromBackup();
        oneSQL_->_open();
        return reportGet(0);
    }
    rt::Files::remove(tmp);
    // The imported save is in place: nothing may write over it before the restart loads it.
    torikomiSaikidou = true;
    // No callback is given: the import is already finished locally, and the caller is told 1
    // without waiting for this answer. The database is not reopened here.
    post("ikou_ver2/save_comp.php?", {{"savekey", savekey_}, {"rand_id", rand_id_}, {"app_id", appId()}}, nullptr);
    reportGet(1);
}

bool MySqlLite::importedKeyMatches(const std::string& file) const {
    rt::SqlConnection c;
    if (!c.open(file, rt::SqlConnection::Mode::ReadOnly, true).ok()) return false;
    rt::SqlStatement s = c.prepare("SELECT \"value\" FROM " + quoteIdent(table_) + " WHERE \"key\" = ?");
    if (!s.status().ok() || !s.bind(1, "savekey")) return false;
    if (s.step() != rt::SqlStatement::Step::Row) return false;
    // An empty savekey_ never matches, not even an equally empty stored value, which sendSaveData
    // writes at its start.
    return !savekey_.empty() && s.getText(0) == savekey_;
}

void MySqlLite::deleteTmpFile() {
    // A receive broken off before the check reply leaves its temporary file behind; this removes
    // it.
    if (oneSQL_) rt::Files::remove(oneSQL_->getTmpDB_PATH());
}

// ---- pass-through to the manager ----

void MySqlLite::backupEXE() {
    oneSQL_->backupEXE();
}
void MySqlLite::selectActionMaster(const std::string& sql, const Params& param) {
    oneSQL_->selectActionMaster(sql, param);
}
void MySqlLite::selectAction(const std::string& sql, const Params& param) {
    // Nothing is returned here: the rows are read afterwards with fetchRow(), until it gives
    // something that is not an object, as load() does.
    oneSQL_->selectAction(sql, param);
}
void MySqlLite::execute(const std::string& sql, const Params& param) {
    oneSQL_->execute(sql, param);
}
void MySqlLite::setTraceFlush(bool on) {
    oneSQL_->setTraceFlush(on);
}
int MySqlLite::getResultLength() {
    return oneSQL_->getResultLength();
}
rt::Value MySqlLite::fetchRow() {
    return oneSQL_->fetchRow();
}
std::optional<std::string> MySqlLite::getNow() {
    return OneSQL::getNow();
}
std::optional<std::string> MySqlLite::getTime() {
    return OneSQL::getTime();
}
void MySqlLite::deleteAction(const std::string& table, const std::string& where, const Params& param) {
    oneSQL_->deleteAction(table, where, param);
}
void MySqlLite::updateAction(const std::string& table, const rt::Value& data, const std::string& where,
                             const Params& param) {
    // The parameter hides the store's member of the same name, so this writes the caller's fields
    // and leaves the key/value map alone. The same holds for insertAction.
    oneSQL_->updateAction(table, data, where, param);
}
void MySqlLite::insertAction(const std::string& table, const rt::Value& data) {
    oneSQL_->insertAction(table, data);
}
void MySqlLite::_open() {
    // Opening again does not lift the block after an import: flush() still refuses while
    // torikomiSaikidou is true.
    oneSQL_->_open();
}
void MySqlLite::_close() {
    oneSQL_->_close();
}
double MySqlLite::getDBSize() {
    return oneSQL_->getDBSize();
}
double MySqlLite::getSpaceSIze() {
    return oneSQL_->getSpaceSIze();
}
std::string MySqlLite::getUserDB_PATH() {
    return oneSQL_->getUserDB_PATH();
}
std::string MySqlLite::getbackupDB_PATH() {
    return oneSQL_->getbackupDB_PATH();
}
std::string MySqlLite::getMsterDB_PATH() {
    return oneSQL_->getMsterDB_PATH();
}

}  // namespace city

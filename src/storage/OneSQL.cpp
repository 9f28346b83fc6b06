/*
 * Keeps a user database file, its backup copy and a master database behind a single manager, and
 * turns values into typed text for storage. Construction settles the paths, checks the free space,
 * opens the connections through _open and then creates the requested master tables in the user
 * database. Selects, writes and builders meet in execute_in, which fills one shared result that
 * fetchRow walks, so rows have to be fetched before the next statement runs. flush goes its own
 * way: it compares two objects member by member and writes the differences with prepared
 * statements. showError sets openErrFlg_, which the opening, statement and flush calls test before
 * doing any work.
 */
#include "storage/OneSQL.h"

#include <cmath>
#include <ctime>

#include "frameloft/utility/Str.h"
#include "runtime/Amf3.h"
#include "runtime/Files.h"
#include "runtime/SqlTransaction.h"
#include "storage/SqlErrorScreen.h"
#include "storage/StorageHost.h"

namespace city {

namespace {

// The slot is a function-local static, so it exists from its first use, and the manager it owns
// closes its connections at program exit unless resetRun dropped it earlier.
std::unique_ptr<OneSQL>& instanceSlot() {
    static std::unique_ptr<OneSQL> inst;
    return inst;
}

// In bytes, decimal: a volume with 49,999,999 bytes free is refused, one with 50,000,000 is
// accepted.
constexpr double kMinFreeBytes = 50000000;
constexpr const char* kNow = "#datetime('now', 'localtime')#";
constexpr const char* kTime = "#strftime('%s', 'now')#";

/// Double-quoted SQL identifier.
std::string quoteIdent(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        // An embedded quote is doubled, so a"b becomes "a""b" and cannot end the identifier early.
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

/// The expression a builder value stands for, or empty: only the two date sentinels are expressions.
std::string sentinelExpression(const std::string& text) {
    // The comparison is exact, so other text that happens to start and end with # is bound as
    // ordinary data. The substr strips the two # marks and leaves bare SQL.
    if (text == kNow || text == kTime) return text.substr(1, text.size() - 2);
    return {};
}

// SQLite has no Boolean type, so true and false are bound as the integers 1 and 0. Undefined and
// null both become SQL NULL, and whatever is not a number or Boolean goes in as its text.
rt::SqlValue toSql(const rt::Value& v) {
    switch (v.type()) {
        case rt::Value::Type::Undefined:
        case rt::Value::Type::Null:
            return nullptr;
        case rt::Value::Type::Bool:
            return v.toBool() ? 1 : 0;
        case rt::Value::Type::Int:
            return static_cast<int64_t>(v.toInt());
        case rt::Value::Type::Real:
            return v.toNumber();
        default:
            return v.toString();
    }
}

rt::Value fromSql(const rt::SqlValue& v) {
    switch (v.type()) {
        case rt::SqlValue::Type::Null:
            return nullptr;
        case rt::SqlValue::Type::Int:
            return rt::Value(v.asInt());
        case rt::SqlValue::Type::Real:
            return rt::Value(v.asReal());
        case rt::SqlValue::Type::Text:
            return rt::Value(v.asText());
    }
    return nullptr;
}

std::vector<rt::SqlValue> toSqlParams(const OneSQL::Params& params) {
    std::vector<rt::SqlValue> out;
    out.reserve(params.size());
    for (const rt::Value& v : params) out.push_back(toSql(v));
    return out;
}

/// Splits at `sep`, dropping the piece after the last separator.
std::vector<std::string> splitDropLast(const std::string& text, char sep) {
    // The encoders end each element with the separator, so the dropped piece is empty for their
    // output: "a\nb\n" gives "a" and "b", and "\n" gives one empty element. Text without a
    // separator gives no pieces at all.
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == sep) {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

/// Undefined, NaN and the text "undefined" become "" (in place), then the element's text.
std::string normalised(rt::Value& e) {
    if (e.isUndefined() || (e.isNumber() && std::isnan(e.toNumber())) || (e.isText() && e.text() == "undefined"))
        e = "";
    return e.toString();
}

rt::Value plainElement(const std::string& text) {
    // Numbers are not recognised here: an array holding 5 and true is read back as the text "5"
    // and the Boolean true.
    if (text == "true") return true;
    if (text == "false") return false;
    return text;
}

/// One element of a vector code's element type ("I", "UI", "N", "S", "B").
rt::Value vectorElement(const std::string& text, std::string_view elem) {
    if (elem == "S") {
        if (text == "null" || text == "undefined") return nullptr;
        return text;
    }
    if (elem == "B") {
        if (text == "null" || text == "undefined" || text == "false") return false;
        // Text that is neither empty nor one of the words above counts as true, so even "0" reads
        // as true.
        return !text.empty();
    }
    const rt::Value v(text);
    if (elem == "I") return v.toInt();
    // The cast reinterprets the 32 bits as unsigned and the double holds the full range: "-1"
    // becomes 4294967295.
    if (elem == "UI") return static_cast<double>(static_cast<uint32_t>(v.toInt()));
    return v.toNumber();
}

std::string disk(double free) {
    return Str::numberFormat(free) + " byte";
}

}  // namespace

// ---- lifetime ----

OneSQL& OneSQL::getInstance(const std::string& appPrefix, const std::vector<std::string>& copyTables,
                            const std::string& SD_PATH) {
    auto& slot = instanceSlot();
    if (!slot) {
        // The slot is filled even when the constructor stopped at an error screen, so later calls
        // get that same manager in its error state and the opening is not retried.
        slot.reset(new OneSQL(appPrefix, copyTables, SD_PATH));
    }
    return *slot;
}

OneSQL* OneSQL::existing() {
    return instanceSlot().get();
}

void OneSQL::resetRun() {
    instanceSlot().reset();
}

OneSQL::~OneSQL() {
    connIns_.close();
    conn_.close();
    connMaster_.close();
}

OneSQL::OneSQL(const std::string& appPrefix, const std::vector<std::string>& copyTables, const std::string& SD_PATH)
    : appPrefix_(appPrefix) {
    StorageHost& host = StorageHost::current();
    // The screen is created before the first check that can fail, because showError displays
    // nothing without it and merely stores the message.
    errScreen_ = host.makeSqlErrorScreen();

    const std::string dbName = appPrefix + "DB.db";
    const std::string backupName = appPrefix + "DB_BACKUP.db";
    SD_ = !SD_PATH.empty();
    // On Android with an SD path the live database sits on the card and the backup in the home
    // directory, so the two do not share a volume. In the other cases both files lie in the
    // storage directory.
    if (SD_ && host.isAndroid()) {
        userDbPath_ = (std::filesystem::path(SD_PATH) / dbName).string();
        backupDbPath_ = (rt::Files::homeDir() / backupName).string();
        // Stopping here matters because _open uses a mode that creates missing files: going on
        // would put a new, empty database on the card although a backup with data exists.
        if (!rt::Files::exists(userDbPath_) && rt::Files::exists(backupDbPath_)) {
            showError(
                "SDカードにデータが存在していませんが、本体にバックアップデータが存在します。<br>バックアップデータを"
                "使用する場合はボタンを押してください<br>バックアップファイルの最終更新日時" +
                    fileDateToString(backupDbPath_),
                "バックアップデータをSDカードにコピー", [this] { restoreAction(); });
            return;
        }
    } else {
        userDbPath_ = (rt::Files::storageDir() / dbName).string();
        backupDbPath_ = (rt::Files::storageDir() / backupName).string();
    }
    // Has to be read before _open, which makes the first backup itself when this flag is 1.
    firstFLg_ = rt::Files::exists(backupDbPath_) ? 0 : 1;

    const double free = getSpaceSIze();
    if (free < kMinFreeBytes) {
        showError("空き容量が不足しています。<br>50MB 以上の空き容量が必要です<br>残容量：" + disk(free));
        return;
    }

    masterDbPath_ = (rt::Files::applicationDir() / (appPrefix + "DB_Master.db")).string();
    // A desktop run may lack the master file, since _open creates it there. Elsewhere the error
    // raised here makes the following _open return at once, and the constructor ends at the check
    // after it.
    if (!host.isDesktop() && !rt::Files::exists(masterDbPath_)) showError("マスターデータが存在しません");

    _open();
    if (openErrFlg_ != 0) return;
    if (!copyTables.empty()) copyMasterTables(copyTables);
}

// Copies table and index definitions, not rows. A master schema that cannot be read ends the copy
// without an error screen.
void OneSQL::copyMasterTables(const std::vector<std::string>& copyTables) {
    std::vector<rt::SqlConnection::SchemaEntry> schema;
    if (!connMaster_.schema(schema).ok()) return;
    auto wanted = [&](const std::string& table) {
        for (const std::string& t : copyTables)
            if (t == table) return true;
        return false;
    };
    // Replaces the first occurrence alone, so the same words later in the statement stay as they
    // are. The added IF NOT EXISTS lets this run at each start without disturbing tables that
    // already hold data.
    auto replaceFirst = [](std::string sql, const std::string& what, const std::string& with) {
        if (auto at = sql.find(what); at != std::string::npos) sql.replace(at, what.size(), with);
        return sql;
    };
    for (const auto& e : schema)
        if (e.type == "table" && wanted(e.name))
            execute_in(connIns_, replaceFirst(e.sql, "CREATE TABLE", "CREATE TABLE IF NOT EXISTS"), {});
    // A failed table statement has raised the error screen by now. The indices below bypass
    // execute_in so that their failures do not do the same.
    if (openErrFlg_ != 0) return;
    // Indices: failures are ignored.
    for (const auto& e : schema)
        if (e.type == "index" && wanted(e.table))
            connIns_.execute(replaceFirst(e.sql, "CREATE INDEX", "CREATE INDEX IF NOT EXISTS"));
}

// ---- connections ----

void OneSQL::_open() {
    if (openErrFlg_ != 0) return;
    int code = 0;
    // The write connection goes first because it can create the file, while the read-only
    // connection needs one that already exists.
    if (!connIns_.isOpen()) {
        std::error_code ec;  // the engine creates the file, not its directory
        std::filesystem::create_directories(std::filesystem::path(userDbPath_).parent_path(), ec);
        if (!connIns_.open(userDbPath_, rt::SqlConnection::Mode::ReadWriteCreate).ok()) {
            code = 2;
        } else if (!writeOpenedOnce_) {
            writeOpenedOnce_ = true;
            // A new installation starts with a backup.
            if (firstFLg_ == 1) rt::Files::copy(userDbPath_, backupDbPath_);
        }
    }
    if (!conn_.isOpen() && !conn_.open(userDbPath_, rt::SqlConnection::Mode::ReadOnly).ok()) code = 1;
    if (!connMaster_.isOpen()) {
        const auto mode = StorageHost::current().isDesktop() ? rt::SqlConnection::Mode::ReadWriteCreate
                                                             : rt::SqlConnection::Mode::ReadOnly;
        if (!connMaster_.open(masterDbPath_, mode).ok()) code = 3;
    }
    if (code == 0) return;

    // Automatic recovery covers failures of the user database, not of the master. A later failure
    // overwrites an earlier code, so a master failure (3) rules recovery out even if the user
    // database failed too.
    if ((code == 1 || code == 2) && autoRekabari_ == 0 && rt::Files::exists(userDbPath_) &&
        rt::Files::exists(backupDbPath_)) {
        const auto userTime = rt::Files::modificationTimeMs(userDbPath_);
        const auto backupTime = rt::Files::modificationTimeMs(backupDbPath_);
        // The backup is used unasked only if the user file is not newer: times 1000 and 2000
        // recover, 3000 and 2000 go to the error screen, where the user decides about losing the
        // later changes.
        if (userTime && backupTime && *userTime <= *backupTime) {
            // Set before the recursive call, so a second failure skips this branch and the
            // recursion ends after one retry.
            autoRekabari_ = 1;
            connIns_.close();
            conn_.close();
            rt::Files::copy(backupDbPath_, userDbPath_);
            _open();
            return;
        }
    }
    openErrFlg_ = code;
    if (code == 3) {
        showError(std::string("<br> エラーコード：") + "3" + "\u3000" +
                  "マスターデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" +
                  "<br> 【手順その１】<br>アプリを再起動してください。<br>" +
                  "<br> 【手順その２】<br>アプリを再起動してもこのエラーが発生する場合は、<br>端末の電源を再起動し、"
                  "アプリを起動してください。<br>");
    } else {
        showError(saveDataMessage(code), "バックアップデータを使う", [this] { restoreAction(); });
    }
}

std::string OneSQL::saveDataMessage(int code) const {
    return std::string("<br> エラーコード：") + std::to_string(code) + "\u3000\t" +
           "セーブデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" +
           "<br> 【手順その１】<br>アプリを再起動してください。<br>" +
           "<br> 【手順その２】<br>アプリを再起動してもこのエラーが発生する場合は、<br>端末の電源を再起動し、"
           "アプリを起動してください。<br>" +
           "<br> 【手順その3】<br>端末を再起動してもこのエラーが発生する場合は、<br>バックアップデータを使用します。"
           "<br>" +
           "バックアップデータを使用するボタンを押してください。<br>バックアップは  【" +
           fileDateToString(backupDbPath_) + "】 までのデータになります。以降のデータは消失します。<br>" +
           "<br>※ボタンを押した後は、<br>画面が切り替わるまでしばらくお待ちください。";
}

void OneSQL::_close() {
    if (openErrFlg_ != 0) return;
    connIns_.close();
    conn_.close();
    connMaster_.close();
}

void OneSQL::restoreAction() {
    // One attempt per manager: repeated presses of the button do nothing, even after a failed
    // restore.
    if (backFlg_ == 1) return;
    backFlg_ = 1;
    rt::SqlConnection probe;
    // The backup is opened as a trial before the user database is overwritten, so a missing or
    // unopenable backup leaves the existing file untouched.
    if (!probe.open(backupDbPath_, rt::SqlConnection::Mode::ReadOnly).ok()) {
        showError("バックアップデータから復旧できませんでした。");
        return;
    }
    probe.close();
    connIns_.close();
    conn_.close();
    if (rt::Files::copy(backupDbPath_, userDbPath_)) {
        // Both files now have the same content, so no backup copy is due. The success message also
        // goes through showError, which keeps the manager out of use until the restart it asks
        // for.
        backUpupdFlg_ = 0;
        showError("バックアップデータからの復旧に成功しました。<br>アプリを再起動してください。");
    } else {
        showError("バックアップデータから復旧できませんでした。");
    }
}

void OneSQL::backupEXE() {
    if (openErrFlg_ != 0 || backUpupdFlg_ == 0) return;
    backupNow();
}

bool OneSQL::backupNow() {
    if (openErrFlg_ != 0) return false;
    const bool wasOpen = connIns_.isOpen();
    // A closed write connection is opened for the copy and closed again afterwards, so the caller
    // finds it as it was. If the database cannot be opened, the old backup is kept.
    if (!wasOpen && !connIns_.open(userDbPath_, rt::SqlConnection::Mode::ReadWriteCreate).ok()) return false;
    // Nothing is in flight: every change is committed to the file (rollback journal mode).
    const bool ok = static_cast<bool>(rt::Files::copy(userDbPath_, backupDbPath_));
    if (!wasOpen) connIns_.close();
    // Cleared after a successful copy only, so a failed one is tried again by the next backupEXE.
    if (ok) backUpupdFlg_ = 0;
    return ok;
}

bool OneSQL::restoreFromBackup() {
    // Both user connections must be closed before their file is replaced. They stay closed
    // afterwards, and _open has to be called before further work; the master connection is not
    // touched.
    connIns_.close();
    conn_.close();
    return static_cast<bool>(rt::Files::copy(backupDbPath_, userDbPath_));
}

// ---- statements ----

bool OneSQL::execute_in(rt::SqlConnection& conn, const std::string& sql, const Params& param) {
    if (openErrFlg_ != 0) return false;
    lastSql_ = sql;
    // Clearing the shared cursor applies to writes too: an execute between two fetchRow calls
    // discards the rows not yet fetched, whichever connection they came from.
    result_.clear();
    resultRows_ = 0;
    fetchCnt_ = 0;
    rt::SqlStatement stmt = conn.prepare(sql);
    bool ok = stmt.status().ok() && stmt.bindAll(toSqlParams(param));
    while (ok) {
        const auto step = stmt.step();
        if (step == rt::SqlStatement::Step::Done) break;
        if (step == rt::SqlStatement::Step::Error) {
            ok = false;
            break;
        }
        rt::Value row = rt::Value::object();
        // Rows are keyed by column name, so of two columns with the same name the later one wins.
        // Joins need distinct aliases.
        for (int i = 0; i < stmt.columnCount(); ++i) row[stmt.columnName(i)] = fromSql(stmt.get(i));
        result_.push_back(std::move(row));
    }
    if (!ok) {
        const rt::SqlStatus& st = stmt.status();
        // Rows read before the failure are dropped, so a caller does not see a partial result. The
        // error screen raised next stops later statements as well.
        result_.clear();
        showSqlError(st.extendedCode, st.description(), st.message);
        return false;
    }
    resultRows_ = static_cast<int>(result_.size());
    return true;
}

void OneSQL::showSqlError(int extendedCode, const std::string& description, const std::string& message) {
    // The low byte of an extended SQLite code is its primary code: 778 (a write I/O error) & 0xff
    // is 10, so the variants of one failure share a branch.
    const int primary = extendedCode & 0xff;
    // A write the storage could not complete (full disk, I/O failure).
    if (primary == 13 /* SQLITE_FULL */ || primary == 10 /* SQLITE_IOERR */) {
        showError(
            "データの書き込みに失敗しました。<br>ストレージの空き容量が不足している可能性があります。<br>残容量：" +
            disk(getSpaceSIze()));
        return;
    }
    showError("SQLエラー<br>-------------------<br>" + std::string("<br>") + std::to_string(extendedCode) + "<br>" +
              description + "<br>" + message);
}

void OneSQL::selectAction(const std::string& sql, const Params& param) {
    execute_in(conn_, sql, param);
}
void OneSQL::selectActionMaster(const std::string& sql, const Params& param) {
    execute_in(connMaster_, sql, param);
}
void OneSQL::execute(const std::string& sql, const Params& param) {
    execute_in(connIns_, sql, param);
}

rt::Value OneSQL::fetchRow() {
    // Null marks the end of the rows as well as an error state, so a loop that fetches until null
    // ends in both cases.
    if (openErrFlg_ != 0 || fetchCnt_ >= resultRows_) return nullptr;
    return result_[static_cast<size_t>(fetchCnt_++)];
}

int OneSQL::getResultLength() const {
    return openErrFlg_ != 0 ? 0 : resultRows_;
}

void OneSQL::runBuilder(const std::string& sql, const Params& params) {
    if (openErrFlg_ != 0) return;
    // SQLite does not nest BEGIN, so while flushFlg_ is 1 the statement joins the transaction
    // already open and leaves commit and rollback to its owner.
    const bool own = flushFlg_ == 0;
    if (own) {
        // Without its own transaction the statement is not run at all: the failed BEGIN is
        // reported like a failed write, and nothing is marked for the backup.
        if (const rt::SqlStatus st = connIns_.begin(); !st.ok()) {
            showSqlError(st.extendedCode, st.description(), st.message);
            return;
        }
    }
    const bool ok = execute_in(connIns_, sql, params);
    if (ok) backUpupdFlg_ = 1;
    if (own) {
        // The rollback calls the connection directly because a failed statement has already set
        // the error state. It also follows a failed commit, which can leave the transaction open.
        if (!ok || !connIns_.commit().ok()) connIns_.rollback();
    }
}

void OneSQL::insertAction(const std::string& table, const rt::Value& data) {
    if (openErrFlg_ != 0) return;
    std::string cols, vals;
    Params params;
    data.forEachMember([&](std::string_view k, const rt::Value& v) {
        if (!cols.empty()) {
            cols += ", ";
            vals += ", ";
        }
        cols += quoteIdent(k);
        const std::string text = v.toString();
        if (const std::string expr = sentinelExpression(text); !expr.empty()) {
            vals += expr;
        } else {
            vals += "?";
            // Values are bound as text, numbers included, so the column's affinity decides how
            // they are stored. A date expression adds no placeholder and therefore no parameter.
            params.emplace_back(text);
        }
    });
    runBuilder("INSERT INTO " + quoteIdent(table) + " (" + cols + ") VALUES (" + vals + ")", params);
}

void OneSQL::updateAction(const std::string& table, const rt::Value& data, const std::string& where,
                          const Params& whereParam) {
    if (openErrFlg_ != 0) return;
    std::string sets;
    Params params;
    data.forEachMember([&](std::string_view k, const rt::Value& v) {
        if (!sets.empty()) sets += ", ";
        const std::string text = v.toString();
        if (const std::string expr = sentinelExpression(text); !expr.empty()) {
            sets += quoteIdent(k) + " = " + expr;
        } else {
            sets += quoteIdent(k) + " = ?";
            params.emplace_back(text);
        }
    });
    // The placeholders are numbered from left to right, so the SET values must precede those of
    // the condition: setting a and b where id = ? binds a, b, id. The condition itself enters the
    // SQL unchanged.
    params.insert(params.end(), whereParam.begin(), whereParam.end());
    runBuilder("UPDATE " + quoteIdent(table) + " SET " + sets + " WHERE " + where, params);
}

void OneSQL::deleteAction(const std::string& table, const std::string& where, const Params& whereParam) {
    if (openErrFlg_ != 0) return;
    runBuilder("DELETE FROM " + quoteIdent(table) + " WHERE " + where, whereParam);
}

std::string OneSQL::getNow() {
    return kNow;
}
std::string OneSQL::getTime() {
    return kTime;
}

// ---- the store's diff flush ----

bool OneSQL::flush(rt::Value& data, rt::Value& dataLast, rt::SqlStatement& flushInsStmt, rt::SqlStatement& flushUpdStmt,
                   rt::SqlStatement& flushDelStmt) {
    if (openErrFlg_ != 0 || !connIns_.isOpen()) return false;
    flushFlg_ = 1;
    rt::SqlTransaction tx(connIns_);
    if (!tx.status().ok()) {
        flushFlg_ = 0;
        return false;
    }
    // Changes are collected here and reach dataLast after the commit. A failed flush thus leaves
    // the base as it was, and the next flush finds the same differences again.
    std::vector<std::pair<std::string, rt::Value>> remembered;
    bool ok = true;
    auto run = [&](rt::SqlStatement& stmt, const std::string& key, const Csv* enc) {
        // The statements are reused from key to key, so old bindings are cleared first. The delete
        // passes no encoding because it needs the key alone.
        stmt.clearBindings();
        bool bound = stmt.bind(":key", key);
        if (enc) bound = bound && stmt.bind(":value", enc->csv) && stmt.bind(":type", enc->type);
        return bound && stmt.run().ok();
    };
    data.forEachMember([&](std::string_view k, rt::Value& now) {
        // The iteration is not broken off, so after a failure the remaining members are passed
        // over one by one. Unlike the builders, a failure here returns false without an error
        // screen.
        if (!ok) return;
        const std::string key(k);
        const rt::Value* lastSlot = dataLast.find(k);
        // A missing key and a null one both mean that the table has no row. This picks the
        // statement: null to value inserts, value to null deletes, value to another value updates.
        const bool lastNull = !lastSlot || lastSlot->isNullish();
        if (now.isNullish()) {
            if (lastNull) return;  // no row to delete
            ok = run(flushDelStmt, key, nullptr);
            remembered.emplace_back(key, nullptr);
            return;
        }
        // Encoding may rewrite undefined and NaN array elements in the live data to "", so the
        // value remembered below matches the stored text.
        const Csv enc = encodeValue(now);
        if (lastNull) {
            ok = run(flushInsStmt, key, &enc);
            remembered.emplace_back(key, now);
            return;
        }
        // Encoding can alter its argument, so it works on a copy and dataLast keeps its content
        // until the commit.
        rt::Value last = *lastSlot;
        if (encodeValue(last) == enc) return;
        ok = run(flushUpdStmt, key, &enc);
        remembered.emplace_back(key, now);
    });
    flushFlg_ = 0;
    if (!ok || !tx.commit().ok()) return false;  // the transaction rolls back as it goes
    for (auto& [key, value] : remembered) dataLast[key] = std::move(value);
    // A flush that found no differences leaves the flag alone, which spares an unneeded backup
    // copy.
    if (!remembered.empty()) backUpupdFlg_ = 1;
    return true;
}

// ---- the typed text codec ----

OneSQL::Csv OneSQL::encodeValue(rt::Value& v) {
    if (v.isArray()) return arrayTOcsv(v);
    // Code "P" does not record the original type: the number 5 and the text "5" both give "5", so
    // changing one into the other is no difference for flush.
    if (v.isBool()) return {"P", v.toBool() ? "true" : "false"};
    return {"P", v.toString()};
}

OneSQL::Csv OneSQL::arrayTOcsv(rt::Value& arr) {
    Csv out{"A", ""};
    const uint32_t n = arr.length();
    for (uint32_t i = 0; i < n; ++i) {
        rt::Value& e = arr[i];
        if (e.isArray()) {
            // One nested array switches the code for the whole text: [["a","b"],["c"]] becomes
            // "AA" with "a\tb\t\nc\t\n". An empty array stays "A" with empty text.
            out.type = "AA";
            out.csv += arrayTOcsv2(e) + "\n";
        } else {
            out.csv += normalised(e) + "\n";
        }
    }
    return out;
}

std::string OneSQL::arrayTOcsv2(rt::Value& arr) {
    std::string out;
    const uint32_t n = arr.length();
    for (uint32_t i = 0; i < n; ++i) out += normalised(arr[i]) + "\t";
    return out;
}

rt::Value OneSQL::csvToArray(const std::string& csv, const std::string& type) {
    rt::Value out = rt::Value::array();
    if (csv.empty()) return out;
    for (const std::string& line : splitDropLast(csv, '\n')) {
        // The outer split has removed the line ends, so a row arrives as "a\tb\t" and yields two
        // cells. An empty line yields an empty row.
        if (type == "AA") {
            rt::Value row = rt::Value::array();
            for (const std::string& cell : splitDropLast(line, '\t')) row.push(plainElement(cell));
            out.push(std::move(row));
        } else {
            out.push(plainElement(line));
        }
    }
    return out;
}

rt::Value OneSQL::csvToVector(const std::string& csv, const std::string& type) {
    rt::Value out = rt::Value::array();
    // A code that names none of the ten vectors (empty, cut short, unknown; a damaged or edited
    // database) reads as a flat vector of its lines as stored: nothing is converted, nothing lost.
    const bool nested = type.rfind("VV", 0) == 0;
    // The prefix is cut off to leave the element type: "VI" gives "I" and "VVUI" gives "UI". A
    // bare "V" or "VV" leaves nothing and counts as unknown.
    const std::string elem = type.size() > 1 && type[0] == 'V' ? type.substr(nested ? 2 : 1) : std::string();
    const bool known = elem == "I" || elem == "UI" || elem == "N" || elem == "S" || elem == "B";
    if (csv.empty()) return out;
    for (const std::string& line : splitDropLast(csv, '\n')) {
        if (!known) {
            out.push(line);
        } else if (nested) {
            rt::Value row = rt::Value::array();
            for (const std::string& cell : splitDropLast(line, '\t')) row.push(vectorElement(cell, elem));
            out.push(std::move(row));
        } else {
            out.push(vectorElement(line, elem));
        }
    }
    return out;
}

bool OneSQL::isArray(const rt::Value& obj) {
    return obj.isArray();
}

rt::Value OneSQL::clone(const rt::Value& source, const std::string&) {
    return source;
}

std::string OneSQL::arrToStr(const rt::Value& arr) {
    // The result is binary data in a string and may contain zero bytes, so compare it as a
    // std::string rather than through c_str().
    const auto enc = rt::Amf3::encode(arr);
    return std::string(enc.bytes.begin(), enc.bytes.end());
}

// ---- file facts ----

double OneSQL::getDBSize() const {
    return static_cast<double>(rt::Files::size(userDbPath_).value_or(0));
}

double OneSQL::getSpaceSIze() const {
    const std::filesystem::path dir =
        userDbPath_.empty() ? rt::Files::storageDir() : std::filesystem::path(userDbPath_).parent_path();
    // Space that cannot be determined counts as 0, which the constructor's check treats as too
    // little.
    return static_cast<double>(rt::Files::freeSpace(dir).value_or(0));
}

std::string OneSQL::fileDateToString(const std::string& file) {
    const auto ms = rt::Files::modificationTimeMs(file);
    if (!ms) return "";
    const std::time_t t = static_cast<std::time_t>(*ms / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 print as 2025 and 1. The parts are
    // not padded, which makes the text fit for display but not for sorting.
    return std::to_string(tm.tm_year + 1900) + "年" + std::to_string(tm.tm_mon + 1) + "月" +
           std::to_string(tm.tm_mday) + "日 " + std::to_string(tm.tm_hour) + "時" + std::to_string(tm.tm_min) + "分" +
           std::to_string(tm.tm_sec) + "秒";
}

// ---- the error screen ----

void OneSQL::showError(const std::string& message, const std::string& buttonText, std::function<void()> action) {
    errLastFunc_ = nullptr;
    openErrFlg_ = 4;
    errMessage_ = message;
    errButtonText_ = buttonText;
    // An action without a button text is dropped, so pressErrorButton has nothing to run on a
    // screen that shows no button.
    errLastFunc_ = buttonText.empty() ? nullptr : std::move(action);
    if (errScreen_) errScreen_->show(errMessage_, errButtonText_, [this] { pressErrorButton(); });
}

void OneSQL::pressErrorButton() {
    // The action may replace the screen's message and button: run a copy.
    if (auto action = errLastFunc_) action();
}

}  // namespace city

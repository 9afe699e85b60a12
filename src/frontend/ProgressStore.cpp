/*
 * Keeps the player's star progress in a SQLite file with one table per difficulty, and mirrors the
 * furthest opened level in user-default keys. Each public read or write gets its handle from
 * open(). open() checks a file once per path per process, moves a damaged file aside and rebuilds
 * it, seeds missing rows when it can write, and otherwise falls back to a read-only handle. The
 * caller closes the handle after its statements. Reads merge both sources, so a locked row reads
 * as open when the keys say it is. recordWin commits the star rows before it advances the keys,
 * and reconcileKeys and firstRunSetUp later raise keys that lag behind the rows.
 */
#include "ProgressStore.h"

#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>

#include "GameManager.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "engine.h"

USING_NS_CC;

const char* const ProgressStore::kNotFirstOpen = "ISNOTFIRSTOPEN";
const char* const ProgressStore::kDifficulty1LittleLevel = "DIFFICULTLEVEL1LITTLELEVEL";
const char* const ProgressStore::kDifficulty2LittleLevel = "DIFFICULTLEVEL2LITTLELEVEL";
const char* const ProgressStore::kDifficulty3LittleLevel = "DIFFICULTLEVEL3LITTLELEVEL";
const char* const ProgressStore::kDifficulty2 = "DIFFICULTLEVEL2";
const char* const ProgressStore::kDifficulty3 = "DIFFICULTLEVEL3";
const char* const ProgressStore::kFirstOpenMainScene = "ISFIRSTOPENMAINSCENE";
const char* const ProgressStore::kFirstOpenLittleLevel1 = "ISFIRSTOPENLITTLELEVELSCENE1";
const char* const ProgressStore::kFirstOpenLittleLevel2 = "ISFIRSTOPENLITTLELEVELSCENE2";
const char* const ProgressStore::kFirstOpenGameScene = "ISFIRSTOPENGAMESCENE";
const char* const ProgressStore::kAccount = "account";
const char* const ProgressStore::kSecret = "secret";
const char* const ProgressStore::kIsAuto = "isAuto";

namespace {

// A level id is the big level times 1000 plus the little level, so 1001 is little level 1 of big
// level 1. ensureTables seeds it open in the difficulty 1 table, and furthestLevel never reports
// less for an opened difficulty.
const int kFirstLevel = 1001;
const char* const kFileName = "star.db";
// Default handed to getStringForKey by hasKey: a key counts as present only when some other string
// comes back.
const char* const kAbsent = "\x01<absent>";

// The four big levels of 15, 20, 25 and 30 little levels: the rows every table holds.
const int kLittleLevelCounts[] = {15, 20, 25, 30};

// Builds the 90 seeded ids (15 + 20 + 25 + 30) in table order. Each big level b+1 contributes
// (b+1)*1000+1 up to its count; for example, b = 1 gives 2001 to 2020.
std::vector<int> seededLevelIds() {
    std::vector<int> ids;
    for (int b = 0; b < 4; ++b) {
        for (int i = 1; i <= kLittleLevelCounts[b]; ++i) ids.push_back((b + 1) * 1000 + i);
    }
    return ids;
}

// The table of a difficulty, or null for anything but 1-3.
const char* tableFor(int difficulty) {
    // Indexed by difficulty - 1, so difficulty 2 maps to "star2". Callers that loop d over 1-3
    // rely on a non-null result.
    static const char* const tables[] = {"star1", "star2", "star3"};
    if (difficulty < 1 || difficulty > 3) return NULL;
    return tables[difficulty - 1];
}

// Returns null outside 1-3. recordWin treats that as an unknown difficulty, and furthestLevel
// returns 0 for it.
const char* progressKey(int difficulty) {
    switch (difficulty) {
        case 1: return ProgressStore::kDifficulty1LittleLevel;
        case 2: return ProgressStore::kDifficulty2LittleLevel;
        case 3: return ProgressStore::kDifficulty3LittleLevel;
        default: return NULL;
    }
}

bool hasKey(const char* key) {
    return CCUserDefault::sharedUserDefault()->getStringForKey(key, kAbsent) != kAbsent;
}

// Runs SQL that returns no rows. On failure it fills *error with SQLite's own message, or with the
// generic text for the result code when none was produced. sqlite3_free accepts null, so the
// message is freed on both paths.
bool exec(sqlite3* db, const char* sql, std::string* error = NULL) {
    char* message = NULL;
    int rc = sqlite3_exec(db, sql, NULL, NULL, &message);
    if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

// A prepared statement that finalizes itself.
class Statement {
public:
    // A failed prepare leaves m_stmt null, and ok() reports that. sqlite3_finalize on a null
    // handle does nothing, so the destructor needs no check.
    Statement(sqlite3* db, const std::string& sql) : m_stmt(NULL) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_stmt, NULL) != SQLITE_OK) m_stmt = NULL;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    sqlite3_stmt* get() const { return m_stmt; }
    bool ok() const { return m_stmt != NULL; }

private:
    sqlite3_stmt* m_stmt;
};

// Inserts the row, or overwrites starCount when the levelID already exists; each optional WHERE
// limits which existing rows the update touches. With neither flag the old count is replaced
// outright. Example with keepBest: a row at 3 and a new 2 fails the WHERE, so the row stays 3 and
// sqlite3_changes reports 0, while a row at 4 (open) becomes 2.
std::string upsertSql(const char* table, bool onlyWhenLocked, bool keepBest = false) {
    std::string sql = std::string("INSERT INTO ") + table +
                      "(levelID, starCount) VALUES(?1, ?2) ON CONFLICT(levelID) DO UPDATE SET starCount = "
                      "excluded.starCount";
    // Opening touches only a row that is not open or won.
    if (onlyWhenLocked) sql += " WHERE starCount IS NULL OR starCount NOT BETWEEN 1 AND 4";
    // The stars of a win replace only fewer stars (or a row that holds none).
    if (keepBest) sql += " WHERE starCount IS NULL OR starCount NOT BETWEEN 1 AND 3 OR starCount < excluded.starCount";
    return sql;
}

}  // namespace

// Created on the first call and never deleted, so the same instance and its m_checked list serve
// the whole process.
ProgressStore* ProgressStore::sharedProgressStore() {
    static ProgressStore* store = new ProgressStore();
    return store;
}

ProgressStore::ProgressStore() : m_readWriteBlocked(false), m_lastOpenCode(SQLITE_OK) {}

std::string ProgressStore::databasePath() const {
    return CCFileUtils::sharedFileUtils()->getWritablePath() + kFileName;
}

namespace {
// A failed statement counts as damage only when SQLite says the file is not a database.
int failure(sqlite3* db, std::string& problem) {
    // Only "not a database" and "corrupt" count as damage (-1). Other errors, such as a busy or
    // unreadable file, return 0, so open() leaves the file in place.
    problem = sqlite3_errmsg(db);
    int code = sqlite3_errcode(db);
    return (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) ? -1 : 0;
}
}  // namespace

int ProgressStore::checkFile(sqlite3* db, std::string& problem) {
    {
        Statement check(db, "PRAGMA quick_check");
        if (!check.ok()) return failure(db, problem);
        int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return failure(db, problem);
        const unsigned char* text = sqlite3_column_text(check.get(), 0);
        std::string result = text ? reinterpret_cast<const char*>(text) : "";
        // Any other first row describes damage, so the file is reported as damaged with that text.
        if (result != "ok") {
            problem = "integrity check: " + result;
            return -1;
        }
    }
    // table_info yields one row per column: index 1 is the name, 2 the declared type (lowercased
    // so "INTEGER" matches) and 5 the primary-key position. A table with an extra third column
    // gives columns = 3 and is rejected.
    for (int d = 1; d <= 3; ++d) {
        Statement info(db, std::string("PRAGMA table_info(") + tableFor(d) + ")");
        if (!info.ok()) return failure(db, problem);
        int columns = 0;
        bool good = true;
        int rc;
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
            const char* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1));
            const char* type = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2));
            int pk = sqlite3_column_int(info.get(), 5);
            std::string n = name ? name : "", t = type ? type : "";
            std::transform(t.begin(), t.end(), t.begin(), ::tolower);
            if (columns == 0) good = good && n == "levelID" && t == "integer" && pk == 1;
            if (columns == 1) good = good && n == "starCount" && t == "integer" && pk == 0;
            ++columns;
        }
        if (rc != SQLITE_DONE) return failure(db, problem);
        // A missing table is simply created; a table of another shape is not ours.
        if (columns != 0 && (columns != 2 || !good)) {
            problem = std::string("table ") + tableFor(d) + " has the wrong columns";
            return -1;
        }
    }
    // Both stages passed; open() then records the path so the check does not repeat.
    return 1;
}

// Creates any missing table, then seeds all 90 ids into every table inside one transaction with
// INSERT OR IGNORE. Existing rows keep their stars, and a rerun adds nothing. Only 1001 in star1
// is seeded open. On failure the seeding is rolled back and false is returned, and open() then
// hands out the handle as not writable.
bool ProgressStore::ensureTables(sqlite3* db) {
    std::string error;
    for (int d = 1; d <= 3; ++d) {
        std::string sql = std::string("CREATE TABLE IF NOT EXISTS ") + tableFor(d) +
                          "(levelID integer PRIMARY KEY, starCount integer)";
        if (!exec(db, sql.c_str(), &error)) {
            CCLog("创建表格%s失败%d,%s", tableFor(d), sqlite3_errcode(db), error.c_str());
            return false;
        }
    }
    if (!exec(db, "BEGIN", &error)) {
        CCLog("加入数据%s失败%d,%s", tableFor(1), sqlite3_errcode(db), error.c_str());
        return false;
    }
    std::vector<int> ids = seededLevelIds();
    bool ok = true;
    // Remembers the table being seeded so the log names the table where seeding stopped.
    int failedTable = 1;
    for (int d = 1; d <= 3 && ok; ++d) {
        failedTable = d;
        Statement insert(db, std::string("INSERT OR IGNORE INTO ") + tableFor(d) + "(levelID, starCount) VALUES(?1, ?2)");
        if (!insert.ok()) {
            ok = false;
            break;
        }
        for (size_t i = 0; i < ids.size(); ++i) {
            // Reset clears the previous step so the same prepared insert can be bound again for
            // the next id.
            sqlite3_reset(insert.get());
            sqlite3_bind_int(insert.get(), 1, ids[i]);
            sqlite3_bind_int(insert.get(), 2, (d == 1 && ids[i] == kFirstLevel) ? kOpen : kLocked);
            if (sqlite3_step(insert.get()) != SQLITE_DONE) {
                ok = false;
                break;
            }
        }
    }
    // COMMIT runs only when every insert succeeded; otherwise the whole seeding is rolled back.
    if (ok) ok = exec(db, "COMMIT", &error);
    if (!ok) {
        int code = sqlite3_errcode(db);
        // When an insert failed rather than exec, error is still empty, so the message comes from
        // the handle. The code is read before ROLLBACK, which would replace it.
        if (error.empty()) error = sqlite3_errmsg(db);
        exec(db, "ROLLBACK");
        CCLog("加入数据%s失败%d,%s", tableFor(failedTable), code, error.c_str());
    }
    return ok;
}

// Renames the damaged file to "<path>.corrupt", and its journal to match, so the next open at the
// same path creates a fresh file. A journal that does not exist simply fails to rename, and that
// is ignored.
void ProgressStore::quarantine(const std::string& path, const std::string& problem) {
    std::string aside = path + ".corrupt";
    bool moved = ::rename(path.c_str(), aside.c_str()) == 0;
    // A journal left beside the damaged file belongs to it, not to the new one.
    std::string journal = path + "-journal";
    ::rename(journal.c_str(), (aside + "-journal").c_str());
    if (moved) {
        CCLog("star.db: %s is damaged (%s); moved to %s and rebuilt", path.c_str(), problem.c_str(), aside.c_str());
    } else {
        ::remove(path.c_str());
        CCLog("star.db: %s is damaged (%s); could not be moved aside, rebuilt", path.c_str(), problem.c_str());
    }
}

// Tries a read-write open first, unless blocked, and returns that handle when it passes the check.
// Otherwise it falls back to a read-only open that never creates or moves anything. Returns null
// only when neither works, leaving the reason in m_lastOpenCode and m_lastOpenError.
sqlite3* ProgressStore::open(bool& writable) {
    writable = false;
    std::string path = databasePath();
    // Computed once, before any quarantine, so a path checked earlier in the process skips
    // checkFile on every attempt.
    bool checked = std::find(m_checked.begin(), m_checked.end(), path) != m_checked.end();
    sqlite3* db = NULL;

    if (!m_readWriteBlocked) {
        // Attempt 0 opens the existing file. If that file is damaged, it is quarantined and
        // attempt 1 creates a fresh file at the same path. Damage found on attempt 1 is not
        // quarantined again: the loop ends with db null and control falls through to the read-only
        // open.
        for (int attempt = 0; attempt < 2 && !db; ++attempt) {
            int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, NULL);
            std::string problem;
            bool corrupt = false;
            if (rc == SQLITE_OK) {
                // Waits up to 2000 ms on a locked file before a statement reports busy.
                sqlite3_busy_timeout(db, 2000);
                // State 1 keeps the handle. State 0 closes it and gives up on writing without
                // touching the file. State -1 marks the file corrupt so it is quarantined.
                int state = checked ? 1 : checkFile(db, problem);
                if (state > 0) break;
                corrupt = state < 0;
            } else {
                // sqlite3_open_v2 can return a handle even when it fails, so the message is read
                // from it before it is closed below; closing null is a no-op.
                problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
                corrupt = rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
            }
            sqlite3_close(db);
            db = NULL;
            if (!corrupt) {
                // Busy, unreadable or not creatable: leave the file as it is.
                CCLog("star.db: cannot open %s for writing: %s", path.c_str(), problem.c_str());
                break;
            }
            if (attempt == 0) quarantine(path, problem);
        }
        if (db) {
            // Adding the path here means later opens trust the file without rerunning checkFile.
            if (std::find(m_checked.begin(), m_checked.end(), path) == m_checked.end()) m_checked.push_back(path);
            // A read-write open can still yield a read-only database when the file cannot be
            // written, so writable is taken from SQLite rather than from the flags.
            writable = sqlite3_db_readonly(db, "main") == 0;
            if (writable && !ensureTables(db)) writable = false;
            return db;
        }
    }

    // Read only: the screens still show what is stored.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, NULL);
    // A read-only open never creates the file, so a missing file ends here with null. The code and
    // message are kept for firstRunSetUp's log.
    if (rc != SQLITE_OK) {
        m_lastOpenCode = rc;
        m_lastOpenError = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        CCLog("star.db: cannot open %s: %s", path.c_str(), m_lastOpenError.c_str());
        sqlite3_close(db);
        return NULL;
    }
    sqlite3_busy_timeout(db, 2000);
    std::string problem;
    // Here any result but 1, including 0, refuses the file, and nothing is moved aside. The path
    // is not added to m_checked, so the next open checks it again.
    if (!checked && checkFile(db, problem) <= 0) {
        CCLog("star.db: %s cannot be read (%s)", path.c_str(), problem.c_str());
        m_lastOpenCode = SQLITE_CORRUPT;
        m_lastOpenError = problem;
        sqlite3_close(db);
        return NULL;
    }
    return db;
}

bool ProgressStore::isDifficultyOpen(int difficulty) {
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    switch (difficulty) {
        case 1: return true;
        case 2: return ud->getBoolForKey(kDifficulty2);
        case 3: return ud->getBoolForKey(kDifficulty2) && ud->getBoolForKey(kDifficulty3);
        default: return false;
    }
}

int ProgressStore::furthestLevel(int difficulty) {
    const char* key = progressKey(difficulty);
    if (!key) return 0;
    int value = CCUserDefault::sharedUserDefault()->getIntegerForKey(key, 0);
    // Example: difficulty 2 is opened but its key is absent, so the value starts at 0 and is
    // raised to 1001.
    if (isDifficultyOpen(difficulty) && value < kFirstLevel) value = kFirstLevel;
    return value;
}

bool ProgressStore::shouldReadOpen(int difficulty, int levelId) {
    if (!isDifficultyOpen(difficulty)) return false;
    // Example: difficulty 1 with furthest 1007 reads 1003 and 1007 as open but 1008 as not. Level
    // 1001 reads open whenever the difficulty is open.
    return levelId == kFirstLevel || (levelId >= kFirstLevel && levelId <= furthestLevel(difficulty));
}

// Reads the row's count, with null db treated as no row. A locked result that the keys say is open
// becomes 4, and is written back when writable. The value is logged and returned.
int ProgressStore::readRow(sqlite3* db, int difficulty, int levelId, bool writable) {
    const char* table = tableFor(difficulty);
    int value = kLocked;
    if (db) {
        Statement select(db, std::string("SELECT starCount FROM ") + table + " WHERE levelID = ?1");
        if (select.ok()) {
            sqlite3_bind_int(select.get(), 1, levelId);
            int rc = sqlite3_step(select.get());
            if (rc == SQLITE_ROW) {
                int type = sqlite3_column_type(select.get(), 0);
                sqlite3_int64 v = sqlite3_column_int64(select.get(), 0);
                // Only an INTEGER value of 0-4 is taken. A REAL such as 2.0, text or an
                // out-of-range number falls to the else branch and reads as locked.
                if (type == SQLITE_INTEGER && v >= 0 && v <= 4) {
                    value = (int)v;
                } else if (type == SQLITE_NULL) {
                    CCLog("star.db: %s level %d has no star count; read as locked", table, levelId);
                } else {
                    const unsigned char* text = sqlite3_column_text(select.get(), 0);
                    CCLog("star.db: %s level %d has the star count '%s'; read as locked", table, levelId,
                          text ? reinterpret_cast<const char*>(text) : "");
                }
            } else if (rc != SQLITE_DONE) {
                CCLog("star.db: cannot read %s level %d: %s", table, levelId, sqlite3_errmsg(db));
            }
        } else {
            CCLog("star.db: cannot read %s level %d: %s", table, levelId, sqlite3_errmsg(db));
        }
    }
    // The write-back uses the only-when-locked upsert, so a row won in the meantime keeps its
    // stars. If the write fails it is only logged, and the caller still gets 4.
    if (value == kLocked && shouldReadOpen(difficulty, levelId)) {
        // Opened by the keys but not in the table (a write that failed): open it here too.
        value = kOpen;
        if (db && writable) {
            Statement open(db, upsertSql(table, true));
            bool ok = open.ok();
            if (ok) {
                sqlite3_bind_int(open.get(), 1, levelId);
                sqlite3_bind_int(open.get(), 2, kOpen);
                ok = sqlite3_step(open.get()) == SQLITE_DONE;
            }
            if (!ok) CCLog("star.db: cannot open %s level %d: %s", table, levelId, sqlite3_errmsg(db));
        }
    }
    CCLog("star.db: %s level %d star count %d", table, levelId, value);
    return value;
}

// Goes through the batch path with one id, so a single read still opens and closes the database
// once.
int ProgressStore::readStarCount(int difficulty, int levelId) {
    std::vector<int> ids(1, levelId);
    return readStarCounts(difficulty, ids)[0];
}

std::vector<int> ProgressStore::readStarCounts(int difficulty, const std::vector<int>& levelIds) {
    // Every entry starts locked, so an unknown difficulty returns all zeros without opening the
    // file.
    std::vector<int> counts(levelIds.size(), kLocked);
    if (!tableFor(difficulty)) {
        CCLog("star.db: no star table for difficulty %d", difficulty);
        return counts;
    }
    bool writable = false;
    sqlite3* db = open(writable);
    // A null handle is not an early return: readRow still answers from the keys. For example, 1001
    // on difficulty 1 reads 4 even without a database.
    if (!db) CCLog("打开数据库失败");
    for (size_t i = 0; i < levelIds.size(); ++i) counts[i] = readRow(db, difficulty, levelIds[i], writable);
    // Closing a null handle is a no-op, so this line needs no check.
    sqlite3_close(db);
    return counts;
}

// Checks every row's difficulty before opening anything, so bad input starts no transaction. Then
// it writes all rows in one transaction: any failed statement or unexpected change count rolls
// back every row.
bool ProgressStore::writeRows(const std::vector<RowWrite>& rows, const char* what) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!tableFor(rows[i].difficulty)) {
            CCLog("star.db: no star table for difficulty %d; %s not saved", rows[i].difficulty, what);
            return false;
        }
    }
    bool writable = false;
    sqlite3* db = open(writable);
    if (!db || !writable) {
        if (!db) CCLog("打开数据库失败");
        CCLog("star.db: not writable; %s not saved", what);
        sqlite3_close(db);
        return false;
    }
    std::string error;
    // BEGIN IMMEDIATE takes the write lock at once, so a competing writer makes it fail (after the
    // busy timeout) before any row is touched.
    bool ok = exec(db, "BEGIN IMMEDIATE", &error);
    for (size_t i = 0; ok && i < rows.size(); ++i) {
        const RowWrite& row = rows[i];
        Statement upsert(db, upsertSql(tableFor(row.difficulty), row.open, row.keepBest));
        ok = upsert.ok();
        if (ok) {
            sqlite3_bind_int(upsert.get(), 1, row.levelId);
            // An opening row binds 4 whatever stars holds; a stars row binds its 1-3.
            sqlite3_bind_int(upsert.get(), 2, row.open ? (int)kOpen : row.stars);
            ok = sqlite3_step(upsert.get()) == SQLITE_DONE;
        }
        if (!ok) {
            error = sqlite3_errmsg(db);
            break;
        }
        // Counts rows changed by this statement alone: an insert or an applied update counts 1,
        // and an update blocked by its WHERE counts 0.
        int changed = sqlite3_changes(db);
        // Stars change exactly one row (none when better stars are kept); an opening one row or
        // none (already open or won).
        if ((row.open || row.keepBest) ? changed > 1 : changed != 1) {
            error = "unexpected row count";
            ok = false;
        }
    }
    // COMMIT only after every row passed. A failed COMMIT also falls into the rollback below.
    if (ok) ok = exec(db, "COMMIT", &error);
    if (!ok) {
        exec(db, "ROLLBACK");
        CCLog("star.db: %s not saved: %s", what, error.c_str());
    }
    sqlite3_close(db);
    return ok;
}

// 0 and 4 mean locked and open, so only 1-3 are accepted as stars.
bool ProgressStore::recordStars(int difficulty, int levelId, int stars) {
    if (stars < 1 || stars > 3) {
        CCLog("star.db: %d stars for level %d refused", stars, levelId);
        return false;
    }
    // keepBest stays false, so the row takes these stars even when it held more.
    std::vector<RowWrite> rows(1, RowWrite{difficulty, levelId, stars, false});
    return writeRows(rows, "the stars");
}

bool ProgressStore::openLevel(int difficulty, int levelId) {
    // The stars field is unused for an opening row; writeRows binds 4.
    std::vector<RowWrite> rows(1, RowWrite{difficulty, levelId, 0, true});
    return writeRows(rows, "the opened level");
}

// Decides what the win opens from GameManager's furthest level. It saves the stars and any opened
// row in one transaction, then advances the keys and GameManager even if that save failed. Returns
// a result with the matching flag and the furthest level afterwards.
ProgressStore::WinResult ProgressStore::recordWin(int levelId, int stars) {
    WinResult result;
    GameManager* gm = GameManager::sharedGameManager();
    int d = gm->getDifficulty();
    const char* key = progressKey(d);
    if (!key) {
        CCLog("star.db: win on unknown difficulty %d not saved", d);
        return result;
    }
    if (stars < 1 || stars > 3) {
        CCLog("star.db: %d stars for level %d refused", stars, levelId);
        return result;
    }
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    // A replay never lowers the stars a level already has.
    RowWrite won = {d, levelId, stars, false};
    won.keepBest = true;
    std::vector<RowWrite> rows(1, won);

    // What the win opens: decided first, saved in the star rows, and only then in the keys, so a
    // save cut short leaves the keys at or behind star.db, never ahead of the stars; the start
    // of the next run raises keys that lag behind (reconcileKeys).
    int newFurthest = 0;        // the new furthest level of d, 0 when it does not move
    bool openNextDifficulty = false;
    // A missing or lagging progress never stands below the level just won.
    int progress = std::max(std::max(gm->getUnlockedLittleLevel(), levelId), kFirstLevel);
    // progress is never below levelId or 1001, so the else branch means levelId equals progress.
    // Example: with furthest 1007, winning 1003 is a replay, and winning 1007 moves on.
    if (levelId < progress) {
        result.replayedLevel = true;
    } else {
        // Integer division gives the big level: 1007 / 1000 = 1.
        int b = progress / 1000;
        PTBigLevel* big = PTLevelManager::sharedPTLevelManager()->findBigLevel(b);
        if (!big) {
            CCLog("star.db: no big level %d; nothing opened", b);
        } else if (big->getLittleLevelCount() > progress % 1000) {
            // Example: 1007 in a big level of 15 little levels, where 15 > 7, opens 1008.
            newFurthest = progress + 1;
            rows.push_back(RowWrite{d, levelId + 1, 0, true});
            result.openedLittleLevel = true;
        } else if (PTLevelManager::sharedPTLevelManager()->getBigLevelCount() > b) {
            // Example: 1015 in a big level of 15, where 15 > 15 is false, with a further big level
            // available opens 2001.
            newFurthest = (b + 1) * 1000 + 1;
            rows.push_back(RowWrite{d, (levelId / 1000 + 1) * 1000 + 1, 0, true});
            result.openedBigLevel = true;
        } else if (d == 1 || d == 2) {
            // The next difficulty's first level is opened only when its flag is still false, but
            // openedDifficulty is reported either way.
            openNextDifficulty = !ud->getBoolForKey(d == 1 ? kDifficulty2 : kDifficulty3);
            if (openNextDifficulty) rows.push_back(RowWrite{d + 1, kFirstLevel, 0, true});
            result.openedDifficulty = true;
        } else {
            // The last level of difficulty 3: nothing further to open.
            result.finishedLastLevel = true;
        }
    }

    // One transaction for the stars and any opened row, so either both are saved or neither is.
    result.saved = writeRows(rows, "the win");
    if (!result.saved) CCLog("star.db: the %d stars of level %d are lost", stars, levelId);

    // The keys advance even when star.db could not be written: reads show every level up to the
    // furthest one as open.
    if (newFurthest) {
        // Written after the star rows. If the run stops between them, the keys lag and
        // reconcileKeys raises them later.
        gm->setUnlockedLittleLevel(newFurthest);
        ud->setIntegerForKey(key, newFurthest);
        ud->flush();
    } else if (openNextDifficulty) {
        // Setting the flag and its progress key at 1001 makes isDifficultyOpen and furthestLevel
        // treat the new difficulty as open.
        ud->setBoolForKey(d == 1 ? kDifficulty2 : kDifficulty3, true);
        ud->setIntegerForKey(d == 1 ? kDifficulty2LittleLevel : kDifficulty3LittleLevel, kFirstLevel);
        ud->flush();
    }
    // Read back from GameManager, so a replay or a finished difficulty reports the unchanged
    // furthest level.
    result.furthestLevel = gm->getUnlockedLittleLevel();
    return result;
}

// For each table, finds the highest level that is won or open. It sets the difficulty's flag when
// there is one, and raises its progress key when the key is lower; nothing is ever lowered.
bool ProgressStore::raiseKeysFromDatabase(sqlite3* db) {
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    bool changed = false;
    for (int d = 1; d <= 3; ++d) {
        // MAX gives NULL when no row is won or open, for example a difficulty never opened, and
        // that table is skipped.
        Statement highest(db, std::string("SELECT MAX(levelID) FROM ") + tableFor(d) +
                                  " WHERE starCount BETWEEN 1 AND 4");
        if (!highest.ok() || sqlite3_step(highest.get()) != SQLITE_ROW ||
            sqlite3_column_type(highest.get(), 0) == SQLITE_NULL) {
            continue;
        }
        int top = sqlite3_column_int(highest.get(), 0);
        // A won or open row in star2 or star3 shows that difficulty was opened. Difficulty 1 has
        // no flag.
        const char* flag = d == 2 ? kDifficulty2 : d == 3 ? kDifficulty3 : NULL;
        if (flag && !ud->getBoolForKey(flag)) {
            ud->setBoolForKey(flag, true);
            changed = true;
        }
        // Example: star1 holds 2003 open while the key says 2001, so the key becomes 2003. A key
        // of 2005 stays.
        if (ud->getIntegerForKey(progressKey(d), 0) < top) {
            CCLog("star.db: the progress of difficulty %d is raised to %d, as saved in %s", d, top, kFileName);
            ud->setIntegerForKey(progressKey(d), top);
            changed = true;
        }
    }
    return changed;
}

// Checks for the file first because open() would create and seed it, and reconciling against a new
// file is pointless.
void ProgressStore::reconcileKeys() {
    // Nothing to reconcile before the first-run set-up has made the file.
    struct stat st;
    if (::lstat(databasePath().c_str(), &st) != 0) return;
    bool writable = false;
    sqlite3* db = open(writable);
    if (!db) {
        CCLog("打开数据库失败");
        return;
    }
    bool changed = raiseKeysFromDatabase(db);
    sqlite3_close(db);
    if (changed) CCUserDefault::sharedUserDefault()->flush();
}

// Absent keys get their defaults before raiseKeysFromDatabase, so that function compares against
// real values. open() also creates and seeds the file, and one flush below covers both the
// defaults and any raise.
void ProgressStore::firstRunSetUp() {
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    if (!hasKey(kDifficulty1LittleLevel)) ud->setIntegerForKey(kDifficulty1LittleLevel, kFirstLevel);
    if (!hasKey(kDifficulty2)) ud->setBoolForKey(kDifficulty2, false);
    if (!hasKey(kDifficulty3)) ud->setBoolForKey(kDifficulty3, false);

    bool writable = false;
    sqlite3* db = open(writable);
    if (db) {
        raiseKeysFromDatabase(db);  // flushed below
    } else {
        CCLog("打开或者创建数据库失败%d,%s", m_lastOpenCode, m_lastOpenError.c_str());
    }
    sqlite3_close(db);
    ud->flush();

    // The four scene flags are set to true only while the main-scene flag is false or absent, so
    // later runs leave them as the scenes changed them.
    if (!ud->getBoolForKey(kFirstOpenMainScene)) {
        ud->setBoolForKey(kFirstOpenMainScene, true);
        ud->setBoolForKey(kFirstOpenLittleLevel1, true);
        ud->setBoolForKey(kFirstOpenLittleLevel2, true);
        ud->setBoolForKey(kFirstOpenGameScene, true);
        ud->flush();
    }
}

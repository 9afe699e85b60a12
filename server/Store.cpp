#include "Store.h"

#include "Crypto.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tsserver {

namespace {

// Finalises a statement at scope end.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    // Statements are finalised on every return path; finalising a null statement, as after a
    // failed prepare, is a no-op in SQLite.
    ~Stmt() { sqlite3_finalize(s); }
};

// Every statement is IF NOT EXISTS, so the schema runs on each open and leaves existing tables and
// rows as they are.
const char* kSchema = "CREATE TABLE IF NOT EXISTS accounts ("
                      "  id INTEGER PRIMARY KEY,"
                      "  account TEXT NOT NULL UNIQUE,"
                      "  salt BLOB NOT NULL,"
                      "  hash BLOB NOT NULL,"
                      "  iterations INTEGER NOT NULL,"
                      "  points INTEGER NOT NULL DEFAULT 0,"
                      "  created INTEGER NOT NULL);"
                      "CREATE TABLE IF NOT EXISTS uploads ("
                      "  id INTEGER PRIMARY KEY,"
                      "  account_id INTEGER NOT NULL REFERENCES accounts(id),"
                      "  amount INTEGER NOT NULL,"
                      "  at INTEGER NOT NULL);"
                      "CREATE TABLE IF NOT EXISTS sessions ("
                      "  key_hash TEXT PRIMARY KEY,"
                      "  account TEXT NOT NULL DEFAULT '',"
                      "  last_used INTEGER NOT NULL,"
                      "  address TEXT NOT NULL DEFAULT '');"
                      "CREATE INDEX IF NOT EXISTS sessions_by_last_use ON sessions(last_used);";

// Anonymous sessions by the address that opened them (stores made before the column get it added
// when opened; their sessions count as opened from no address).
const char* kAnonymousIndex = "CREATE INDEX IF NOT EXISTS anonymous_sessions_by_address "
                              "ON sessions(address, last_used) WHERE account = '';";

// Creates the missing directories of a path, each readable by its owner only.
bool makeDirectories(const std::string& dir, std::string& error) {
    if (dir.empty()) {
        return true;
    }
    struct stat st;
    // An existing directory is accepted as it is, its mode unchanged; only directories created
    // here get 0700.
    if (::stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            return true;
        }
        error = dir + " is not a directory";
        return false;
    }
    size_t slash = dir.find_last_of('/');
    // Parents are made first by recursion: for a/b/c it makes a, then a/b, then a/b/c; slash > 0
    // stops at a leading slash, so /x never tries an empty path.
    if (slash != std::string::npos && slash > 0 && !makeDirectories(dir.substr(0, slash), error)) {
        return false;
    }
    // EEXIST is not an error, which covers a directory created elsewhere between the stat and the
    // mkdir.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create " + dir + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// The store file (and its journal files, which SQLite creates with the file's mode) readable and
// writable by the owner only; a store left wider by an older server is narrowed.
bool prepareStoreFile(const std::string& path, std::string& error) {
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeDirectories(path.substr(0, slash), error)) {
        return false;
    }
    // O_CREAT with 0600 makes a new store private from the start; an existing file is opened only
    // to check and narrow its mode.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st;
    // Group and other bits (077) are dropped and owner bits kept: a file at 0644 becomes 0600.
    bool ok = ::fstat(fd, &st) == 0 && ((st.st_mode & 077) == 0 || ::fchmod(fd, st.st_mode & 0700) == 0);
    ::close(fd);
    if (!ok) {
        error = "cannot make " + path + " private: " + std::strerror(errno);
        return false;
    }
    // Journal files beside the store are narrowed the same way, best effort: a failed chmod is
    // ignored and does not stop open.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::string side = path + suffix;
        if (::stat(side.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
            ::chmod(side.c_str(), st.st_mode & 0700);
        }
    }
    return true;
}

// A session's last use is written at most this often (seconds): expiry is counted in days.
const int64_t kTouchWriteInterval = 60;

} // namespace

Store::Store() = default;

Store::~Store() {
    close();
}

// Errors are printed to stderr, not returned as text, so callers see only false; sqlite3_free
// accepts the null message of a successful run.
bool Store::exec(const char* sql) {
    char* msg = nullptr;
    int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "tangseng-server: store: %s\n", msg ? msg : sqlite3_errstr(rc));
        sqlite3_free(msg);
        return false;
    }
    return true;
}

bool Store::open(const std::string& path, std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_db) {
        error = "store already open";
        return false;
    }
    // An empty path and :memory: are special names to SQLite rather than file paths, so there is
    // no file to prepare.
    if (!path.empty() && path != ":memory:" && !prepareStoreFile(path, error)) {
        return false;
    }
    int rc = sqlite3_open_v2(path.c_str(), &m_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails; it holds the message and is
        // closed here.
        error = "cannot open " + path + ": " + (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    // Waits up to 5000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(m_db, 5000);
    // Order matters: foreign_keys must be on for uploads.account_id to be checked, and the address
    // column must exist before kAnonymousIndex, which names it; on a sessions table lacking the
    // column, kSchema's CREATE TABLE IF NOT EXISTS does not add it.
    if (!exec("PRAGMA journal_mode=WAL;") || !exec("PRAGMA synchronous=FULL;") ||
        !exec("PRAGMA foreign_keys=ON;") || !exec(kSchema) || !addAddressColumn() || !exec(kAnonymousIndex)) {
        error = "cannot prepare the store " + path;
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    return true;
}

bool Store::addAddressColumn() {
    bool present = false;
    {
        Stmt st;
        if (sqlite3_prepare_v2(m_db, "PRAGMA table_info(sessions)", -1, &st.s, nullptr) != SQLITE_OK) {
            return false;
        }
        while (sqlite3_step(st.s) == SQLITE_ROW) {
            const unsigned char* name = sqlite3_column_text(st.s, 1);
            if (name && std::strcmp(reinterpret_cast<const char*>(name), "address") == 0) {
                present = true;
            }
        }
    }
    return present || exec("ALTER TABLE sessions ADD COLUMN address TEXT NOT NULL DEFAULT '';");
}

void Store::close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A second call, as from the destructor after close, finds m_db null and does nothing.
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

Store::RegisterResult Store::registerAccount(const std::string& account, const std::string& password,
                                             int iterations) {
    // The slow hash is computed before taking the lock, so registrations hash in parallel.
    std::vector<unsigned char> salt, hash;
    // A failure to get random bytes or to hash, reported by exception, gives Failed without
    // touching the database.
    try {
        salt = randomBytes(16);
        hash = pbkdf2(password, salt, iterations);
    } catch (const std::exception&) {
        return RegisterResult::Failed;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) {
        return RegisterResult::Failed;
    }
    Stmt st;
    if (sqlite3_prepare_v2(m_db,
                           "INSERT INTO accounts(account, salt, hash, iterations, points, created) "
                           "VALUES(?, ?, ?, ?, 0, ?)",
                           -1, &st.s, nullptr) != SQLITE_OK) {
        return RegisterResult::Failed;
    }
    sqlite3_bind_text(st.s, 1, account.data(), static_cast<int>(account.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st.s, 2, salt.data(), static_cast<int>(salt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st.s, 3, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st.s, 4, iterations);
    sqlite3_bind_int64(st.s, 5, static_cast<sqlite3_int64>(std::time(nullptr)));
    // A single INSERT is its own transaction (autocommit).
    int rc = sqlite3_step(st.s);
    if (rc == SQLITE_DONE) {
        return RegisterResult::Created;
    }
    // A constraint failure, such as an account name already taken under UNIQUE, reports Exists
    // rather than Failed.
    if (rc == SQLITE_CONSTRAINT || sqlite3_extended_errcode(m_db) == SQLITE_CONSTRAINT_UNIQUE) {
        return RegisterResult::Exists;
    }
    return RegisterResult::Failed;
}

bool Store::verifyPassword(const std::string& account, const std::string& password) {
    std::vector<unsigned char> salt, hash;
    int iterations = 0;
    {
        // Only the row copy happens under the lock; PBKDF2 runs after it is released, so a slow
        // check does not block other store calls.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_db) {
            return false;
        }
        Stmt st;
        if (sqlite3_prepare_v2(m_db, "SELECT salt, hash, iterations FROM accounts WHERE account = ?", -1,
                               &st.s, nullptr) != SQLITE_OK) {
            return false;
        }
        sqlite3_bind_text(st.s, 1, account.data(), static_cast<int>(account.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st.s) != SQLITE_ROW) {
            return false;
        }
        const unsigned char* s = static_cast<const unsigned char*>(sqlite3_column_blob(st.s, 0));
        salt.assign(s, s + sqlite3_column_bytes(st.s, 0));
        const unsigned char* h = static_cast<const unsigned char*>(sqlite3_column_blob(st.s, 1));
        hash.assign(h, h + sqlite3_column_bytes(st.s, 1));
        iterations = sqlite3_column_int(st.s, 2);
    }
    // A row with zero or negative iterations never verifies; otherwise the stored count is used,
    // so hashes made under an earlier pbkdf2_iterations setting still verify.
    if (iterations <= 0) {
        return false;
    }
    try {
        return constantTimeEquals(pbkdf2(password, salt, iterations), hash);
    } catch (const std::exception&) {
        return false;
    }
}

bool Store::getPoints(const std::string& account, int64_t& points) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) {
        return false;
    }
    Stmt st;
    if (sqlite3_prepare_v2(m_db, "SELECT points FROM accounts WHERE account = ?", -1, &st.s, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    sqlite3_bind_text(st.s, 1, account.data(), static_cast<int>(account.size()), SQLITE_TRANSIENT);
    // An unknown account and a failed step both return false with points unchanged.
    if (sqlite3_step(st.s) != SQLITE_ROW) {
        return false;
    }
    points = sqlite3_column_int64(st.s, 0);
    return true;
}

Store::UploadResult Store::addPoints(const std::string& account, int64_t amount, int64_t& total) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) {
        return UploadResult::Failed;
    }
    // BEGIN IMMEDIATE takes the write lock before the read, so no other connection can change
    // points between the range check and the update.
    if (!exec("BEGIN IMMEDIATE;")) {
        return UploadResult::Failed;
    }
    UploadResult result = UploadResult::Failed;
    // The do/while(false) lets any failed step break to the single commit-or-rollback below;
    // result stays Failed unless a branch sets it.
    do {
        int64_t id = 0;
        {
            Stmt st;
            if (sqlite3_prepare_v2(m_db, "SELECT id, points FROM accounts WHERE account = ?", -1, &st.s,
                                   nullptr) != SQLITE_OK) {
                break;
            }
            sqlite3_bind_text(st.s, 1, account.data(), static_cast<int>(account.size()), SQLITE_TRANSIENT);
            int rc = sqlite3_step(st.s);
            if (rc == SQLITE_DONE) {
                result = UploadResult::NoAccount;
                break;
            }
            if (rc != SQLITE_ROW) {
                break;
            }
            id = sqlite3_column_int64(st.s, 0);
            // The game reads the total as a C int: an upload that would pass INT_MAX is refused.
            int64_t points = sqlite3_column_int64(st.s, 1);
            // Example: points 2147483000 and amount 1000 give 2147483000 > 2147482647, so
            // OutOfRange; a negative amount is refused the same way, and 0 is accepted.
            if (amount < 0 || points > INT_MAX - amount) {
                result = UploadResult::OutOfRange;
                break;
            }
        }
        {
            Stmt st;
            // The condition repeats the cap in SQL, and exactly one changed row is required, so
            // the update cannot push points past the limit.
            if (sqlite3_prepare_v2(
                    m_db,
                    "UPDATE accounts SET points = points + ?1 WHERE id = ?2 AND points + ?1 <= 2147483647",
                    -1, &st.s, nullptr) != SQLITE_OK) {
                break;
            }
            sqlite3_bind_int64(st.s, 1, amount);
            sqlite3_bind_int64(st.s, 2, id);
            if (sqlite3_step(st.s) != SQLITE_DONE || sqlite3_changes(m_db) != 1) {
                break;
            }
        }
        {
            Stmt st;
            if (sqlite3_prepare_v2(m_db, "INSERT INTO uploads(account_id, amount, at) VALUES(?, ?, ?)", -1,
                                   &st.s, nullptr) != SQLITE_OK) {
                break;
            }
            sqlite3_bind_int64(st.s, 1, id);
            sqlite3_bind_int64(st.s, 2, amount);
            sqlite3_bind_int64(st.s, 3, static_cast<sqlite3_int64>(std::time(nullptr)));
            if (sqlite3_step(st.s) != SQLITE_DONE) {
                break;
            }
        }
        {
            Stmt st;
            if (sqlite3_prepare_v2(m_db, "SELECT points FROM accounts WHERE id = ?", -1, &st.s, nullptr) !=
                SQLITE_OK) {
                break;
            }
            sqlite3_bind_int64(st.s, 1, id);
            if (sqlite3_step(st.s) != SQLITE_ROW) {
                break;
            }
            // total is read back inside the transaction, so it is the value this upload produced.
            total = sqlite3_column_int64(st.s, 0);
        }
        result = UploadResult::Added;
    } while (false);

    if (result == UploadResult::Added) {
        // A failed COMMIT is rolled back and reported as Failed, so the points are not kept.
        if (!exec("COMMIT;")) {
            exec("ROLLBACK;");
            return UploadResult::Failed;
        }
    } else {
        exec("ROLLBACK;");
    }
    return result;
}

bool Store::createSession(const std::string& keyHash, int64_t now, const std::string& address,
                          int64_t maxPerAddress) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) {
        return false;
    }
    if (!exec("BEGIN IMMEDIATE;")) {
        return false;
    }
    bool done = false;
    do {
        {
            Stmt st;
            // INSERT OR REPLACE reuses a known key hash: its row becomes anonymous again, with
            // this address and time.
            if (sqlite3_prepare_v2(m_db,
                                   "INSERT OR REPLACE INTO sessions(key_hash, account, last_used, address) "
                                   "VALUES(?, '', ?, ?)",
                                   -1, &st.s, nullptr) != SQLITE_OK) {
                break;
            }
            sqlite3_bind_text(st.s, 1, keyHash.data(), static_cast<int>(keyHash.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(st.s, 2, now);
            sqlite3_bind_text(st.s, 3, address.data(), static_cast<int>(address.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st.s) != SQLITE_DONE) {
                break;
            }
        }
        // The address's least recently used anonymous sessions beyond its share make room;
        // logged-in sessions are never counted here.
        Stmt st;
        // The address's rows, newest first, skip the first maxPerAddress by OFFSET, and LIMIT -1
        // means no limit, so every older one is deleted: with a share of 3 and 5 rows the 2 least
        // recently used go, and equal last_used keeps the higher rowid.
        if (sqlite3_prepare_v2(m_db,
                               "DELETE FROM sessions WHERE rowid IN (SELECT rowid FROM sessions "
                               "WHERE account = '' AND address = ?1 "
                               "ORDER BY last_used DESC, rowid DESC LIMIT -1 OFFSET ?2)",
                               -1, &st.s, nullptr) != SQLITE_OK) {
            break;
        }
        sqlite3_bind_text(st.s, 1, address.data(), static_cast<int>(address.size()), SQLITE_TRANSIENT);
        // A share below 1 is raised to 1, so at least the newest session of the address is kept.
        sqlite3_bind_int64(st.s, 2, maxPerAddress < 1 ? 1 : maxPerAddress);
        done = sqlite3_step(st.s) == SQLITE_DONE;
    } while (false);
    // Insert and trim commit together or not at all.
    if (done && exec("COMMIT;")) {
        return true;
    }
    exec("ROLLBACK;");
    return false;
}

Store::SessionResult Store::touchSession(const std::string& keyHash, int64_t now, int64_t maxIdle,
                                         std::string* account) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) {
        return SessionResult::Failed;
    }
    int64_t lastUsed = 0;
    {
        Stmt st;
        if (sqlite3_prepare_v2(m_db, "SELECT account, last_used FROM sessions WHERE key_hash = ?", -1, &st.s,
                               nullptr) != SQLITE_OK) {
            return SessionResult::Failed;
        }
        sqlite3_bind_text(st.s, 1, keyHash.data(), static_cast<int>(keyHash.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(st.s);
        if (rc == SQLITE_DONE) {
            return SessionResult::Unknown;
        }
        if (rc != SQLITE_ROW) {
            return SessionResult::Failed;
        }
        lastUsed = sqlite3_column_int64(st.s, 1);
        // account is filled as soon as the row is found, before the expiry check below.
        if (account) {
            const unsigned char* a = sqlite3_column_text(st.s, 0);
            account->assign(a ? reinterpret_cast<const char*>(a) : "", sqlite3_column_bytes(st.s, 0));
        }
    }
    Stmt st;
    // Example with maxIdle 86400: a session last used 90000 seconds ago is deleted and reported
    // Unknown; one at exactly 86400 survives.
    if (now - lastUsed > maxIdle) {
        if (sqlite3_prepare_v2(m_db, "DELETE FROM sessions WHERE key_hash = ?", -1, &st.s, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st.s, 1, keyHash.data(), static_cast<int>(keyHash.size()), SQLITE_TRANSIENT);
            sqlite3_step(st.s);
        }
        return SessionResult::Unknown;
    }
    // Last use is rewritten only once it is at least 60 seconds old: last_used 1000 is left alone
    // at now 1030 and rewritten at 1060.
    if (now - lastUsed >= kTouchWriteInterval &&
        sqlite3_prepare_v2(m_db, "UPDATE sessions SET last_used = ? WHERE key_hash = ?", -1, &st.s, nullptr) ==
            SQLITE_OK) {
        sqlite3_bind_int64(st.s, 1, now);
        sqlite3_bind_text(st.s, 2, keyHash.data(), static_cast<int>(keyHash.size()), SQLITE_TRANSIENT);
        sqlite3_step(st.s); // a failed refresh only shortens the session
    }
    return SessionResult::Found;
}

bool Store::setSessionAccount(const std::string& keyHash, const std::string& account, int64_t now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) {
        return false;
    }
    Stmt st;
    // Clearing the address takes the row out of the per-address anonymous count and out of the
    // partial index, which covers only account = ''.
    if (sqlite3_prepare_v2(m_db, "UPDATE sessions SET account = ?, last_used = ?, address = '' WHERE key_hash = ?", -1, &st.s,
                           nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_bind_text(st.s, 1, account.data(), static_cast<int>(account.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(st.s, 2, now);
    sqlite3_bind_text(st.s, 3, keyHash.data(), static_cast<int>(keyHash.size()), SQLITE_TRANSIENT);
    // Also false when no row has the key, as sqlite3_changes is then 0.
    return sqlite3_step(st.s) == SQLITE_DONE && sqlite3_changes(m_db) == 1;
}

void Store::deleteSession(const std::string& keyHash) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) {
        return;
    }
    Stmt st;
    // Best effort: an unknown key or a failed delete is not reported.
    if (sqlite3_prepare_v2(m_db, "DELETE FROM sessions WHERE key_hash = ?", -1, &st.s, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st.s, 1, keyHash.data(), static_cast<int>(keyHash.size()), SQLITE_TRANSIENT);
        sqlite3_step(st.s);
    }
}

void Store::pruneSessions(int64_t now, int64_t maxIdle, int64_t maxAnonymous) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) {
        return;
    }
    {
        Stmt st;
        if (sqlite3_prepare_v2(m_db, "DELETE FROM sessions WHERE last_used < ?", -1, &st.s, nullptr) == SQLITE_OK) {
            // Rows with last_used < now - maxIdle go; a row exactly maxIdle old survives here, as
            // it does in touchSession.
            sqlite3_bind_int64(st.s, 1, now - maxIdle);
            sqlite3_step(st.s);
        }
    }
    // Only anonymous sessions are pruned by number: a logged-in one ends by its expiry alone.
    Stmt st;
    if (sqlite3_prepare_v2(m_db,
                           "DELETE FROM sessions WHERE rowid IN (SELECT rowid FROM sessions WHERE account = '' "
                           "ORDER BY last_used DESC, rowid DESC LIMIT -1 OFFSET ?)",
                           -1, &st.s, nullptr) == SQLITE_OK) {
        // Keeps the newest maxAnonymous anonymous rows; a negative limit is raised to 0, which
        // deletes every anonymous session.
        sqlite3_bind_int64(st.s, 1, maxAnonymous < 0 ? 0 : maxAnonymous);
        sqlite3_step(st.s);
    }
}

int64_t Store::sessionCount(bool anonymousOnly) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) {
        // -1 stands for a closed store or a failed query, never a count; accountCount follows the
        // same rule.
        return -1;
    }
    Stmt st;
    const char* sql =
        anonymousOnly ? "SELECT COUNT(*) FROM sessions WHERE account = ''" : "SELECT COUNT(*) FROM sessions";
    if (sqlite3_prepare_v2(m_db, sql, -1, &st.s, nullptr) != SQLITE_OK || sqlite3_step(st.s) != SQLITE_ROW) {
        return -1;
    }
    return sqlite3_column_int64(st.s, 0);
}

int64_t Store::accountCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) {
        return -1;
    }
    Stmt st;
    if (sqlite3_prepare_v2(m_db, "SELECT COUNT(*) FROM accounts", -1, &st.s, nullptr) != SQLITE_OK ||
        sqlite3_step(st.s) != SQLITE_ROW) {
        return -1;
    }
    return sqlite3_column_int64(st.s, 0);
}

} // namespace tsserver

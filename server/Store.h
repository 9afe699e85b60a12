// The server's SQLite store: accounts with salted PBKDF2 password hashes, their points, and the
// sessions (kept by the SHA-256 of their key, never the key itself). Every write is one
// transaction; the file is in WAL mode with full synchronisation, so a committed account, point
// or session survives a kill of the process at any moment. The store's files are readable by
// their owner only (0600), and a directory the store creates is the owner's only (0700).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

struct sqlite3;

namespace tsserver {

class Store {
  public:
    enum class RegisterResult { Created, Exists, Failed };
    enum class UploadResult { Added, NoAccount, OutOfRange, Failed };
    enum class SessionResult { Found, Unknown, Failed };

    Store();
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens (creating when absent) the store; false with a message on failure.
    bool open(const std::string& path, std::string& error);
    void close();

    // Hashes the password (outside the lock) and inserts the account in one transaction.
    RegisterResult registerAccount(const std::string& account, const std::string& password, int iterations);
    // True when the account exists and the password matches its stored hash.
    bool verifyPassword(const std::string& account, const std::string& password);
    // Points of the account; false when it does not exist.
    bool getPoints(const std::string& account, int64_t& points);
    // Adds amount to the account's points and logs the upload, in one transaction; total is the new sum.
    // OutOfRange (nothing changed) when the sum would pass INT_MAX, the most the game can read.
    UploadResult addPoints(const std::string& account, int64_t amount, int64_t& total);

    // Sessions, by key hash; times in seconds since the epoch.
    // A new session is anonymous and remembers the address that opened it (until it logs in); the
    // address's least recently used anonymous sessions beyond maxPerAddress are deleted with it,
    // in one transaction.
    bool createSession(const std::string& keyHash, int64_t now, const std::string& address, int64_t maxPerAddress);
    // Found: the session was used within maxIdle seconds; its last use becomes now (written at
    // most once a minute) and account is its logged-in account ("" when not logged in).
    // An expired session is deleted and Unknown.
    SessionResult touchSession(const std::string& keyHash, int64_t now, int64_t maxIdle, std::string* account);
    // Marks the session logged in (it no longer counts as its address's); false when it is unknown.
    bool setSessionAccount(const std::string& keyHash, const std::string& account, int64_t now);
    void deleteSession(const std::string& keyHash);
    // Deletes the sessions idle for more than maxIdle, then the least recently used anonymous
    // sessions beyond maxAnonymous. A logged-in session is never deleted for room.
    void pruneSessions(int64_t now, int64_t maxIdle, int64_t maxAnonymous);
    // All sessions, or only those not logged in.
    int64_t sessionCount(bool anonymousOnly = false);
    // Number of accounts (for tests and the start-up line).
    int64_t accountCount();

  private:
    bool exec(const char* sql);
    bool addAddressColumn();

    sqlite3* m_db = nullptr;
    std::mutex m_mutex; // one connection, one writer at a time
};

} // namespace tsserver

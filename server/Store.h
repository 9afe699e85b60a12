// The server's SQLite store: accounts with salted PBKDF2 password hashes and their points.
// Every write is one transaction; the file is in WAL mode with full synchronisation, so a
// committed account or point survives a kill of the process at any moment.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

struct sqlite3;

namespace tsserver {

class Store {
  public:
    enum class RegisterResult { Created, Exists, Failed };
    enum class UploadResult { Added, NoAccount, Failed };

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
    UploadResult addPoints(const std::string& account, int64_t amount, int64_t& total);
    // Number of accounts (for tests and the start-up line).
    int64_t accountCount();

  private:
    bool exec(const char* sql);

    sqlite3* m_db = nullptr;
    std::mutex m_mutex; // one connection, one writer at a time
};

} // namespace tsserver

// The player's progress: the star database "star.db" in the writable directory (tables
// star1-star3, one per difficulty: levelID -> starCount, 0 locked, 1-3 won with that many
// stars, 4 open) and the progress keys of the user defaults. Every screen and the battle end
// read and write progress through this one class.
//
// The database is opened and closed around each group of statements. Each open makes sure the
// three tables and their 90 rows exist (idempotent), and the first open of a file in a process
// checks it; a file that is not a database, fails the check or has the wrong tables is moved
// aside to "star.db.corrupt" and rebuilt. When the file cannot be opened for writing it is read
// only; when it cannot be opened at all, reads still show every level up to the furthest opened
// one (from the keys) as open. Failures are logged; writes report them by returning false.
#pragma once

#include <string>
#include <vector>

struct sqlite3;

class ProgressStore {
public:
    // User-default keys.
    static const char* const kNotFirstOpen;            // "ISNOTFIRSTOPEN"
    static const char* const kDifficulty1LittleLevel;  // "DIFFICULTLEVEL1LITTLELEVEL"
    static const char* const kDifficulty2LittleLevel;  // "DIFFICULTLEVEL2LITTLELEVEL"
    static const char* const kDifficulty3LittleLevel;  // "DIFFICULTLEVEL3LITTLELEVEL"
    static const char* const kDifficulty2;             // "DIFFICULTLEVEL2"
    static const char* const kDifficulty3;             // "DIFFICULTLEVEL3"
    static const char* const kFirstOpenMainScene;      // "ISFIRSTOPENMAINSCENE"
    static const char* const kFirstOpenLittleLevel1;   // "ISFIRSTOPENLITTLELEVELSCENE1"
    static const char* const kFirstOpenLittleLevel2;   // "ISFIRSTOPENLITTLELEVELSCENE2"
    static const char* const kFirstOpenGameScene;      // "ISFIRSTOPENGAMESCENE"
    static const char* const kAccount;                 // "account"
    static const char* const kSecret;                  // "secret"
    static const char* const kIsAuto;                  // "isAuto"

    // Star counts.
    enum { kLocked = 0, kOpen = 4 };

    static ProgressStore* sharedProgressStore();

    // The first-launch set-up (run by the first intro page): the three progress keys when they
    // are absent, raised to what star.db already holds; the tables and their rows (only level
    // 1001 of difficulty 1 open); the four tutorial flags set to true when
    // "ISFIRSTOPENMAINSCENE" is false or absent. Harmless when run again.
    void firstRunSetUp();

    // "star.db" in the engine's writable directory.
    std::string databasePath() const;

    // The star count of one level in the table of `difficulty` (1-3): 0-4. A missing row, a NULL
    // or a value outside 0-4 reads 0 (locked; the odd value is logged). A level at 0 that lies at
    // or below the furthest opened level of an opened difficulty, or is its first level, reads 4
    // and is written back when the file is writable.
    int readStarCount(int difficulty, int levelId);
    // The same for several levels with one open of the database, in the order given.
    std::vector<int> readStarCounts(int difficulty, const std::vector<int>& levelIds);

    // Sets the stars (1-3) of a level, whatever the row held before. False (logged) when not
    // written. (A won battle goes through recordWin, which keeps the better stars.)
    bool recordStars(int difficulty, int levelId, int stars);
    // Opens a level: a row at 0 becomes 4; an open or won row is left alone (true).
    bool openLevel(int difficulty, int levelId);

    // What saving a won battle did; exactly one of the five flags is set, unless the level's
    // big level is unknown (then none).
    struct WinResult {
        bool openedLittleLevel = false;  // the next little level of the same big level
        bool openedBigLevel = false;     // the first little level of the next big level
        bool openedDifficulty = false;   // the last level of difficulty 1 or 2 was won
        bool finishedLastLevel = false;  // the last level of difficulty 3 was won
        bool replayedLevel = false;      // a level below the furthest one
        int furthestLevel = 0;           // the furthest level id of the difficulty afterwards
        bool saved = false;              // the star rows were written
    };
    // Saves a win of `levelId` with `stars` on the current difficulty (GameManager): the stars
    // (a replay with fewer stars keeps the better count) and, when the level is the furthest
    // one, the opening of the next little level, the next big level or the next difficulty. The
    // star rows are committed first (one transaction), then the keys are written and flushed and
    // GameManager's furthest level set; the keys advance even when the database write fails.
    WinResult recordWin(int levelId, int stars);

    // Run at every start: raises progress keys that lag behind star.db (a save cut short between
    // its star rows and its keys) and flushes them. Does nothing while star.db does not exist.
    void reconcileKeys();

    // Difficulty 1 is always open; 2 when "DIFFICULTLEVEL2" is true; 3 when both
    // "DIFFICULTLEVEL2" and "DIFFICULTLEVEL3" are true.
    bool isDifficultyOpen(int difficulty);
    // The furthest opened level id of a difficulty (its key). An opened difficulty whose key is
    // absent or below 1001 gives 1001; a closed one gives the key as stored (0 when absent).
    int furthestLevel(int difficulty);

    // Test seam: when set, opening the file for writing fails as on a read-only directory, so
    // the store falls back to reading only.
    void setReadWriteOpenBlocked(bool blocked) { m_readWriteBlocked = blocked; }
    // Forgets which files were already checked (tests that swap files under the same path).
    void forgetCheckedFiles() { m_checked.clear(); }

private:
    ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // Opens star.db: checked (first time per path), rebuilt when corrupt, tables and rows
    // ensured when writable. Null when it cannot be opened at all.
    sqlite3* open(bool& writable);
    // 1 sound, -1 damaged (not a database, failed check, foreign tables), 0 could not tell.
    int checkFile(sqlite3* db, std::string& problem);
    bool ensureTables(sqlite3* db);
    void quarantine(const std::string& path, const std::string& problem);
    int readRow(sqlite3* db, int difficulty, int levelId, bool writable);
    bool shouldReadOpen(int difficulty, int levelId);
    // True when a key was changed (not flushed here).
    bool raiseKeysFromDatabase(sqlite3* db);
    struct RowWrite {
        int difficulty;
        int levelId;
        int stars;              // 1-3 when recording a win
        bool open;              // opening a level instead
        bool keepBest = false;  // stars: never lower what the row holds
    };
    // One transaction; false (logged) when any statement fails.
    bool writeRows(const std::vector<RowWrite>& rows, const char* what);

    bool m_readWriteBlocked;
    std::vector<std::string> m_checked;
    int m_lastOpenCode;  // why the last open failed (for the log)
    std::string m_lastOpenError;
};

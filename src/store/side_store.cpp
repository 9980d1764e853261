/*
 * Keeps extras that the data files cannot hold in an SQLite database: for ingredients a food
 * source, household weights, figures and an added-sugar mark, and for recipes a serving size and
 * cooked grams. Every row is keyed by the trimmed name and carries a fingerprint of the record or
 * stored recipe text it was written for. Open and OpenToRead go through OpenFile, which checks the
 * application id and sets up an empty file. Find and FindRecipe return nothing when the
 * fingerprint no longer matches, and drop that row when writable. With no open database every
 * method does nothing and reports success or nothing found.
 */
#include "store/side_store.h"

#include <sqlite3.h>

#include <system_error>

#include "store/datafile.h"
#include "store/text.h"

namespace quillamet {

namespace {

// Marks the file as ours, so that a database of another program is never taken for
// one holding no weights.
constexpr int kApplicationId = 0x51554C4D;  // "QULM"
// Written as the user_version when a new file is set up.
constexpr int kSchemaVersion = 1;

// Names are BLOBs, so matching is byte-exact. Weight and figure rows belong to an ingredient only
// by name; Apply deletes them together with its entry.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS ingredient("
    " name BLOB PRIMARY KEY,"          // the trimmed name
    " fingerprint INTEGER NOT NULL,"   // of the record the entry belongs to
    " food_table TEXT NOT NULL DEFAULT '',"
    " food_number TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE IF NOT EXISTS weight("
    " name BLOB NOT NULL,"
    " seq INTEGER NOT NULL,"
    " amount REAL NOT NULL,"
    " unit BLOB NOT NULL,"
    " grams REAL NOT NULL,"
    " PRIMARY KEY(name, seq)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS figure("
    " name BLOB NOT NULL,"
    " key TEXT NOT NULL,"                  // a figure's name, or "added_sugar" (1) for the mark
    " value REAL NOT NULL,"
    " PRIMARY KEY(name, key)) WITHOUT ROWID;";
// Made whenever a store is opened to write, so stores of earlier versions get it too.
constexpr const char* kRecipeTable =
    "CREATE TABLE IF NOT EXISTS recipe("
    " name BLOB PRIMARY KEY,"          // the recipe's trimmed name
    " fingerprint INTEGER NOT NULL,"   // of its stored text
    " serving_size BLOB NOT NULL DEFAULT '',"
    " cooked_grams REAL)";

// The trimmed name as stored: letter case counts, as it does between ingredients.
std::string Key(std::string_view name) { return Trimmed(name); }

// A prepared statement that finalizes itself.
class Statement {
public:
    // Length -1 makes SQLite read the SQL up to its terminating NUL. If prepare fails, m_ok stays
    // false and every later bind and step of this statement is skipped.
    Statement(sqlite3* db, const char* sql) { m_ok = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) == SQLITE_OK; }
    // When prepare failed, m_stmt is null, and finalizing a null statement does nothing in SQLite.
    ~Statement() { sqlite3_finalize(m_stmt); }
    // Copies are refused so that each statement is finalized exactly once.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_ok; }
    // Binds as a BLOB. SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive
    // the call. m_ok is never set back to true, so after one failed bind every later Step gives
    // SQLITE_ERROR, even after Reset.
    Statement& Bind(int i, std::string_view bytes) {
        m_ok = m_ok && sqlite3_bind_blob(m_stmt, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT) ==
                           SQLITE_OK;
        return *this;
    }
    // Binds as TEXT, the type of the columns declared TEXT and of the figure keys.
    Statement& BindText(int i, std::string_view text) {
        m_ok = m_ok && sqlite3_bind_text(m_stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
                           SQLITE_OK;
        return *this;
    }
    Statement& Bind(int i, std::int64_t value) {
        m_ok = m_ok && sqlite3_bind_int64(m_stmt, i, value) == SQLITE_OK;
        return *this;
    }
    Statement& Bind(int i, double value) {
        m_ok = m_ok && sqlite3_bind_double(m_stmt, i, value) == SQLITE_OK;
        return *this;
    }
    Statement& BindNull(int i) {
        m_ok = m_ok && sqlite3_bind_null(m_stmt, i) == SQLITE_OK;
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE, or an error code.
    int Step() { return m_ok ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    // For statements that return no rows: success is SQLITE_DONE. The reset lets the statement run
    // again, and its bindings stay until Reset clears them.
    bool Run() {
        const bool done = Step() == SQLITE_DONE;
        sqlite3_reset(m_stmt);
        return done;
    }
    // Clearing the bindings keeps a value bound for one record from carrying over to the next.
    void Reset() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    // SQLite gives a null pointer for a NULL or zero-length value, and both come out as an empty
    // string. The length is asked for after the blob, the order SQLite requires.
    std::string Bytes(int column) const {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column))) : std::string();
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(m_stmt, column); }
    double Real(int column) const { return sqlite3_column_double(m_stmt, column); }
    // Lets FindRecipe tell a missing cooked weight apart from a weight of 0.
    bool IsNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

private:
    sqlite3_stmt* m_stmt = nullptr;
    bool m_ok = false;
};

// Only these two codes count as a damaged file; other failures, such as a locked or unreadable
// file, count as ReadFailed.
bool IsDamage(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

}  // namespace

// 64-bit FNV-1a over the bytes; empty input gives the starting value unchanged. Callers store the
// result as int64 and cast it back, which keeps every bit.
std::uint64_t BytesFingerprint(std::string_view bytes) {
    // FNV-1a.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// An entry matches only while the record encodes to the same bytes, barring a hash collision.
std::uint64_t RecordFingerprint(const IngredientRecord& record) {
    return BytesFingerprint(EncodeIngredientRecord(record));
}

SideStore::~SideStore() { Close(); }

// The source is left with a null handle, so its destructor closes nothing.
SideStore::SideStore(SideStore&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_file(std::move(other.m_file)), m_readOnly(other.m_readOnly) {}

// Closes its own database first, so the handle it held is not leaked.
SideStore& SideStore::operator=(SideStore&& other) noexcept {
    if (this != &other) {
        Close();
        m_db = std::exchange(other.m_db, nullptr);
        m_file = std::move(other.m_file);
        m_readOnly = other.m_readOnly;
    }
    return *this;
}

// sqlite3_close_v2 lets the close wait for any statements still open. The Statements here are all
// locals, so they are finalized by then.
void SideStore::Close() {
    if (m_db != nullptr) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

// Runs one or more statements separated by semicolons. The error text is left in the handle for
// Failure to read.
bool SideStore::Execute(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string SideStore::Failure(std::string_view what) const {
    return std::string(what) + " \"" + m_file.string() + "\": " + (m_db ? sqlite3_errmsg(m_db) : "it could not be opened") +
           ".";
}

StoreResult SideStore::OpenFile(const std::filesystem::path& file, bool readOnly) {
    Close();
    m_file = file;
    m_readOnly = readOnly;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        // The message is built before Close so that it can still read the error from the handle
        // SQLite returns even for a failed open.
        StoreResult failed = StoreResult::Failure(ErrorKind::ReadFailed, Failure("Quillamet could not open"));
        Close();
        return failed;
    }
    // Waits up to two seconds for another connection's lock before a step gives up as busy.
    sqlite3_busy_timeout(m_db, 2000);
    // The first read of the file: a file that is no database fails here.
    Statement id(m_db, "PRAGMA application_id");
    const int stepped = id.Step();
    if (stepped != SQLITE_ROW) {
        return StoreResult::Failure(IsDamage(sqlite3_errcode(m_db)) ? ErrorKind::Damaged : ErrorKind::ReadFailed,
                                    Failure("Quillamet could not read"));
    }
    const std::int64_t application = id.Int(0);
    // A file with id 0 and no tables, such as one just created, is taken as new. Any other id, or
    // tables under id 0, marks a file that is not ours; it is reported as Damaged, which makes
    // Open keep it aside and replace it.
    if (application != kApplicationId) {
        Statement tables(m_db, "SELECT count(*) FROM sqlite_master");
        if (tables.Step() != SQLITE_ROW) {
            return StoreResult::Failure(ErrorKind::Damaged, Failure("Quillamet could not read"));
        }
        if (application != 0 || tables.Int(0) != 0) {
            return StoreResult::Failure(ErrorKind::Damaged, "\"" + file.string() +
                                                                "\" is not a weights file of Quillamet.");
        }
        // A read-only open of an empty file succeeds without tables. Queries then fail to prepare,
        // and Find and EntryCount find nothing.
        if (readOnly) return {};
        // A new file: the tables and the mark, in one transaction.
        const std::string setUp = std::string("BEGIN IMMEDIATE;") + kSchema + "PRAGMA application_id = " +
                                  std::to_string(kApplicationId) + ";PRAGMA user_version = " +
                                  std::to_string(kSchemaVersion) + ";COMMIT;";
        // The message is taken before ROLLBACK so that it names the step that failed.
        if (!Execute(setUp.c_str())) {
            StoreResult failed = StoreResult::Failure(ErrorKind::NotWritable, Failure("Quillamet could not set up"));
            Execute("ROLLBACK");
            return failed;
        }
    }
    // The outcome is not checked. Without the table, FindRecipe finds nothing and PutRecipe fails
    // as NotWritable.
    if (!readOnly) Execute(kRecipeTable);
    return {};
}

// Always returns success: every failure becomes a notice and leaves the store closed, so the
// program runs on without weights.
StoreResult SideStore::Open(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kSideStoreFileName;
    std::error_code error;
    StoreResult opened = OpenFile(file, /*readOnly=*/false);
    StoreResult result;
    if (opened.kind == ErrorKind::Damaged) {
        // Kept aside, and a new store started: only the weights are lost.
        Close();
        StoreResult kept = KeepDamagedCopy(file);
        result.notices.insert(result.notices.end(), kept.notices.begin(), kept.notices.end());
        // The leftover rollback journal is removed so that it is not applied to the new file. If
        // keeping or deleting fails, opened is still Damaged and falls through to the notice
        // below.
        if (kept && DeleteDataFile(file)) {
            std::filesystem::remove(file.string() + "-journal", error);
            opened = OpenFile(file, false);
            if (opened) {
                result.notices.push_back("The weights file \"" + file.string() +
                                         "\" could not be read and has been started anew: the household weights it "
                                         "held are lost; the ingredients and recipes are unchanged.");
                return result;
            }
        }
    }
    if (!opened) {
        Close();
        result.notices.push_back(opened.error + " Quillamet goes on without the foods' household weights.");
        return result;
    }
    return result;
}

// A missing file is success with no database; a read-only open never creates one. Unlike Open, a
// failure is returned to the caller.
StoreResult SideStore::OpenToRead(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kSideStoreFileName;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        Close();
        return {};
    }
    StoreResult opened = OpenFile(file, /*readOnly=*/true);
    if (!opened) Close();
    return opened;
}

std::optional<SideEntry> SideStore::Find(const IngredientRecord& record) {
    if (m_db == nullptr) return std::nullopt;
    const std::string key = Key(record.Name);
    Statement entry(m_db, "SELECT fingerprint, food_table, food_number FROM ingredient WHERE name = ?");
    entry.Bind(1, key);
    if (entry.Step() != SQLITE_ROW) return std::nullopt;
    // The stored int64 is cast back to compare all 64 bits with the record's fingerprint.
    if (static_cast<std::uint64_t>(entry.Int(0)) != RecordFingerprint(record)) {
        // The record was changed by another program: what the entry says is of the
        // record it was.
        if (!m_readOnly) {
            // Drops the stale rows; the result of Apply is not checked, and nothing is returned
            // either way.
            Change stale;
            stale.removed.push_back(record.Name);
            Apply(stale);
        }
        return std::nullopt;
    }
    SideEntry found;
    found.source.table = entry.Bytes(1);
    found.source.number = entry.Bytes(2);
    Statement weights(m_db, "SELECT amount, unit, grams FROM weight WHERE name = ? ORDER BY seq");
    weights.Bind(1, key);
    while (weights.Step() == SQLITE_ROW) {
        found.weights.push_back({weights.Real(0), weights.Bytes(1), weights.Real(2)});
    }
    Statement figures(m_db, "SELECT key, value FROM figure WHERE name = ?");
    // If the figure table cannot be queried, the entry comes back without figures or the mark.
    if (figures.ok()) {
        figures.Bind(1, key);
        while (figures.Step() == SQLITE_ROW) {
            const std::string figure = figures.Bytes(0);
            // This row holds the mark, not a figure: any nonzero value sets it.
            if (figure == "added_sugar") {
                found.addedSugar = figures.Real(1) != 0;
            } else {
                found.figures.emplace(figure, figures.Real(1));
            }
        }
    }
    return found;
}

// Removals run first, then puts. Each put first clears the name's old rows, so it replaces them.
// BEGIN IMMEDIATE takes the write lock before any change, and any failure rolls every row back.
StoreResult SideStore::Apply(const Change& change) {
    if (m_db == nullptr || change.empty()) return {};
    if (m_readOnly) return StoreResult::Failure(ErrorKind::NotWritable, Failure("Quillamet may only read"));
    if (!Execute("BEGIN IMMEDIATE")) return StoreResult::Failure(ErrorKind::NotWritable, Failure("Quillamet could not change"));
    Statement removeEntry(m_db, "DELETE FROM ingredient WHERE name = ?");
    Statement removeWeights(m_db, "DELETE FROM weight WHERE name = ?");
    Statement putEntry(m_db, "INSERT INTO ingredient(name, fingerprint, food_table, food_number) VALUES (?, ?, ?, ?)");
    Statement putWeight(m_db, "INSERT INTO weight(name, seq, amount, unit, grams) VALUES (?, ?, ?, ?, ?)");
    Statement removeFigures(m_db, "DELETE FROM figure WHERE name = ?");
    Statement putFigure(m_db, "INSERT INTO figure(name, key, value) VALUES (?, ?, ?)");
    bool ok = removeEntry.ok() && removeWeights.ok() && putEntry.ok() && putWeight.ok() && removeFigures.ok() &&
              putFigure.ok();
    // && stops at the first failure, so after one failed statement nothing more is run.
    const auto remove = [&](const std::string& key) {
        removeEntry.Reset();
        removeWeights.Reset();
        removeFigures.Reset();
        ok = ok && removeEntry.Bind(1, key).Run() && removeWeights.Bind(1, key).Run() &&
             removeFigures.Bind(1, key).Run();
    };
    for (const std::string& name : change.removed) remove(Key(name));
    for (const auto& [record, entry] : change.put) {
        const std::string key = Key(record.Name);
        remove(key);
        putEntry.Reset();
        ok = ok && putEntry.Bind(1, key)
                       .Bind(2, static_cast<std::int64_t>(RecordFingerprint(record)))
                       .BindText(3, entry.source.table)
                       .BindText(4, entry.source.number)
                       .Run();
        // seq is the weight's index, so Find's ORDER BY seq returns the weights in this vector's
        // order.
        for (std::size_t i = 0; i < entry.weights.size() && ok; ++i) {
            const HouseholdWeight& w = entry.weights[i];
            putWeight.Reset();
            ok = putWeight.Bind(1, key)
                     .Bind(2, static_cast<std::int64_t>(i))
                     .Bind(3, w.amount)
                     .Bind(4, std::string_view(w.description))
                     .Bind(5, w.grams)
                     .Run();
        }
        const auto figure = [&](std::string_view name, double value) {
            putFigure.Reset();
            ok = ok && putFigure.Bind(1, key).BindText(2, name).Bind(3, value).Run();
        };
        for (const auto& [name, value] : entry.figures) figure(name, value);
        if (entry.addedSugar) figure("added_sugar", 1);
    }
    // When the commit or any step fails, the ROLLBACK leaves the file as it was before BEGIN.
    if (ok && Execute("COMMIT")) return {};
    StoreResult failed = StoreResult::Failure(ErrorKind::NotWritable, Failure("Quillamet could not change"));
    Execute("ROLLBACK");
    return failed;
}

std::optional<RecipeExtras> SideStore::FindRecipe(std::string_view name, std::string_view storedText) {
    if (m_db == nullptr) return std::nullopt;
    const std::string key = Key(name);
    Statement entry(m_db, "SELECT fingerprint, serving_size, cooked_grams FROM recipe WHERE name = ?");
    if (!entry.ok()) return std::nullopt;  // a store of an earlier version, opened to read
    entry.Bind(1, key);
    if (entry.Step() != SQLITE_ROW) return std::nullopt;
    // The fingerprint is of the recipe's stored text: any edit to the recipe makes its extras
    // stale.
    if (static_cast<std::uint64_t>(entry.Int(0)) != BytesFingerprint(storedText)) {
        if (!m_readOnly) RemoveRecipe(name);
        return std::nullopt;
    }
    RecipeExtras found;
    found.servingSize = entry.Bytes(1);
    if (!entry.IsNull(2)) found.cookedGrams = entry.Real(2);
    return found;
}

StoreResult SideStore::PutRecipe(std::string_view name, std::string_view storedText, const RecipeExtras& extras) {
    // Empty extras remove the row, so no row holds nothing.
    if (extras.empty()) return RemoveRecipe(name);
    if (m_db == nullptr) return {};
    if (m_readOnly) return StoreResult::Failure(ErrorKind::NotWritable, Failure("Quillamet may only read"));
    // A single statement commits on its own. OR REPLACE overwrites any row of the same trimmed
    // name.
    Statement put(m_db,
                  "INSERT OR REPLACE INTO recipe(name, fingerprint, serving_size, cooked_grams) VALUES (?, ?, ?, ?)");
    put.Bind(1, Key(name))
        .Bind(2, static_cast<std::int64_t>(BytesFingerprint(storedText)))
        .Bind(3, std::string_view(extras.servingSize));
    if (extras.cookedGrams) {
        put.Bind(4, *extras.cookedGrams);
    } else {
        put.BindNull(4);
    }
    if (put.Run()) return {};
    return StoreResult::Failure(ErrorKind::NotWritable, Failure("Quillamet could not change"));
}

StoreResult SideStore::RemoveRecipe(std::string_view name) {
    if (m_db == nullptr) return {};
    if (m_readOnly) return StoreResult::Failure(ErrorKind::NotWritable, Failure("Quillamet may only read"));
    Statement remove(m_db, "DELETE FROM recipe WHERE name = ?");
    // A name with no row still succeeds: the DELETE simply finishes with no rows changed.
    if (remove.Bind(1, Key(name)).Run()) return {};
    return StoreResult::Failure(ErrorKind::NotWritable, Failure("Quillamet could not change"));
}

std::size_t SideStore::EntryCount() {
    if (m_db == nullptr) return 0;
    Statement count(m_db, "SELECT count(*) FROM ingredient");
    // Gives 0 both for a closed store and for a query that fails, as on a read-only empty file.
    return count.Step() == SQLITE_ROW ? static_cast<std::size_t>(count.Int(0)) : 0;
}

}  // namespace quillamet

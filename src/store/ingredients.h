#pragma once
// The ingredient database: one 164-byte record per ingredient in "Ing.dat", held in
// file order in memory.

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/datafile.h"
#include "store/result.h"

namespace quillamet {

inline constexpr std::size_t kIngredientRecordSize = 164;
inline constexpr std::size_t kNameWidth = 60;
inline constexpr std::size_t kMeasureWidth = 30;

// Which families of standard units an ingredient can be measured in.
enum MeasureKindCode : std::int16_t {
    kVolumeAndWeight = 0,
    kVolumeOnly = 1,
    kWeightOnly = 2,
    kNeitherKind = 3,
};

struct IngredientRecord {
    // Text fields hold Windows-1252 bytes. A loaded record keeps its stored bytes,
    // blanks included; writing pads with blanks (or cuts) to the field's width.
    std::string Name;
    float Quantity1 = 0.0f;
    std::string Measure1;
    float Quantity2 = 0.0f;
    std::string Measure2;
    float Calories = 0.0f;
    float FatGrams = 0.0f;
    float SatFatGrams = 0.0f;
    std::int32_t CholesterolMg = 0;
    float SodiumMg = 0.0f;
    float CarbGrams = 0.0f;
    float FiberGrams = 0.0f;
    float ProteinGrams = 0.0f;
    std::int16_t MeasureKinds = 0;
    std::int16_t IsUnique = 0;  // -1 when Measure1 is a unit named by the user

    std::string TrimmedName() const;
};

// The 164 bytes of a record, and back.
std::string EncodeIngredientRecord(const IngredientRecord& record);
IngredientRecord DecodeIngredientRecord(std::string_view bytes);  // exactly 164 bytes

// The records of a table in file order: a vector whose every change (through any
// non-const member) takes a fresh stamp, so the name index below can tell whether it
// still describes them. A reference kept from a non-const access and written after a
// lookup is not seen: take the reference again.
class IngredientRecords {
public:
    using value_type = IngredientRecord;
    using iterator = std::vector<IngredientRecord>::iterator;
    using const_iterator = std::vector<IngredientRecord>::const_iterator;
    using size_type = std::size_t;

    IngredientRecords() = default;
    IngredientRecords(std::initializer_list<IngredientRecord> records) : m_records(records) {}
    IngredientRecords(std::vector<IngredientRecord> records) : m_records(std::move(records)) {}
    // A copy or a move holds the same content, so it takes the stamp along; what is
    // moved from is left with other content and takes a fresh one.
    IngredientRecords(const IngredientRecords&) = default;
    IngredientRecords(IngredientRecords&& other) noexcept
        : m_records(std::move(other.m_records)), m_stamp(other.m_stamp) {
        other.m_records.clear();
        other.m_stamp = NextStamp();
    }
    IngredientRecords& operator=(const IngredientRecords& other) {
        m_records = other.m_records;
        m_stamp = other.m_stamp;
        return *this;
    }
    IngredientRecords& operator=(IngredientRecords&& other) noexcept {
        if (this == &other) return *this;
        m_records = std::move(other.m_records);
        m_stamp = other.m_stamp;
        other.m_records.clear();
        other.m_stamp = NextStamp();
        return *this;
    }
    IngredientRecords& operator=(std::vector<IngredientRecord> records) {
        m_records = std::move(records);
        m_stamp = NextStamp();
        return *this;
    }
    IngredientRecords& operator=(std::initializer_list<IngredientRecord> records) {
        return *this = std::vector<IngredientRecord>(records);
    }

    std::size_t size() const { return m_records.size(); }
    bool empty() const { return m_records.empty(); }
    const IngredientRecord& operator[](std::size_t i) const { return m_records[i]; }
    const IngredientRecord& at(std::size_t i) const { return m_records.at(i); }
    const IngredientRecord& front() const { return m_records.front(); }
    const IngredientRecord& back() const { return m_records.back(); }
    const_iterator begin() const { return m_records.begin(); }
    const_iterator end() const { return m_records.end(); }
    const IngredientRecord* data() const { return m_records.data(); }
    const std::vector<IngredientRecord>& vector() const { return m_records; }

    IngredientRecord& operator[](std::size_t i) { return Changed()[i]; }
    IngredientRecord& at(std::size_t i) { return Changed().at(i); }
    IngredientRecord& front() { return Changed().front(); }
    IngredientRecord& back() { return Changed().back(); }
    iterator begin() { return Changed().begin(); }
    iterator end() { return Changed().end(); }
    void push_back(IngredientRecord record) { Changed().push_back(std::move(record)); }
    void pop_back() { Changed().pop_back(); }
    iterator erase(const_iterator at) { return Changed().erase(at); }
    iterator erase(const_iterator first, const_iterator last) { return Changed().erase(first, last); }
    void assign(std::size_t count, const IngredientRecord& record) { Changed().assign(count, record); }
    void clear() { Changed().clear(); }
    void reserve(std::size_t count) { m_records.reserve(count); }

    // Identifies the content: equal stamps mean equal records.
    std::uint64_t stamp() const { return m_stamp; }

private:
    static std::uint64_t NextStamp();
    std::vector<IngredientRecord>& Changed() {
        m_stamp = NextStamp();
        return m_records;
    }
    std::vector<IngredientRecord> m_records;
    std::uint64_t m_stamp = NextStamp();
};

// Finds records by trimmed name without a scan: each record's position filed under
// the hash of its folded trimmed name. Built when a lookup finds it out of step with
// the records; the store's own appends and removals keep it in step as they go.
class IngredientNameIndex {
public:
    // The positions whose folded trimmed name may equal the folded name.
    template <typename Visit>
    void ForEachCandidate(std::string_view name, Visit visit) const {
        const auto [first, last] = m_positions.equal_range(KeyOf(name));
        for (auto it = first; it != last; ++it) visit(it->second);
    }
    bool InStepWith(const IngredientRecords& records) const { return m_built && m_stamp == records.stamp(); }
    void Rebuild(const IngredientRecords& records);
    void Added(const IngredientRecords& records, std::size_t position);
    void Removed(std::string_view trimmedName, std::size_t position);
    void Moved(std::string_view trimmedName, std::size_t from, std::size_t to);
    void MarkInStep(const IngredientRecords& records) { m_stamp = records.stamp(); }

    static std::uint64_t KeyOf(std::string_view trimmedName);

private:
    std::unordered_multimap<std::uint64_t, std::uint32_t> m_positions;
    std::uint64_t m_stamp = 0;
    bool m_built = false;
};

struct IngredientTable {
    IngredientRecords records;
    // Kept by the lookups and the store's own changes; not thread-safe (a lookup on a
    // const table may rebuild it).
    mutable IngredientNameIndex nameIndex;
    // Set when the file held bytes that are not whole records (or records past the
    // table's limit): the first write keeps a copy of the original file first.
    bool keepOriginalBeforeWrite = false;
    // Set once a write has kept that copy, even a write that then failed: later tries
    // do not tell of it again. Cleared by the next load.
    bool originalKept = false;
    // Why the file could not be read at the last load, as a message ready to show;
    // empty when it was read. While set, every write to the file is refused
    // (ReadFailed): the file holds what the table never saw.
    std::string readFailure;
    // The file's version as last read or written; a save refuses to write over a
    // file someone else changed since (ChangedOnDisk).
    DiskStamp stamp;
};

// Reads "Ing.dat" from the folder into the table (replacing its content). Creates an
// empty file when none exists unless the mode is read-only. Damaged content is
// reported in the notices. A file that exists but cannot be read gives ReadFailed and
// sets the table's readFailure; a successful read clears it.
StoreResult LoadIngredients(IngredientTable& table, const std::filesystem::path& folder,
                            OpenMode mode = OpenMode::CreateMissing);

// Writes the whole table to "Ing.dat", replacing the file atomically (a damaged
// original is first kept aside).
StoreResult SaveIngredients(IngredientTable& table, const std::filesystem::path& folder);

// Classifies the record, appends it and saves. A full table refuses the record; a
// failed write leaves the table and the file as they were.
StoreResult AppendIngredient(IngredientTable& table, const IngredientRecord& record,
                             const std::filesystem::path& folder);

// Classifies the records, appends them all and saves once. When they do not all fit
// under the table's limit, none is added (LimitReached); a failed write leaves the
// table and the file as they were.
StoreResult AppendIngredients(IngredientTable& table, std::vector<IngredientRecord> records,
                              const std::filesystem::path& folder);

// Removes the first record whose trimmed name equals the trimmed name exactly (the
// last record takes its place) and saves. The only record is removed whatever its
// name, and the file is emptied. No such record: NotFound. A failed write leaves the
// table and the file as they were.
StoreResult RemoveIngredient(IngredientTable& table, std::string_view name, const std::filesystem::path& folder);

// Looks the name (not trimmed) up against the trimmed names. Exact: the last exact
// match. Ignoring case: an exact match wins if there is one, otherwise the last match.
// Answers from the table's name index.
std::optional<IngredientRecord> FindIngredient(const IngredientTable& table, std::string_view name,
                                               bool ignoreCase);
// The index of the record FindIngredient would give, or -1.
int FindIngredientIndex(const IngredientTable& table, std::string_view name, bool ignoreCase);
// The same answer by reading every record, as the store answered before it kept an
// index: the yardstick of the index's tests and benchmarks.
int FindIngredientIndexByScan(const IngredientTable& table, std::string_view name, bool ignoreCase);

// Takes the record RemoveIngredient would remove out of the table only, writing
// nothing (the last record takes its place), and gives its trimmed name; nothing
// when no record matches.
std::optional<std::string> TakeOutIngredient(IngredientTable& table, std::string_view name);

std::int16_t ClassifyMeasures(std::string_view measure1, std::string_view measure2);

// The nine standard measure names, each once for every part of the program: six of
// volume and three of weight, in the order of the factor tables.
inline constexpr std::array<std::string_view, 6> kVolumeMeasures = {"tsp", "tbs", "cup", "pint", "quart", "ml"};
inline constexpr std::array<std::string_view, 3> kWeightMeasures = {"oz", "g", "lb"};

bool IsVolumeUnit(std::string_view trimmedName);
bool IsWeightUnit(std::string_view trimmedName);

// The trimmed names of the table in the name lists' order.
std::vector<std::string> SortedIngredientNames(const IngredientTable& table);

}  // namespace quillamet

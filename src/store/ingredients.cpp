/*
 * Keeps the ingredient table as fixed-size binary records in the ingredient data file.
 * LoadIngredients decodes whole records only, and when the file has stray bytes or more records
 * than the table may hold, it marks the table so that a damaged copy is kept before the next
 * write. Every write (SaveIngredients, AppendIngredient(s), RemoveIngredient) first refuses if the
 * file could not be read, then encodes the whole file as it will be and hands it to
 * WriteIngredientFile. The in-memory records change only after that write succeeds. A name index
 * keyed by a case-folded hash maps names to positions; it is kept in step by Added, Removed and
 * Moved, or rebuilt whenever InStepWith says it no longer matches the records.
 */
#include "store/ingredients.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <utility>

#include "store/text.h"

namespace quillamet {

// PutValue and GetValue copy raw host bytes, so the file's little-endian numbers come out right
// only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "the record layout assumes a little-endian host");

namespace {


// Text longer than the width is cut to the width. Shorter text keeps the padding only because the
// caller filled the buffer with blanks beforehand.
void PutText(std::string& out, std::size_t offset, std::string_view text, std::size_t width) {
    const std::size_t n = std::min(text.size(), width);
    std::memcpy(out.data() + offset, text.data(), n);
    // The rest of the field is already blanks.
}

// memcpy lets a value land at an unaligned offset such as 94. The caller must keep offset plus
// sizeof(T) within the buffer.
template <typename T>
void PutValue(std::string& out, std::size_t offset, T value) {
    std::memcpy(out.data() + offset, &value, sizeof value);
}

// memcpy avoids an unaligned read. The input must hold at least offset plus sizeof(T) bytes.
template <typename T>
T GetValue(std::string_view in, std::size_t offset) {
    T value;
    std::memcpy(&value, in.data() + offset, sizeof value);
    return value;
}

// Notices name only the file, never its folder.
std::string IngredientFileLabel(const std::filesystem::path& file) { return file.filename().string(); }

}  // namespace

std::string IngredientRecord::TrimmedName() const { return Trimmed(Name); }

// A process-wide counter: each call returns a new value, the first being 1, and because it is
// atomic, concurrent calls never get the same one.
std::uint64_t IngredientRecords::NextStamp() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// Equal keys do not prove equal names, since different names can collide. Every caller of the
// candidates compares the stored name itself.
std::uint64_t IngredientNameIndex::KeyOf(std::string_view trimmedName) {
    // FNV-1a over the folded bytes: names equal ignoring case share a key.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : trimmedName) {
        hash ^= FoldByte(static_cast<unsigned char>(c));
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Index entries with the same key coexist, as equal_range shows. The uint32 cast cannot overflow
// because the table holds at most kMaxTableEntries records. Recording the records' stamp is what
// InStepWith later checks against.
void IngredientNameIndex::Rebuild(const IngredientRecords& records) {
    m_positions.clear();
    m_positions.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        m_positions.emplace(KeyOf(TrimBlanks(records[i].Name)), static_cast<std::uint32_t>(i));
    }
    m_built = true;
    m_stamp = records.stamp();
}

// The record must already sit at the position; its trimmed name gives the key.
void IngredientNameIndex::Added(const IngredientRecords& records, std::size_t position) {
    m_positions.emplace(KeyOf(TrimBlanks(records[position].Name)), static_cast<std::uint32_t>(position));
}

// trimmedName must be the name the record was indexed under. Only the entry for that position is
// erased, and nothing changes if no such entry exists.
void IngredientNameIndex::Removed(std::string_view trimmedName, std::size_t position) {
    const auto [first, last] = m_positions.equal_range(KeyOf(trimmedName));
    for (auto it = first; it != last; ++it) {
        if (it->second == position) {
            m_positions.erase(it);
            return;
        }
    }
}

// Used when the last record is moved into a freed slot: its entry is repointed rather than removed
// and re-added.
void IngredientNameIndex::Moved(std::string_view trimmedName, std::size_t from, std::size_t to) {
    const auto [first, last] = m_positions.equal_range(KeyOf(trimmedName));
    for (auto it = first; it != last; ++it) {
        if (it->second == from) {
            it->second = static_cast<std::uint32_t>(to);
            return;
        }
    }
}

// Starting from all blanks pads every short text field. Numbers are written at fixed offsets, four
// bytes each, with two two-byte fields at 160 and 162.
std::string EncodeIngredientRecord(const IngredientRecord& r) {
    std::string out(kIngredientRecordSize, ' ');
    PutText(out, 0, r.Name, kNameWidth);
    PutValue(out, 60, r.Quantity1);
    PutText(out, 64, r.Measure1, kMeasureWidth);
    PutValue(out, 94, r.Quantity2);
    PutText(out, 98, r.Measure2, kMeasureWidth);
    PutValue(out, 128, r.Calories);
    PutValue(out, 132, r.FatGrams);
    PutValue(out, 136, r.SatFatGrams);
    PutValue(out, 140, r.CholesterolMg);
    PutValue(out, 144, r.SodiumMg);
    PutValue(out, 148, r.CarbGrams);
    PutValue(out, 152, r.FiberGrams);
    PutValue(out, 156, r.ProteinGrams);
    PutValue(out, 160, r.MeasureKinds);
    PutValue(out, 162, r.IsUnique);
    return out;
}

// The input must be a whole record. Text fields keep their trailing blanks and are trimmed only
// when compared or shown.
IngredientRecord DecodeIngredientRecord(std::string_view in) {
    IngredientRecord r;
    r.Name = std::string(in.substr(0, kNameWidth));
    r.Quantity1 = GetValue<float>(in, 60);
    r.Measure1 = std::string(in.substr(64, kMeasureWidth));
    r.Quantity2 = GetValue<float>(in, 94);
    r.Measure2 = std::string(in.substr(98, kMeasureWidth));
    r.Calories = GetValue<float>(in, 128);
    r.FatGrams = GetValue<float>(in, 132);
    r.SatFatGrams = GetValue<float>(in, 136);
    r.CholesterolMg = GetValue<std::int32_t>(in, 140);
    r.SodiumMg = GetValue<float>(in, 144);
    r.CarbGrams = GetValue<float>(in, 148);
    r.FiberGrams = GetValue<float>(in, 152);
    r.ProteinGrams = GetValue<float>(in, 156);
    r.MeasureKinds = GetValue<std::int16_t>(in, 160);
    r.IsUnique = GetValue<std::int16_t>(in, 162);
    return r;
}

// The table is cleared first. On a failed read it therefore stays empty with readFailure set,
// which makes every later write refuse.
StoreResult LoadIngredients(IngredientTable& table, const std::filesystem::path& folder, OpenMode mode) {
    table.records.clear();
    table.keepOriginalBeforeWrite = false;
    table.originalKept = false;
    table.readFailure.clear();
    const auto file = FindDataFile(folder, kIngredientFileName);
    table.stamp = StampOf(file);
    const FileContent content = ReadWholeFile(file);
    if (!content.ok) {
        table.readFailure = UnreadFileMessage(file, content.reason);
        return StoreResult::Failure(ErrorKind::ReadFailed, content.error);
    }
    StoreResult result;
    // The program (never the read-only companion) clears what interrupted saves
    // left; it holds the folder's lock, so no other save of this file is under way.
    if (mode == OpenMode::CreateMissing) RemoveStaleTemporaryFiles(file);
    // The file is stamped again after creating it, so the first save does not mistake the new
    // empty file for someone else's change.
    if (!content.existed && mode == OpenMode::CreateMissing) {
        result = CreateEmptyFileIfMissing(file);
        table.stamp = StampOf(file);
    }

    // Whole records only; a partial record at the end is not read.
    std::size_t count = content.bytes.size() / kIngredientRecordSize;
    const std::size_t stray = content.bytes.size() % kIngredientRecordSize;
    if (stray != 0) {
        result.notices.push_back("\"" + IngredientFileLabel(file) + "\" ends with " + std::to_string(stray) +
                                 " bytes that are not a whole ingredient; they were not read. A copy of the "
                                 "original file, \"" + IngredientFileLabel(file) + std::string(kDamagedSuffix) +
                                 "\", is kept before the file is next written.");
    }
    if (count > kMaxTableEntries) {
        result.notices.push_back("\"" + IngredientFileLabel(file) + "\" holds " + std::to_string(count) +
                                 " ingredients; only the first " + std::to_string(kMaxTableEntries) +
                                 " were read. A copy of the original file, \"" + IngredientFileLabel(file) +
                                 std::string(kDamagedSuffix) + "\", is kept before the file is next written.");
        count = kMaxTableEntries;
    }
    // Either notice means the file holds more than the table does, so its original must be kept
    // aside before being overwritten.
    table.keepOriginalBeforeWrite = !result.notices.empty();
    table.records.reserve(count);
    const std::string_view bytes(content.bytes);
    for (std::size_t k = 0; k < count; ++k) {
        table.records.push_back(DecodeIngredientRecord(bytes.substr(k * kIngredientRecordSize, kIngredientRecordSize)));
    }
    // The index is rebuilt from the freshly decoded records, leaving it in step with them.
    table.nameIndex.Rebuild(table.records);
    return result;
}

namespace {

// extra only reserves room for records the caller appends after this.
std::string EncodeRecords(const IngredientRecords& records, std::size_t extra = 0) {
    std::string bytes;
    bytes.reserve((records.size() + extra) * kIngredientRecordSize);
    for (const auto& record : records) bytes += EncodeIngredientRecord(record);
    return bytes;
}

// Writes the bytes as the whole file, first keeping a copy of a damaged original.
// The table changes only when the write succeeded: its caller takes the new records
// over then, so a failed write leaves the table as it was (it only remembers that
// the copy was kept).
StoreResult WriteIngredientFile(IngredientTable& table, const std::filesystem::path& folder,
                                std::string_view bytes) {
    // The file is looked up again on each write, so the spelling present now is the one replaced.
    const auto file = FindDataFile(folder, kIngredientFileName);
    // Someone else's change to the file is not written over without asking. A
    // damaged file read in part is compared by its stamp alone.
    const auto holds = [&table](std::string_view bytes) {
        // A table read in part never equals the file, so for it any stamp difference counts as a
        // change.
        return !table.keepOriginalBeforeWrite && bytes == EncodeRecords(table.records);
    };
    // table.stamp is refreshed only after this store's own successful writes, so any other
    // writer's edit since then shows here.
    if (ChangedOnDisk(file, table.stamp, holds)) return ChangedOnDiskFailure(file);
    StoreResult kept;
    if (table.keepOriginalBeforeWrite) {
        // If the damaged copy cannot be made, nothing is written.
        kept = KeepDamagedCopyOnce(file, table.originalKept);
        if (!kept) return kept;
    }
    StoreResult result = ReplaceFileAtomically(file, bytes);
    // The copy is there whether the write succeeded or not.
    result.notices = std::move(kept.notices);
    if (!result) return result;
    // The file now holds exactly the table, so it is restamped and no longer needs a damaged copy.
    table.stamp = StampOf(file);
    table.keepOriginalBeforeWrite = false;
    return result;
}


}  // namespace

StoreResult SaveIngredients(IngredientTable& table, const std::filesystem::path& folder) {
    if (StoreResult refused = RefusalWhenUnread(table.readFailure); !refused) return refused;
    return WriteIngredientFile(table, folder, EncodeRecords(table.records));
}

// The file is written before memory changes, so a failed write leaves the table and index
// untouched.
StoreResult AppendIngredient(IngredientTable& table, const IngredientRecord& record,
                             const std::filesystem::path& folder) {
    if (StoreResult refused = RefusalWhenUnread(table.readFailure); !refused) return refused;
    if (table.records.size() >= kMaxTableEntries) {
        return StoreResult::Failure(ErrorKind::LimitReached,
                                    "The ingredient list is full: it holds " + std::to_string(kMaxTableEntries) +
                                        " ingredients, the most it can hold. Delete an ingredient you no longer "
                                        "need, then add this one again.");
    }
    IngredientRecord stored = record;
    // The stored kinds come from the measures, whatever the caller set.
    stored.MeasureKinds = ClassifyMeasures(stored.Measure1, stored.Measure2);
    std::string bytes = EncodeRecords(table.records, 1);
    bytes += EncodeIngredientRecord(stored);
    StoreResult result = WriteIngredientFile(table, folder, bytes);
    if (!result) return result;
    // Whether the index matched is asked before the push, while the index still lacks the new
    // record. An index that was out of step stays so and is rebuilt at the next lookup.
    const bool inStep = table.nameIndex.InStepWith(table.records);
    table.records.push_back(std::move(stored));
    if (inStep) {
        table.nameIndex.Added(table.records, table.records.size() - 1);
        table.nameIndex.MarkInStep(table.records);
    }
    return result;
}

StoreResult AppendIngredients(IngredientTable& table, std::vector<IngredientRecord> records,
                              const std::filesystem::path& folder) {
    if (StoreResult refused = RefusalWhenUnread(table.readFailure); !refused) return refused;
    // min guards the subtraction against a table already past the limit. Example: with 32760
    // records, room is 7, so adding 10 is refused and nothing is written.
    if (records.size() > kMaxTableEntries - std::min(table.records.size(), kMaxTableEntries)) {
        const std::size_t room = kMaxTableEntries - std::min(table.records.size(), kMaxTableEntries);
        return StoreResult::Failure(ErrorKind::LimitReached,
                                    "The ingredient list can hold " + std::to_string(kMaxTableEntries) +
                                        " ingredients. It holds " + std::to_string(table.records.size()) +
                                        ", so " + std::to_string(room) + " more can be added, not " +
                                        std::to_string(records.size()) + ". Nothing was added.");
    }
    for (auto& record : records) record.MeasureKinds = ClassifyMeasures(record.Measure1, record.Measure2);
    std::string bytes = EncodeRecords(table.records, records.size());
    for (const auto& record : records) bytes += EncodeIngredientRecord(record);
    StoreResult result = WriteIngredientFile(table, folder, bytes);
    if (!result) return result;
    table.records.reserve(table.records.size() + records.size());
    // The name index is left as it is; lookups rebuild it once InStepWith says it no longer
    // matches.
    for (auto& record : records) table.records.push_back(std::move(record));
    return result;
}

namespace {

// The index RemoveIngredient removes, or -1.
int RemovalIndex(const IngredientTable& table, std::string_view name) {
    const auto& records = table.records;
    // With one record this returns 0 even when the name differs. The match is exact after trimming
    // both sides, and case matters.
    if (records.size() == 1) return 0;  // the only record goes whatever its name
    // The first exact match in file order.
    const std::string_view wanted = TrimBlanks(name);
    // This rebuilds the index even though the table is const.
    if (!table.nameIndex.InStepWith(records)) table.nameIndex.Rebuild(records);
    int first = -1;
    table.nameIndex.ForEachCandidate(wanted, [&](std::uint32_t position) {
        const int i = static_cast<int>(position);
        // Candidates come in no set order, so the smallest position is kept.
        if ((first < 0 || i < first) && TrimBlanks(records[position].Name) == wanted) first = i;
    });
    return first;
}

}  // namespace

namespace {

// Removes the record at the index from memory, the last record taking its place, and
// keeps the name index in step when it was.
void EraseRecordAt(IngredientTable& table, std::size_t index) {
    // Example: with five records, erasing index 1 drops the entry for 1, repoints record 4's entry
    // to 1, then moves record 4 into slot 1. The index is updated first, because it needs the
    // names before the slots change. The table must be non-empty and the index in range.
    const IngredientRecords& records = table.records;
    const bool inStep = table.nameIndex.InStepWith(records);
    const std::size_t last = records.size() - 1;
    if (inStep) {
        table.nameIndex.Removed(TrimBlanks(records[index].Name), index);
        if (index != last) table.nameIndex.Moved(TrimBlanks(records[last].Name), last, index);
    }
    if (index != last) table.records[index] = std::move(table.records.back());
    table.records.pop_back();
    if (inStep) table.nameIndex.MarkInStep(table.records);
}

}  // namespace

StoreResult RemoveIngredient(IngredientTable& table, std::string_view name, const std::filesystem::path& folder) {
    if (StoreResult refused = RefusalWhenUnread(table.readFailure); !refused) return refused;
    const int found = RemovalIndex(table, name);
    if (found < 0) {
        return StoreResult::Failure(ErrorKind::NotFound, "No stored ingredient is named \"" + Trimmed(name) + "\".");
    }
    const auto index = static_cast<std::size_t>(found);
    const IngredientRecords& records = table.records;
    // The file as it will be: the last record takes the removed one's place.
    std::string bytes;
    bytes.reserve((records.size() - 1) * kIngredientRecordSize);
    // This builds the same order that EraseRecordAt leaves in memory. When the removed record is
    // the last one, the loop stops before it and simply drops it.
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        bytes += EncodeIngredientRecord(i == index ? records.back() : records[i]);
    }
    StoreResult result = WriteIngredientFile(table, folder, bytes);
    if (!result) return result;
    EraseRecordAt(table, index);
    return result;
}

std::optional<std::string> TakeOutIngredient(IngredientTable& table, std::string_view name) {
    const int found = RemovalIndex(table, name);
    if (found < 0) return std::nullopt;
    // The name is taken before erasing, because the erase overwrites the slot. This changes memory
    // only, writes no file and does not check readFailure.
    std::string removed = std::as_const(table).records[static_cast<std::size_t>(found)].TrimmedName();
    EraseRecordAt(table, static_cast<std::size_t>(found));
    return removed;
}

// Here the name is not trimmed, unlike in RemovalIndex. The exact match at the highest position
// wins over any case-insensitive match, and among case-insensitive matches the highest position
// wins too.
int FindIngredientIndex(const IngredientTable& table, std::string_view name, bool ignoreCase) {
    const IngredientRecords& records = table.records;
    if (!table.nameIndex.InStepWith(records)) table.nameIndex.Rebuild(records);
    int exact = -1;
    int folded = -1;
    table.nameIndex.ForEachCandidate(name, [&](std::uint32_t position) {
        const int i = static_cast<int>(position);
        const std::string_view stored = TrimBlanks(records[position].Name);
        if (stored == name) {
            exact = std::max(exact, i);
        } else if (ignoreCase && EqualIgnoringCase(stored, name)) {
            folded = std::max(folded, i);
        }
    });
    return exact >= 0 ? exact : folded;
}

// Gives the same answer as FindIngredientIndex by a linear scan: later positions overwrite earlier
// ones, so the last match wins.
int FindIngredientIndexByScan(const IngredientTable& table, std::string_view name, bool ignoreCase) {
    int exact = -1;
    int folded = -1;
    for (std::size_t i = 0; i < table.records.size(); ++i) {
        const std::string_view stored = TrimBlanks(std::as_const(table).records[i].Name);
        if (stored == name) {
            exact = static_cast<int>(i);
        } else if (ignoreCase && EqualIgnoringCase(stored, name)) {
            folded = static_cast<int>(i);
        }
    }
    return exact >= 0 ? exact : folded;
}

// Returns a copy, so later changes to the table do not reach it.
std::optional<IngredientRecord> FindIngredient(const IngredientTable& table, std::string_view name, bool ignoreCase) {
    const int index = FindIngredientIndex(table, name, ignoreCase);
    if (index < 0) return std::nullopt;
    return std::as_const(table).records[static_cast<std::size_t>(index)];
}

// The match is exact and case-sensitive, with no trimming; ClassifyMeasures trims before asking.
bool IsVolumeUnit(std::string_view n) {
    return std::find(kVolumeMeasures.begin(), kVolumeMeasures.end(), n) != kVolumeMeasures.end();
}

bool IsWeightUnit(std::string_view n) {
    return std::find(kWeightMeasures.begin(), kWeightMeasures.end(), n) != kWeightMeasures.end();
}

// Example: a volume first measure with a weight second gives kVolumeAndWeight, while two volume
// measures give kVolumeOnly. The second measure decides only when the first is neither kind.
std::int16_t ClassifyMeasures(std::string_view measure1, std::string_view measure2) {
    const auto m1 = TrimBlanks(measure1);
    const auto m2 = TrimBlanks(measure2);
    const bool v2 = IsVolumeUnit(m2);
    const bool w2 = IsWeightUnit(m2);
    if (IsVolumeUnit(m1)) return w2 ? kVolumeAndWeight : kVolumeOnly;
    if (IsWeightUnit(m1)) return v2 ? kVolumeAndWeight : kWeightOnly;
    if (v2) return kVolumeOnly;
    if (w2) return kWeightOnly;
    return kNeitherKind;
}

// The names are copied and trimmed before sorting by ListOrderLess, so the table itself is
// unchanged.
std::vector<std::string> SortedIngredientNames(const IngredientTable& table) {
    std::vector<std::string> names;
    names.reserve(table.records.size());
    for (const auto& r : table.records) names.push_back(r.TrimmedName());
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return ListOrderLess(a, b); });
    return names;
}

}  // namespace quillamet

#pragma once
// The ingredient database: one 164-byte record per ingredient in "Ing.dat", held in
// file order in memory.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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

struct IngredientTable {
    std::vector<IngredientRecord> records;
    // Set when the file held bytes that are not whole records (or records past the
    // table's limit): the first write keeps a copy of the original file first.
    bool keepOriginalBeforeWrite = false;
    // The file's version as last read or written; a save refuses to write over a
    // file someone else changed since (ChangedOnDisk).
    DiskStamp stamp;
};

// Reads "Ing.dat" from the folder into the table (replacing its content). Creates an
// empty file when none exists unless the mode is read-only. Damaged content is
// reported in the notices.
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
std::optional<IngredientRecord> FindIngredient(const IngredientTable& table, std::string_view name,
                                               bool ignoreCase);
// The index of the record FindIngredient would give, or -1.
int FindIngredientIndex(const IngredientTable& table, std::string_view name, bool ignoreCase);

std::int16_t ClassifyMeasures(std::string_view measure1, std::string_view measure2);

bool IsVolumeUnit(std::string_view trimmedName);
bool IsWeightUnit(std::string_view trimmedName);

// The trimmed names of the table in the name lists' order.
std::vector<std::string> SortedIngredientNames(const IngredientTable& table);

}  // namespace quillamet

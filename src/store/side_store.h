#pragma once
// What the data folder keeps beside "Ing.dat" and "Recipe.Dat" for what their fixed
// records cannot hold: the household weights of an ingredient ("1 medium" 110 g) and
// the food table it was taken from. An SQLite file, changed in one transaction per
// thing the cook does. Each entry is keyed by the ingredient's name (letter case
// counting, as between ingredients) and carries a
// fingerprint of its "Ing.dat" record: a record another program changed is never lent
// the weights of what it was, and its entry is dropped when next asked for. Losing
// the file loses only these weights; the two data files never depend on it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/ingredients.h"
#include "store/result.h"

struct sqlite3;

namespace quillamet {

inline constexpr std::string_view kSideStoreFileName = "Quillamet.db";

// A household measure of a food: "1 cup" weighing 240 g.
struct HouseholdWeight {
    double amount = 1;
    std::string description;  // "cup", "slice", "fl oz", Windows-1252
    double grams = 0;

    bool operator==(const HouseholdWeight&) const = default;
};

// Where an ingredient was taken from: a food table and the food's number there.
// Both empty for an ingredient of the cook's own.
struct FoodSource {
    std::string table;   // "USDA SR22-28"
    std::string number;  // "11282"

    bool operator==(const FoodSource&) const = default;
};

// A fingerprint of the 164 bytes a record is stored as.
std::uint64_t RecordFingerprint(const IngredientRecord& record);

// The figures a record has no field for, for the ingredient's stored amount (its
// first measure), by name: "sugars_g", "added_sugars_g", "trans_fat_g",
// "vitamin_d_mcg", "calcium_mg", "iron_mg", "potassium_mg". A figure not held is
// unknown, never 0.
using MoreFigures = std::map<std::string, double, std::less<>>;
inline constexpr std::string_view kFigureNames[] = {"sugars_g",      "added_sugars_g", "trans_fat_g", "vitamin_d_mcg",
                                                    "calcium_mg",    "iron_mg",        "potassium_mg"};

struct SideEntry {
    FoodSource source = {};
    std::vector<HouseholdWeight> weights = {};  // in the table's order
    MoreFigures figures = {};
    // Whether the ingredient is an added sugar (its sugars count as added sugars).
    bool addedSugar = false;

    bool operator==(const SideEntry&) const = default;
};

// A recipe's serving size in the cook's own words ("1 slice"; empty: "1 serving") and
// its weight when cooked, in grams, which the amounts per 100 g then use.
struct RecipeExtras {
    std::string servingSize = {};  // Windows-1252
    std::optional<double> cookedGrams = {};

    bool empty() const { return servingSize.empty() && !cookedGrams; }
    bool operator==(const RecipeExtras&) const = default;
};

// A fingerprint of any stored bytes (a recipe's text).
std::uint64_t BytesFingerprint(std::string_view bytes);

class SideStore {
public:
    SideStore() = default;
    ~SideStore();
    SideStore(const SideStore&) = delete;
    SideStore& operator=(const SideStore&) = delete;
    SideStore(SideStore&& other) noexcept;
    SideStore& operator=(SideStore&& other) noexcept;

    // Opens the folder's side store, creating it when missing; nothing is read whole.
    // A file that is not a store of ours is kept aside (".damaged") and a new one
    // started; either is told in the result's notices. A store that cannot be opened
    // at all leaves this closed, told as a notice: the program goes on without it. A
    // missing store is started silently: every folder of an earlier version has none.
    StoreResult Open(const std::filesystem::path& folder);
    // Opens an existing store only to read (the companion); no notice when missing.
    StoreResult OpenToRead(const std::filesystem::path& folder);
    bool isOpen() const { return m_db != nullptr; }
    void Close();

    // The entry of the record's name, when its fingerprint is the record's. A stale
    // entry (the record changed elsewhere) is dropped where the store may be written.
    std::optional<SideEntry> Find(const IngredientRecord& record);

    // The changes of one operation, carried out in one transaction, in this order:
    // entries removed, then entries put (replacing any of the same name).
    struct Change {
        std::vector<std::string> removed = {};  // names
        std::vector<std::pair<IngredientRecord, SideEntry>> put = {};
        bool empty() const { return removed.empty() && put.empty(); }
    };
    // A failure is returned with a message ready to show (the data files are already
    // written by then: it is told, not undone).
    StoreResult Apply(const Change& change);

    // How many entries the store holds.
    std::size_t EntryCount();

    // What a stored recipe keeps for today's labels, by its trimmed name as stored and
    // a fingerprint of its stored text: a recipe changed since (here or by another
    // program) is never lent what was given for its former text, and the stale entry
    // is dropped when next asked for where the store may be written.
    std::optional<RecipeExtras> FindRecipe(std::string_view name, std::string_view storedText);
    // Puts the extras of the recipe of that name and text; empty extras remove them.
    StoreResult PutRecipe(std::string_view name, std::string_view storedText, const RecipeExtras& extras);
    StoreResult RemoveRecipe(std::string_view name);

private:
    StoreResult OpenFile(const std::filesystem::path& file, bool readOnly);
    bool Execute(const char* sql);
    std::string Failure(std::string_view what) const;

    sqlite3* m_db = nullptr;
    std::filesystem::path m_file;
    bool m_readOnly = false;
};

}  // namespace quillamet

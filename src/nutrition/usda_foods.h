#pragma once
// Starter ingredients from the USDA Standard Reference food tables (public domain):
// the reader of the "abbreviated" table ABBREV.txt, with the full descriptions of
// FOOD_DES.txt and the household weights of WEIGHT.txt where present, and the
// conversion of a food to an ingredient record of our own file.
//
// The tables put one food on a line, fields separated by '^', text fields enclosed
// in '~' (a '^' inside them is text); values are per 100 g. Files are Windows-1252
// or Latin-1 (held as they are: the bytes agree above 0x9F), or UTF-8 when a copy
// was converted (turned into Windows-1252).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unordered_map>

#include "nutrition/recipe_lines.h"
#include "store/ingredients.h"
#include "store/result.h"

namespace quillamet::usda {

// A household measure of a food: "1 cup" weighing 240 g.
struct HouseholdWeight {
    double amount = 1;
    std::string description;  // "cup", "slice", "fl oz", Windows-1252
    double grams = 0;
};

struct Food {
    std::string id;           // NDB number
    std::string description;  // Long_Desc when FOOD_DES.txt was read, else Shrt_Desc
    // Per 100 g; a value the table leaves empty is 0.
    double kcal = 0, protein = 0, fat = 0, satFat = 0, carbs = 0, fiber = 0, sodiumMg = 0, cholesterolMg = 0;
    std::vector<HouseholdWeight> weights;  // in the table's order; the first is used
};

// The column layouts of ABBREV.txt this reader knows, by their number of fields.
enum class AbbrevLayout {
    Sr22To28,  // 53 fields (vitamin D columns after vitamin E)
    Sr21,      // 51 fields (no vitamin D columns)
};

struct FoodTable {
    AbbrevLayout layout = AbbrevLayout::Sr22To28;
    std::vector<Food> foods;  // in the file's order
    bool hasFullDescriptions = false;
    bool hasWeightFile = false;
};

// Reads ABBREV.txt content. A line that cannot be read refuses the whole file
// (Damaged) with a message naming the file and the line.
StoreResult ReadAbbrev(std::string_view bytes, FoodTable& table, std::string_view fileName = "ABBREV.txt");
// Takes the long descriptions of FOOD_DES.txt into the foods it names.
StoreResult ReadFoodDescriptions(std::string_view bytes, FoodTable& table,
                                 std::string_view fileName = "FOOD_DES.txt");
// Takes the household weights of WEIGHT.txt (in their sequence order) in place of
// the two that ABBREV.txt carries, for the foods it names.
StoreResult ReadWeights(std::string_view bytes, FoodTable& table, std::string_view fileName = "WEIGHT.txt");

// Reads the tables of a folder (names matched without regard to case); ABBREV.txt
// must be there, the two others are optional.
StoreResult ReadFoodFolder(const std::filesystem::path& folder, FoodTable& table);
// Whether the folder holds an ABBREV.txt.
bool HasFoodTables(const std::filesystem::path& folder);

// The ingredient name a description gives: characters our recipe file cannot hold
// and control characters become blanks, runs of blanks one blank; cut to 60
// characters at a word boundary (no trailing blank or comma).
std::string ImportName(std::string_view description);

// Our unit for a household measure description: "cup", "tbs", "tsp", "oz", "lb",
// "pint", "quart"; "fl oz" becomes "cup" with the amount divided by 8. Anything else
// is the food's own unit (the description up to its first comma or parenthesis, at
// most 30 characters), marked unique.
struct MappedMeasure {
    std::string unit;
    double amount = 0;
    bool own = false;
};
MappedMeasure MapMeasure(const HouseholdWeight& weight);

// The ingredient record of a food under the given name: the first measure from the
// first household weight, the second its grams ("g"); without a usable household
// weight, 100 g. The eight values scaled from 100 g to that amount: calories and
// sodium whole numbers, cholesterol a whole number, the rest as computed.
IngredientRecord ToIngredientRecord(const Food& food, std::string_view name);

// What to do with a food whose name is already stored (letter case ignored).
enum class ClashRule { Skip, Replace };

struct ImportPlan {
    std::vector<IngredientRecord> added;
    // Stored records to replace: the index in the table and the new record.
    std::vector<std::pair<std::size_t, IngredientRecord>> replaced;
    std::vector<std::string> skipped;        // names already stored, left alone
    std::vector<std::string> failingCheck;   // names whose figures fail the calorie check
    std::vector<std::string> renamed;        // names given the food's number to be unique
};

// The records the chosen foods (indexes into the table) give. Two chosen foods
// whose names come out the same: the later one ends with its NDB number. A name
// already stored is skipped or replaces the stored record, by the rule.
ImportPlan PlanImport(const IngredientTable& stored, const FoodTable& foods, const std::vector<std::size_t>& chosen,
                      ClashRule rule);

// The search over a table's foods by the names they are imported under, with the
// ingredient search's words and Any/All matching. Rows come in the name lists' order.
class FoodSearch {
public:
    explicit FoodSearch(const FoodTable& table);
    // The name each food is imported under (before any clash rule).
    const std::vector<std::string>& names() const { return m_names; }
    // The foods whose names hold any or all of the words; blank text gives every food.
    std::vector<std::size_t> Find(std::string_view text, MatchRule rule) const;

private:
    std::vector<std::string> m_names;   // by food
    std::vector<std::string> m_sorted;  // the distinct names, in list order
    std::unordered_map<std::string, std::vector<std::size_t>> m_foodsByName;
};

}  // namespace quillamet::usda

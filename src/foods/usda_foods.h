#pragma once
// Starter ingredients from the USDA Standard Reference food tables (public domain):
// the reader of the "abbreviated" table ABBREV.txt, with the full descriptions of
// FOOD_DES.txt and the household weights of WEIGHT.txt where present, and the
// conversion of a food to an ingredient record of our own file.
//
// The tables put one food on a line, fields separated by '^', text fields enclosed
// in '~' (a '^' inside them is text); values are per 100 g. Lines end with CR LF, LF
// or CR; a last line without its line end is a cut copy and is refused. Files are
// Windows-1252 or Latin-1 (held as they are: the bytes agree above 0x9F), or UTF-8
// (a byte-order mark says so, or the content is valid UTF-8 throughout), which is
// turned into Windows-1252: a character it cannot hold becomes its plain letters
// where it has them, otherwise the food is not imported.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "store/name_search.h"
#include "store/ingredients.h"
#include "store/result.h"
#include "store/side_store.h"

namespace quillamet::usda {

// A household measure of a food: "1 cup" weighing 240 g.
using quillamet::HouseholdWeight;

// The eight figures of an ingredient record.
enum class Figure : std::uint8_t { Calories, Fat, SatFat, Cholesterol, Sodium, Carbohydrate, Fiber, Protein };
inline constexpr std::array<Figure, 8> kFigures = {Figure::Calories, Figure::Fat,          Figure::SatFat,
                                                   Figure::Cholesterol, Figure::Sodium,   Figure::Carbohydrate,
                                                   Figure::Fiber,    Figure::Protein};

// A set of figures.
class FigureSet {
public:
    constexpr FigureSet() = default;
    FigureSet(std::initializer_list<Figure> figures) {
        for (const Figure f : figures) insert(f);
    }
    bool contains(Figure f) const { return (m_bits & Bit(f)) != 0; }
    void insert(Figure f) { m_bits = static_cast<std::uint8_t>(m_bits | Bit(f)); }
    bool empty() const { return m_bits == 0; }
    std::size_t size() const;
    friend bool operator==(FigureSet, FigureSet) = default;

private:
    static constexpr std::uint8_t Bit(Figure f) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(f)); }
    std::uint8_t m_bits = 0;
};

// The key of a figure: calories, fat_g, sat_fat_g, cholesterol_mg, sodium_mg,
// carbohydrate_g, fiber_g, protein_g.
std::string_view FigureKey(Figure figure);
// The figure in a sentence: "calories", "fat", "saturated fat", ...
std::string_view FigureWords(Figure figure);
// The words of the set's figures in the order of kFigures, joined by ", ".
std::string FigureList(FigureSet figures);

struct Food {
    std::string id;           // NDB number
    std::string description;  // Long_Desc when FOOD_DES.txt was read, else Shrt_Desc
    std::string shortDescription;  // Shrt_Desc, kept for the search
    // Per 100 g; a value the table leaves empty is 0 here and named in `missing`.
    double kcal = 0, protein = 0, fat = 0, satFat = 0, carbs = 0, fiber = 0, sodiumMg = 0, cholesterolMg = 0;
    // The figures the table leaves empty: a record can only hold 0 for them, so the
    // import says which they are.
    FigureSet missing;
    // Per 100 g, for today's labels; nothing where the table leaves the figure empty
    // (release 21 has no vitamin D).
    std::optional<double> sugars, calciumMg, ironMg, potassiumMg, vitaminDMcg;
    std::vector<HouseholdWeight> weights;  // in the table's order; FirstMeasureRow chooses the record's
    // Characters of the food's lines (in a UTF-8 copy) that Windows-1252 cannot hold
    // and that have no plain letters to stand for them; '?' holds their place. Such
    // a food is not imported.
    std::u32string unheldCharacters;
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
    // Names of the table's own for some of its foods, by food number: the short names
    // of the starter list beside the table that comes with the program.
    std::unordered_map<std::string, std::string> ownNames;
    // The foods (by number) whose sugars count as added sugars: the list beside the
    // table that comes with the program.
    std::set<std::string> addedSugars;
};

// What the side store keeps of a food taken from the table: the table, the food's
// number, its household weights, and the figures of today's labels the table gives,
// for the amount its record is stored in (a figure the table leaves empty is left
// out: unknown); an added sugar's sugars are its added sugars, and where the table has
// a list of them, the added sugars of a food not on it are 0 (without a list, unknown).
SideEntry SideEntryOf(const FoodTable& table, const Food& food);

// Reads ABBREV.txt content. A line that cannot be read refuses the whole file
// (Damaged) with a message naming the file and the line.
StoreResult ReadAbbrev(std::string_view bytes, FoodTable& table, std::string_view fileName = "ABBREV.txt");
// Takes the long descriptions of FOOD_DES.txt into the foods it names; refused as
// ABBREV.txt is, leaving the table as it was.
StoreResult ReadFoodDescriptions(std::string_view bytes, FoodTable& table,
                                 std::string_view fileName = "FOOD_DES.txt");
// Takes the household weights of WEIGHT.txt (in their sequence order) in place of
// the two that ABBREV.txt carries, for the foods it names; refused as ABBREV.txt is.
StoreResult ReadWeights(std::string_view bytes, FoodTable& table, std::string_view fileName = "WEIGHT.txt");

// Reads the tables of a folder (names matched without regard to case); ABBREV.txt
// must be there, the two others are optional, and a damaged one refuses the folder.
StoreResult ReadFoodFolder(const std::filesystem::path& folder, FoodTable& table);
// Whether the folder holds an ABBREV.txt.
bool HasFoodTables(const std::filesystem::path& folder);

// What a name or unit can hold of a text: the recipe file's marks that are letters
// become their plain letters (È -> E, Î -> I, ß -> ss, Æ -> AE, Ð -> D, ¼ -> 1/4);
// other marks, control characters and bytes the files cannot hold become blanks;
// runs of blanks one blank, none at the ends.
std::string CleanDescription(std::string_view text);
// A cleaned text in at most `width` bytes: cut before a blank or comma, never inside
// a word, and never ending with a blank, comma or open parenthesis. Only a first word
// longer than the width is cut inside.
std::string ShortenAtWord(std::string_view cleaned, std::size_t width);
// The ingredient name a description gives on its own: cleaned and shortened to the
// name field (60 bytes). NameFoods makes it unique within a table.
std::string ImportName(std::string_view description);

// What a food of a table is imported as. The name depends on the food and its table
// alone: no two importable foods of a table share one (letter case ignored).
struct FoodName {
    // The ingredient name, never empty. A refused food has the name the lists show
    // it by, which another food may share.
    std::string name;
    // The name ends with " #" and the food number, since the description alone
    // gives the name of another food of the table too.
    bool numbered = false;
    // Why the food is not imported (it would be a record the ingredient wizard
    // refuses); empty when it is imported.
    std::string refusal;
    // The name earlier versions imported the food under (the description cut at the
    // field's width), where it differs: a food stored under it is the same food.
    std::string formerName;
};
// The parts of a cleaned description between commas outside brackets, trimmed, none
// empty; and a part without its bracketed words.
std::vector<std::string> DescriptionParts(std::string_view cleaned);
std::string WithoutBrackets(std::string_view part);
// A cleaned description in at most `width` bytes that keeps what the food is and its
// form: past the width, the parts after its first (split at top-level commas) that say
// the form (canned, raw, cooked, dried …) are kept before the others, which follow in
// their order while they fit ("Chickpeas (garbanzo beans, bengal gram), canned").
std::string ShortenKeepingForm(std::string_view cleaned, std::size_t width);
// Each food's name: the table's own name for it where it has one, else its
// description (or, without one, its number) cleaned and shortened keeping its form;
// where two foods of the table would share a name, each of them ends with " #" and its
// food number, the description shortened to make room.
std::vector<FoodName> NameFoods(const FoodTable& table);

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

// Which household weight of a food its record is measured in, so that both families
// of measures are offered wherever the table allows: the first plain "cup" row, else
// plain "tbsp", else plain "tsp", else plain "fl oz" (a row qualified by other words,
// "cup, packed", "cup (4.86 large eggs)", is not plain; "cup (8 fl oz)" is); without
// one, the first counted unit ("large", "medium", "slice", "stick"); without either,
// the first row. A row without grams or amount is passed over. 0 for a food without
// weights.
std::size_t FirstMeasureRow(const Food& food);
// Whether a weight row is the plain volume unit ("cup", "tbsp", "tsp", "fl oz").
bool IsPlainVolumeRow(const HouseholdWeight& weight, std::string_view unit);

// The part by which a stated weight ("3 oz") may differ from the gram weight the
// table gives with it before the record measures the food in grams instead.
inline constexpr double kWeightTolerance = 0.02;

// The ingredient record of a food under the given name: the first measure from the
// household weight FirstMeasureRow chooses, the second its grams ("g"); without a usable household
// weight, 100 g. A weight measure (oz, lb) that disagrees with its gram weight by more
// than kWeightTolerance is stored as that many grams. The eight values scaled from
// 100 g to the measure stored: calories and sodium whole numbers, cholesterol a
// whole number, the rest as computed; a missing value is 0.
IngredientRecord ToIngredientRecord(const Food& food, std::string_view name);

// What to do with a food whose name is already stored (letter case ignored).
enum class ClashRule { Skip, Replace };

struct ImportPlan {
    std::vector<IngredientRecord> added;
    // Stored records to replace: the index in the table and the new record.
    std::vector<std::pair<std::size_t, IngredientRecord>> replaced;
    // The foods (indexes into the food table) of `added` and of `replaced`, in order.
    std::vector<std::size_t> addedFoods;
    std::vector<std::size_t> replacedFoods;
    std::vector<std::string> skipped;        // names already stored, left alone
    std::vector<std::string> failingCheck;   // names whose figures fail the calorie check
    std::vector<std::string> renamed;        // names ending with the food's number
    // Foods not imported: the name the list shows and why.
    std::vector<std::pair<std::string, std::string>> refused;
    // Names imported with figures the table leaves empty (stored as 0), and which.
    std::vector<std::pair<std::string, FigureSet>> missingFigures;
};

// The records the chosen foods (indexes into the table) give, under the names of
// NameFoods. A name already stored is skipped or replaces the stored record, by the
// rule; a refused food is listed with its reason. The second form takes the names
// NameFoods gave for this table.
ImportPlan PlanImport(const IngredientTable& stored, const FoodTable& foods, const std::vector<std::size_t>& chosen,
                      ClashRule rule);
ImportPlan PlanImport(const IngredientTable& stored, const FoodTable& foods, const std::vector<FoodName>& names,
                      const std::vector<std::size_t>& chosen, ClashRule rule);

// The search over a table's foods by the names they are imported under, with the
// ingredient search's words and Any/All matching. A food matches by its name, its
// full description and its short one, so words cut off a long name still find it.
// Rows come in the name lists' order.
class FoodSearch {
public:
    explicit FoodSearch(const FoodTable& table);
    // What each food is imported as (NameFoods).
    const std::vector<FoodName>& foods() const { return m_foods; }
    // The name each food is listed by.
    const std::vector<std::string>& names() const { return m_names; }
    // The foods whose texts hold any or all of the words (ignoring case); blank text
    // gives every food. Any lists the foods of the first word, then the further foods
    // of the second word and so on, each group in the list's order.
    std::vector<std::size_t> Find(std::string_view text, MatchRule rule) const;

private:
    std::vector<FoodName> m_foods;
    std::vector<std::string> m_names;   // by food
    std::vector<std::string> m_sorted;  // the distinct names, in list order
    std::unordered_map<std::string, std::vector<std::size_t>> m_foodsByName;
    // The foods in the list's order, and each food's folded name and descriptions.
    std::vector<std::size_t> m_order;
    std::vector<std::string> m_texts;
};

// The food table that comes with Quillamet, for a program in `programFolder`: where
// it is looked for, beside the program (the program's place in the build tree), one
// folder up (the companion's) and installed in ../share/quillamet; and the first of
// such folders whose "usda" folder holds a food table (empty when none does). The
// window, the import and the companion all find it by this one rule.
std::vector<std::filesystem::path> BundledFoodsFolders(const std::filesystem::path& programFolder);
std::filesystem::path FindBundledFoods(const std::vector<std::filesystem::path>& folders);

}  // namespace quillamet::usda

// The USDA food tables' readers, and the import of what they read. The input is
// ABBREV.txt, optionally followed by a form feed and FOOD_DES.txt, and by another
// form feed and WEIGHT.txt (the real tables never hold a form feed).
//
// A refusal is Damaged, names its file and leaves the table as it was. A table read
// gives every food its number and finite figures; the two optional tables change
// only descriptions and household weights; a household weight always weighs
// something. The import names, records and plan keep what usda_foods.h says of them.
// Figures themselves may be negative or huge here: the import's calorie check and
// the wizard answer for those, not the reader.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "nutrition/usda_foods.h"
#include "store/recipe_format.h"
#include "store/text.h"

using namespace quillamet;
using namespace quillamet::usda;

namespace {

constexpr char kPartSeparator = '\f';

bool SameFigures(const Food& a, const Food& b) {
    return a.kcal == b.kcal && a.protein == b.protein && a.fat == b.fat && a.satFat == b.satFat &&
           a.carbs == b.carbs && a.fiber == b.fiber && a.sodiumMg == b.sodiumMg && a.cholesterolMg == b.cholesterolMg;
}

bool SameWeights(const Food& a, const Food& b) {
    if (a.weights.size() != b.weights.size()) return false;
    for (std::size_t i = 0; i < a.weights.size(); ++i) {
        const HouseholdWeight& x = a.weights[i];
        const HouseholdWeight& y = b.weights[i];
        if (x.amount != y.amount || x.description != y.description || x.grams != y.grams) return false;
    }
    return true;
}

bool SameTable(const FoodTable& a, const FoodTable& b) {
    if (a.layout != b.layout || a.hasFullDescriptions != b.hasFullDescriptions ||
        a.hasWeightFile != b.hasWeightFile || a.foods.size() != b.foods.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.foods.size(); ++i) {
        const Food& x = a.foods[i];
        const Food& y = b.foods[i];
        if (x.id != y.id || x.description != y.description || !SameFigures(x, y) || !SameWeights(x, y)) return false;
    }
    return true;
}

void RequireRefusal(const StoreResult& result, std::string_view fileName) {
    fuzz::Require(result.kind == ErrorKind::Damaged, "a table that cannot be read is refused as damaged");
    fuzz::Require(result.error.find(fileName) != std::string::npos, "a refusal names its file");
}

// Reads one of the optional tables over a copy of the table and checks what it may
// change; the table takes the result when it was read.
void ReadOptional(std::string_view bytes, FoodTable& table, std::string_view fileName,
                  StoreResult (*reader)(std::string_view, FoodTable&, std::string_view), bool weights) {
    FoodTable next = table;
    const StoreResult result = reader(bytes, next, fileName);
    if (!result) {
        RequireRefusal(result, fileName);
        fuzz::Require(SameTable(next, table), "a refused table changes nothing");
        return;
    }
    fuzz::Require(weights ? next.hasWeightFile : next.hasFullDescriptions, "a table read is marked as read");
    fuzz::Require(next.foods.size() == table.foods.size(), "an optional table adds or drops no food");
    for (std::size_t i = 0; i < table.foods.size(); ++i) {
        const Food& before = table.foods[i];
        const Food& after = next.foods[i];
        fuzz::Require(after.id == before.id && SameFigures(after, before), "an optional table keeps numbers and figures");
        fuzz::Require(weights ? after.description == before.description : SameWeights(after, before),
                      "each optional table changes only its own part");
    }
    table = std::move(next);
}

void CheckImportName(const std::string& name) {
    fuzz::Require(name.size() <= kNameWidth, "an import name fits the name field");
    // (A trailing comma is dropped only where the name is cut; a short description
    // keeps its own, as some in the real tables have.)
    fuzz::Require(name.empty() || (name.front() != ' ' && name.back() != ' '), "an import name has no blank at its ends");
    fuzz::Require(name.find("  ") == std::string::npos, "an import name holds no run of blanks");
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        fuzz::Require(byte >= 0x20 && byte != 0x7F && !IsRecipeMark(byte), "an import name holds no control or mark");
    }
    fuzz::Require(!CheckStorableBytes(name, TextUse::RecipeFile), "an import name can be stored");
}

void CheckRecord(const IngredientRecord& record) {
    fuzz::Require(record.Name.size() <= kNameWidth && record.Measure1.size() <= kMeasureWidth &&
                      record.Measure2.size() <= kMeasureWidth,
                  "an imported record's texts fit their fields");
    fuzz::Require(!record.Measure1.empty(), "an imported record has a first measure");
    for (const float value : {record.Quantity1, record.Quantity2, record.Calories, record.FatGrams, record.SatFatGrams,
                              record.SodiumMg, record.CarbGrams, record.FiberGrams, record.ProteinGrams}) {
        fuzz::Require(std::isfinite(value), "an imported record holds finite values");
    }
    fuzz::Require(std::nearbyint(record.Calories) == record.Calories && std::nearbyint(record.SodiumMg) == record.SodiumMg,
                  "calories and sodium are whole numbers");
    fuzz::Require(record.MeasureKinds == ClassifyMeasures(record.Measure1, record.Measure2),
                  "an imported record's measure kinds match its measures");
}

void CheckImport(const FoodTable& table) {
    const FoodSearch search(table);
    fuzz::Require(search.names().size() == table.foods.size(), "the search names every food");
    const std::vector<std::size_t> all = search.Find("", MatchRule::Any);
    fuzz::Require(all.size() == table.foods.size() && std::set<std::size_t>(all.begin(), all.end()).size() == all.size(),
                  "a blank search gives every food once");

    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < table.foods.size(); ++i) {
        const Food& food = table.foods[i];
        CheckImportName(search.names()[i]);
        for (const HouseholdWeight& weight : food.weights) {
            const MappedMeasure measure = MapMeasure(weight);
            fuzz::Require(measure.unit.size() <= kMeasureWidth, "a mapped unit fits the measure field");
        }
        CheckRecord(ToIngredientRecord(food, search.names()[i]));
        chosen.push_back(i);
    }

    // One stored name the first food clashes with, replaced by the import.
    IngredientTable stored;
    if (!table.foods.empty()) {
        IngredientRecord clash;
        clash.Name = search.names().front();
        stored.records.push_back(clash);
    }
    const ImportPlan plan = PlanImport(stored, table, chosen, ClashRule::Replace);
    fuzz::Require(plan.added.size() + plan.replaced.size() + plan.skipped.size() == table.foods.size(),
                  "every chosen food is added, replaces a record or is skipped");
    std::set<std::string> names;
    const auto take = [&](const IngredientRecord& record) {
        CheckRecord(record);
        fuzz::Require(names.insert(FoldCase(record.Name)).second, "an import gives each name once");
    };
    for (const IngredientRecord& record : plan.added) take(record);
    for (const auto& [index, record] : plan.replaced) {
        fuzz::Require(index < stored.records.size(), "a replacement names a stored record");
        take(record);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    std::string_view rest = input;
    for (std::size_t end; parts.size() < 2 && (end = rest.find(kPartSeparator)) != std::string_view::npos;) {
        parts.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    parts.push_back(rest);

    // What the table held before stays when the file is refused.
    FoodTable table;
    table.foods.emplace_back().id = "before";
    const FoodTable before = table;
    const StoreResult read = ReadAbbrev(parts[0], table);
    if (!read) {
        RequireRefusal(read, "ABBREV.txt");
        fuzz::Require(SameTable(table, before), "a refused table changes nothing");
        return 0;
    }
    fuzz::Require(!table.hasFullDescriptions && !table.hasWeightFile, "the abbreviated table is read alone");
    for (const Food& food : table.foods) {
        fuzz::Require(!food.id.empty(), "every food has its number");
        for (const double value : {food.kcal, food.protein, food.fat, food.satFat, food.carbs, food.fiber,
                                   food.sodiumMg, food.cholesterolMg}) {
            fuzz::Require(std::isfinite(value), "figures read are finite");
        }
        fuzz::Require(food.weights.size() <= 2, "the abbreviated table gives at most two household weights");
    }

    if (parts.size() > 1) ReadOptional(parts[1], table, "FOOD_DES.txt", &ReadFoodDescriptions, false);
    if (parts.size() > 2) ReadOptional(parts[2], table, "WEIGHT.txt", &ReadWeights, true);
    for (const Food& food : table.foods) {
        for (const HouseholdWeight& weight : food.weights) {
            fuzz::Require(std::isfinite(weight.amount) && std::isfinite(weight.grams) && weight.grams > 0,
                          "a household weight weighs something");
        }
    }
    CheckImport(table);
    return 0;
}

// Today's label of a recipe of foods taken from the bundled table, against a sum
// worked out apart from the program: the table's own figures per 100 g (read here from
// ABBREV.txt) times the grams of each line's household measure (read here from
// WEIGHT.txt), over the servings. The program goes through the import, the side
// store's entries and the measure conversions; both must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foods/usda_foods.h"
#include "nutrition/current_labels.h"

namespace quillamet {
namespace {

namespace fs = std::filesystem;

const fs::path kTable = fs::path(QUILLAMET_SOURCE_DIR) / "resources" / "usda";

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '^')) {
        if (field.size() >= 2 && field.front() == '~' && field.back() == '~') field = field.substr(1, field.size() - 2);
        fields.push_back(field);
    }
    return fields;
}

// ABBREV.txt of release 28: the columns by their place.
enum Column { kProtein = 4, kFat = 5, kCarbohydrate = 7, kFiber = 8, kSugars = 9, kCalcium = 10, kIron = 11,
              kPotassium = 14, kSodium = 15, kVitaminD = 41, kSatFat = 44 };

std::map<std::string, std::vector<std::string>> Abbrev(const std::vector<std::string>& numbers) {
    std::map<std::string, std::vector<std::string>> rows;
    std::ifstream in(kTable / "ABBREV.txt", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> f = Fields(line);
        for (const std::string& n : numbers) {
            if (!f.empty() && f[0] == n) rows[n] = f;
        }
    }
    return rows;
}

// The grams of one of the food's household measures, by its exact description.
double WeightRow(const std::string& number, const std::string& description) {
    std::ifstream in(kTable / "WEIGHT.txt", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = Fields(line);
        if (f.size() >= 5 && f[0] == number && f[3] == description) return std::stod(f[4]) / std::stod(f[2]);
    }
    ADD_FAILURE() << number << " has no row " << description;
    return 0;
}

TEST(CurrentLabelOracle, ABananaBreadOfTableFoodsAddsUpAsTheTableSays) {
    struct Line {
        const char* number;
        float quantity;
        const char* measure;  // as the analyser offers it
        const char* row;      // the table's row of that measure
    };
    // A banana bread for 8 as a cook writes it.
    const std::vector<Line> recipe = {
        {"20081", 2, "cup", "cup"},        // flour
        {"19335", 0.75f, "cup", "cup"},    // granulated sugar, an added sugar
        {"01001", 8, "tbs", "tbsp"},       // butter: stored by the cup, written by the tablespoon
        {"01123", 2, "large", "large"},    // eggs
        {"01077", 0.5f, "cup", "cup"},     // milk
    };
    constexpr float kServings = 8;

    usda::FoodTable table;
    ASSERT_TRUE(usda::ReadFoodFolder(kTable, table).ok());
    std::vector<IngredientRecord> records;
    std::vector<SideEntry> kept;
    std::vector<std::string> numbers;
    for (const Line& l : recipe) {
        const auto food = std::find_if(table.foods.begin(), table.foods.end(),
                                       [&](const usda::Food& f) { return f.id == l.number; });
        ASSERT_NE(food, table.foods.end()) << l.number;
        records.push_back(usda::ToIngredientRecord(*food, usda::ImportName(food->description)));
        kept.push_back(usda::SideEntryOf(table, *food));
        numbers.push_back(l.number);
    }
    std::vector<LabelLine> lines;
    for (std::size_t i = 0; i < recipe.size(); ++i) {
        lines.push_back({records[i].Name, &records[i], recipe[i].measure, recipe[i].quantity, &kept[i]});
    }
    const CurrentLabel label = WorkOutCurrentLabel(lines, kServings);
    ASSERT_TRUE(label.sums.lacking.empty());

    // Apart from the program: per 100 g × grams / 100, summed, over the servings.
    const auto rows = Abbrev(numbers);
    std::map<int, double> sums;
    double grams = 0;
    double addedSugars = 0;
    for (const Line& l : recipe) {
        const double g = l.quantity * WeightRow(l.number, l.row);
        grams += g;
        for (const int column : {kProtein, kFat, kCarbohydrate, kFiber, kSugars, kCalcium, kIron, kPotassium, kSodium,
                                 kVitaminD, kSatFat}) {
            sums[column] += std::stod(rows.at(l.number)[static_cast<std::size_t>(column)]) * g / 100;
        }
        if (std::string(l.number) == "19335") addedSugars += std::stod(rows.at(l.number)[kSugars]) * g / 100;
    }
    // The program converts the butter's tablespoons through its stored cup (227 g / 16
    // = 14.19 g against the table's 14.2 g row): agreement within half a percent.
    const auto near = [](const char* what, const std::optional<double>& program, double oracle) {
        ASSERT_TRUE(program.has_value()) << what;
        EXPECT_NEAR(*program, oracle, std::max(1e-6, oracle * 0.005)) << what;
    };
    const LabelAmounts& s = label.sums.serving;
    near("protein", s.protein, sums[kProtein] / kServings);
    near("fat", s.fat, sums[kFat] / kServings);
    near("saturated fat", s.saturatedFat, sums[kSatFat] / kServings);
    near("carbohydrate", s.carbohydrate, sums[kCarbohydrate] / kServings);
    near("fiber", s.fiber, sums[kFiber] / kServings);
    near("sugars", s.sugars, sums[kSugars] / kServings);
    near("added sugars", s.addedSugars, addedSugars / kServings);
    near("calcium", s.calcium, sums[kCalcium] / kServings);
    near("iron", s.iron, sums[kIron] / kServings);
    near("potassium", s.potassium, sums[kPotassium] / kServings);
    near("sodium", s.sodium, sums[kSodium] / kServings);
    near("vitamin D", s.vitaminD, sums[kVitaminD] / kServings);
    near("grams of a serving", label.gramsPerServing, grams / kServings);
    ASSERT_TRUE(label.per100g);
    near("sugars per 100 g", label.per100g->sugars, sums[kSugars] / grams * 100);
    near("calcium per 100 g", label.per100g->calcium, sums[kCalcium] / grams * 100);
    EXPECT_FALSE(s.transFat.has_value());  // the table has no trans fat: unknown, not 0
}

}  // namespace
}  // namespace quillamet

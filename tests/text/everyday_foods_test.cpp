// How often a pasted line comes out right: the everyday lines of
// data/everyday_foods.tsv (written from cookbooks and recipe sites, each with the
// foods a careful nutritionist accepts) read and matched against the bundled food
// table, once with the starter foods stored and once with every food of the table.
//
// A line is usable and right when it is ready with an accepted food at the right
// amount; or waits to check the food with an accepted food among the candidates; or
// offers an accepted food to take from the food table; or is rightly asked (no
// accepted food stored, no amount given). Ready with another food or amount is ready
// but wrong, the fault that matters most.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "foods/starter_foods.h"
#include "foods/usda_foods.h"
#include "nutrition/measures.h"
#include "store/text.h"
#include "text/food_finder.h"
#include "text/line_planner.h"

namespace quillamet {
namespace {

const std::filesystem::path kSource(QUILLAMET_SOURCE_DIR);

struct Row {
    std::string text;
    std::set<std::string> foods;  // empty: no food is right
    std::optional<double> quantity;
    std::string measure;
};

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<Row> ReadRows() {
    std::vector<Row> rows;
    std::istringstream lines(FileText(kSource / "tests/text/data/everyday_foods.tsv"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> columns;
        std::stringstream stream(line);
        std::string column;
        while (std::getline(stream, column, '\t')) columns.push_back(column);
        columns.resize(4);
        Row row{columns[0], {}, std::nullopt, columns[3]};
        if (columns[1] != "-") {
            std::stringstream numbers(columns[1]);
            std::string number;
            while (std::getline(numbers, number, ',')) row.foods.insert(std::string(TrimSpace(number)));
        }
        if (!columns[2].empty()) row.quantity = std::stod(columns[2]);
        rows.push_back(std::move(row));
    }
    return rows;
}

struct Figures {
    int lines = 0;
    int usableRight = 0;
    int readyWrong = 0;
    int measureMissing = 0;  // the right food, no measure for the amount yet
    int missed = 0;          // asked, with no accepted food to choose from
    int amounts = 0;         // lines giving an amount
    int amountsRead = 0;     // ... read with its quantity and measure
    std::vector<std::string> misread;
    std::vector<std::string> wrong;
    std::vector<std::string> asked;  // asked without an accepted food to choose
};

// The amount the plan stores is the one the line gives; one taken through the food's
// weights is right when the line's own amount was read right (the weighing is tested
// on its own).
bool AmountRight(const LinePlan& plan, const ReadIngredientLine& line, const Row& row) {
    if (!plan.step || !row.quantity) return false;
    if (plan.grams > 0) {
        const std::string unit = line.measure.empty() ? Lower(line.ownUnit) : line.measure;
        return line.quantity && std::abs(*line.quantity - *row.quantity) <= 0.001 * std::max(1.0, *row.quantity) &&
               unit == row.measure;
    }
    if (std::abs(plan.step->value - *row.quantity) > 1.0 / 16 + 1e-6) return false;
    const auto planned = MeasureOfWord(plan.measure);
    const auto expected = MeasureOfWord(row.measure);
    if (expected && (row.measure == "ml" || row.measure == "tsp" || row.measure == "tbs" || row.measure == "cup" ||
                     row.measure == "pint" || row.measure == "quart" || row.measure == "oz" || row.measure == "g" ||
                     row.measure == "lb")) {
        return planned && planned->measure == expected->measure;
    }
    return !planned || !expected || planned->measure == expected->measure;  // a count in the food's own unit
}

Figures Measure(const BundledFoods& bundled, const std::vector<std::size_t>& stored, const std::vector<Row>& rows) {
    const usda::ImportPlan plan =
        usda::PlanImport(IngredientTable{}, bundled.table, bundled.named, stored, usda::ClashRule::Skip);
    IngredientTable table;
    std::unordered_map<std::string, std::string> numberOf;  // folded stored name → food number
    for (const std::size_t food : stored) {
        if (!bundled.names[food].empty()) numberOf[FoldCase(bundled.names[food])] = bundled.table.foods[food].id;
    }
    std::set<std::string> storedNumbers;
    for (const auto& [name, number] : numberOf) storedNumbers.insert(number);
    for (const IngredientRecord& record : plan.added) table.records.push_back(record);
    const FoodFinder finder(SortedIngredientNames(table), &bundled);
    const IngredientWeights weights = KnownWeights(nullptr, &bundled);
    const auto accepted = [&](const Row& row, const std::string& name) {
        const auto number = numberOf.find(FoldCase(Trimmed(name)));
        return number != numberOf.end() && row.foods.count(number->second) > 0;
    };
    Figures figures;
    for (const Row& row : rows) {
        ++figures.lines;
        const ReadIngredientLine line = ReadLine(row.text);
        if (row.quantity) {
            ++figures.amounts;
            const std::string unit = line.measure.empty() ? Lower(line.ownUnit) : line.measure;
            if (line.quantity && std::abs(*line.quantity - *row.quantity) <= 0.001 * std::max(1.0, *row.quantity) &&
                unit == row.measure) {
                ++figures.amountsRead;
            } else {
                figures.misread.push_back(row.text);
            }
        }
        const LineFood food = finder.Find(line);
        const LinePlan planned = PlanLine(line, food, table, weights);
        const bool anyStored = std::any_of(row.foods.begin(), row.foods.end(),
                                           [&](const std::string& n) { return storedNumbers.count(n) > 0; });
        bool right = false;
        switch (planned.state) {
        case LineState::Ready:
            right = !row.foods.empty() && accepted(row, planned.ingredient) && AmountRight(planned, line, row);
            if (!right) {
                ++figures.readyWrong;
                figures.wrong.push_back(row.text + "  ->  " + Cp1252ToUtf8(planned.ingredient) + " " +
                                        (planned.step ? planned.step->text : "") + " " + planned.measure);
                continue;
            }
            break;
        case LineState::CheckFood:
            right = std::any_of(planned.candidates.begin(), planned.candidates.end(),
                                [&](const std::string& name) { return accepted(row, name); }) ||
                    (!anyStored && !food.bundled);
            break;
        case LineState::ChooseIngredient:
            right = (food.bundled && row.foods.count(bundled.table.foods[*food.bundled].id) > 0) || !anyStored;
            break;
        case LineState::MeasureNotPossible:
            if (accepted(row, planned.ingredient)) {
                ++figures.measureMissing;
                continue;
            }
            right = !anyStored;
            break;
        case LineState::QuantityNeeded:
            right = !row.quantity;
            break;
        default:
            right = row.foods.empty() || !anyStored;
            break;
        }
        if (right) {
            ++figures.usableRight;
        } else {
            ++figures.missed;
            std::string choices;
            for (const std::string& name : planned.candidates) choices += Cp1252ToUtf8(name) + "; ";
            figures.asked.push_back(row.text + "  ->  " + std::string(LineStateText(planned.state)) + ": " +
                                    Cp1252ToUtf8(planned.ingredient) + " [" + choices + "]");
        }
    }
    return figures;
}

void Report(const char* stored, const Figures& f) {
    const auto percent = [&](int n) { return 100.0 * n / f.lines; };
    std::cout << stored << ": " << f.lines << " lines; usable and right " << f.usableRight << " ("
              << percent(f.usableRight) << " %); the right food without a measure " << f.measureMissing << " ("
              << percent(f.measureMissing) << " %); ready but wrong " << f.readyWrong << " (" << percent(f.readyWrong)
              << " %); asked without the right food " << f.missed << "\n";
    std::cout << "  quantity and measure read right on " << f.amountsRead << " of " << f.amounts << " lines ("
              << 100.0 * f.amountsRead / f.amounts << " %)\n";
    for (const std::string& wrong : f.wrong) std::cout << "  ready but wrong: " << wrong << "\n";
    // Every line asked about without the right food, when QUILLAMET_REPORT is set.
    if (std::getenv("QUILLAMET_REPORT") != nullptr) {
        for (const std::string& asked : f.asked) std::cout << "  asked: " << asked << "\n";
        for (const std::string& line : f.misread) std::cout << "  amount misread: " << line << "\n";
    }
}

TEST(EverydayLines, UsableAndRightWithTheStarterFoodsAndTheWholeTable) {
    const auto bundled = BundledFoods::Read(kSource / "resources" / "usda");
    ASSERT_NE(bundled, nullptr);
    const std::vector<Row> rows = ReadRows();
    ASSERT_FALSE(rows.empty());

    const std::vector<std::size_t> starter = usda::StarterFoods(
        bundled->table, usda::ReadStarterList(FileText(kSource / "resources/usda" / usda::kStarterListName)));
    const Figures withStarter = Measure(*bundled, starter, rows);
    Report("starter foods", withStarter);

    std::vector<std::size_t> every;
    for (std::size_t i = 0; i < bundled->table.foods.size(); ++i) every.push_back(i);
    const Figures withEvery = Measure(*bundled, every, rows);
    Report("every food of the table", withEvery);

    for (const Figures* f : {&withStarter, &withEvery}) {
        EXPECT_LE(f->readyWrong * 100, 2 * f->lines);
        EXPECT_GE((f->usableRight + f->measureMissing) * 100, 90 * f->lines);
    }
}

}  // namespace
}  // namespace quillamet

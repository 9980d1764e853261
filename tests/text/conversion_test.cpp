// Lines in the cook's units taken through the food's own weights from the bundled
// table: counted units and the other family into grams, the row the line names, a
// unit the food has no weight for told with the weights it has, and every counted
// weight of the table converted as its row says.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foods/usda_foods.h"
#include "nutrition/measures.h"
#include "store/text.h"
#include "text/food_finder.h"
#include "text/line_planner.h"
#include "text/line_reader.h"

using namespace quillamet;

namespace {

const std::filesystem::path kBundled = std::filesystem::path(QUILLAMET_SOURCE_DIR) / "resources" / "usda";

class Conversions : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_foods = BundledFoods::Read(kBundled).release(); }
    static void TearDownTestSuite() {
        delete s_foods;
        s_foods = nullptr;
    }

    // The food of that number as the import stores it.
    static std::size_t Index(const std::string& number) {
        for (std::size_t i = 0; i < s_foods->table.foods.size(); ++i) {
            if (s_foods->table.foods[i].id == number) return i;
        }
        ADD_FAILURE() << "no food " << number;
        return 0;
    }
    static IngredientRecord Stored(std::size_t food) {
        return usda::ToIngredientRecord(s_foods->table.foods[food], s_foods->names[food]);
    }

    static BundledFoods* s_foods;
};
BundledFoods* Conversions::s_foods = nullptr;

}  // namespace

TEST_F(Conversions, CountedUnitsAndTheOtherFamilyGoThroughTheFoodsWeights) {
    ASSERT_NE(s_foods, nullptr);
    struct Case {
        const char* line;
        const char* food;      // its number in the bundled table
        const char* measure;   // the stored measure taken; empty: not possible
        double quantity;       // in that measure
        double grams;          // through the weights; 0 where the line needs none
    };
    const std::vector<Case> cases = {
        {"1 medium onion, diced", "11282", "g", 110, 110},
        {"2 onions", "11282", "g", 220, 220},  // a bare count is the medium one
        {"1 cup sliced onion", "11282", "g", 115, 115},
        {"1 cup chopped onion", "11282", "g", 160, 160},
        {"3 cloves garlic, minced", "11215", "g", 9, 9},
        {"1 clove garlic", "11215", "g", 3, 3},
        {"1 stick butter, softened", "01001", "g", 113, 113},
        {"4 tbsp butter", "01001", "tbs", 4, 0},  // the butter's own cup converts by volume
        {"2 large eggs", "01123", "large", 2, 0},
        {"1 cup eggs", "01123", "g", 243, 243},
        {"2 medium carrots, peeled", "11124", "g", 122, 122},
        {"1 large potato", "11352", "g", 369, 369},
        {"1 banana", "09040", "g", 118, 118},
        {"1 cup packed brown sugar", "19334", "g", 220, 220},
        {"1 cup light brown sugar, unpacked", "19334", "g", 145, 145},
        {"3 cups uncooked white rice", "20444", "cup", 3, 0},
        {"6 slices onion", "11282", "g", 84, 84},  // of two qualified slices, the medium one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::size_t food = Index(c.food);
        IngredientTable table;
        table.records.push_back(Stored(food));
        const ReadIngredientLine line = ReadLine(c.line);
        const LinePlan plan =
            PlanLine(line, std::optional<std::string>(Trimmed(table.records[0].Name)), table, KnownWeights(nullptr, s_foods));
        ASSERT_EQ(plan.state, LineState::Ready) << plan.problem;
        EXPECT_TRUE(EqualIgnoringCase(plan.measure, c.measure)) << plan.measure;
        ASSERT_TRUE(plan.step);
        EXPECT_NEAR(plan.step->value, c.quantity, 0.5);
        EXPECT_NEAR(plan.grams, c.grams, 0.05);
        EXPECT_EQ(plan.converted.empty(), c.grams == 0) << plan.converted;
    }
}

TEST_F(Conversions, AUnitWithoutAWeightIsToldWithTheWeightsTheFoodHas) {
    IngredientTable table;
    table.records.push_back(Stored(Index("11282")));
    const std::string name = Trimmed(table.records[0].Name);
    const LinePlan plan = PlanLine(ReadLine("2 handfuls onion"), std::optional<std::string>(name), table,
                                   KnownWeights(nullptr, s_foods));
    EXPECT_EQ(plan.state, LineState::MeasureNotPossible);
    EXPECT_NE(plan.problem.find("(its weights: 1 cup, chopped; 1 cup, sliced"), std::string::npos) << plan.problem;

    // A record changed since it was taken is lent no weights: the same line is not
    // possible any more, and says nothing of weights it cannot vouch for.
    table.records[0].Calories += 1;
    const LinePlan changed = PlanLine(ReadLine("1 medium onion"), std::optional<std::string>(name), table,
                                      KnownWeights(nullptr, s_foods));
    EXPECT_EQ(changed.state, LineState::MeasureNotPossible);
    EXPECT_EQ(changed.problem.find("its weights"), std::string::npos) << changed.problem;
}

// Every counted weight of the table (its unit the row's first word), as a
// line of 3 of that unit for the food as imported: taken in grams (oz or lb past the
// quantity entry's 1000), the grams those of a row of that unit, ÷ its amount × 3,
// and the stored quantity the nearest step to them.
TEST_F(Conversions, EveryCountedWeightOfTheTableConvertsAsItsRowSays) {
    std::size_t checked = 0;
    for (std::size_t f = 0; f < s_foods->table.foods.size(); ++f) {
        const usda::Food& food = s_foods->table.foods[f];
        if (s_foods->names[f].empty() || food.weights.empty()) continue;
        IngredientTable table;
        table.records.push_back(Stored(f));
        const IngredientRecord& record = table.records[0];
        const std::string own = Trimmed(record.Measure1);
        std::map<std::string, std::vector<double>> perUnit;  // unit word → grams of one, by row
        for (const HouseholdWeight& row : food.weights) {
            // Its unit: its first word, or the size past a food's name in capitals
            // ("Potato large (3" to 4-1/4" dia)" → large).
            std::string d = row.description;
            const std::size_t blank = d.find(' ');
            if (!d.empty() && std::isupper(static_cast<unsigned char>(d[0])) != 0 && blank != std::string::npos &&
                d.substr(0, blank).find_first_of(",(") == std::string::npos) {
                for (const std::string size : {"large", "medium", "small", "extra", "jumbo", "serving"}) {
                    const std::string rest = d.substr(blank + 1);
                    if (rest.rfind(size, 0) == 0 && (rest.size() == size.size() || !std::isalpha(static_cast<unsigned char>(rest[size.size()])))) {
                        d = rest;
                        break;
                    }
                }
            }
            const std::string word = FoldCase(d.substr(0, d.find_first_of(" ,(")));
            if (word.empty() || !(row.amount > 0) || !(row.grams > 0)) continue;
            if (MeasureOfWord(word)) continue;  // a volume or weight: the measures' own tables convert it
            perUnit[word].push_back(row.grams / row.amount);
        }
        for (const auto& [word, grams] : perUnit) {
            if (record.IsUnique == -1 && EqualIgnoringCase(own, word)) continue;  // stored as it is
            ReadIngredientLine line;
            line.quantity = 3;
            line.ownUnit = word;
            line.name = "food";
            const LinePlan plan =
                PlanLine(line, std::optional<std::string>(Trimmed(record.Name)), table, KnownWeights(nullptr, s_foods));
            SCOPED_TRACE(food.id + " 3 " + word);
            ASSERT_EQ(plan.state, LineState::Ready) << plan.problem;
            if (plan.converted.empty()) {  // the own unit's plural ("pieces" of "piece")
                EXPECT_TRUE(EqualIgnoringCase(plan.measure, own)) << plan.measure;
                continue;
            }
            ASSERT_TRUE(plan.grams > 0);
            // A row of the food, by its grams ÷ its amount × 3; the row of that unit
            // when no other unit of the food is the same word in another number
            // ("half" and "halves", "cracker" and "crackers").
            const bool ofARow = std::any_of(food.weights.begin(), food.weights.end(), [&](const HouseholdWeight& r) {
                return r.amount > 0 && std::abs(r.grams / r.amount * 3 - plan.grams) < 1e-6;
            });
            EXPECT_TRUE(ofARow) << plan.grams;
            const bool alone = std::none_of(perUnit.begin(), perUnit.end(), [&](const auto& other) {
                return other.first != word && other.first.compare(0, 3, word, 0, 3) == 0;
            });
            if (grams.size() == 1 && alone) {
                EXPECT_NEAR(plan.grams, grams[0] * 3, 1e-6);
            }
            const double inMeasure = plan.grams * ConvertMeasure("g", plan.measure);
            ASSERT_TRUE(plan.step);
            EXPECT_EQ(plan.step->value, NearestStoredStep(inMeasure)->value);
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000u);  // the table's counted weights, not a handful
}

#include "text/food_finder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foods/usda_foods.h"
#include "store/text.h"
#include "support/records.h"
#include "text/line_planner.h"

namespace quillamet {
namespace {

const std::filesystem::path kBundled = std::filesystem::path(QUILLAMET_SOURCE_DIR) / "resources" / "usda";

// The bundled table, read once for the suite, with a word table of its own.
class EverydayWordsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_foods = BundledFoods::Read(kBundled).release();
        ASSERT_NE(s_foods, nullptr);
        const std::string words =
            "# a comment\n"
            "egg = 01123  # Egg, whole, raw, fresh\n"
            "butter = 01001  # Butter, salted\n"
            "unsalted butter | sweet butter = 01145\n"
            "milk = 01077\r\n"
            "lemon = 09150\n"
            "lemon juice = 09152\n"
            "rice | white rice = 20044\n"
            "chickpea | garbanzo bean = 16056\n"
            "ground beef = 23572\n"
            "bay leaf = 02004\n"
            "jalapeno = 11979\n"
            "confectioners' sugar = 19336\n"
            "half-and-half = 01049\n"
            "no number here\n"
            "gone = 99999\n";
        std::vector<std::size_t> bad;
        const std::vector<EverydayWord> read = ReadEverydayWords(words, &bad);
        EXPECT_EQ(bad, std::vector<std::size_t>{15});
        std::vector<std::string> unknown;
        s_foods->words = EverydayWords(read, s_foods->table, s_foods->named, &unknown);
        EXPECT_EQ(unknown, std::vector<std::string>{"gone"});
    }
    static void TearDownTestSuite() { delete s_foods; }

    static std::string Looked(std::string_view name, std::string_view hints = {}) {
        const auto food = s_foods->words.Lookup(name, hints);
        return food ? s_foods->table.foods[*food].id : "none";
    }

    static BundledFoods* s_foods;
};
BundledFoods* EverydayWordsTest::s_foods = nullptr;

// The line's words as written, their singular, and without words in front that leave
// the food the same; never a shorter food in place of another ("coconut milk" is not
// milk), and not a form the hints contradict.
TEST_F(EverydayWordsTest, ThePhraseALineNames) {
    struct Case {
        const char* name;
        const char* hints;
        const char* food;
    };
    const Case cases[] = {
        {"eggs", "", "01123"},
        {"large eggs", "", "01123"},
        {"Unsalted Butter", "", "01145"},
        {"sweet butter", "softened", "01145"},
        {"butter", "melted", "01001"},
        {"finely chopped fresh jalapeños", "", "11979"},
        {"bay leaves", "", "02004"},
        {"confectioners sugar", "", "19336"},
        {"Confectioners\xE2\x80\x99 sugar", "", "19336"},
        {"half and half", "", "01049"},
        {"lemon", "juiced", "09152"},         // "1 lemon, juiced"
        {"lemon", "zested", "09150"},
        {"coconut milk", "", "none"},         // not milk
        {"peanut butter", "", "none"},        // not butter
        {"cooked rice", "", "none"},          // the table's rice is raw
        {"rice", "cooked", "none"},
        {"chickpeas", "canned", "none"},      // a can: not the dry seeds
        {"ground beef", "85% lean", "none"},  // not the 80 % the table means
        {"ground beef", "", "23572"},
        {"", "", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.hints);
        EXPECT_EQ(Looked(c.name, c.hints), c.food);
    }
}

// The cook's own ingredient named as the line names it wins; the word table's food is
// found among the cook's ingredients by its import name, or offered from the food
// table, and then the line waits for the cook.
TEST_F(EverydayWordsTest, TheFoodOfALine) {
    const auto name = [](const char* number) {
        for (std::size_t i = 0; i < s_foods->table.foods.size(); ++i) {
            if (s_foods->table.foods[i].id == number) return s_foods->names[i];
        }
        return std::string();
    };
    const std::string salted = name("01001");
    const std::string milk = name("01077");
    ASSERT_FALSE(salted.empty());
    IngredientTable table;
    table.records = {testing::Record(salted, 1, "tbs", 14.2f, "g"), testing::Record(milk, 1, "cup", 244, "g"),
                     testing::Record("Butter, unsalted", 1, "tbs", 14.2f, "g"),
                     testing::Record("Egg", 1, "large", 50, "g", {}, true)};
    const FoodFinder finder({salted, milk, "Butter, unsalted", "Egg"}, s_foods);

    // The word table decides among the cook's two butters.
    const ReadIngredientLine butter = ReadLine("3 tbsp butter, melted");
    LineFood found = finder.Find(butter);
    EXPECT_EQ(found.match.best, salted);
    EXPECT_TRUE(found.match.decided);
    EXPECT_EQ(PlanLine(butter, found, table).state, LineState::Ready);

    // The cook's own "Egg" is the line's food; the table's egg is not asked for.
    found = finder.Find(ReadLine("2 egg"));
    EXPECT_EQ(found.match.best, "Egg");
    EXPECT_FALSE(found.bundled);

    // Unsalted butter: the cook's is stored under another name than the import's, so
    // the table's is offered, with the cook's butters as choices.
    const ReadIngredientLine unsalted = ReadLine("1/2 cup unsalted butter");
    found = finder.Find(unsalted);
    ASSERT_TRUE(found.bundled);
    EXPECT_TRUE(found.fromWords);
    EXPECT_EQ(s_foods->table.foods[*found.bundled].id, "01145");
    EXPECT_FALSE(found.match.best);
    const LinePlan plan = PlanLine(unsalted, found, table);
    EXPECT_EQ(plan.state, LineState::ChooseIngredient);
    EXPECT_EQ(plan.problem, "not in your ingredient list: take \"" + Cp1252ToUtf8(found.bundledName) +
                                "\" from the food table");
    EXPECT_FALSE(plan.candidates.empty());

    // Without the food table, the matcher alone.
    const FoodFinder alone({salted, milk}, nullptr);
    EXPECT_FALSE(alone.Find(unsalted).bundled);
}

// The table that comes with the program: every line read, every food one the bundled
// table imports, and the everyday words a cook means by them.
TEST(EverydayWordsFile, EveryPhraseNamesAFoodOfTheBundledTable) {
    const auto foods = BundledFoods::Read(kBundled);
    ASSERT_NE(foods, nullptr);
    std::ifstream file(kBundled / kEverydayWordsName, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::size_t> bad;
    const std::vector<EverydayWord> words = ReadEverydayWords(text, &bad);
    EXPECT_TRUE(bad.empty());
    EXPECT_GE(words.size(), 300u);
    std::vector<std::string> unknown;
    const EverydayWords table(words, foods->table, foods->named, &unknown);
    EXPECT_TRUE(unknown.empty()) << unknown.front();
    const std::pair<const char*, const char*> meant[] = {
        {"egg", "01123"},          {"butter", "01001"},         {"unsalted butter", "01145"},
        {"sugar", "19335"},        {"milk", "01077"},           {"rice", "20044"},
        {"cherry tomatoes", "11529"}, {"flour", "20081"},       {"all-purpose flour", "20081"},
        {"eggs", "01123"},         {"large eggs", "01123"},     {"uncooked white rice", "20044"},
    };
    for (const auto& [words, number] : meant) {
        SCOPED_TRACE(words);
        const auto food = foods->words.Lookup(words, {});
        ASSERT_TRUE(food.has_value());
        EXPECT_EQ(foods->table.foods[*food].id, number);
    }
    // Chicken broth is the broth, not a chicken canned without it.
    const auto broth = foods->words.Lookup("chicken broth", {});
    ASSERT_TRUE(broth.has_value());
    EXPECT_EQ(foods->table.foods[*broth].description.find("no broth"), std::string::npos);
    EXPECT_NE(foods->table.foods[*broth].description.find("broth"), std::string::npos);
}

// Starter foods bear short names of their own ("Chickpeas, canned"); one stored under
// the name an earlier version gave it is the same food to the import, the finder and
// the weights.
TEST_F(EverydayWordsTest, AStarterFoodIsKnownByItsFormerNameToo) {
    std::size_t food = 0;
    while (s_foods->table.foods[food].id != "16058") ++food;
    const usda::FoodName& named = s_foods->named[food];
    EXPECT_EQ(named.name, "Chickpeas, canned");
    ASSERT_FALSE(named.formerName.empty());
    EXPECT_EQ(named.formerName.find("canned"), std::string::npos) << named.formerName;  // what the cut hid

    IngredientTable stored;
    stored.records.push_back(usda::ToIngredientRecord(s_foods->table.foods[food], named.formerName));
    const usda::ImportPlan skip = usda::PlanImport(stored, s_foods->table, s_foods->named, {food}, usda::ClashRule::Skip);
    EXPECT_TRUE(skip.added.empty());
    EXPECT_EQ(skip.skipped, std::vector<std::string>{"Chickpeas, canned"});
    const usda::ImportPlan replace =
        usda::PlanImport(stored, s_foods->table, s_foods->named, {food}, usda::ClashRule::Replace);
    ASSERT_EQ(replace.replaced.size(), 1u);
    EXPECT_EQ(Trimmed(replace.replaced[0].second.Name), named.formerName);  // the stored name stays

    EverydayWords words(ReadEverydayWords("chickpeas = 16058\n"), s_foods->table, s_foods->named);
    std::swap(words, s_foods->words);
    const FoodFinder finder({named.formerName}, s_foods);
    const LineFood found = finder.Find(ReadLine("1 (15 oz) can chickpeas"));
    std::swap(words, s_foods->words);
    EXPECT_EQ(found.match.best, named.formerName);
    EXPECT_TRUE(found.match.decided);
    const auto* weights = s_foods->WeightsOf(stored.records[0]);
    ASSERT_NE(weights, nullptr);
    EXPECT_EQ(*weights, s_foods->table.foods[food].weights);
}

}  // namespace
}  // namespace quillamet

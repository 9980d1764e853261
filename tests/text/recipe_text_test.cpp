#include "text/line_planner.h"
#include "text/recipe_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "foods/starter_foods.h"
#include "foods/usda_foods.h"
#include "store/text.h"
#include "support/records.h"

namespace quillamet {
namespace {

const std::string kRecipes = std::string(QUILLAMET_SOURCE_DIR) + "/tests/text/data/recipes/";

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}


std::vector<std::string> Columns(const std::string& row) {
    std::vector<std::string> columns;
    std::stringstream stream(row);
    std::string column;
    while (std::getline(stream, column, '\t')) columns.push_back(column);
    while (columns.size() < 7) columns.emplace_back();
    return columns;
}

// A MealMaster file of one column and one of two, and a saved web page holding a
// schema.org Recipe: title, servings, sub-headings and lines in order, each line read.
TEST(ReadRecipeText, MealMasterOneAndTwoColumnsAndAWebPage) {
    std::ifstream expected(kRecipes + "expected.tsv");
    ASSERT_TRUE(expected);
    std::map<std::string, std::vector<std::vector<std::string>>> rows;
    std::string row;
    while (std::getline(expected, row)) {
        if (row.empty() || row[0] == '#') continue;
        const auto columns = Columns(row);
        rows[columns[0]].push_back(columns);
    }
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& [file, wanted] : rows) {
        SCOPED_TRACE(file);
        const TextRecipe recipe = ReadRecipeText(FileText(kRecipes + file));
        std::size_t line = 0;
        for (const auto& w : wanted) {
            if (w[1] == "title") {
                EXPECT_EQ(recipe.title, w[3]);
            } else if (w[1] == "servings") {
                EXPECT_EQ(recipe.servingsText, w[3]);
                EXPECT_TRUE(recipe.servings.has_value());
            } else {
                ASSERT_LT(line, recipe.lines.size()) << w[3];
                const TextRecipeLine& got = recipe.lines[line++];
                EXPECT_EQ(got.heading, w[1] == "heading") << w[3];
                EXPECT_EQ(Squeezed(got.text), Squeezed(w[3]));
                if (w[1] == "ingredient") {
                    if (w[4].empty()) {
                        EXPECT_FALSE(got.read().quantity.has_value()) << w[3];
                    } else {
                        ASSERT_TRUE(got.read().quantity.has_value()) << w[3];
                        EXPECT_NEAR(*got.read().quantity, std::stod(w[4]), 0.002) << w[3];
                    }
                    EXPECT_EQ(got.read().measure.empty() ? got.read().ownUnit : got.read().measure, w[5]) << w[3];
                    EXPECT_EQ(FoldCase(got.read().name), FoldCase(w[6])) << w[3];
                }
            }
        }
        EXPECT_EQ(line, recipe.lines.size());
        EXPECT_FALSE(recipe.directions.empty());
    }
}

// A saved page's yield in each form schema.org allows: a number, a text, a list, a
// QuantitativeValue; a yield of 1.5 loaves is 1.5, which the spinner then holds as
// its nearest position.
TEST(ReadRecipeText, EveryFormOfAWebPagesYield) {
    const struct {
        const char* yield;
        double servings;
        const char* text;
    } cases[] = {
        {"6", 6, "6"},
        {"\"Serves 8\"", 8, "Serves 8"},
        {"[\"4\", \"4 bowls\"]", 4, "4"},
        {"{\"@type\": \"QuantitativeValue\", \"value\": \"12\"}", 12, "12"},
        {"{\"@type\": \"QuantitativeValue\", \"value\": 3}", 3, "3"},
        {"\"1.5 loaves\"", 1.5, "1.5 loaves"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yield);
        const TextRecipe recipe = ReadRecipeText(
            std::string("<script type=\"application/ld+json\">{\"@type\": \"Recipe\", \"name\": \"Bread\", "
                        "\"recipeYield\": ") +
            c.yield + ", \"recipeIngredient\": [\"1 cup milk\"]}</script>");
        ASSERT_TRUE(recipe.servings.has_value());
        EXPECT_EQ(*recipe.servings, c.servings);
        EXPECT_EQ(recipe.servingsText, c.text);
        EXPECT_TRUE(ServingsPositionFor(recipe).has_value());
    }
}

// A file that is no text is told apart before anything is read from it; text with a
// stray control character or Windows-1252 letters is text.
TEST(NotText, PicturesAndProgramsAreNoRecipes) {
    EXPECT_TRUE(NotText(std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)).has_value());
    EXPECT_TRUE(NotText(std::string(40, '\x01') + "1 cup flour").has_value());
    EXPECT_FALSE(NotText("Scones\n\n2 cups flour\r\n\x0C\t1 tsp salt\n1\xBD cups milk\n").has_value());
    EXPECT_FALSE(NotText("").has_value());
}

// A title keeps its letters: those Windows-1252 lacks are written plainly, those it
// holds stay; a title of nothing it can hold gives none.
TEST(StoredTitle, LettersTheRecipeFileLacksAreWrittenPlainly) {
    EXPECT_EQ(StoredTitle("\xC4\x8C" "evapi with \xC5\x82osos"), "Cevapi with losos");      // Č, ł
    EXPECT_EQ(StoredTitle("Cr\xC3\xA8me \xC5\xA0umava \xC4\xB3s"), "Cr\xE8me \x8Aumava ijs");  // è, Š held; ĳ
    EXPECT_EQ(StoredTitle("\xE5\x8C\x85\xE5\xAD\x90"), std::nullopt);  // no Latin letters to fall back on
    bool plain = true;
    EXPECT_EQ(PlainLetters("Plain cake", &plain), "Plain cake");
    EXPECT_FALSE(plain);
}

// JSON's \u escapes in a saved page: a surrogate pair is one character; a lone half
// reads as U+FFFD and the character after it stays.
TEST(ReadRecipeText, JsonEscapesOfAWebPage) {
    const TextRecipe recipe = ReadRecipeText(
        "<html><script type=\"application/ld+json\">{\"@type\": \"Recipe\", "
        "\"name\": \"Tea \\uD83C\\uDF75 \\uD800\\u0041 \\uDC00B\", \"recipeIngredient\": [\"1 cup milk\"], "
        "\"recipeInstructions\": \"Stir.\"}</script></html>");
    EXPECT_EQ(recipe.format, "web page");
    EXPECT_EQ(recipe.title, "Tea \xF0\x9F\x8D\xB5 \xEF\xBF\xBD" "A \xEF\xBF\xBD" "B");
    ASSERT_EQ(recipe.lines.size(), 1u);
}

TEST(ReadRecipeText, PlainTextWithSectionsAndHeadings) {
    const TextRecipe recipe = ReadRecipeText(
        "Grandma's Scones\n\nMakes 12\n\nIngredients\n2 cups flour\n1 tbsp baking powder\n"
        "For the glaze:\n1 cup powdered sugar\nSalt to taste\n\nMethod\nMix. Bake at 220 C.\nGlaze.\n");
    EXPECT_EQ(recipe.format, "text");
    EXPECT_EQ(recipe.title, "Grandma's Scones");
    EXPECT_EQ(recipe.servingsText, "Makes 12");
    EXPECT_EQ(*recipe.servings, 12);
    ASSERT_EQ(recipe.lines.size(), 5u);
    EXPECT_TRUE(recipe.lines[2].heading);
    EXPECT_EQ(recipe.lines[2].text, "For the glaze");
    EXPECT_EQ(recipe.lines[4].read().name, "Salt");
    EXPECT_EQ(recipe.directions, "Mix. Bake at 220 C.\nGlaze.");
    EXPECT_EQ(ServingsPositionFor(recipe), 21);  // 12 servings
    // A title that begins with a number; a yield inside the list; fractions in the
    // directions as a cook types them.
    const TextRecipe fudge =
        ReadRecipeText("5-Minute Fudge\n\n2 cups sugar\nYield: 24 pieces\n1 cup milk\n\nAdd \xE2\x85\x93 of the milk.\n");
    EXPECT_EQ(fudge.title, "5-Minute Fudge");
    EXPECT_EQ(fudge.lines.size(), 2u);
    EXPECT_EQ(fudge.servingsText, "24 pieces");
    EXPECT_EQ(fudge.directions, "Add 1/3 of the milk.");
    // MealMaster headings that begin with M keep their letters.
    const TextRecipe marinade = ReadRecipeText(
        "MMMMM----- Recipe via Meal-Master (tm) v8.05\n\n      Title: Kebabs\n   Servings: 4\n\n"
        "      1    lb beef\nMMMMM--------------------------MARINADE------------------------------\n"
        "      2    T  oil\n\n  Grill.\n\nMMMMM\n");
    ASSERT_EQ(marinade.lines.size(), 3u);
    // Two columns with the second at the 42nd character, as MealMaster writes them:
    // both halves are lines, none merged into the other's name.
    const TextRecipe twoColumns = ReadRecipeText(
        "MMMMM----- Recipe via Meal-Master (tm) v8.05\n\n      Title: Rub\n   Servings: 4\n\n"
        "    1/4 c  Sugar                           1 1/2 ts Paprika\n"
        "      1 ts Salt                                1 ds Cayenne\n"
        "      2 T  Oil\n\n  Mix.\n\nMMMMM\n");
    ASSERT_EQ(twoColumns.lines.size(), 5u);
    const std::pair<const char*, double> halves[] = {
        {"Sugar", 0.25}, {"Paprika", 1.5}, {"Salt", 1}, {"Cayenne", 1}, {"Oil", 2}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(twoColumns.lines[i].read().name, halves[i].first);
        EXPECT_EQ(twoColumns.lines[i].read().quantity, halves[i].second);
    }
    EXPECT_TRUE(marinade.lines[1].heading);
    EXPECT_EQ(marinade.lines[1].text, "MARINADE");
    EXPECT_FALSE(ServingsPositionFor(ReadRecipeText("Big\nServes " + std::string(400, '9') + "\n1 cup flour\n")));
    TextRecipe many;
    many.servings = 5000;
    EXPECT_FALSE(ServingsPositionFor(many).has_value());  // beyond the spinner: the cook sets them
}

// The best stored name: every word first, then the most words; among those, whole
// words, a name that begins with one, then the shorter name.
TEST(IngredientMatcher, AllWordsThenMostThenShorter) {
    const IngredientMatcher matcher({"Butter, salted", "Butter, unsalted", "Cheese, ricotta, whole milk",
                                     "Egg, whole, raw", "Eggplant, raw", "Flour", "Milk, whole, 3.25% milkfat",
                                     "Wheat flour, white, all-purpose", "Peanut butter", "Tomatoes, canned"});
    EXPECT_EQ(matcher.Best("milk"), "Milk, whole, 3.25% milkfat");   // not the ricotta, though shorter
    EXPECT_EQ(matcher.Best("egg"), "Egg, whole, raw");               // a whole word, not "Eggplant"
    EXPECT_EQ(matcher.Best("butter"), "Butter, salted");             // begins with it: not "Peanut butter"
    EXPECT_EQ(matcher.Best("all-purpose flour"), "Wheat flour, white, all-purpose");
    EXPECT_EQ(matcher.Best("flour"), "Flour");
    EXPECT_EQ(matcher.Best("unsalted butter"), "Butter, unsalted");
    EXPECT_EQ(matcher.Best("eggs"), "Egg, whole, raw");               // the singular found
    EXPECT_EQ(matcher.Best("diced tomatoes"), "Tomatoes, canned");    // the most words held
    EXPECT_EQ(matcher.Best("crème fraîche"), std::nullopt);
}

// The matcher keeps its answers between lines, standing a word no name holds for what
// it is; an answer kept for one line must never serve another that ranks the names
// otherwise. Each pair is asked in both orders, on a matcher of its own.
TEST(IngredientMatcher, AnAnswerKeptServesOnlyLinesThatRankAlike) {
    // Names with nothing in a part, as a food table's refused foods leave, are held too.
    const std::vector<std::string> names{"Cherries, sour, raw", "Cream, sour, raw", "Egg, whole, raw", "Egg, yolk, raw",
                                         "Pie, apple", "Pies, fried", "", "  ", ", raw"};
    struct Case {
        const char* line;
        const char* best;  // "" for none
        bool decided;
    };
    // "cherry" is in no name, but "Cherries" is its plural heading a name; "large" is
    // in none and leaves the egg an egg, where "qqqq" is in none and may be anything.
    const std::pair<Case, Case> pairs[] = {
        {{"sour plum", "Cream, sour, raw", false}, {"sour cherry", "Cherries, sour, raw", false}},
        {{"large egg", "Egg, whole, raw", true}, {"qqqq egg", "Egg, whole, raw", false}},
        // "py" is looked for as "pies" too: the names found for that must be all that
        // "pies" itself finds, its singular's included.
        {{"py", "", false}, {"pies", "Pie, apple", false}},
    };
    for (const auto& [one, other] : pairs) {
        for (const bool swap : {false, true}) {
            const IngredientMatcher matcher(names);
            for (const Case& c : swap ? std::vector<Case>{other, one} : std::vector<Case>{one, other}) {
                SCOPED_TRACE(c.line);
                const IngredientMatch match = matcher.Find(c.line);
                EXPECT_EQ(match.best.value_or(""), c.best);  // "": none
                EXPECT_EQ(match.decided, c.decided);
            }
        }
    }
}

// Everyday lines against the starter foods a new cook is offered: the food a cook
// means, not the one sharing the most letters (the yolk for "eggs", condensed milk
// for "milk", rice flour for "white rice").
TEST(IngredientMatcher, TheFoodACookMeansAmongTheStarterFoods) {
    const std::filesystem::path folder = std::filesystem::path(QUILLAMET_SOURCE_DIR) / "resources" / "usda";
    usda::FoodTable table;
    ASSERT_TRUE(usda::ReadFoodFolder(folder, table).ok());
    const std::vector<usda::FoodName> named = usda::NameFoods(table);
    std::vector<std::string> names;
    for (const std::size_t food : usda::StarterFoods(table, usda::ReadStarterList(FileText((folder / "starter-foods.txt").string())))) {
        if (named[food].refusal.empty()) names.push_back(named[food].name);
    }
    std::sort(names.begin(), names.end());
    const IngredientMatcher matcher(names);
    const std::pair<const char*, const char*> cases[] = {
        {"milk", "Milk, whole,"},          {"whole milk", "Milk, whole,"},
        {"evaporated milk", "Milk, canned, evaporated"},
        {"eggs", "Egg, whole,"},           {"egg yolks", "Egg, yolk,"},
        {"sugar", "Sugars, granulated"},   {"brown sugar", "Sugars, brown"},
        {"powdered sugar", "Sugars, powdered"},
        {"baking powder", "Baking powder, double-acting"},
        {"lemon", "Lemons, raw"},          {"lemon juice", "Lemon juice, raw"},
    };
    for (const auto& [line, food] : cases) {
        SCOPED_TRACE(line);
        const IngredientMatch match = matcher.Find(line);
        ASSERT_TRUE(match.best.has_value());
        EXPECT_EQ(match.best->rfind(food, 0), 0u) << *match.best;
        EXPECT_TRUE(match.decided);
    }
    // Words beside the name choose the form: a comment, a can.
    const std::pair<const char*, const char*> hinted[] = {
        {"1 lb ground beef (85% lean)", "Beef, ground, 85% lean"},
        {"1 lemon, juiced", "Lemon juice, raw"},
    };
    for (const auto& [text, food] : hinted) {
        SCOPED_TRACE(text);
        const ReadIngredientLine line = ReadLine(text);
        const IngredientMatch match = matcher.Find(line.name, 5, MatchHints(line));
        ASSERT_TRUE(match.best.has_value());
        EXPECT_EQ(match.best->rfind(food, 0), 0u) << *match.best;
    }
    // White rice is rice, not rice flour, whether or not the grain is asked.
    EXPECT_EQ(matcher.Find("white rice").best.value_or("").rfind("Rice, white,", 0), 0u);
    // A can means the canned food, which the starter set's short name now says.
    const IngredientMatcher tins({"Tomatoes, red, ripe, canned", "Tomatoes, red, ripe, raw"});
    const ReadIngredientLine can = ReadLine("1 (14 oz) can tomatoes, drained");
    EXPECT_EQ(tins.Find(can.name, 5, MatchHints(can)).best, "Tomatoes, red, ripe, canned");
    const ReadIngredientLine chickpeas = ReadLine("2 (15 oz) cans chickpeas");
    const IngredientMatch canned = matcher.Find(chickpeas.name, 5, MatchHints(chickpeas));
    EXPECT_EQ(canned.best, "Chickpeas, canned");
    // In doubt, the cook is asked: salted or unsalted butter; which flour (the wheat
    // flours among the few offered).
    for (const char* doubtful : {"butter", "flour"}) {
        SCOPED_TRACE(doubtful);
        const IngredientMatch match = matcher.Find(doubtful);
        EXPECT_FALSE(match.decided) << match.best.value_or("");
        EXPECT_GE(match.candidates.size(), 2u);
    }
    const std::vector<std::string> flours = matcher.Find("flour", 10).candidates;
    EXPECT_TRUE(std::any_of(flours.begin(), flours.end(),
                            [](const std::string& name) { return name.rfind("Wheat flour, all-purpose", 0) == 0; }));
    // A food of the cook's own named as the line names it decides at once.
    EXPECT_TRUE(IngredientMatcher({"Butter, salted", "Butter"}).Find("butter").decided);
}

// A line whose food the matcher is not sure of waits for the cook, with the
// candidates, whatever else is ready about it.
TEST(PlanLine, AFoodInDoubtIsCheckedFirst) {
    IngredientTable table;
    table.records = {testing::Record("Butter, salted", 1, "tbs", 14, "g"),
                     testing::Record("Butter, without salt", 1, "tbs", 14, "g")};
    const IngredientMatcher matcher({"Butter, salted", "Butter, without salt"});
    const LinePlan plan = PlanLine(ReadLine("2 tbsp butter"), matcher.Find("butter"), table);
    EXPECT_EQ(plan.state, LineState::CheckFood);
    EXPECT_EQ(LineStateText(plan.state), "check the food");
    EXPECT_EQ(plan.candidates, (std::vector<std::string>{"Butter, salted", "Butter, without salt"}));
    EXPECT_TRUE(LineTexts(plan).stored.empty());  // nothing goes into the recipe yet
    // The cook's choice decides.
    EXPECT_EQ(PlanLine(ReadLine("2 tbsp butter"), std::string("Butter, without salt"), table).state, LineState::Ready);
}

// Each state a line can be in, and the texts a ready line gives the recipe file.
TEST(PlanLine, StatesAndTheStoredLine) {
    IngredientTable table;
    table.records = {testing::Record("Flour", 1, "cup", 125, "g"), testing::Record("Milk", 1, "cup", 0, ""),
                     testing::Record("Egg", 1, "large", 50, "g", {}, true),
                     testing::Record("Saffron", 1, "pinch\xAE", 0, "", {}, true)};  // an older file's unit
    struct Case {
        const char* line;
        std::optional<std::string> ingredient;
        LineState state;
        const char* stored;  // the line as the recipe file would hold it, when ready
    };
    const Case cases[] = {
        {"1 1/2 cups flour", "Flour", LineState::Ready, "\xCE" "Flour\xCF\xBC" "1 1/2\xCA" "cup\x90"},
        {"250 g flour", "Flour", LineState::Ready, "\xCE" "Flour\xCF\xBC" "250\xCAg\x90"},
        {"0.3 cup milk", "Milk", LineState::Ready, "\xCEMilk\xCF\xD0" "0.3\xCA" "cup\x90"},  // a tenth, as typed
        {"2 large eggs", "Egg", LineState::Ready, "\xCE" "Egg\xCF\xBC" "2\xCAlarge\x90"},
        {"100 g milk", "Milk", LineState::MeasureNotPossible, nullptr},  // weight for a volume-only food
        {"2 pinches milk", "Milk", LineState::MeasureNotPossible, nullptr},
        {"1 saffron", "Saffron", LineState::NotReady, nullptr},  // its unit holds a mark of the recipe file
        {"milk", "Milk", LineState::QuantityNeeded, nullptr},
        {"2000 cups flour", "Flour", LineState::QuantityTooLarge, nullptr},
        {"1 cup stardust", std::nullopt, LineState::ChooseIngredient, nullptr},
        // What is written goes nowhere: a mark of the recipe file, a character it cannot
        // hold, vulgar fractions in the quantity and in a comment.
        {"1 cup flour \xC2\xAE", "Flour", LineState::Ready, "\xCE" "Flour\xCF\xBC" "1\xCA" "cup\x90"},
        {"1 cup \xE2\x98\x83 flour", "Flour", LineState::Ready, "\xCE" "Flour\xCF\xBC" "1\xCA" "cup\x90"},
        {"\xC2\xBC cup milk", "Milk", LineState::Ready, "\xCEMilk\xCF\xBC" "1/4\xCA" "cup\x90"},
        {"2\xE2\x85\x93 cups flour, cut in \xC2\xBD-inch bits", "Flour", LineState::Ready,
         "\xCE" "Flour\xCF\xBC" "2 1/3\xCA" "cup\x90"},
        {"about 2 cups milk", "Milk", LineState::Ready, "\xCEMilk\xCF\xBC" "2\xCA" "cup\x90"},
        {"Approx. 1/2 cup milk", "Milk", LineState::Ready, "\xCEMilk\xCF\xBC" "1/2\xCA" "cup\x90"}
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const LinePlan plan = PlanLine(ReadLine(c.line), c.ingredient, table);
        EXPECT_EQ(plan.state, c.state) << plan.problem;
        // Only a ready line gives the recipe file a line, byte for byte as Add stores it.
        EXPECT_EQ(LineTexts(plan).stored, c.stored ? std::string(c.stored) : std::string());
    }
    const LinePlan flour = PlanLine(ReadLine("1 1/2 cups flour"), std::string("Flour"), table);
    EXPECT_EQ(LineTexts(flour).shown, "1 1/2  cup     Flour");
    const LinePlan eggs = PlanLine(ReadLine("2 large eggs"), std::string("Egg"), table);
    EXPECT_EQ(eggs.measure, "large");
}

}  // namespace
}  // namespace quillamet

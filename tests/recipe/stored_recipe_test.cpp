/*
 * Checks how a stored recipe entry becomes what the viewer shows. Each test builds an entry with
 * BuildRecipe, cuts it at the end-of-name mark through EntryText, and passes it with an ingredient
 * table to RecomputeStoredRecipe. The returned view is then compared field by field: shown and
 * stored lines, servings, directions, per-serving totals, panel texts and notices. Further tests
 * cover a missing ingredient, names that differ only in case, damaged or zero-valued text, and the
 * calories-as-entered mode. The last test covers RecipesLosingIngredient, which counts how many
 * recipes in a store would lose a line if one ingredient were gone.
 */
#include <gtest/gtest.h>

#include "recipe/stored_recipe.h"
#include "support/label_printing.h"
#include "support/records.h"
#include "store/recipe_format.h"
#include "store/recipes.h"

namespace quillamet {
namespace {

using testing::PancakeLines;
using testing::Record;
using testing::Values;

// Four records in the order flour, milk, eggs, maple syrup; the missing-ingredient test erases
// index 2 to drop the eggs.
IngredientTable PancakeIngredients() {
    IngredientTable table;
    table.records = {testing::Flour(), testing::Milk(), testing::Eggs(), testing::MapleSyrup()};
    return table;
}

// The Text of the recipe's entry: from the end-of-name mark to the end mark.
std::string EntryText(std::string_view servings, const std::vector<std::string>& lines,
                      std::string_view directions) {
    // The name is always Pancakes and is cut off, so only the text from the end-of-name mark
    // onward reaches RecomputeStoredRecipe.
    const std::string recipe = BuildRecipe("Pancakes", servings, lines, directions);
    return recipe.substr(recipe.find(mark::NameEnd));
}

TEST(RecomputeStoredRecipe, PancakesLineByLine) {
    const StoredRecipeView view = RecomputeStoredRecipe(EntryText("4", PancakeLines(), "Mix and fry."),
                                                        PancakeIngredients());
    ASSERT_FALSE(view.failure);
    EXPECT_EQ(view.servingsText, "4");
    EXPECT_EQ(view.servings, 4.0f);
    EXPECT_EQ(view.storedLines, PancakeLines());
    // The stored lines come back untouched while the shown lines are formatted; a spacer shows as
    // a single space and a sub-heading as its bare text.
    EXPECT_EQ(view.shownLines, (std::vector<std::string>{"1 1/2 cup   Flour", "1.5 cup   Milk", "2 large   Eggs", " ",
                                                         "Topping", "1/4 cup   Maple syrup"}));
    EXPECT_EQ(view.directions, "Mix and fry.");

    // Totals are per serving over the four servings, and the percentages below follow from them,
    // for example 52 fat calories out of 302 is 17.2%.
    const NutrientTotals expected{.calories = 302, .fatCalories = 52, .fat = 5.9f, .cholesterol = 102, .sodium = 76,
                                  .carbohydrate = 52.1f, .protein = 10.5f, .fiber = 1.1f, .saturatedFat = 2.7f};
    EXPECT_EQ(view.handover.totals, expected);
    EXPECT_EQ(view.handover.servings, 4.0f);

    // A recomputed stored recipe leaves the name label empty and states its servings in lbl1M.
    EXPECT_EQ(view.panel.lblName, "");
    EXPECT_EQ(view.panel.lbl1M, "makes 4 servings");
    EXPECT_EQ(view.panel.lbl2M, "");
    EXPECT_EQ(view.panel.values, ShowFacts(expected));
    EXPECT_EQ(view.panel.values.lblSFP, "14%");
    EXPECT_EQ(view.panel.additional.fat, "17.2% of calories from Fat");
    EXPECT_EQ(view.panel.additional.carbohydrate, "68.9% from Carbohydrates");
    EXPECT_EQ(view.panel.additional.protein, "13.9% from Protein");
    EXPECT_TRUE(view.notices.empty());
}

TEST(RecomputeStoredRecipe, StopsAtAMissingIngredientKeepingWhatCameBefore) {
    IngredientTable table = PancakeIngredients();
    table.records.erase(table.records.begin() + 2);  // Eggs deleted in the browser
    const StoredRecipeView view = RecomputeStoredRecipe(EntryText("4", PancakeLines(), "Mix and fry."), table);

    // Recomputation stops at the first line whose ingredient is not found, and the failure names
    // that ingredient and carries the message shown to the cook.
    ASSERT_TRUE(view.failure);
    EXPECT_EQ(view.failure->name, "Eggs");
    EXPECT_EQ(view.failure->message,
              "Unable to load this recipe.\r\nCould not find one of the ingrediants, (Eggs)\r\n"
              "To correct problem, delete this recipe and enter it again.");
    // Only flour and milk, the lines before the eggs, are shown and counted, giving 213 calories
    // and 39 mg sodium; the directions and the percentage texts stay empty.
    EXPECT_EQ(view.shownLines, (std::vector<std::string>{"1 1/2 cup   Flour", "1.5 cup   Milk"}));
    EXPECT_EQ(view.storedLines, PancakeLines());  // the recipe itself is unchanged
    EXPECT_EQ(view.handover.totals.calories, 213);
    EXPECT_EQ(view.panel.values.lblCals, "213");
    EXPECT_EQ(view.panel.values.lblSg, "39mg");
    EXPECT_EQ(view.directions, "");
    EXPECT_EQ(view.panel.additional, AdditionalInfo{});
}

TEST(RecomputeStoredRecipe, FailingFirstLineLeavesAnEmptyLabel) {
    const StoredRecipeView view =
        RecomputeStoredRecipe(EntryText("2", {IngredientLine("Gone", true, "1", "cup")}, ""), PancakeIngredients());
    // Here the failing line is the first, so nothing is shown and no figure is set, yet the
    // servings text still fills lbl1M.
    ASSERT_TRUE(view.failure);
    EXPECT_TRUE(view.shownLines.empty());
    EXPECT_EQ(view.panel.values, FactsTexts{});
    EXPECT_EQ(view.panel.lbl1M, "makes 2 servings");
}

TEST(RecomputeStoredRecipe, EggAndEggBothStored) {
    IngredientTable table;
    table.records = {Record("Egg", 1, "egg", 0, "", Values{.fat = 5}, true),
                     Record("egg", 1, "egg", 0, "", Values{.fat = 10}, true)};
    struct Case {
        const char* name;
        std::int32_t fatCalories;
        const char* shown;
    };
    // An exact match wins; otherwise the last match ignoring case.
    const Case cases[] = {{"Egg", 45, "2  egg"}, {"egg", 90, "2  egg"}, {"EGG", 90, "2  egg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two eggs over two servings is one egg per serving: the Egg record's 5 g fat gives 45 fat
        // calories and the egg record's 10 g gives 90. EGG matches neither exactly, so the last
        // case-insensitive match, egg, is used and also gives 90.
        const auto view = RecomputeStoredRecipe(EntryText("2", {IngredientLine(c.name, true, "2", "egg")}, ""), table);
        ASSERT_FALSE(view.failure);
        EXPECT_EQ(view.handover.totals.fatCalories, c.fatCalories);
        EXPECT_EQ(view.shownLines, std::vector<std::string>{c.shown});
    }
}

TEST(RecomputeStoredRecipe, OnlySubHeadingsShowAnEmptyLabelButTheDirections) {
    const auto view = RecomputeStoredRecipe(
        EntryText("1", {SubHeadingLine("Base"), SpacerLine(), SubHeadingLine("Top")}, "Line one\r\nLine two"),
        PancakeIngredients());
    // Sub-headings and spacers add no nutrients, so the label is empty, but the lines and the
    // directions, CRLF break included, still come back.
    ASSERT_FALSE(view.failure);
    EXPECT_EQ(view.shownLines, (std::vector<std::string>{"Base", " ", "Top"}));
    EXPECT_EQ(view.panel.values, FactsTexts{});
    EXPECT_EQ(view.panel.additional, AdditionalInfo{});
    EXPECT_EQ(view.directions, "Line one\r\nLine two");
}

TEST(RecomputeStoredRecipe, DamagedTextNeitherHangsNorFails) {
    const IngredientTable table = PancakeIngredients();
    // Servings that read as 0: the lines are listed, nothing is divided by 0.
    const auto zero = RecomputeStoredRecipe(EntryText("none", {IngredientLine("Milk", false, "1", "cup")}, ""), table);
    EXPECT_EQ(zero.servings, 0.0f);
    EXPECT_EQ(zero.shownLines, std::vector<std::string>{"1 cup   Milk"});
    EXPECT_EQ(zero.handover.totals, NutrientTotals{});
    EXPECT_EQ(zero.panel.values, FactsTexts{});  // no figures rather than a label of zeros
    EXPECT_EQ(zero.panel.additional, AdditionalInfo{});
    // One notice, quoting the servings text as it was read, so the cook can see which value was
    // not understood.
    ASSERT_EQ(zero.notices.size(), 1u);
    EXPECT_NE(zero.notices[0].find("\"none\""), std::string::npos);

    // A quantity that reads as 0 adds nothing, and says so.
    const auto noQuantity = RecomputeStoredRecipe(
        EntryText("2", {IngredientLine("Milk", false, "x", "cup"), IngredientLine("Milk", false, "1", "cup")}, ""),
        table);
    EXPECT_EQ(noQuantity.shownLines.size(), 2u);
    ASSERT_EQ(noQuantity.notices.size(), 1u);
    EXPECT_NE(noQuantity.notices[0].find("\"x\""), std::string::npos);
    // The x line is still listed but adds nothing: one cup of milk gives 72 fat calories at one
    // serving (see below), so 36 here over two servings.
    EXPECT_EQ(noQuantity.handover.totals.fatCalories, 36);

    // A line without its marks is left out and reported; a last line without its
    // line end and a text without the end of the lines are still read.
    std::string text;
    text += mark::NameEnd;
    text += "1";
    text += mark::ServingsEnd;
    // Written by hand so the marks can be left out: the broken line is followed by a Milk line
    // that has no line end, and no end-of-lines mark follows.
    text += "\xCE" "Broken line\x90";
    text += "\xCE" "Milk\xCF\xD0" "1\xCA" "cup";
    const auto damaged = RecomputeStoredRecipe(text, table);
    ASSERT_FALSE(damaged.failure);
    EXPECT_EQ(damaged.shownLines, std::vector<std::string>{"1 cup   Milk"});
    EXPECT_EQ(damaged.notices.size(), 1u);
    // Only the Milk line is read, giving 72 fat calories for one cup at one serving.
    EXPECT_EQ(damaged.handover.totals.fatCalories, 72);
    EXPECT_EQ(damaged.directions, "");

    // Many damaged lines are told once, with their count.
    std::string many;
    many += mark::NameEnd;
    many += "1";
    many += mark::ServingsEnd;
    // A thousand identical damaged lines, so the test shows the notices do not grow with the
    // number of lines.
    for (int i = 0; i < 1000; ++i) many += "\xCE" "Broken line\x90";
    const auto manyDamaged = RecomputeStoredRecipe(many, table);
    ASSERT_EQ(manyDamaged.notices.size(), 1u);
    EXPECT_NE(manyDamaged.notices[0].find("1000 damaged lines"), std::string::npos);

    // An empty text is accepted and shows no lines.
    EXPECT_TRUE(RecomputeStoredRecipe("", table).shownLines.empty());
}

// Every recipe gets servings 2 and the directions Mix.; if the index fails to build, the calling
// test reports it.
RecipeStore StoreOf(const std::vector<std::pair<std::string, std::vector<std::string>>>& recipes) {
    RecipeStore store;
    for (const auto& [name, lines] : recipes) store.RecipeText += BuildRecipe(name, "2", lines, "Mix.");
    EXPECT_TRUE(BuildRecipeIndex(store));
    return store;
}

// Asked for, a recipe's calories are the entered calories of its lines, each scaled
// by its quantity and divided by the servings, and rounded as the label rounds (halves
// to even); every other text is the derived label's, and the note says so.
TEST(RecomputeStoredRecipe, CaloriesAsEnteredOnRequest) {
    IngredientTable table;
    // The entered calories are 455 a cup of flour and 125 a glass of wine, as the entered column
    // shows. Derived calories come from fat, carbohydrate and protein, as the vodka test below
    // shows, so they differ.
    table.records = {testing::FlourAt455(), testing::RedWine()};
    const std::string flour = IngredientLine("Flour", true, "1", "cup");
    const std::string wine = IngredientLine("Red wine", true, "1", "glass");
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* servings;
        const char* derived;
        const char* entered;
    };
    // For the last case, (455 + 125) / 2 = 290; the sub-heading between the two lines adds
    // nothing.
    const Case cases[] = {
        {"flour", {flour}, "1", "444", "455"},
        {"wine", {wine}, "1", "26", "125"},
        {"half a cup of flour: 227.5 up to the even 228", {IngredientLine("Flour", true, "1/2", "cup")}, "1", "221",
         "228"},
        {"a glass for two: 62.5 down to the even 62", {wine}, "2", "13", "62"},
        {"both for two, with a sub-heading between", {flour, SubHeadingLine("Glaze"), wine}, "2", "235", "290"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = EntryText(c.servings, c.lines, "Bake.");
        const StoredRecipeView derived = RecomputeStoredRecipe(text, table);
        const StoredRecipeView entered = RecomputeStoredRecipe(text, table, CaloriesMode::Entered);
        EXPECT_EQ(derived.panel.values.lblCals, c.derived);
        EXPECT_EQ(entered.panel.values.lblCals, c.entered);
        // Entered mode changes only the calories text and adds its note; every other panel field
        // must equal the derived panel's.
        PanelTexts onlyCalories = derived.panel;
        onlyCalories.values.lblCals = c.entered;
        onlyCalories.additional.calories = "Calories as entered";
        EXPECT_EQ(entered.panel, onlyCalories);
        EXPECT_EQ(derived.panel.additional.calories, "");
    }
}

// A drink whose parts give nothing: worked out, it has no calories and no shares;
// entered, it has its calories and shares of 0.
TEST(RecomputeStoredRecipe, EnteredCaloriesWithoutFatCarbohydrateOrProtein) {
    IngredientTable table;
    // 64 calories a shot and no fat, carbohydrate or protein: derived calories are 0, while
    // entered calories are 2 × 64 = 128 with every share at 0%.
    table.records = {Record("Vodka", 1, "shot", 0, "", Values{.calories = 64}, true)};
    const std::string text = EntryText("1", {IngredientLine("Vodka", true, "2", "shot")}, "");
    const StoredRecipeView derived = RecomputeStoredRecipe(text, table);
    EXPECT_EQ(derived.panel.values.lblCals, "0");
    EXPECT_EQ(derived.panel.additional, AdditionalInfo{});
    const StoredRecipeView entered = RecomputeStoredRecipe(text, table, CaloriesMode::Entered);
    EXPECT_EQ(entered.panel.values.lblCals, "128");
    EXPECT_EQ(entered.panel.additional, (AdditionalInfo{"0% of calories from Fat", "0% from Carbohydrates",
                                                        "0% from Protein", "Calories as entered"}));
}

TEST(RecipesLosingIngredient, CountsRecipesWhoseLinesWouldFindNothing) {
    // Built to separate the rules: Bread names flour twice in different cases, Syrup cake has a
    // sub-heading reading Flour, and Omelette uses eggs and milk.
    const RecipeStore store = StoreOf({
        {"Pancakes", PancakeLines()},
        {"Bread", {IngredientLine("flour", true, "3", "cup"), IngredientLine("Flour", true, "1", "cup")}},
        {"Syrup cake", {SubHeadingLine("Flour"), IngredientLine("Maple syrup", true, "1", "cup")}},
        {"Omelette", {IngredientLine("Eggs", true, "3", "large"), IngredientLine("Milk", false, "0.5", "cup")}},
    });
    ASSERT_EQ(store.RecipeIndex.size(), 4u);
    // Names come back in line order and as written, with no folding and no merging of case twins.
    EXPECT_EQ(RecipeIngredientNames(store.RecipeIndex[1].Text), (std::vector<std::string>{"flour", "Flour"}));

    const IngredientTable table = PancakeIngredients();
    struct Case {
        const char* name;
        std::size_t recipes;
    };
    // A line names its ingredient in any letter case and counts once per recipe; a
    // sub-heading that reads like a name does not count.
    const Case cases[] = {{"Flour", 2}, {"Milk", 2}, {"Eggs", 2}, {"Maple syrup", 2}, {"Salt", 0}};
    // Flour counts Pancakes and Bread (once, though Bread names it twice) but not Syrup cake; Milk
    // and Eggs count Pancakes and Omelette; Maple syrup counts Pancakes and Syrup cake.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecipesLosingIngredient(store, table, c.name), c.recipes);
    }

    // A stored twin that differs only in case keeps the recipes showing.
    IngredientTable twins = table;
    // With FLOUR stored as well, the lines still find a record ignoring case when Flour is
    // removed, so no recipe loses a line.
    twins.records.push_back(Record("FLOUR", 1, "cup", 0, ""));
    EXPECT_EQ(RecipesLosingIngredient(store, twins, "Flour"), 0u);
    // An empty store has no recipes to lose.
    EXPECT_EQ(RecipesLosingIngredient(RecipeStore{}, table, "Flour"), 0u);
}

}  // namespace
}  // namespace quillamet

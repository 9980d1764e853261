#include <gtest/gtest.h>

#include "nutrition/recipe_draft.h"
#include "nutrition/stored_recipe.h"
#include "store/recipe_format.h"
#include "store/recipes.h"
#include "support/records.h"

namespace quillamet {
namespace {

using testing::Record;
using testing::Values;

IngredientTable Pantry() {
    IngredientTable table;
    table.records = {
        Record("Flour", 1, "cup", 125, "g", Values{.fat = 1.2f, .carb = 95.4f, .protein = 12.9f}),
        Record("Sugar", 1, "cup", 200, "g", Values{.carb = 199.8f}),
    };
    return table;
}

void Add(RecipeDraft& draft, const char* name, const char* quantity, const char* measure) {
    draft.lines().Add(AnalyserShownLine(name, quantity, measure), IngredientLine(name, true, quantity, measure));
}

// The label of a draft is the label its lines get once stored with its servings: a
// third of a cup counts as a third (not 0.333), a tablespoon of a food stored per cup
// as a sixteenth of it, and the servings text of the last OK divides.
TEST(RecipeDraft, ItsLabelIsTheStoredRecipesLabel) {
    const IngredientTable table = Pantry();
    RecipeDraft draft;
    EXPECT_FALSE(draft.Totals(table).has_value());
    draft.lines().AddSubHeading("Dough");
    EXPECT_FALSE(draft.Totals(table).has_value());  // a heading adds no figure

    Add(draft, "Flour", "1/3", "cup");
    Add(draft, "Sugar", "2", "tbs");
    draft.SetCurrentServings(ServingsPositions(3));  // "1/3", shown but not applied
    EXPECT_TRUE(draft.ServingsPending());
    const auto perOne = draft.Totals(table);
    ASSERT_TRUE(perOne.has_value());
    EXPECT_EQ(perOne->carbohydrate, 56.8f);  // 95.4 / 3 + 199.8 / 8, each to tenths

    draft.ApplyServings();
    const std::string stored = BuildRecipe("x", "1/3", draft.lines().stored(), "");
    const StoredRecipeView view = RecomputeStoredRecipe(std::string_view(stored).substr(2), table);
    EXPECT_EQ(draft.Totals(table), std::optional(view.handover.totals));
    EXPECT_EQ(draft.AppliedServings(), view.servings);
    EXPECT_NE(draft.Totals(table), perOne);
}

TEST(CheckSave, AsksInTheSavesOrder) {
    RecipeStore store;
    store.RecipeText = BuildRecipe(" Soup ", "2", {IngredientLine("Flour", true, "1", "cup")}, "Stir.");
    ASSERT_TRUE(BuildRecipeIndex(store).ok());
    SaveAnswers replacing;
    replacing.conflictAnswered = true;
    replacing.replacing = "Soup";
    SaveAnswers renamed;
    renamed.conflictAnswered = true;
    SaveAnswers noDirections = replacing;
    noDirections.noDirectionsAccepted = true;
    const struct {
        const char* name;
        bool lines;
        const char* directions;
        SaveAnswers answers;
        SaveStep step;
        const char* storedName;
    } cases[] = {
        {"", true, "Stir.", {}, SaveStep::NoName, ""},
        {"SOUP", false, "", {}, SaveStep::Conflict, "Soup"},  // the conflict comes first
        {"SOUP", false, "", replacing, SaveStep::NoLines, ""},
        {"SOUP", true, "", replacing, SaveStep::AskDirections, ""},
        {"SOUP", true, "", noDirections, SaveStep::Ready, ""},
        {"SOUP", true, "Stir.", renamed, SaveStep::NameTaken, "Soup"},  // a new name that is stored too
        {"Stew", true, "Stir.", {}, SaveStep::Ready, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + std::to_string(static_cast<int>(c.step)));
        const SaveCheck check = CheckSave(c.name, c.lines, c.directions, store, c.answers);
        EXPECT_EQ(check.step, c.step);
        EXPECT_EQ(check.storedName, c.storedName);
    }
}

}  // namespace
}  // namespace quillamet

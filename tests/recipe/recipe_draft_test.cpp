#include <gtest/gtest.h>

#include <functional>

#include "recipe/recipe_draft.h"
#include "recipe/stored_recipe.h"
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
    draft.AddLine(name, quantity, true, measure);
}

// The label of a draft is the label its lines get once stored with its servings: a
// third of a cup counts as a third (not 0.333), a tablespoon of a food stored per cup
// as a sixteenth of it, and the servings text of the last OK divides.
TEST(RecipeDraft, ItsLabelIsTheStoredRecipesLabel) {
    const IngredientTable table = Pantry();
    RecipeDraft draft;
    EXPECT_FALSE(draft.Totals(table).has_value());
    draft.AddSubHeading("Dough");
    EXPECT_FALSE(draft.Totals(table).has_value());  // a heading adds no figure

    Add(draft, "Flour", "1/3", "cup");
    Add(draft, "Sugar", "2", "tbs");
    draft.MoveServings(3);  // "1/3", shown but not applied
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
    // Worked by hand: 31.8 g of the flour and 24.975 g of the sugar make 56.775 g, for
    // a third of a serving three times as much.
    EXPECT_NEAR(draft.Totals(table)->carbohydrate, 170.3f, 0.05f);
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

// The draft's operations as a cook drives them (the sequences the program's explorer
// drives through the window): what each leaves in the lines, the servings and the
// saved state.
TEST(RecipeDraft, OperationsAsACookDrivesThem) {
    const IngredientTable table = Pantry();
    const std::string flour = IngredientLine("Flour", true, "1", "cup");
    const std::string sugar = IngredientLine("Sugar", true, "2", "tbs");
    const std::string flourHalf = IngredientLine("Flour", true, "1/2", "cup");
    using Step = std::function<void(RecipeDraft&)>;
    const Step addFlour = [](RecipeDraft& d) { d.AddLine("Flour", "1", true, "cup"); };
    const Step addSugar = [](RecipeDraft& d) { d.AddLine("Sugar", "2", true, "tbs"); };
    const Step addHalf = [](RecipeDraft& d) { d.AddLine("Flour", "1/2", true, "cup"); };
    const struct {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> stored;
        const char* applied;
        bool unsaved;
    } cases[] = {
        {"nothing", {}, {}, "1", false},
        {"a name alone is work", {[](RecipeDraft& d) { d.SetName("  Soup "); }}, {}, "1", true},
        {"blank directions are none", {[](RecipeDraft& d) { d.SetDirections(" \r\n\xA0\t\f"); }}, {}, "1", false},
        {"two lines in order", {addFlour, addSugar}, {flour, sugar}, "1", true},
        {"a heading after lines comes after a spacer",
         {addFlour, [](RecipeDraft& d) { d.AddSubHeading("Top"); }},
         {flour, SpacerLine(), SubHeadingLine("Top")}, "1", true},
        {"a heading first has no spacer", {[](RecipeDraft& d) { d.AddSubHeading("Top"); }}, {SubHeadingLine("Top")}, "1",
         true},
        {"insert goes after the line", {addFlour, addSugar, [](RecipeDraft& d) { d.InsertLater(0); }, addHalf},
         {flour, flourHalf, sugar}, "1", true},
        {"replace takes the line's place", {addFlour, addSugar, [](RecipeDraft& d) { d.ReplaceLineLater(0); }, addHalf},
         {flourHalf, sugar}, "1", true},
        {"remove", {addFlour, addSugar, [](RecipeDraft& d) { d.RemoveLine(0); }}, {sugar}, "1", true},
        {"a removal out of range changes nothing", {addFlour, [](RecipeDraft& d) { d.RemoveLine(5); }}, {flour}, "1",
         true},
        {"servings moved wait for OK", {addFlour, [](RecipeDraft& d) { d.MoveServings(13); }}, {flour}, "1", true},
        {"a line added applies them", {[](RecipeDraft& d) { d.MoveServings(13); }, addFlour}, {flour}, "4", true},
        {"a removal applies them", {addFlour, addSugar, [](RecipeDraft& d) { d.MoveServings(3); },
                                    [](RecipeDraft& d) { d.RemoveLine(1); }},
         {flour}, "1/3", true},
        {"saved", {addFlour, [](RecipeDraft& d) { d.MarkSaved(); }}, {flour}, "1", false},
        {"a change after the save", {addFlour, [](RecipeDraft& d) { d.MarkSaved(); }, addSugar}, {flour, sugar}, "1",
         true},
        {"start over", {addFlour, [](RecipeDraft& d) { d.MoveServings(13); }, [](RecipeDraft& d) { d.StartOver(); }},
         {}, "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecipeDraft draft;
        for (const Step& step : c.steps) step(draft);
        EXPECT_EQ(draft.lines().stored(), c.stored);
        EXPECT_EQ(draft.lines().shown().size(), c.stored.size());
        EXPECT_EQ(draft.AppliedServingsText(), c.applied);
        EXPECT_EQ(draft.HasUnsavedWork(), c.unsaved);
    }
}

// A recipe read from text goes in as the cook would add it: its name, its servings
// applied, a spacer before a heading that follows lines, the ready lines only, and
// ready lines whose ingredient has gone since are left out and counted.
TEST(RecipeDraft, TakesATextRecipe) {
    const IngredientTable table = Pantry();
    const auto ready = [](const char* name, const char* text, bool fractions, const char* measure) {
        LinePlan plan;
        plan.state = LineState::Ready;
        plan.ingredient = name;
        plan.measure = measure;
        plan.step = StoredStep{};
        plan.step->text = text;
        plan.step->fractions = fractions;
        return TakenRecipe::Line{false, {}, plan};
    };
    TakenRecipe taken;
    taken.name = "Cake";
    taken.servingsPosition = 13;
    taken.directions = "Bake.\r\nCool.";
    taken.lines = {ready("Flour", "2", true, "cup"), {true, "Icing", {}}, ready("Sugar", "0.5", false, "cup"),
                   ready("Salt", "1", true, "tsp")};
    RecipeDraft draft;
    draft.AddLine("Sugar", "9", true, "cup");  // replaced: the text recipe starts over
    EXPECT_EQ(draft.TakeTextRecipe(taken, table), 1u);
    EXPECT_EQ(draft.lines().stored(),
              (std::vector<std::string>{IngredientLine("Flour", true, "2", "cup"), SpacerLine(), SubHeadingLine("Icing"),
                                        IngredientLine("Sugar", false, "0.5", "cup")}));
    EXPECT_EQ(draft.AppliedServingsText(), "4");
    EXPECT_FALSE(draft.Saved());
    const RecipeToStore stored = draft.ToStore();
    EXPECT_EQ(stored.name, "Cake");
    EXPECT_EQ(stored.servings, "4");
    EXPECT_EQ(stored.directions, "Bake.\r\nCool.");
    EXPECT_EQ(draft.CheckSave(RecipeStore{}, {}).step, SaveStep::Ready);
}

}  // namespace
}  // namespace quillamet

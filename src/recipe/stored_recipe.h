#pragma once
// A stored recipe worked out again from its text and today's ingredient table: the
// lines as the viewer lists them, the label per serving after each line, the
// directions, or the ingredient that can no longer be found. The viewer shows this
// result, the analyser takes its totals over for editing, and the command-line
// companion prints it; none of them computes it again.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nutrition/facts.h"
#include "nutrition/totals.h"
#include "store/ingredients.h"
#include "store/recipes.h"

namespace quillamet {

// The totals the viewer hands to the analyser when a recipe is opened for editing:
// the per-serving totals as they stood after the last line added up, and the
// recipe's servings number.
struct HandoverTotals {
    NutrientTotals totals;
    float servings = 0.0f;

    friend bool operator==(const HandoverTotals&, const HandoverTotals&) = default;
};

// The recipe names an ingredient that is no longer stored.
struct MissingIngredient {
    std::string name;     // trimmed, as it stands in the recipe
    std::string message;  // the text of the message box, line breaks as CR LF
};
inline constexpr std::string_view kMissingIngredientTitle = "Error";
// What the directions box shows (bold, size 20) after a failure.
inline constexpr std::string_view kFailedDirectionsText = "\r\n   ERROR  ";

std::string MissingIngredientMessage(std::string_view trimmedName);

struct StoredRecipeView {
    std::string servingsText;  // as stored ("4", "1/2")
    float servings = 0.0f;     // ReadQuantity of it
    // Every stored line of the recipe, each with its line end, in order.
    std::vector<std::string> storedLines;
    // The lines as listed, one per stored line up to the line that failed (if any).
    std::vector<std::string> shownLines;
    // The per-serving totals after the last ingredient line added up, with the
    // servings; the totals stay zero when no ingredient line was added.
    HandoverTotals handover;
    // lblName empty (the recipe name stands in the recipe list), lbl1M "makes ...
    // servings", lbl2M empty; the values are empty while no ingredient line has
    // added up; the additional lines are empty on failure or without calories above 0.
    PanelTexts panel;
    // Empty on failure.
    std::string directions;
    std::optional<MissingIngredient> failure;
    // Damage found in the text (lines that could not be read), for the user to hear.
    std::vector<std::string> notices;
};

// What the viewer's Edit hands to the analyser: the recipe's trimmed name and its
// recomputed view.
struct RecipeForEditing {
    std::string name;
    StoredRecipeView view;
};

// Works the recipe out from the Text of its RecipeEntry (which starts with the end
// of the name mark), counting calories as asked. Ingredients are found ignoring
// case; the first one not found stops the work with `failure` set and what was
// computed before it kept.
StoredRecipeView RecomputeStoredRecipe(std::string_view recipeText, const IngredientTable& table,
                                       CaloriesMode calories = CaloriesMode::Derived);

// The listed form of an ingredient line: "2  egg" when the measure is the
// ingredient's own name (ignoring case), otherwise "1 1/2 cup   Flour".
std::string ShownIngredientLine(std::string_view name, std::string_view quantityText, std::string_view measure);

// The ingredient names of a recipe's lines as stored, in line order (repeats kept).
std::vector<std::string> RecipeIngredientNames(std::string_view recipeText);

// How many stored recipes name the ingredient in a line and would find no ingredient
// for that line once it is removed from the table. Lines find their ingredient
// ignoring case, so a stored name that differs only in case keeps them showing.
std::size_t RecipesLosingIngredient(const RecipeStore& recipes, const IngredientTable& table,
                                    std::string_view trimmedName);

}  // namespace quillamet

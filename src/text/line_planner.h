#pragma once
// How a line read from a recipe given as text goes into the recipe in progress: the
// stored ingredient chosen for it, one of its measures, the nearest storable quantity.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "recipe/planned_line.h"
#include "store/side_store.h"
#include "recipe/recipe_lines.h"
#include "store/ingredients.h"
#include "text/food_finder.h"
#include "text/line_reader.h"
#include "text/matcher.h"
#include "text/recipe_text.h"

namespace quillamet {

// The household weights of the food an ingredient was taken from, where they are
// known (empty where not).
using IngredientWeights = std::function<std::vector<HouseholdWeight>(const IngredientRecord&)>;

// `ingredient`: the stored name chosen for the line (by the matcher or the cook). A
// unit the ingredient does not store ("1 medium", "3 cloves", "1 stick", a cup of a
// food stored by the piece) goes through the food's weights into grams (oz or lb past
// what the quantity entry holds), as does a line naming a row of its unit ("1 cup
// sliced onion": the sliced cup); never a guessed density.
LinePlan PlanLine(const ReadIngredientLine& line, const std::optional<std::string>& ingredient,
                  const IngredientTable& table, const IngredientWeights& weights = {});
// The words beside a line's food that say which form is meant: its comment, and
// "canned" for a can or a tin.
std::string MatchHints(const ReadIngredientLine& line);

// The line planned with what the matcher found: a food the matcher is not sure of
// leaves an otherwise ready line to "check the food", with the candidates.
LinePlan PlanLine(const ReadIngredientLine& line, const IngredientMatch& match, const IngredientTable& table,
                  const IngredientWeights& weights = {});

// The line planned with the food found for it: a food the cook lacks and can take
// from the food table is said so.
LinePlan PlanLine(const ReadIngredientLine& line, const LineFood& food, const IngredientTable& table,
                  const IngredientWeights& weights = {});

// A unit of the food's own weights the ingredient does not store, as the analyser's
// measure list offers it after the standard measures: "medium (110 g)".
struct OwnUnit {
    std::string unit;    // "medium", "clove" (Windows-1252)
    double grams = 0;    // of one
    std::string label;   // "medium (110 g)"
};
std::vector<OwnUnit> OwnUnits(const IngredientRecord& record, const std::vector<HouseholdWeight>& weights);
// A quantity of grams as the ingredient can store it: g, else oz or lb past what the
// quantity entry holds, at the nearest storable step; none where it stores no weight.
struct StoredAmount {
    StoredStep step;
    std::string measure;
};
std::optional<StoredAmount> InStoredWeight(const IngredientRecord& record, double grams);

// The weights of an ingredient: those the side store keeps for its record, else, for
// a food taken from the bundled table before the side store kept them and unchanged
// since, the table's. Either may be null.
IngredientWeights KnownWeights(SideStore* side, const BundledFoods* bundled);
// The same for the whole entry (weights and further figures).
using IngredientEntries = std::function<std::optional<SideEntry>(const IngredientRecord&)>;
IngredientEntries KnownEntries(SideStore* side, const BundledFoods* bundled);

// The recipe file's texts of a ready line, as the analyser's Add makes them; empty
// for a line that is not ready.
IngredientLineTexts LineTexts(const LinePlan& plan);

// Every line of a read recipe planned with the food found for it (headings get an
// empty plan).
std::vector<LinePlan> PlanLines(const TextRecipe& recipe, const FoodFinder& finder, const IngredientTable& table,
                                const IngredientWeights& weights = {});

// A read recipe taken as it stands (the companion's analyse): its title as a recipe
// name, its servings, its directions as stored (none when the recipe file cannot hold
// them), and its sub-headings and ready lines.
// A sub-heading as a plan: ready when the recipe file holds it, else not ready with
// the character it cannot hold named.
LinePlan PlanHeading(std::string_view utf8);

TakenRecipe TakenAsRead(const TextRecipe& recipe, const std::vector<LinePlan>& plans);

// The sub-headings the recipe file can hold and the ready lines, with one plan per
// line of the recipe (those of headings are not read).
std::vector<TakenRecipe::Line> TakenLines(const TextRecipe& recipe, const std::vector<LinePlan>& plans);

}  // namespace quillamet

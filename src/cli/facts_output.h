#pragma once
// What quillamet-facts prints: a label readable in a terminal, or one JSON object.
// All text comes in as Windows-1252 bytes and goes out as UTF-8.

#include <string>
#include <vector>

#include "nutrition/current_labels.h"
#include "nutrition/facts.h"
#include "text/line_planner.h"
#include "text/recipe_text.h"
#include "recipe/recipe_page.h"
#include "recipe/stored_recipe.h"
#include "foods/usda_foods.h"
#include "store/side_store.h"

namespace quillamet::cli {

std::string RecipeLabelText(const std::string& name, const StoredRecipeView& view);
std::string IngredientLabelText(const PanelTexts& panel);

// One JSON object: name, servings_text and servings, the figures per serving as
// numbers (calories, calories_from_fat, fat_g, sat_fat_g, cholesterol_mg, sodium_mg,
// carbohydrate_g, fiber_g, protein_g; fat_dv … fiber_dv; fat_share,
// carbohydrate_share, protein_share; null where the label shows none), the label's
// texts as shown under "label", and for a recipe its lines and directions (see
// docs/facts-json.md).
std::string RecipeJson(const std::string& name, const StoredRecipeView& view);

// The recipe's label of that kind, readable in a terminal: the serving lines, the
// rows, the footnote, and the lines lacking a figure or grams.
std::string CurrentLabelText(const std::string& name, const CurrentLabelPage& page);
// The recipe's JSON with today's figures added (see docs/facts-json.md).
std::string RecipeJson(const std::string& name, const StoredRecipeView& view, const CurrentLabel& label);
// An ingredient's JSON also lists its household weights (`weights`: {"unit", "grams"}).
std::string IngredientJson(const std::string& name, const PanelTexts& panel,
                           const std::vector<HouseholdWeight>& weights = {});
// A JSON list of names.
std::string NamesJson(const std::vector<std::string>& names);

// Every food of a USDA table as the import would store it (refused foods left out):
// food number, stored name, the two measures, the eight figures as stored, the
// figures the table leaves empty, and whether the calorie check passes. As text, a
// line a food with tab-separated columns under a heading line; as JSON, one list of
// objects with the keys ndb, name, measure1, measure2 ({"amount", "unit"} or null),
// calories, fat_g, sat_fat_g, cholesterol_mg, sodium_mg, carbohydrate_g, fiber_g,
// protein_g, missing and calorie_check.
std::string FoodsText(const usda::FoodTable& table);
std::string FoodsJson(const usda::FoodTable& table);

// What the line reader understood of one line, as one JSON object on one line (JSON
// Lines): text, quantity (as the recipe file would store it, or null), measure (one
// of the analyser's nine, or null), own_unit, name, comment, ingredient (the stored
// name matched, or null) and state.
std::string ReadLineJson(const ReadIngredientLine& line, const LinePlan& plan);
// The same as a line of text for a terminal.
std::string ReadLineText(const ReadIngredientLine& line, const LinePlan& plan);

// Line breaks as a terminal wants them: CR LF becomes LF.
std::string TerminalLines(std::string text);

}  // namespace quillamet::cli

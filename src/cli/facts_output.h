#pragma once
// What quillamet-facts prints: a label readable in a terminal, or one JSON object.
// All text comes in as Windows-1252 bytes and goes out as UTF-8.

#include <string>

#include "nutrition/facts.h"
#include "nutrition/stored_recipe.h"

namespace quillamet::cli {

std::string RecipeLabelText(const std::string& name, const StoredRecipeView& view);
std::string IngredientLabelText(const PanelTexts& panel);

std::string RecipeJson(const std::string& name, const StoredRecipeView& view);
std::string IngredientJson(const std::string& name, const PanelTexts& panel);

// Line breaks as a terminal wants them: CR LF becomes LF.
std::string TerminalLines(std::string text);

}  // namespace quillamet::cli

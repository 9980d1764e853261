#pragma once
// The pieces the readers of recipes given as text share: trimming, lines, servings,
// and the adding of lines, headings and directions to the recipe read; and the
// readers of each format, which the one reader of recipe texts chooses from.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/recipe_text.h"

namespace quillamet::text_parts {

std::string Trim(std::string_view text);
bool StartsWithWord(std::string_view line, std::string_view word);
// The lines of a text, without their endings; they point into the text.
std::vector<std::string_view> SplitLines(std::string_view text);
// A "Serves 4" or "Yield: 8 servings" line: the servings taken, true.
bool ReadServings(std::string_view line, TextRecipe& recipe);
void SetServingsFromText(std::string_view text, TextRecipe& recipe);
void AddIngredient(TextRecipe& recipe, std::string_view text);
void AddHeading(TextRecipe& recipe, std::string_view text);
void AppendDirections(TextRecipe& recipe, std::string_view text);

// MealMaster, one or two columns: the line that starts a recipe, and the recipe read
// from there.
bool IsMealMasterStart(std::string_view line);
TextRecipe ReadMealMaster(const std::vector<std::string_view>& lines, std::size_t start);
// A saved web page's schema.org Recipe, or none when it holds none.
std::optional<TextRecipe> ReadWebPage(std::string_view text);
// Plain text, with or without "Ingredients" and "Directions" sections.
TextRecipe ReadPlainText(const std::vector<std::string_view>& lines);

}  // namespace quillamet::text_parts

/*
 * Reads a recipe from free-form text by moving through three parts: the top (the title), the
 * ingredient list and the directions. Section words switch parts at once. Otherwise the line's
 * shape as ReadLine parses it (a quantity and a name, at most 120 characters) decides when the top
 * ends, which lines join the list, and when the list gives way to directions.
 */
#include "text/recipe_parts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "recipe/recipe_lines.h"
#include "store/text.h"

namespace quillamet::text_parts {

// Matches only a whole line: "Ingredients:" and "INGREDIENTS :" match, "Ingredients for the cake"
// does not; `words` must be lowercase.
bool IsSection(std::string_view trimmed, std::initializer_list<std::string_view> words) {
    std::string lower = Lower(trimmed);
    while (!lower.empty() && (lower.back() == ':' || lower.back() == ' ')) lower.pop_back();
    return std::find(words.begin(), words.end(), lower) != words.end();
}

TextRecipe ReadPlainText(const std::vector<std::string_view>& lines) {
    TextRecipe recipe;
    recipe.format = "text";
    enum class Part { Top, Ingredients, Directions } part = Part::Top;
    bool blankAfterIngredients = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view trimmed = TrimSpace(lines[i]);
        if (trimmed.empty()) {
            // Counts only once the list holds a line, so blanks right after "Ingredients" are
            // passed over.
            if (part == Part::Ingredients && !recipe.lines.empty()) blankAfterIngredients = true;
            continue;
        }
        // A section word switches the part from anywhere, so an "Ingredients" line after the
        // directions starts a list again.
        if (IsSection(trimmed, {"ingredients", "ingredient list", "you will need"})) {
            part = Part::Ingredients;
            blankAfterIngredients = false;
            continue;
        }
        if (IsSection(trimmed, {"directions", "method", "instructions", "preparation", "steps", "how to make it"})) {
            part = Part::Directions;
            continue;
        }
        // Servings lines are taken in the top and the list but left in the directions text.
        if (part != Part::Directions && ReadServings(trimmed, recipe)) continue;
        const ReadIngredientLine read = ReadLine(trimmed);
        const bool looksLikeIngredient = read.quantity.has_value() && !read.name.empty() && trimmed.size() <= 120;
        if (part == Part::Top) {
            // The first line stands apart (a blank line or "Ingredients" follows) and
            // names no measure: the title, even when it begins with a number
            // ("5-Minute Fudge", "3 Bean Salad").
            const bool standsApart = i + 1 >= lines.size() || TrimSpace(lines[i + 1]).empty() ||
                                     IsSection(TrimSpace(lines[i + 1]), {"ingredients", "ingredient list"});
            if (recipe.title.empty() && looksLikeIngredient && standsApart && read.measure.empty() &&
                read.ownUnit.empty()) {
                recipe.title = PlainFractions(trimmed);
                continue;
            }
            // The first ingredient-shaped line ends the top and is handled below as an ingredient.
            if (looksLikeIngredient) {
                part = Part::Ingredients;
            } else {
                // Once a title is held, later non-ingredient lines in the top (a blurb, a source)
                // are dropped.
                if (recipe.title.empty()) recipe.title = PlainFractions(trimmed);
                continue;
            }
        }
        if (part == Part::Ingredients) {
            // A heading inside the list: "For the topping:".
            if (trimmed.back() == ':' && !read.quantity) {
                const std::string_view heading = trimmed.substr(0, trimmed.size() - 1);
                AddHeading(recipe, heading);
                blankAfterIngredients = false;
                continue;
            }
            // After a blank line, a line that reads as no ingredient begins the directions.
            if (blankAfterIngredients && !looksLikeIngredient) {
                part = Part::Directions;
            } else if (!looksLikeIngredient && trimmed.size() > 80) {
                part = Part::Directions;
            } else {
                AddIngredient(recipe, trimmed);
                blankAfterIngredients = false;
                continue;
            }
        }
        // Reached for each line in the directions and by the line that ended the list.
        AppendDirections(recipe, trimmed);
    }
    return recipe;
}

}  // namespace quillamet::text_parts

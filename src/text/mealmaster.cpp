/*
 * Reads a recipe in the MealMaster layout, where ingredients sit in fixed columns, sometimes two
 * to a line. ReadMealMaster walks the lines after the start line until a bare "MMMMM" or "-----".
 * It takes the title and servings, treats headings and column-shaped lines as ingredients, and
 * sends every other line to the directions. IsMealMasterColumns decides whether a line, or its
 * right half, has the column shape, and AddMealMasterPart rebuilds each half as one ingredient
 * text or joins a "-" continuation onto the line before.
 */
#include "text/recipe_parts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "recipe/recipe_lines.h"
#include "store/text.h"

namespace quillamet::text_parts {

// A recipe starts on a rule line (five M's or five dashes) that also names "Meal-Master"; other
// rule lines are headings or the end.
bool IsMealMasterStart(std::string_view line) {
    return (line.rfind("MMMMM", 0) == 0 || line.rfind("-----", 0) == 0) && line.find("Meal-Master") != std::string_view::npos;
}

// "MMMMM-----TOPPING-----" or "-----TOPPING-----": a sub-heading; "MMMMM" alone ends.
std::optional<std::string> MealMasterHeading(std::string_view line) {
    const std::string trimmed = Trim(line);
    if (trimmed.rfind("MMMMM", 0) != 0 && trimmed.rfind("-----", 0) != 0) return std::nullopt;
    // The words between the leading "MMMMM" and dashes and the closing dashes (a
    // heading may itself begin with M: "MARINADE").
    const std::size_t first = trimmed.find_first_not_of('-', trimmed.rfind("MMMMM", 0) == 0 ? 5 : 0);
    const std::size_t last = trimmed.find_last_not_of('-');
    // "MMMMM-----" or a run of dashes leaves no words: an empty heading, which the reader takes as
    // the start of the ingredients without adding a line.
    if (first == std::string::npos || last == std::string::npos || last < first) return std::string();
    return Trim(trimmed.substr(first, last - first + 1));
}

// Columns 1-7 hold the quantity, 9-10 the unit, 12 on the ingredient; a second
// ingredient column starts at column 42, or at 41 in files written a column narrower.
constexpr std::size_t kSecondColumns[] = {41, 40};
// The part is checked untrimmed, as column positions count from its first byte: "      1 c  Flour"
// has the 1 at index 6, blanks at 7 and 10, "c" at 8 and "F" at 11, so it passes; a part shorter
// than 12 bytes never does.
bool IsMealMasterColumns(std::string_view part) {
    if (part.size() < 12) return false;
    for (std::size_t i = 0; i < 7; ++i) {
        const char c = part[i];
        if (!(c == ' ' || std::isdigit(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '-')) return false;
    }
    if (part[7] != ' ' || part[10] != ' ') return false;
    for (std::size_t i = 8; i < 10; ++i) {
        if (!(part[i] == ' ' || std::isalpha(static_cast<unsigned char>(part[i])))) return false;
    }
    return part[11] != ' ';
}

// Called only with parts whose start passed IsMealMasterColumns, so the fixed offsets fall inside
// the part.
void AddMealMasterPart(TextRecipe& recipe, std::string_view part) {
    const std::string trimmedQuantity = Trim(part.substr(0, 7));
    const std::string unit = Trim(part.substr(8, 2));
    const std::string rest = Trim(part.substr(11));
    // A continuation of the line before: no quantity, no unit, a leading "-".
    if (trimmedQuantity.empty() && unit.empty() && !rest.empty() && rest[0] == '-' && !recipe.lines.empty() &&
        !recipe.lines.back().heading) {
        TextRecipeLine& previous = recipe.lines.back();
        // "-finely chopped" after "1 c Onions" gives "1 c Onions finely chopped"; a dash line with
        // no line before it, or after a heading, becomes an ingredient of its own.
        previous.text += ' ' + Trim(rest.substr(1));
        return;
    }
    // Empty fields are left out and the rest joined with single blanks: "   1/2 c  Milk" becomes
    // "1/2 c Milk".
    std::string text = trimmedQuantity;
    if (!unit.empty()) text += (text.empty() ? "" : " ") + unit;
    text += (text.empty() ? "" : " ") + rest;
    AddIngredient(recipe, text);
}

TextRecipe ReadMealMaster(const std::vector<std::string_view>& lines, std::size_t start) {
    TextRecipe recipe;
    recipe.format = "MealMaster";
    // `start` is the start line itself, so reading begins after it.
    std::size_t i = start + 1;
    bool inIngredients = false;
    bool ingredientsSeen = false;
    for (; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::string trimmed = Trim(line);
        // Checked before MealMasterHeading, which would otherwise take a bare rule for an empty
        // heading.
        if (trimmed == "MMMMM" || trimmed == "-----") break;
        if (StartsWithWord(trimmed, "title")) {
            recipe.title = PlainFractions(Trim(trimmed.substr(trimmed.find(':') + 1)));
            continue;
        }
        if (StartsWithWord(trimmed, "categories")) continue;
        // Servings are looked for only until the first ingredient or heading; a servings line also
        // opens the ingredients, as the list follows it.
        if (!ingredientsSeen && ReadServings(trimmed, recipe)) {
            inIngredients = true;
            continue;
        }
        if (const auto heading = MealMasterHeading(line)) {
            if (!heading->empty()) AddHeading(recipe, *heading);
            inIngredients = true;
            ingredientsSeen = true;
            continue;
        }
        // A blank before any ingredient (say between the servings and the list) keeps the list
        // open; after one, it closes the list, so later lines become directions.
        if (trimmed.empty()) {
            if (ingredientsSeen) inIngredients = false;
            continue;
        }
        // The untrimmed line is checked, as its leading blanks are part of the columns.
        if (inIngredients && IsMealMasterColumns(line)) {
            ingredientsSeen = true;
            // Two columns: each half is a line of its own.
            bool split = false;
            // Column 42 is tried before 41; a line splits only when what starts there is itself
            // column-shaped, so a long name running past column 41 stays whole.
            for (const std::size_t second : kSecondColumns) {
                if (line.size() <= second || !IsMealMasterColumns(std::string_view(line).substr(second))) continue;
                AddMealMasterPart(recipe, std::string_view(line).substr(0, second));
                AddMealMasterPart(recipe, std::string_view(line).substr(second));
                split = true;
                break;
            }
            if (!split) AddMealMasterPart(recipe, line);
            continue;
        }
        // Every other line, including a non-column line inside the list, joins the directions.
        AppendDirections(recipe, trimmed);
    }
    return recipe;
}

}  // namespace quillamet::text_parts

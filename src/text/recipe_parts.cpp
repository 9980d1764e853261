/*
 * Gives the text recipe readers their shared steps: trimming, matching a case-insensitive word at
 * a line's start, splitting a text into lines, reading servings lines and their numbers, and
 * appending ingredient lines, headings and direction lines to a TextRecipe. ReadServings finds
 * where a servings line's number starts and hands that place to FirstNumber.
 */
#include "text/recipe_parts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "recipe/recipe_lines.h"
#include "store/text.h"

namespace quillamet::text_parts {

std::string Trim(std::string_view text) { return std::string(TrimSpace(text)); }

// `word` must be lowercase, as only the line's start is folded; the word must end at a non-letter,
// so "Serves4" and "Yield:" match "serves" and "yield", but "Yields" does not match "yield".
bool StartsWithWord(std::string_view line, std::string_view word) {
    const std::string lower = Lower(line.substr(0, word.size()));
    if (lower != word) return false;
    return line.size() == word.size() || !std::isalpha(static_cast<unsigned char>(line[word.size()]));
}

// "\r\n", a lone "\r" and a lone "\n" each end one line; a final ending adds no empty line, while
// "a\n\nb" gives "a", "", "b"; the views hold only while `text` does.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// "Serves 4", "Serves 4-6", "Makes 24", "Yield: 8 servings", "Servings: 4".
// The first number of a text from `from` on ("8", "1.5", ".5", "1/2"), or none.
std::optional<double> FirstNumber(std::string_view text, std::size_t from = 0) {
    const auto isDigit = [&text](std::size_t i) {
        return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
    };
    std::size_t start = text.find_first_of("0123456789", from);
    if (start == std::string_view::npos) return std::nullopt;
    // ".5" is a half, not 5.
    if (start > from && text[start - 1] == '.' && !(start >= from + 2 && isDigit(start - 2))) --start;
    std::size_t end = start;
    while (isDigit(end)) ++end;
    if (end + 1 < text.size() && text[end] == '.' && isDigit(end + 1)) {
        ++end;
        while (isDigit(end)) ++end;
    }
    const double number = std::strtod(std::string(text.substr(start, end - start)).c_str(), nullptr);
    // "1/2": a fraction.
    if (end + 1 < text.size() && text[end] == '/' && isDigit(end + 1) && text[start] != '.') {
        std::size_t below = end + 1;
        while (isDigit(below)) ++below;
        const double denominator = std::strtod(std::string(text.substr(end + 1, below - end - 1)).c_str(), nullptr);
        // A zero denominator ("1/0") leaves the numerator as the number.
        if (denominator > 0) return number / denominator;
    }
    return number;
}

bool ReadServings(std::string_view line, TextRecipe& recipe) {
    const std::string trimmed = Trim(line);
    // "yield" comes before "yields"; on "Yields 4" StartsWithWord turns down "yield" because an
    // 's' follows it, so the longer word then matches.
    for (const std::string_view word : {"serves", "servings", "serving", "makes", "yield", "yields"}) {
        if (!StartsWithWord(trimmed, word)) continue;
        std::size_t digit = trimmed.find_first_of("0123456789", word.size());
        // A servings word with no number ("Serves a crowd") makes no servings line, and the line
        // is left for the caller to read otherwise.
        if (digit == std::string::npos) return false;
        // "Serves .5": the dot is kept so FirstNumber reads a half.
        if (digit > word.size() && trimmed[digit - 1] == '.') --digit;
        // "Yield: 8 servings" gives "8 servings"; "Serves 4" stays as it is.
        const std::size_t colon = trimmed.find(':');
        recipe.servingsText = colon != std::string::npos && colon < digit ? Trim(trimmed.substr(colon + 1)) : trimmed;
        recipe.servings = FirstNumber(trimmed, digit);
        return true;
    }
    return false;
}

void SetServingsFromText(std::string_view text, TextRecipe& recipe) {
    const std::string trimmed = Trim(text);
    recipe.servingsText = trimmed;
    // With no number, the servings keep what they held.
    if (const auto number = FirstNumber(trimmed)) recipe.servings = number;
}

void AddIngredient(TextRecipe& recipe, std::string_view text) {
    TextRecipeLine line;
    line.text = Trim(text);
    recipe.lines.push_back(std::move(line));
}

void AddHeading(TextRecipe& recipe, std::string_view text) {
    TextRecipeLine line;
    line.heading = true;
    line.text = Trim(text);
    recipe.lines.push_back(std::move(line));
}

void AppendDirections(TextRecipe& recipe, std::string_view text) {
    // Lines left empty are dropped, and each kept line is separated from the one before by '\n'.
    const std::string trimmed = Trim(PlainFractions(text));
    if (trimmed.empty()) return;
    if (!recipe.directions.empty()) recipe.directions += '\n';
    recipe.directions += trimmed;
}

// ---- MealMaster ----

}  // namespace quillamet::text_parts

#pragma once
// A recipe that exists as text (pasted, a file, a MealMaster file shared by a friend,
// a saved web page holding a schema.org Recipe): its title, servings, ingredient
// lines and sub-headings, and directions; each line matched to a stored ingredient
// and planned as the analyser would add it. Text is UTF-8 in, and the plans hold
// what the recipe file would hold (Windows-1252).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/line_reader.h"
#include "store/ingredients.h"

namespace quillamet {

struct TextRecipeLine {
    bool heading = false;       // a sub-heading ("Topping"): `text` holds it
    std::string text;           // as written
    // The ingredient line's parts, read when asked for: a recipe of many short lines
    // would otherwise hold each line several times over.
    ReadIngredientLine read() const { return ReadLine(text); }
};

struct TextRecipe {
    std::string format;         // "MealMaster", "web page" or "text"
    std::string title;
    std::string servingsText;   // as written ("Serves 4-6"), or empty
    std::optional<double> servings;  // its first number
    std::vector<TextRecipeLine> lines;
    std::string directions;     // lines separated by '\n'
};

TextRecipe ReadRecipeText(std::string_view utf8);

// The limits of a recipe given as text. No real recipe comes near them; they keep a
// crafted or mistaken input (a whole book, a log file) from holding the program. A
// saved web page is one long line as often as not: the line limits are for other text.
inline constexpr std::size_t kMostRecipeTextBytes = 8u << 20;  // 8 MB
inline constexpr std::size_t kMostRecipeTextLines = 32767;
inline constexpr std::size_t kMostRecipeLineCharacters = 4000;
// Nothing when the text is within the limits; otherwise the message that names the
// limit it passes ("This text is 48 MB; Quillamet reads recipe texts of up to 8 MB.").
// Only counts: it is quick at any size.
std::optional<std::string> PastRecipeTextLimits(std::string_view bytes);
// The size limit alone, for a file not yet read.
std::optional<std::string> PastRecipeTextSize(std::size_t bytes);

// The servings spinner's position for the recipe's servings, or none when it gives
// none or more than the spinner's last position holds.
std::optional<int> ServingsPositionFor(const TextRecipe& recipe);

// Whether the spinner's position holds the recipe's servings as given; a yield of 1.5
// loaves is held only as the nearest position.
bool HoldsServingsExactly(const TextRecipe& recipe, int position);

// The title as a recipe name (Windows-1252, at most 50 letters, blanks trimmed) and
// the directions as stored (lines ending CR LF); none when the recipe file cannot hold
// a character of them. The title's Latin letters Windows-1252 lacks are written
// plainly first ("Čevapi" is "Cevapi").
inline constexpr std::size_t kRecipeNameLetters = 50;
std::optional<std::string> StoredTitle(std::string_view utf8);
std::optional<std::string> StoredDirectionsText(std::string_view utf8);
// A sub-heading as the recipe file holds it (Windows-1252, no mark character), or none.
std::optional<std::string> StoredHeading(std::string_view utf8);


// Why a file's bytes are no text a recipe can be read from (a NUL byte, mostly bytes
// that print nothing: a picture, a program, a word processor's file); none when they are.
std::optional<std::string> NotText(std::string_view bytes);

// A recipe file's bytes as text: UTF-8 as it is, anything else read as Windows-1252
// (older recipe files), in UTF-8.
std::string RecipeFileText(std::string_view bytes);

}  // namespace quillamet

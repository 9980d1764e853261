#pragma once
// Reading an ingredient line as recipes print it ("1 1/2 cups all-purpose flour,
// sifted", "1 (14 ounce) can beans", "      2    lg  eggs; beaten"): the quantity, the
// measure in the analyser's vocabulary (or the line's own unit), the ingredient words
// and the comments set apart. Text is UTF-8. What the reader did not understand it
// says in `doubts`; it never guesses silently.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nutrition/measures.h"
#include "nutrition/quantity.h"

namespace quillamet {

struct ReadIngredientLine {
    std::string text;                // the line as given, trimmed
    std::optional<double> quantity;  // in the unit of `measure` (or of the own unit)
    std::string measure;             // "ml", "tsp", "tbs", "cup", "pint", "quart", "oz", "g", "lb", or empty
    std::string ownUnit;             // another word in the measure's place ("cloves", "large"), or empty
    std::string name;                // the ingredient words
    std::string comment;             // preparation and comments (", finely chopped", "(optional)")
    std::string package;             // the package a size was given for ("cans"), or empty
    std::vector<std::string> doubts; // what was not understood, in words for the cook
};

ReadIngredientLine ReadLine(std::string_view utf8);
// A quantity typed alone as recipes print one ("2", "1 1/2", "1½", "0.5", ".25");
// nothing for any other text.
std::optional<double> ReadQuantityText(std::string_view utf8);

// Vulgar fraction characters written as a cook types them ("Add ⅓ of the flour" as
// "Add 1/3 of the flour", "1½" as "1 1/2"): the recipe file holds none of them as
// characters.
std::string PlainFractions(std::string_view utf8);

// ASCII letters in lower case (other bytes kept), and runs of blanks as one blank
// with none at either end: how the reader compares words.
std::string Lower(std::string_view text);
std::string Squeezed(std::string_view text);


}  // namespace quillamet

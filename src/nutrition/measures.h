#pragma once
// The household measures, the fixed factors between them, and the rule that picks
// which stored measure of an ingredient a recipe line is computed against. The
// analyser and the viewer share all three, so a recipe gives the same figures in both.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/ingredients.h"

namespace quillamet {

// Units of the stored measure that one unit of the chosen measure makes, as a 32-bit
// float; 0 when the pair has no factor (volume against weight, a user-named measure,
// an empty name). Names are trimmed and compared ignoring case.
float ConvertMeasure(std::string_view chosen, std::string_view stored);

struct ResolvedMeasure {
    float amount = 0.0f;  // the stored amount the nutrient values refer to
    float factor = 0.0f;  // turns a quantity in the chosen measure into that amount's units
    // False when the record has no usable amount for the line (every candidate amount
    // is 0, negative or not finite): such a line contributes nothing.
    bool usable() const;
};

// Which stored measure a line is computed against. A stored measure whose amount is
// not a finite number above 0 is passed over; when no usable amount is left the
// result has amount 0 and the line contributes nothing.
ResolvedMeasure ResolveMeasure(const IngredientRecord& record, std::string_view chosen);

// The measures the analyser's measure list offers for the ingredient, in that order.
std::vector<std::string> FillMeasureList(const IngredientRecord& record);

// The entry of that list chosen first: the ingredient's own first measure (flour
// entered per cup offers "cup" first, not "ml"), compared without blanks or case;
// the list's first entry when the first measure is not in it.
std::size_t PreselectedMeasure(const IngredientRecord& record, const std::vector<std::string>& list);

// The measure a word names in the analyser's vocabulary, after the conversions the
// reader makes (kilograms to grams, litres and fluid ounces to millilitres): the
// measure and the factor its quantities are multiplied by. Empty when the word names
// none. Case matters only for "T" (tablespoon) and "t" (teaspoon).
// The one table of the words every reader knows for a measure (recipe lines,
// MealMaster units, the food table's household weights).
struct MeasureWord {
    std::string measure;
    double factor = 1.0;
};
std::optional<MeasureWord> MeasureOfWord(std::string_view word);

}  // namespace quillamet

#pragma once
// The per-serving totals of a recipe: the share of each line added in turn.

#include <cstdint>
#include <string_view>

#include "store/ingredients.h"

namespace quillamet {

// Nine values per serving, in this order. Gram values are held to tenths.
struct NutrientTotals {
    std::int32_t calories = 0;
    std::int32_t fatCalories = 0;
    float fat = 0.0f;
    std::int32_t cholesterol = 0;
    std::int32_t sodium = 0;
    float carbohydrate = 0.0f;
    float protein = 0.0f;
    float fiber = 0.0f;
    float saturatedFat = 0.0f;

    friend bool operator==(const NutrientTotals&, const NutrientTotals&) = default;
};

// How a label counts calories. Derived: from fat, carbohydrate and protein (9, 4 and
// 4 calories a gram), whatever the ingredients' stored calories say; the label has
// always counted so. Entered: the calories stored with each ingredient, scaled with
// its quantity as every other figure is, so that what the parts leave out (alcohol,
// sugar alcohols) or what the cook took from a package counts. Calories from fat
// are 9 a gram of fat either way.
enum class CaloriesMode { Derived, Entered };

// One line's share per serving added to the totals (a negative quantity takes it
// off), then the totals clamped at 0. Derived calories come from fat calories,
// carbohydrate and protein; the record's stored calories do not enter. Entered
// calories add the line's rounded share of the record's stored calories, as
// cholesterol and sodium add theirs.
// A line contributes nothing when the record has no usable amount for its measure
// or the servings are not a finite number above 0; a record value that is not
// finite or beyond a 32-bit integer counts as 0.
void AddLineNutrients(NutrientTotals& totals, const IngredientRecord& record, std::string_view measure,
                      float quantity, float servings, CaloriesMode calories = CaloriesMode::Derived);

// Every total that is zero or less becomes 0.
void ClampTotals(NutrientTotals& totals);

}  // namespace quillamet

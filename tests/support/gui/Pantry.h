#pragma once
// The pancake pantry of the cross-window tests: five ingredients per their first
// measure, with figures of the usual foods, in household measures of both kinds
// (volume and an own unit).

#include <vector>

#include "store/ingredients.h"
#include "support/records.h"

namespace quillamet::testing {

inline std::vector<IngredientRecord> Pantry() {
    return {
        Record("Flour", 1, "cup", 125, "g",
               {.fat = 1.2f, .satFat = 0.2f, .sodium = 2.5f, .carb = 95.4f, .fiber = 3.4f, .protein = 12.9f,
                .calories = 455}),
        Record("Eggs", 1, "large", 50, "g",
               {.fat = 4.8f, .satFat = 1.6f, .cholesterol = 186, .sodium = 71, .carb = 0.4f, .protein = 6.3f,
                .calories = 72},
               true),
        Record("Milk", 1, "cup", 244, "g",
               {.fat = 7.9f, .satFat = 4.6f, .cholesterol = 24, .sodium = 105, .carb = 12, .protein = 7.7f,
                .calories = 149}),
        Record("Sugar", 1, "cup", 200, "g", {.carb = 199.8f, .calories = 774}),
        Record("Butter", 1, "tbs", 14.2f, "g",
               {.fat = 11.5f, .satFat = 7.3f, .cholesterol = 31, .sodium = 91, .protein = 0.1f, .calories = 102}),
    };
}

}  // namespace quillamet::testing

#pragma once
// Small ingredient records for the tests.

#include <string>

#include "store/ingredients.h"

namespace quillamet::testing {

struct Values {
    float fat = 0, satFat = 0;
    int cholesterol = 0;
    float sodium = 0, carb = 0, fiber = 0, protein = 0;
    float calories = 0;
};

inline IngredientRecord Record(std::string name, float q1, std::string m1, float q2, std::string m2, Values v = {},
                               bool ownMeasure = false) {
    IngredientRecord r;
    r.Name = std::move(name);
    r.Quantity1 = q1;
    r.Measure1 = std::move(m1);
    r.Quantity2 = q2;
    r.Measure2 = std::move(m2);
    r.Calories = v.calories;
    r.FatGrams = v.fat;
    r.SatFatGrams = v.satFat;
    r.CholesterolMg = v.cholesterol;
    r.SodiumMg = v.sodium;
    r.CarbGrams = v.carb;
    r.FiberGrams = v.fiber;
    r.ProteinGrams = v.protein;
    r.IsUnique = ownMeasure ? -1 : 0;
    r.MeasureKinds = ClassifyMeasures(r.Measure1, r.Measure2);
    return r;
}

}  // namespace quillamet::testing

#pragma once
// Ingredient records for the tests: a builder, the ingredients the label tests share
// and the pancakes made of them.

#include <filesystem>
#include <string>
#include <vector>

#include "store/ingredients.h"
#include "store/recipe_format.h"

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

// An ingredient whose stored calories agree with its parts: 45 + 40 + 20 = 105.
inline IngredientRecord Agreeing(std::string name) {
    return Record(std::move(name), 1, "cup", 0, "", Values{.fat = 5, .carb = 10, .protein = 5, .calories = 105});
}

// The data folder's ingredient file holding these records; false when it could not
// be written.
inline bool WriteIngredientFile(const std::filesystem::path& folder, std::vector<IngredientRecord> records) {
    IngredientTable table;
    table.records = std::move(records);
    return SaveIngredients(table, folder).ok();
}

// The ingredients the label tests share, per each record's first measure; no stored
// calories, so a label shows what the parts give (a cup of flour: 9 + 360 + 48 = 417).
inline IngredientRecord Flour() {
    return Record("Flour", 1, "cup", 120, "g", Values{.fat = 1, .sodium = 2, .carb = 90, .fiber = 3, .protein = 12});
}
inline IngredientRecord Milk() {
    return Record("Milk", 1, "cup", 0, "",
                  Values{.fat = 8, .satFat = 5, .cholesterol = 24, .sodium = 100, .carb = 12, .protein = 8});
}
// Counted in a measure of their own.
inline IngredientRecord Eggs() {
    return Record("Eggs", 1, "large", 0, "",
                  Values{.fat = 5, .satFat = 1.6f, .cholesterol = 186, .sodium = 70, .carb = 0.6f, .protein = 6}, true);
}
inline IngredientRecord MapleSyrup() { return Record("Maple syrup", 1, "cup", 0, "", Values{.sodium = 30, .carb = 216}); }
inline IngredientRecord Water() { return Record("Water", 1, "cup", 0, ""); }

// Pancakes of those ingredients, every form of stored line in turn: a fraction, a
// decimal, a measure of its own, the spacer and a sub-heading. For four servings
// their label reads 302 calories.
inline std::vector<std::string> PancakeLines() {
    return {IngredientLine("Flour", true, "1 1/2", "cup"), IngredientLine("Milk", false, "1.5", "cup"),
            IngredientLine("Eggs", true, "2", "large"),     SpacerLine(),
            SubHeadingLine("Topping"),                      IngredientLine("Maple syrup", true, "1/4", "cup")};
}

// Two foods whose entered calories are not what their parts give. A cup of flour
// entered at 455 calories: its parts give 11 + 381.6 + 51.6 = 444. A glass of red
// wine entered at 125, most of it from alcohol: its parts give 25.2 + 0.8 = 26.
inline IngredientRecord FlourAt455() {
    return Record("Flour", 1, "cup", 125, "g", Values{.fat = 1.2f, .carb = 95.4f, .protein = 12.9f, .calories = 455});
}
inline IngredientRecord RedWine() {
    return Record("Red wine", 1, "glass", 0, "", Values{.carb = 6.3f, .protein = 0.2f, .calories = 125}, true);
}

}  // namespace quillamet::testing

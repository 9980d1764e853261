// The recipe file's reader: any text indexed, and every indexed recipe worked out
// again against a small ingredient table. Entries keep their marks; totals stay
// finite and not negative; no text carries a non-number; a file read without damage
// is written back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "recipe/stored_recipe.h"
#include "store/recipes.h"

using namespace quillamet;

namespace {

IngredientTable Table() {
    IngredientTable table;
    const auto add = [&](const char* name, float q1, const char* m1, float q2, const char* m2, float fat, float carb) {
        IngredientRecord r;
        r.Name = name;
        r.Quantity1 = q1;
        r.Measure1 = m1;
        r.Quantity2 = q2;
        r.Measure2 = m2;
        r.FatGrams = fat;
        r.CarbGrams = carb;
        r.ProteinGrams = 3;
        r.SodiumMg = 100;
        r.CholesterolMg = 20;
        r.MeasureKinds = ClassifyMeasures(m1, m2);
        table.records.push_back(r);
    };
    add("Flour", 1, "cup", 120, "g", 1, 90);
    add("Milk", 1, "cup", 244, "g", 8, 12);
    add("Egg", 1, "egg", 50, "g", 5, 0.4f);
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const IngredientTable table = Table();
    RecipeStore store;
    store.RecipeText.assign(reinterpret_cast<const char*>(data), size);
    BuildRecipeIndex(store);
    for (const RecipeEntry& entry : store.RecipeIndex) {
        fuzz::Require(!entry.Text.empty() && entry.Text.front() == mark::NameEnd && entry.Text.back() == mark::RecipeEnd,
                      "an entry runs from its end-of-name mark to its end mark");
        const StoredRecipeView view = RecomputeStoredRecipe(entry.Text, table);
        const NutrientTotals& t = view.handover.totals;
        fuzz::Require(t.calories >= 0 && t.fatCalories >= 0 && t.cholesterol >= 0 && t.sodium >= 0,
                      "whole totals are not negative");
        for (const float grams : {t.fat, t.saturatedFat, t.carbohydrate, t.fiber, t.protein}) {
            fuzz::Require(std::isfinite(grams) && grams >= 0.0f, "gram totals are finite and not negative");
        }
        for (const auto& [name, member] : FactsTexts::Fields()) {
            fuzz::Require(fuzz::HasNoNonNumber(view.panel.values.*member), "label texts hold numbers");
        }
        fuzz::Require(fuzz::HasNoNonNumber(view.panel.additional.fat) &&
                          fuzz::HasNoNonNumber(view.panel.additional.carbohydrate) &&
                          fuzz::HasNoNonNumber(view.panel.additional.protein),
                      "additional lines hold numbers");
        fuzz::Require(view.notices.size() <= 3, "each kind of damage is told once");
    }
    if (!store.keepOriginalBeforeWrite) {
        // Undamaged: nothing is rebuilt, so a save writes the text as read.
        fuzz::Require(store.RecipeText.size() == size, "an undamaged text is kept as read");
    }
    return 0;
}

/*
 * Adds one recipe line's per-serving share of each nutrient to running totals, then clamps them at
 * zero. One share formula turns a record's figure for its own measure into what the line's
 * quantity gives for one serving. Integer totals add the rounded share with saturation, and gram
 * totals are summed in double and held to tenths. Calories are either added from the record or
 * recomputed from the whole totals.
 */
#include "nutrition/totals.h"

#include <cmath>

#include "nutrition/measures.h"
#include "nutrition/numbers.h"

namespace quillamet {

namespace {

// A gram total plus a share: the share is taken as a 32-bit float, the sum formed in
// double and held to tenths.
float AddGrams(float total, double share) {
    return Tenths(static_cast<double>(total) + static_cast<double>(ToFiniteFloat(share)));
}

// Recomputed from the whole totals rather than added to them: 45 fat calories, 3 g carbohydrate
// and 2 g protein give 45 + 12 + 8 = 65.
std::int32_t DerivedCalories(const NutrientTotals& t) {
    return NearestInt32(static_cast<double>(t.fatCalories) + 4.0 * static_cast<double>(t.carbohydrate) +
                        4.0 * static_cast<double>(t.protein));
}

}  // namespace

void AddLineNutrients(NutrientTotals& totals, const IngredientRecord& record, std::string_view measure,
                      float quantity, float servings, CaloriesMode calories) {
    const ResolvedMeasure m = ResolveMeasure(record, measure);
    // When this is false every share is 0, yet derived calories are still recomputed and the
    // totals still clamped.
    const bool counts = m.usable() && std::isfinite(servings) && servings > 0.0f && std::isfinite(quantity);
    // quantity / amount * factor * v / servings, left to right in double.
    const auto shareOf = [&](double v) -> double {
        // Example: quantity 2 of a measure with amount 1 and factor 1, a record value of 10 and 4
        // servings give 2 / 1 * 1 * 10 / 4 = 5.
        if (!counts) return 0.0;
        return static_cast<double>(quantity) / static_cast<double>(m.amount) * static_cast<double>(m.factor) * v /
               static_cast<double>(servings);
    };
    const auto share = [&](float v) { return shareOf(static_cast<double>(UsableValue(v))); };
    const double cholesterol = static_cast<double>(record.CholesterolMg);

    totals.fatCalories = SaturatedAdd(totals.fatCalories, NearestInt64(share(record.FatGrams) * 9.0));
    totals.fat = AddGrams(totals.fat, share(record.FatGrams));
    totals.cholesterol = SaturatedAdd(totals.cholesterol, NearestInt64(shareOf(cholesterol)));
    totals.sodium = SaturatedAdd(totals.sodium, NearestInt64(share(record.SodiumMg)));
    totals.carbohydrate = AddGrams(totals.carbohydrate, share(record.CarbGrams));
    totals.protein = AddGrams(totals.protein, share(record.ProteinGrams));
    totals.fiber = AddGrams(totals.fiber, share(record.FiberGrams));
    totals.saturatedFat = AddGrams(totals.saturatedFat, share(record.SatFatGrams));
    // Fat calories, carbohydrate and protein have already taken this line's share above, so
    // derived calories include it.
    totals.calories = calories == CaloriesMode::Entered
                          ? SaturatedAdd(totals.calories, NearestInt64(share(record.Calories)))
                          : DerivedCalories(totals);
    ClampTotals(totals);
}

void ClampTotals(NutrientTotals& t) {
    const auto clampInt = [](std::int32_t& v) { if (v <= 0) v = 0; };
    // Written as "not above 0" so that a NaN also becomes 0.
    const auto clampGrams = [](float& v) { if (!(v > 0.0f)) v = 0.0f; };
    clampInt(t.calories);
    clampInt(t.fatCalories);
    clampGrams(t.fat);
    clampInt(t.cholesterol);
    clampInt(t.sodium);
    clampGrams(t.carbohydrate);
    clampGrams(t.protein);
    clampGrams(t.fiber);
    clampGrams(t.saturatedFat);
}

}  // namespace quillamet

#pragma once
// The running per-serving totals of a recipe: the share of each line added as the
// line is added, taken off as it is removed, and the whole set rescaled when the
// number of servings is confirmed.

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

// One line's share per serving added to the totals (a negative quantity takes it
// off), then the totals clamped at 0. Calories are derived from fat calories,
// carbohydrate and protein; the record's stored calories do not enter.
// A line contributes nothing when the record has no usable amount for its measure
// or the servings are not a finite number above 0; a record value that is not
// finite or beyond a 32-bit integer counts as 0.
void AddLineNutrients(NutrientTotals& totals, const IngredientRecord& record, std::string_view measure,
                      float quantity, float servings);

// Every total that is zero or less becomes 0.
void ClampTotals(NutrientTotals& totals);

// Every total multiplied by t with the same rounding (calories rescaled themselves,
// nothing clamped).
void ScaleTotals(NutrientTotals& totals, double t);

// The analyser's totals with its two servings values: the servings the spinner shows
// (CurrentServings) and those the totals are divided by (AppliedServings).
class RecipeTotals {
public:
    const NutrientTotals& totals() const { return m_totals; }
    float CurrentServings() const { return m_currentServings; }
    float AppliedServings() const { return m_appliedServings; }

    // The servings spinner moved; the totals wait for a confirmation.
    void SetCurrentServings(float servings) { m_currentServings = servings; }
    bool ServingsPending() const { return m_currentServings != m_appliedServings; }

    // Adds a line's share divided by CurrentServings (a negative quantity takes it
    // off). Call ConfirmPendingServings first, so that the line and the older ones
    // are divided by the same servings.
    void AddLineNutrients(const IngredientRecord& record, std::string_view measure, float quantity);
    void ClampTotals() { quillamet::ClampTotals(m_totals); }

    // OK: when the servings changed and the recipe has lines, every total is scaled
    // by AppliedServings / CurrentServings; in any case AppliedServings becomes
    // CurrentServings. Returns whether the totals were rescaled (the panel and the
    // additional lines then need refreshing).
    bool RescaleTotals(bool recipeHasLines);

    // Confirms servings the spinner moved to but OK has not yet applied, exactly as
    // OK would. The analyser calls it before every add and every remove of a line,
    // so a line is never divided by servings the older lines are not divided by.
    bool ConfirmPendingServings(bool recipeHasLines) { return RescaleTotals(recipeHasLines); }

    // All nine totals 0 (Start Over, the last line removed).
    void ResetTotals() { m_totals = {}; }

    // Start Over: totals 0 and both servings 1.
    void StartOver();

    // A stored recipe opened for editing takes the viewer's totals; the spinner's
    // servings and the recipe's own servings may differ (1/3 against 0.333).
    void TakeOver(const NutrientTotals& totals, float currentServings, float appliedServings);

private:
    NutrientTotals m_totals;
    float m_currentServings = 1.0f;
    float m_appliedServings = 1.0f;
};

}  // namespace quillamet

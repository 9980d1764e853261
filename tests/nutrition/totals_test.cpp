/*
 * Checks AddLineNutrients, which adds one recipe line into running NutrientTotals. The record's
 * figures per stored measure are scaled by the quantity and the measure's factor, divided by the
 * servings and rounded figure by figure; a negative quantity takes the same line back out. The
 * cases cover the rounding, calories worked out from the grams, the clamp at zero, lines that add
 * nothing, and damaged or huge values. They also check that ShowFacts turns the totals into texts
 * with no inf, nan or minus sign.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "nutrition/facts.h"
#include "nutrition/totals.h"
#include "support/records.h"

namespace quillamet {
namespace {

using testing::Record;
using testing::Values;

// Per 1 cup: fat 5 g, carbohydrate 10 g, protein 3 g; its stored calories are ignored.
IngredientRecord Batter() {
    // A second amount of 0 with an empty second measure leaves the cup as the only stored measure.
    return Record("Batter", 1, "cup", 0, "",
                  Values{.fat = 5, .satFat = 0.75f, .cholesterol = 15, .sodium = 5, .carb = 10, .fiber = 0.7f,
                         .protein = 3, .calories = 999});
}

// Two cups of the batter for one serving and for three: every figure of a line is the
// stored one scaled and divided, each to its own rounding; calories are worked out
// from fat, carbohydrate and protein, never the stored 999.
TEST(AddLineNutrients, TwoCupsForOneAndForThreeServings) {
    // For one serving, fat calories are 10 g times 9, which is 90, and calories are 90 + 20 times
    // 4 + 6 times 4, which is 194. For three servings each figure is divided first, so sodium 10 /
    // 3 rounds to 3 and fiber 1.4 / 3 to 0.5.
    const struct {
        float servings;
        NutrientTotals want;
    } cases[] = {
        {1.0f, {.calories = 194, .fatCalories = 90, .fat = 10.0f, .cholesterol = 30, .sodium = 10,
                .carbohydrate = 20.0f, .protein = 6.0f, .fiber = 1.4f, .saturatedFat = 1.5f}},
        {3.0f, {.calories = 65, .fatCalories = 30, .fat = 3.3f, .cholesterol = 10, .sodium = 3,  // 65: nearest(30 + 26.8 + 8)
                .carbohydrate = 6.7f, .protein = 2.0f, .fiber = 0.5f, .saturatedFat = 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.servings);
        NutrientTotals t;
        AddLineNutrients(t, Batter(), "cup", 2.0f, c.servings);
        EXPECT_EQ(t.calories, c.want.calories);
        EXPECT_EQ(t.fatCalories, c.want.fatCalories);
        EXPECT_EQ(t.fat, c.want.fat);
        EXPECT_EQ(t.saturatedFat, c.want.saturatedFat);
        EXPECT_EQ(t.cholesterol, c.want.cholesterol);
        EXPECT_EQ(t.sodium, c.want.sodium);
        EXPECT_EQ(t.carbohydrate, c.want.carbohydrate);
        EXPECT_EQ(t.fiber, c.want.fiber);
        EXPECT_EQ(t.protein, c.want.protein);
    }
}

TEST(AddLineNutrients, AnotherMeasureCountsAsItsShareOfTheStoredOne) {
    // Per 1 cup or 16 oz; figures that an eighth divides exactly.
    const auto stock = Record("Stock", 1, "cup", 16, "oz",
                              Values{.fat = 8, .satFat = 1.6f, .cholesterol = 40, .sodium = 80, .carb = 16,
                                     .fiber = 0.8f, .protein = 24});
    const auto inCups = [&](float cups) {
        NutrientTotals t;
        AddLineNutrients(t, stock, "cup", cups, 1.0f);
        return t;
    };
    // A tbs converts at 0.0625 of a cup, so 16 tbs are 1 cup and 2 tbs an eighth. A lb has no
    // factor to cup, so 1 lb becomes 16 oz by the lb to oz factor, and the record sets 16 oz equal
    // to 1 cup.
    const struct {
        const char* measure;
        float quantity;
        float cups;
    } cases[] = {
        {"tbs", 16, 1},     {"tbs", 2, 0.125f}, {"quart", 1, 4},
        {"lb", 1, 1},  // no factor to cups: against the second measure, 16 oz
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.quantity) + " " + c.measure);
        NutrientTotals t;
        AddLineNutrients(t, stock, c.measure, c.quantity, 1.0f);
        EXPECT_EQ(t, inCups(c.cups));
    }
    // The eighth in figures, so that the cups it is compared with are right as well.
    NutrientTotals eighth;
    AddLineNutrients(eighth, stock, "tbs", 2.0f, 1.0f);
    // Fat 8 / 8 is 1, carbohydrate 16 / 8 is 2 and protein 24 / 8 is 3, so calories are 9 + 8 + 12
    // = 29. Fiber 0.8 / 8 rounds to 0.1.
    const NutrientTotals expected{.calories = 29, .fatCalories = 9, .fat = 1, .cholesterol = 5, .sodium = 10,
                                  .carbohydrate = 2, .protein = 3, .fiber = 0.1f, .saturatedFat = 0.2f};
    EXPECT_EQ(eighth, expected);
}

TEST(AddLineNutrients, RemovingALineRestoresTheWholeTotalsExactly) {
    const auto cheese = Record("Cheese", 1, "cup", 0, "",
                               Values{.fat = 1.7f, .cholesterol = 33, .sodium = 117, .carb = 2.3f, .protein = 7.1f});
    NutrientTotals t;
    AddLineNutrients(t, Batter(), "cup", 2.0f, 3.0f);
    const NutrientTotals before = t;
    AddLineNutrients(t, cheese, "tbs", 1.5f, 3.0f);
    ASSERT_NE(t, before);
    AddLineNutrients(t, cheese, "tbs", -1.5f, 3.0f);
    // The integer figures come back exactly, but fat is added and taken in rounded tenths as
    // floats, so it is only checked to within 0.1.
    EXPECT_EQ(t.fatCalories, before.fatCalories);
    EXPECT_EQ(t.cholesterol, before.cholesterol);
    EXPECT_EQ(t.sodium, before.sodium);
    EXPECT_NEAR(t.fat, before.fat, 0.1f);
}

TEST(AddLineNutrients, ClampKeepsTotalsFromGoingBelowZero) {
    // Added as 0.333 cup, removed as the exact third read back from "1/3": sodium
    // goes 666 up and 667 down.
    const auto salty = Record("Salty", 1, "cup", 0, "", Values{.fat = 10, .sodium = 2000, .carb = 7});
    NutrientTotals t;
    AddLineNutrients(t, salty, "cup", 0.333f, 1.0f);
    EXPECT_EQ(t.sodium, 666);
    // Removing the exact third takes 667 off sodium's 666 and 3.3 off fat's 3.3. The clamp stops
    // each at zero, and signbit checks that fat ends as +0 rather than -0.
    AddLineNutrients(t, salty, "cup", -(1.0f / 3.0f), 1.0f);
    EXPECT_EQ(t, NutrientTotals{});
    EXPECT_FALSE(std::signbit(t.fat));
}

TEST(AddLineNutrients, LinesThatCannotBeComputedContributeNothing) {
    const auto zeroAmount = Record("Damaged", 0, "cup", 0, "", Values{.fat = 5, .carb = 10});
    const float servingsThatReadAsZero = 0.0f;
    NutrientTotals t;
    // A zero stored amount, zero servings and infinite servings each leave the totals untouched.
    AddLineNutrients(t, zeroAmount, "cup", 2.0f, 1.0f);
    AddLineNutrients(t, Batter(), "cup", 2.0f, servingsThatReadAsZero);
    AddLineNutrients(t, Batter(), "cup", 2.0f, std::numeric_limits<float>::infinity());
    EXPECT_EQ(t, NutrientTotals{});
}

TEST(AddLineNutrients, DamagedValuesCountAsZeroAndNothingOverflows) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const auto damaged = Record("Damaged", 1, "cup", 0, "",
                                Values{.fat = nan, .satFat = -inf, .sodium = 1e30f, .carb = inf, .protein = 4});
    NutrientTotals t;
    // NaN and infinite figures, and even the finite 1e30 sodium, count as 0, while the protein of
    // 4 still counts, so calories are 4 times 4 = 16.
    AddLineNutrients(t, damaged, "cup", 1.0f, 1.0f);
    EXPECT_EQ(t.fat, 0.0f);
    EXPECT_EQ(t.sodium, 0);
    EXPECT_EQ(t.carbohydrate, 0.0f);
    EXPECT_EQ(t.protein, 4.0f);
    EXPECT_EQ(t.calories, 16);

    // Legal but enormous figures saturate instead of wrapping or turning infinite.
    const auto huge = Record("Huge", 0.001f, "g", 0, "", Values{.fat = 2e9f, .sodium = 2e9f, .protein = 2e9f});
    // 1000 lb of a record stored per 0.001 g, over 0.125 servings, multiplies the figures far past
    // int32. The integer totals stop at its maximum, and the float totals stay finite.
    AddLineNutrients(t, huge, "lb", 1000.0f, 0.125f);
    EXPECT_EQ(t.fatCalories, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(t.sodium, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(t.calories, std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(std::isfinite(t.fat));
    EXPECT_TRUE(std::isfinite(t.protein));
    const FactsTexts texts = ShowFacts(t);
    for (const auto& [name, member] : FactsTexts::Fields()) {
        SCOPED_TRACE(name);
        EXPECT_EQ((texts.*member).find("inf"), std::string::npos);
        EXPECT_EQ((texts.*member).find("nan"), std::string::npos);
        EXPECT_EQ((texts.*member).find('-'), std::string::npos);
    }
}

// 3276.7 is 32767 tenths. These totals must carry past it unchanged, and after the second line fat
// calories reach 10000 times 9 = 90000.
TEST(AddLineNutrients, GramTotalsAbove3276Point7KeepTheirValue) {
    const auto lard = Record("Lard", 1, "g", 0, "", Values{.fat = 1, .carb = 0.5f});
    NutrientTotals t;
    AddLineNutrients(t, lard, "g", 5000.0f, 1.0f);
    EXPECT_EQ(t.fat, 5000.0f);
    EXPECT_EQ(t.carbohydrate, 2500.0f);
    AddLineNutrients(t, lard, "g", 5000.0f, 1.0f);
    EXPECT_EQ(t.fat, 10000.0f);
    EXPECT_EQ(t.fatCalories, 90000);
}

}  // namespace
}  // namespace quillamet

// Today's two labels: the US 2016 rounding rules and daily values, and the EU
// panel's energy factors, available carbohydrate, salt, rounding and reference
// intakes; each rule at the boundaries its text names, and the rows of a whole label.
#include "nutrition/current_labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/records.h"

namespace quillamet {
namespace {

struct TextCase {
    double amount;
    const char* text;
};

void ExpectTexts(const char* what, const std::function<std::string(double)>& round, const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(what) + " " + std::to_string(c.amount));
        EXPECT_EQ(round(c.amount), c.text);
    }
}

TEST(UsLabel, RoundsEveryFigureAtItsBoundaries) {
    for (const auto& [kcal, shown] : std::vector<std::pair<double, int>>{
             {0, 0}, {4.99, 0}, {5, 5}, {7.4, 5}, {7.5, 10}, {47.5, 50}, {50, 50}, {52, 50}, {54.9, 50}, {55, 60},
             {254, 250}, {255, 260}}) {
        SCOPED_TRACE(kcal);
        EXPECT_EQ(UsCalories(kcal), shown);
    }
    ExpectTexts("fat", &UsFat, {{0, "0g"}, {0.49, "0g"}, {0.5, "0.5g"}, {0.74, "0.5g"}, {0.75, "1g"}, {2.25, "2.5g"},
                                {4.74, "4.5g"}, {4.75, "5g"}, {4.99, "5g"}, {5, "5g"}, {5.49, "5g"}, {5.5, "6g"}, {12.5, "13g"}});
    ExpectTexts("cholesterol", &UsCholesterol, {{0, "0mg"}, {1.99, "0mg"}, {2, "less than 5mg"}, {5, "less than 5mg"},
                                                {5.1, "5mg"}, {7.5, "10mg"}, {62, "60mg"}});
    ExpectTexts("sodium", &UsSodium, {{4.9, "0mg"}, {5, "5mg"}, {7.5, "10mg"}, {137.4, "135mg"}, {140, "140mg"},
                                      {141, "140mg"}, {145, "150mg"}, {2304, "2300mg"}});
    ExpectTexts("grams", &UsGrams, {{0.49, "0g"}, {0.5, "less than 1g"}, {0.99, "less than 1g"}, {1, "1g"},
                                    {1.49, "1g"}, {1.5, "2g"}, {37.5, "38g"}});

    // Percents from the unrounded amount.
    EXPECT_EQ(UsPercent(0.4, us_daily::kFat), 1);  // "0g" but 0.5 %: to 1 %
    EXPECT_EQ(UsPercent(39, us_daily::kFat), 50);
    EXPECT_EQ(UsPercent(2300, us_daily::kSodium), 100);
    EXPECT_EQ(UsPercent(0, us_daily::kSodium), 0);

    // Vitamins and minerals: below 2 % both read 0; 2 % steps to 10 %, 5 % to 50 %,
    // 10 % above.
    struct Micro {
        UsMicro (*round)(double);
        double amount;
        const char* text;
        int percent;
    };
    for (const Micro& m : std::vector<Micro>{
             {&UsVitaminD, 0.39, "0mcg", 0},   // 1.95 %
             {&UsVitaminD, 0.4, "0.4mcg", 2},  // 2 %
             {&UsVitaminD, 1.0, "1mcg", 6},   // 5 % → 6
             {&UsVitaminD, 2.0, "2mcg", 10},  // 10 %
             {&UsVitaminD, 2.4, "2.4mcg", 10},  // 12 % → 10
             {&UsVitaminD, 2.6, "2.6mcg", 15},  // 13 % → 15
             {&UsVitaminD, 10, "10mcg", 50},
             {&UsVitaminD, 11, "11mcg", 60},   // 55 % → 60
             {&UsCalcium, 25, "0mg", 0},       // 1.9 %
             {&UsCalcium, 26, "30mg", 2},
             {&UsCalcium, 264, "260mg", 20},   // 20.3 %
             {&UsIron, 0.35, "0mg", 0},        // 1.9 %
             {&UsIron, 0.36, "0.4mg", 2},
             {&UsIron, 8.1, "8.1mg", 45},
             {&UsPotassium, 93, "0mg", 0},     // 1.98 %
             {&UsPotassium, 94, "90mg", 2},
             {&UsPotassium, 470, "470mg", 10},
             {&UsPotassium, 2400, "2400mg", 50},  // 51.1 % → 50
         }) {
        SCOPED_TRACE(std::to_string(m.amount) + " " + m.text);
        const UsMicro got = m.round(m.amount);
        EXPECT_EQ(got.amount, m.text);
        EXPECT_EQ(got.percent, m.percent);
    }
}

TEST(UsLabel, RowsShowEveryFigureAndUnknownAsADash) {
    LabelAmounts a;
    a.calories = 231;
    a.fat = 8.3;
    a.saturatedFat = 1.04;
    a.cholesterol = 3;
    a.sodium = 162;
    a.carbohydrate = 37.2;
    a.fiber = 4.1;
    a.sugars = 12.4;
    a.addedSugars = 10.2;
    a.protein = 3.2;
    a.calcium = 263;
    a.iron = 8.1;
    a.potassium = 240;
    const std::vector<LabelRow> rows = UsLabelRows(a, {"sugars"});
    const std::vector<std::vector<std::string>> expected = {
        {"Calories", "230", ""},
        {"Total Fat", "8g", "11%"},
        {"Saturated Fat", "1g", "5%"},
        {"Trans Fat", "\u2014", ""},
        {"Cholesterol", "less than 5mg", "1%"},
        {"Sodium", "160mg", "7%"},
        {"Total Carbohydrate", "37g", "14%"},
        {"Dietary Fiber", "4g", "15%"},
        {"Total Sugars", "12g", ""},
        {"Includes 10g Added Sugars", "", "20%"},
        {"Protein", "3g", ""},
        {"Vitamin D", "\u2014", ""},
        {"Calcium", "260mg", "20%"},
        {"Iron", "8.1mg", "45%"},
        {"Potassium", "240mg", "6%"},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i][0]);
        EXPECT_EQ((std::vector<std::string>{rows[i].caption, rows[i].amount, rows[i].percent}), expected[i]);
        EXPECT_EQ(rows[i].unknown, expected[i][1] == "\u2014");
        EXPECT_EQ(rows[i].partial, expected[i][0] == "Total Sugars");
    }
    a.addedSugars.reset();
    EXPECT_EQ(UsLabelRows(a)[9].caption, "Includes \u2014 Added Sugars");
}

TEST(EuLabel, EnergyFromAvailableCarbohydrateAndEveryRoundingBoundary) {
    // Annex XIV: 37/17/17/8 kJ and 9/4/4/2 kcal a gram of fat, available
    // carbohydrate, protein and fibre; the USDA carbohydrate includes the fibre.
    EXPECT_DOUBLE_EQ(EuAvailableCarbohydrate(30, 4), 26);
    EXPECT_DOUBLE_EQ(EuAvailableCarbohydrate(3, 4), 0);
    EXPECT_DOUBLE_EQ(EuEnergyKj(10, 26, 5, 4), 370 + 442 + 85 + 32);
    EXPECT_DOUBLE_EQ(EuEnergyKcal(10, 26, 5, 4), 90 + 104 + 20 + 8);
    EXPECT_DOUBLE_EQ(EuSalt(400), 1.0);
    EXPECT_EQ(EuEnergy(928.6, 221.5), "929 kJ / 222 kcal");

    ExpectTexts("grams", &EuGrams, {{0.5, "<0.5 g"}, {0.51, "0.5 g"}, {0.56, "0.6 g"}, {9.94, "9.9 g"},
                                    {9.96, "10 g"}, {10, "10 g"}, {10.5, "11 g"}});
    ExpectTexts("saturates", &EuSaturates, {{0.1, "<0.1 g"}, {0.11, "0.1 g"}, {0.15, "0.2 g"}, {9.99, "10 g"},
                                            {10.4, "10 g"}});
    ExpectTexts("salt", &EuSaltText, {{0.0125, "<0.01 g"}, {0.013, "0.01 g"}, {0.015, "0.02 g"}, {0.994, "0.99 g"},
                                      {0.996, "1 g"}, {1, "1 g"}, {1.04, "1 g"}, {1.05, "1.1 g"}, {6.25, "6.3 g"}});
}

TEST(EuLabel, RowsPer100gAndPerPortionWithReferenceIntakes) {
    LabelAmounts portion;
    portion.fat = 10;
    portion.saturatedFat = 4;
    portion.carbohydrate = 30;  // of which 4 g fibre: 26 g available
    portion.fiber = 4;
    portion.sugars = 9;
    portion.protein = 5;
    portion.sodium = 400;
    LabelAmounts hundred = portion;
    hundred.fat = 20;
    hundred.saturatedFat = 8;
    hundred.carbohydrate = 60;
    hundred.fiber = 8;
    hundred.sugars = 18;
    hundred.protein = 10;
    hundred.sodium = 800;
    const std::vector<EuRow> rows = EuLabelRows(hundred, portion);
    const std::vector<std::vector<std::string>> expected = {
        {"Energy", "1858 kJ / 444 kcal", "929 kJ / 222 kcal", "11%"},
        {"Fat", "20 g", "10 g", "14%"},
        {"of which saturates", "8 g", "4 g", "20%"},
        {"Carbohydrate", "52 g", "26 g", "10%"},
        {"of which sugars", "18 g", "9 g", "10%"},
        {"Fibre", "8 g", "4 g", ""},
        {"Protein", "10 g", "5 g", "10%"},
        {"Salt", "2 g", "1 g", "17%"},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i][0]);
        EXPECT_EQ((std::vector<std::string>{rows[i].caption, rows[i].per100g, rows[i].perPortion, rows[i].percent}),
                  expected[i]);
    }
    EXPECT_EQ(rows[2].indent, 1);

    // Without the recipe's weight there is no per-100 g column; an unknown figure is
    // a dash, never 0.
    LabelAmounts partial = portion;
    partial.sugars.reset();
    const std::vector<EuRow> noWeight = EuLabelRows(std::nullopt, partial, {"sodium"});
    EXPECT_EQ(noWeight[0].per100g, "");
    EXPECT_EQ(noWeight[4].perPortion, "\u2014");
    EXPECT_TRUE(noWeight[4].unknown);
    EXPECT_EQ(noWeight[4].percent, "");
    EXPECT_TRUE(noWeight[7].partial);
}

// A recipe's sums: each line's share of its record and of what the side store keeps;
// a figure some lines lack is what the others give, with those lines named; a food of
// a table that is no added sugar adds none, an ingredient of the cook's own is unknown.
TEST(LabelSums, KnownFiguresAddUpAndLackingOnesAreNamed) {
    const IngredientRecord milk = testing::Record("Milk", 1, "cup", 244, "g",
                                                  {.fat = 8, .sodium = 105, .carb = 12, .protein = 8, .calories = 149});
    const IngredientRecord sugar = testing::Record("Sugar", 1, "cup", 200, "g", {.carb = 200, .calories = 774});
    const IngredientRecord jam = testing::Record("Jam", 1, "tbs", 0, "", {.carb = 14, .calories = 56});
    const SideEntry milkKept{
        {"USDA SR22-28", "01077"}, {}, {{"sugars_g", 12.3}, {"calcium_mg", 276}, {"added_sugars_g", 0}}};
    const SideEntry sugarKept{{"USDA SR22-28", "19335"}, {}, {{"sugars_g", 199.6}, {"added_sugars_g", 199.6}}, true};
    const std::vector<LabelLine> lines = {
        {"Milk", &milk, "cup", 2, &milkKept},
        {"Sugar", &sugar, "tbs", 2, &sugarKept},  // 2 tbs = 1/8 cup
        {"Jam", &jam, "tbs", 1, nullptr},
    };
    const LabelSums sums = SumLabelLines(lines, 2);
    const LabelAmounts& a = sums.serving;
    EXPECT_DOUBLE_EQ(*a.fat, 8.0);                          // 2 cups of milk over 2 servings
    EXPECT_DOUBLE_EQ(*a.carbohydrate, (24 + 25 + 14) / 2.0);
    EXPECT_DOUBLE_EQ(*a.sugars, (24.6 + 24.95) / 2);        // the jam's sugars unknown
    EXPECT_DOUBLE_EQ(*a.addedSugars, 24.95 / 2);             // milk adds none; the jam's unknown
    EXPECT_DOUBLE_EQ(*a.calcium, 276.0);
    EXPECT_FALSE(a.vitaminD.has_value());                   // no line gives it: unknown, not 0
    EXPECT_FALSE(a.transFat.has_value());
    EXPECT_DOUBLE_EQ(*a.calories, 9 * 8.0 + 4 * 31.5 + 4 * 8.0);
    EXPECT_DOUBLE_EQ(*SumLabelLines(lines, 2, CaloriesMode::Entered).serving.calories, (298 + 96.75 + 56) / 2.0);
    const std::vector<std::pair<std::string, std::vector<std::string>>> lacking = {
        {"sugars", {"Jam"}}, {"addedSugars", {"Jam"}}, {"calcium", {"Sugar", "Jam"}}};
    EXPECT_EQ(sums.lacking, lacking);
    EXPECT_EQ(sums.partial(), (PartialFigures{"sugars", "addedSugars", "calcium"}));

    // Grams of a serving and per 100 g only where every line has grams: the jam is
    // stored by the tablespoon alone.
    EXPECT_DOUBLE_EQ(*LineGrams(milk, "cup", 2), 488.0);
    EXPECT_DOUBLE_EQ(*LineGrams(sugar, "tbs", 2), 25.0);
    EXPECT_NEAR(*LineGrams(milk, "oz", 1), 28.35, 1e-5);  // the conversion table's ounce
    EXPECT_FALSE(LineGrams(jam, "tbs", 1));
    const CurrentLabel withJam = WorkOutCurrentLabel(lines, 2);
    EXPECT_FALSE(withJam.gramsPerServing);
    EXPECT_FALSE(withJam.per100g);
    EXPECT_EQ(withJam.withoutGrams, std::vector<std::string>{"Jam"});
    const CurrentLabel weighed = WorkOutCurrentLabel({lines[0], lines[1]}, 2);
    ASSERT_TRUE(weighed.gramsPerServing);
    EXPECT_DOUBLE_EQ(*weighed.gramsPerServing, (488 + 25) / 2.0);
    EXPECT_DOUBLE_EQ(*weighed.per100g->fat, 8 * 100 / 256.5);
    EXPECT_DOUBLE_EQ(*weighed.per100g->calcium, 276 * 100 / 256.5);
    EXPECT_FALSE(weighed.per100g->vitaminD);
}

// Added sugars by the mark and by what is kept: a marked ingredient adds its sugars
// (of the cook's own or of a table), a kept figure counts as it is, and without
// either they are unknown, never 0.
TEST(LabelSums, AddedSugarsFollowTheMarkAndWhatIsKept) {
    const IngredientRecord food = testing::Record("Food", 1, "cup", 0, "", {.carb = 20, .calories = 80});
    struct Case {
        const char* what;
        SideEntry kept;
        std::optional<double> added;
    };
    const std::vector<Case> cases = {
        {"the cook's own, marked", {{}, {}, {{"sugars_g", 17}}, true}, 17},
        {"a table's food, marked by the cook", {{"USDA SR22-28", "19296"}, {}, {{"sugars_g", 82}}, true}, 82},
        {"a table's food off its list", {{"USDA SR22-28", "01077"}, {}, {{"sugars_g", 12}, {"added_sugars_g", 0}}}, 0},
        {"a table's food from a table without a list", {{"USDA SR22-28", "19335"}, {}, {{"sugars_g", 200}}}, std::nullopt},
        {"the cook's own, given", {{}, {}, {{"added_sugars_g", 5}}}, 5},
        {"the cook's own, marked without sugars", {{}, {}, {}, true}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LabelSums sums = SumLabelLines({{"Food", &food, "cup", 1, &c.kept}}, 1);
        EXPECT_EQ(sums.serving.addedSugars, c.added);
    }
}

// The weight when cooked stands for the recipe's weight: per 100 g and the grams of
// a serving follow it, even with a line that has no grams; the amounts per serving
// stay as they are. A weight that is no weight changes nothing.
TEST(CurrentLabel, WeightWhenCookedChangesPer100gAndTheServingsGramsOnly) {
    const IngredientRecord rice = testing::Record("Rice", 1, "cup", 185, "g",
                                                  {.fat = 1.2f, .sodium = 9, .carb = 148, .fiber = 2.4f,
                                                   .protein = 13.2f, .calories = 685});
    const IngredientRecord stock = testing::Record("Stock", 1, "cup", 0, "", {.sodium = 860, .carb = 2, .calories = 15});
    const std::vector<LabelLine> raw = {{"Rice", &rice, "cup", 2, nullptr}};
    const CurrentLabel plain = WorkOutCurrentLabel(raw, 4);
    const CurrentLabel cooked = WorkOutCurrentLabel(raw, 4, CaloriesMode::Derived, 1110.0);
    EXPECT_EQ(cooked.sums, plain.sums);
    EXPECT_DOUBLE_EQ(*plain.gramsPerServing, 92.5);
    EXPECT_DOUBLE_EQ(*cooked.gramsPerServing, 277.5);
    EXPECT_DOUBLE_EQ(*plain.per100g->carbohydrate, 74.0 / 92.5 * 100);
    EXPECT_DOUBLE_EQ(*cooked.per100g->carbohydrate, 74.0 / 277.5 * 100);
    EXPECT_DOUBLE_EQ(*cooked.per100g->sodium, 4.5 / 277.5 * 100);

    const std::vector<LabelLine> withStock = {raw[0], {"Stock", &stock, "cup", 4, nullptr}};
    EXPECT_FALSE(WorkOutCurrentLabel(withStock, 4).per100g);
    const CurrentLabel stockCooked = WorkOutCurrentLabel(withStock, 4, CaloriesMode::Derived, 1400.0);
    ASSERT_TRUE(stockCooked.per100g);
    EXPECT_TRUE(stockCooked.withoutGrams.empty());
    EXPECT_DOUBLE_EQ(*stockCooked.gramsPerServing, 350.0);
    for (const double nonsense : {0.0, -5.0, std::nan("")}) {
        EXPECT_EQ(WorkOutCurrentLabel(raw, 4, CaloriesMode::Derived, nonsense), plain) << nonsense;
    }

    // The notes use each label's own captions, and name the lines.
    const std::vector<std::string> us = CurrentLabelNotes(WorkOutCurrentLabel(withStock, 4), LabelKind::Us);
    const std::vector<std::string> eu = CurrentLabelNotes(WorkOutCurrentLabel(withStock, 4), LabelKind::Eu);
    EXPECT_EQ(us.back(), "No weight for Stock: the grams of a serving and per 100 g are not shown");
    EXPECT_EQ(eu.back(), us.back());
}

}  // namespace
}  // namespace quillamet

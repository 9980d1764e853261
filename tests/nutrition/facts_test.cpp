/*
 * Pins the number formatting and label rules of the facts code. Nearest and NumberText feed
 * ShowFacts, which turns a NutrientTotals into the FactsTexts strings of a label, and
 * IngredientFacts derives those totals from one ingredient record. IngredientPanel combines the
 * two into the browser panel, and UpdateAdditionalInfo adds the calorie shares worked out from the
 * texts already shown. The cases sit on exact halves, on float representation limits and on values
 * past 16 bits, so a change to rounding or integer widths fails here first.
 */
#include <gtest/gtest.h>

#include <limits>

#include "nutrition/facts.h"
#include "nutrition/numbers.h"
#include "support/label_printing.h"
#include "support/records.h"

namespace quillamet {
namespace {

using testing::Record;
using testing::Values;

TEST(Numbers, NearestGoesToTheEvenNeighbourAtHalves) {
    // Only exact halves go to the even neighbour. 4.5000001 is past the half and rounds up to 5,
    // while 2.5 and -2.5 both land on 2.
    const std::pair<double, double> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {4.5000001, 5}};
    for (const auto& [x, r] : cases) {
        SCOPED_TRACE(x);
        EXPECT_EQ(Nearest(x), r);
    }
    // Doubles outside the int32 range saturate at its limits instead of wrapping, and NaN becomes
    // 0.
    EXPECT_EQ(NearestInt32(1e30), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(NearestInt32(-1e30), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(NearestInt32(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Numbers, TextIsTheShortestFormWithAtMostSevenDigits) {
    const std::pair<float, const char*> cases[] = {
        {2.5f, "2.5"},     {3.0f, "3"},         {0.3f, "0.3"},       {0.05f, "0.05"},   {3276.7f, "3276.7"},
        {10.875f, "10.875"}, {1.0f / 3.0f, "0.3333333"}, {1234567.0f, "1234567"}, {-1.5f, "-1.5"},
        {0.0f, "0"},       {-0.0f, "0"},        {52.1f, "52.1"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(NumberText(value), text);
        // Each expected text must also read back to the same double that std::stod gives, so
        // writing a number and reading it back stay inverse.
        EXPECT_EQ(ReadNumber(text), static_cast<double>(std::stod(text)));
    }
    EXPECT_EQ(NumberText(std::int32_t{-42}), "-42");
    EXPECT_EQ(NumberText(std::numeric_limits<float>::quiet_NaN()), "0");
}

TEST(Numbers, OneDecimalPatternHasNoLeadingZero) {
    // 40/9 is 4.444..., so one decimal keeps 4.4. Values below one drop the leading zero, as ".5"
    // and ".0" show.
    EXPECT_EQ(OneDecimalText(40.0 / 9.0), "4.4");
    EXPECT_EQ(OneDecimalText(0.5), ".5");
    EXPECT_EQ(OneDecimalText(12.0), "12.0");
    // Ten times it leaves the double range: written whole, never as "-inf".
    const std::string huge = OneDecimalText(-1e308);
    EXPECT_EQ(huge.substr(0, 2), "-1");
    // 1e308 has 309 integer digits, so the text is the sign, those digits and ".0".
    EXPECT_EQ(huge.size(), 1u + 309u + 2u);
    EXPECT_TRUE(huge.ends_with(".0"));
    EXPECT_EQ(OneDecimalText(0.0), ".0");
    EXPECT_EQ(OneDecimalText(123456.78), "123456.8");
}

TEST(Numbers, ReadNumberTakesOnlyAWholeNumberText) {
    // Surrounding blanks are allowed, but any trailing character that is not part of the number,
    // such as the "g" in "12g", rejects the whole text.
    EXPECT_EQ(ReadNumber(" 42 "), 42.0);
    EXPECT_EQ(ReadNumber(".5"), 0.5);
    EXPECT_EQ(ReadNumber(""), std::nullopt);
    EXPECT_EQ(ReadNumber("12g"), std::nullopt);
    EXPECT_EQ(ReadNumber("abc"), std::nullopt);
}

TEST(ShowFacts, PercentagesRoundHalvesToEvenFromTheDoubleQuotient) {
    struct Case {
        NutrientTotals totals;
        // Points at the FactsTexts member the case checks, so one table covers every percentage
        // label.
        std::string FactsTexts::*text;
        const char* expected;
    };
    // The trailing comments give the double quotient before rounding. 54.500000000000007 is above
    // the half and goes to 55, while exactly 29.5 goes to the even 30 and 0.5 to 0.
    const Case cases[] = {
        {{.sodium = 1308}, &FactsTexts::lblSP, "55%"},  // 54.500000000000007
        {{.sodium = 708}, &FactsTexts::lblSP, "30%"},   // exactly 29.5
        {{.sodium = 12}, &FactsTexts::lblSP, "0%"},     // 0.5
        {{.sodium = 36}, &FactsTexts::lblSP, "2%"},     // 1.5
        {{.fat = 130.0f}, &FactsTexts::lblFP, "200%"},  // not capped at 100
        {{.saturatedFat = 0.2f}, &FactsTexts::lblSFP, "1%"},
        {{.cholesterol = 102}, &FactsTexts::lblCP, "34%"},
        {{.carbohydrate = 52.1f}, &FactsTexts::lblTCP, "17%"},
        {{.fiber = 0.5f}, &FactsTexts::lblTFP, "2%"},
        // Beyond a 16-bit percentage.
        {{.sodium = 1000000}, &FactsTexts::lblSP, "41667%"},
        {{.fat = 5000.0f}, &FactsTexts::lblFP, "7692%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ShowFacts(c.totals).*c.text, c.expected);
    }
}

TEST(ShowFacts, WritesTheSixteenTexts) {
    const NutrientTotals t{.calories = 194, .fatCalories = 90, .fat = 10.0f, .cholesterol = 30, .sodium = 10,
                           .carbohydrate = 20.0f, .protein = 6.0f, .fiber = 1.4f, .saturatedFat = 1.5f};
    FactsTexts expected;
    expected.lblCals = "194";
    expected.lblFCals = "90";
    expected.lblFg = "10g";
    expected.lblFP = "15%";
    expected.lblSFg = "1.5g";
    expected.lblSFP = "8%";  // 7.5 goes to the even 8
    expected.lblCg = "30mg";
    expected.lblCP = "10%";
    expected.lblSg = "10mg";
    expected.lblSP = "0%";
    expected.lblTCg = "20g";
    expected.lblTCP = "7%";
    expected.lblTFg = "1.4g";
    expected.lblTFP = "6%";
    expected.lblPg = "6g";
    // Protein has no percentage on this label, so its text stays empty.
    expected.lblPP = "";
    EXPECT_EQ(ShowFacts(t), expected);
    // Fields lists the texts by name in label order, from the calories through to the protein
    // percentage.
    EXPECT_EQ(FactsTexts::Fields().front().first, "lblCals");
    EXPECT_EQ(FactsTexts::Fields().back().first, "lblPP");
}

TEST(IngredientFacts, TenthsRoundTheStoredFloatInDouble) {
    struct Case {
        float grams;
        const char* text;
        const char* percent;  // as saturated fat, of 20 g
    };
    // 0.25f, 0.75f and 1.25f are exact in float and round half to even in tenths. 0.35f is stored
    // just below 0.35, so it gives 0.3. Shares of 20 g: 0.25 is 1.25% → 1%, 0.75 is 3.75% → 4%,
    // 1.25 is 6.25% → 6%, 0.35 is 1.75% → 2%.
    const Case cases[] = {
        {0.25f, "0.2g", "1%"}, {0.75f, "0.8g", "4%"}, {1.25f, "1.2g", "6%"}, {0.35f, "0.3g", "2%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grams);
        // Each case sets only saturated fat in a one-cup record, so both the grams text and its
        // share depend on that one value.
        const auto facts = ShowFacts(IngredientFacts(Record("X", 1, "cup", 0, "", Values{.satFat = c.grams})));
        EXPECT_EQ(facts.lblSFg, c.text);
        EXPECT_EQ(facts.lblSFP, c.percent);
    }
    const auto halfGramFat = ShowFacts(IngredientFacts(Record("X", 1, "cup", 0, "", Values{.fat = 0.5f})));
    EXPECT_EQ(halfGramFat.lblFg, "0.5g");
    EXPECT_EQ(halfGramFat.lblFCals, "4");  // 4.5 to the even 4
    EXPECT_EQ(halfGramFat.lblFP, "1%");
}

TEST(IngredientFacts, CaloriesAreRecomputed) {
    const auto r = Record("Oats", 1, "cup", 0, "",
                          Values{.fat = 1, .cholesterol = 3, .sodium = 2.5f, .carb = 10, .protein = 2, .calories = 100});
    const NutrientTotals t = IngredientFacts(r);
    // The stored 100 calories are ignored. 9 per fat gram plus 4 per carbohydrate and protein gram
    // gives 9 + 40 + 8 = 57, with fat calories of 9. Sodium 2.5 rounds to the even 2.
    EXPECT_EQ(t.calories, 57);
    EXPECT_EQ(t.fatCalories, 9);
    EXPECT_EQ(t.cholesterol, 3);
    EXPECT_EQ(t.sodium, 2);
}

TEST(UpdateAdditionalInfo, SharesFromTheShownTexts) {
    const auto info = UpdateAdditionalInfo("210", "90", "20g", "10g");
    ASSERT_TRUE(info);
    // 90 fat calories of 210 is 42.857%, shown to one decimal. 20 g of carbohydrate gives 80
    // calories, which is 38.095%, shown as 38.1%.
    EXPECT_EQ(info->fat, "42.9% of calories from Fat");
    EXPECT_EQ(info->carbohydrate, "38.1% from Carbohydrates");
    EXPECT_EQ(info->protein, "19% from Protein");  // a whole share, never 19.0%
}

TEST(UpdateAdditionalInfo, NothingWithoutCaloriesAboveZero) {
    EXPECT_EQ(UpdateAdditionalInfo("", "", "", ""), std::nullopt);
    EXPECT_EQ(UpdateAdditionalInfo("0", "0", "0g", "0g"), std::nullopt);
    // A default FactsTexts has every text empty, which reads as no calories.
    EXPECT_EQ(UpdateAdditionalInfo(FactsTexts{}), std::nullopt);
}

TEST(UpdateAdditionalInfo, FallsBackToTheCaloriesAndCapsGramShares) {
    // Nothing to share out: T falls back to the calories.
    const auto none = UpdateAdditionalInfo("50", "0", "0g", "0g");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->fat, "0% of calories from Fat");
    EXPECT_EQ(none->protein, "0% from Protein");
    // T = -100 + 120 = 20: the carbohydrate share is capped at 100, the fat share not.
    const auto odd = UpdateAdditionalInfo(" 20 ", "-100", "30g", "0g");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->fat, "-500% of calories from Fat");
    EXPECT_EQ(odd->carbohydrate, "100% from Carbohydrates");
}

TEST(IngredientPanel, BrowserLabelOfTheFirstMeasure) {
    const auto flour = Record("Flour                ", 0.5f, "cup   ", 60, "g",
                              Values{.fat = 1, .carb = 45, .protein = 6.5f});
    const PanelTexts panel = IngredientPanel(flour);
    // The name and measure unit lose their padding, and each measure line is the quantity followed
    // by the unit.
    EXPECT_EQ(panel.lblName, "Flour");
    EXPECT_EQ(panel.lbl1M, "0.5 cup");
    EXPECT_EQ(panel.lbl2M, "60 g");
    EXPECT_EQ(panel.values.lblCals, "215");  // 9 + 180 + 26
    EXPECT_EQ(panel.additional.fat, "4.2% of calories from Fat");

    const PanelTexts water = IngredientPanel(Record("Water", 1, "cup", 0, "", Values{.sodium = 5}));
    // A second measure with no unit and zero quantity shows no line. With no calories, the
    // additional info stays at its default.
    EXPECT_EQ(water.lbl2M, "");
    EXPECT_EQ(water.values.lblCals, "0");
    EXPECT_EQ(water.additional, AdditionalInfo{});
}

// Asked for, the browser's label shows the record's stored calories, rounded; every
// other text stays as the derived label has it, and the note says so.
TEST(IngredientPanel, CaloriesAsEnteredOnRequest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        IngredientRecord record;
        const char* derived;
        const char* entered;
    };
    // Stock's 12.5 stored calories round to the even 12, while its derived 4 comes from 1 g of
    // carbohydrate.
    const Case cases[] = {
        {"flour", testing::FlourAt455(), "444", "455"},
        {"red wine", testing::RedWine(), "26", "125"},
        {"a half rounds to even", Record("Stock", 1, "cup", 0, "", Values{.carb = 1, .calories = 12.5f}), "4", "12"},
        {"damaged calories count as 0", Record("Odd", 1, "cup", 0, "", Values{.carb = 10, .calories = nan}), "40", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PanelTexts derived = IngredientPanel(c.record);
        const PanelTexts entered = IngredientPanel(c.record, CaloriesMode::Entered);
        EXPECT_EQ(derived.values.lblCals, c.derived);
        EXPECT_EQ(entered.values.lblCals, c.entered);
        PanelTexts onlyCalories = derived;
        onlyCalories.values.lblCals = c.entered;
        // With zero calories the panel carries no shares, so the expected panel drops the
        // additional info entirely.
        if (std::string_view(c.entered) == "0") {
            onlyCalories.additional = {};  // no calories, no shares
        } else {
            onlyCalories.additional.calories = "Calories as entered";
        }
        EXPECT_EQ(entered, onlyCalories);
        EXPECT_EQ(derived.additional.calories, "");
    }
}

TEST(ServingLines, AnalyserAndViewerDifferInTheirFirstLetter) {
    EXPECT_EQ(AnalyserServingLine("1/2"), "Makes 1/2 servings");
    EXPECT_EQ(ViewerServingLine("4"), "makes 4 servings");
    // The analyser line starts with a capital letter and the viewer's does not. The fat text from
    // NoLinesAdditionalInfo has no "of".
    EXPECT_EQ(NoLinesAdditionalInfo().fat, "0% calories from Fat");
}

}  // namespace
}  // namespace quillamet

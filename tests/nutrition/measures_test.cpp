/*
 * Checks the unit helpers that a recipe line relies on. ConvertMeasure gives the factor from a
 * chosen unit name to a stored one, and ResolveMeasure picks which of a record's two stored
 * measures a line divides by. FillMeasureList builds the unit list offered for a record, and
 * PreselectedMeasure picks its starting entry. In these tests, Record's arguments read as name,
 * first amount and measure, second amount and measure, values, and the own-measure flag.
 */
#include <gtest/gtest.h>

#include <limits>

#include "nutrition/measures.h"
#include "support/records.h"

namespace quillamet {
namespace {

using testing::Record;

struct FactorCase {
    const char* chosen;
    const char* stored;
    float factor;
};

// Exact float equality is used, so each factor must be the float of the listed decimal. A factor
// of 0 marks a pair with no conversion, including empty and plural names.
TEST(ConvertMeasure, FactorsAreThePrintedDecimalsAsFloats) {
    const FactorCase cases[] = {
        {"tsp", "tbs", 0.3333f},       {"tbs", "tsp", 3.0f},        {"tsp", "ml", 5.0f},
        {"tsp", "quart", 0.005208333f}, {"cup", "ml", 240.0f},       {"quart", "tsp", 192.0f},
        {"ml", "tbs", 0.0666666f},     {"ml", "cup", 0.0041666f},   {"ml", "pint", 0.00208333f},
        {"ml", "quart", static_cast<float>(1.0 / 960.0)},
        {"oz", "g", 28.35f},           {"g", "oz", 0.035f},         {"g", "lb", 0.0021875f},
        {"lb", "g", 453.6f},           {"lb", "oz", 16.0f},         {"oz", "lb", 0.0625f},
        // Names are trimmed and compared ignoring case.
        {"CUP ", "cup", 1.0f},         {" Tsp", "TBS", 0.3333f},
        // Pairs without a factor.
        {"cup", "g", 0.0f},            {"g", "ml", 0.0f},           {"slice", "slice", 0.0f},
        {"", "", 0.0f},                {"cup", "", 0.0f},           {"cups", "cup", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.chosen) + " -> " + c.stored);
        EXPECT_EQ(ConvertMeasure(c.chosen, c.stored), c.factor);
    }
}

TEST(ConvertMeasure, TableIsNotSymmetric) {
    // g -> oz is 0.035, not the reciprocal of 28.35; tsp -> tbs is 0.3333, not a third.
    EXPECT_NE(static_cast<double>(ConvertMeasure("g", "oz")) * ConvertMeasure("oz", "g"), 1.0);
    // Each direction is its own entry and neither is derived from the other: 28.35 times 0.035 is
    // 0.99225, not 1.
    EXPECT_NE(ConvertMeasure("g", "lb"), static_cast<float>(1.0 / 453.6));
    EXPECT_NE(ConvertMeasure("tsp", "tbs"), 1.0f / 3.0f);
    // 960 ml of an ingredient stored per quart count as one quart.
    EXPECT_FLOAT_EQ(960.0f * ConvertMeasure("ml", "quart"), 1.0f);
}

struct ResolveCase {
    const char* what;
    IngredientRecord record;
    const char* chosen;
    float amount;
    float factor;
};

// For Flour (1 cup, 240 g), oz has no factor to cup, so it resolves to the 240 g with oz to g at
// 28.35. The tbs line converts to the cup itself at 0.0625, so 16 tbs make the 1 cup.
TEST(ResolveMeasure, PicksTheStoredMeasureTheLineConvertsTo) {
    const auto cupAndGrams = Record("Flour", 1, "cup", 240, "g");
    const auto slices = Record("Bread", 3, "slice", 28, "g", {}, /*ownMeasure=*/true);
    const auto gramsOnly = Record("Cheese", 100, "g", 0, "");
    const auto quart = Record("Stock", 1, "quart", 0, "");
    // A unit with no factor to either measure, as cup is for the gram-only Cheese, falls back to
    // the first measure at factor 1 rather than being unusable.
    const ResolveCase cases[] = {
        {"oz against the second measure", cupAndGrams, "oz", 240, 28.35f},
        {"tbs against the first measure", cupAndGrams, "tbs", 1, 0.0625f},
        {"own measure, unit for unit", slices, "slice", 3, 1},
        {"g against the second measure", slices, "g", 28, 1},
        {"lb against the second measure", slices, "lb", 28, 453.6f},
        {"no factor: counts as the first measure", gramsOnly, "cup", 100, 1},
        {"ml to quart", quart, "ml", 1, static_cast<float>(1.0 / 960.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ResolvedMeasure m = ResolveMeasure(c.record, c.chosen);
        EXPECT_EQ(m.amount, c.amount);
        EXPECT_EQ(m.factor, c.factor);
        EXPECT_TRUE(m.usable());
    }
}

TEST(ResolveMeasure, PassesOverAmountsThatCannotBeDividedBy) {
    // A damaged record: the first amount is 0. A line in oz still resolves against the
    // grams; a line in cup has nothing left to use.
    const auto zeroCup = Record("Damaged", 0, "cup", 240, "g");
    const ResolvedMeasure oz = ResolveMeasure(zeroCup, "oz");
    EXPECT_EQ(oz.amount, 240.0f);
    EXPECT_EQ(oz.factor, 28.35f);
    EXPECT_FALSE(ResolveMeasure(zeroCup, "cup").usable());

    // A NaN amount is refused just like a zero one.
    const auto notANumber = Record("Damaged", std::numeric_limits<float>::quiet_NaN(), "slice", 0, "", {}, true);
    EXPECT_FALSE(ResolveMeasure(notANumber, "slice").usable());
}

// Per these records, the list starts with the trimmed own measure when the flag is set. Then comes
// ml to quart when the first measure is a volume, then oz, g and lb when grams are stored; Milk
// with no second measure gets volumes only.
TEST(FillMeasureList, OwnMeasureFirstThenTheFamiliesInListOrder) {
    using L = std::vector<std::string>;
    EXPECT_EQ(FillMeasureList(Record("Bread", 1, "slice", 0, "", {}, true)), L{"slice"});
    EXPECT_EQ(FillMeasureList(Record("Bread", 1, "slice  ", 28, "g", {}, true)), (L{"slice", "oz", "g", "lb"}));
    EXPECT_EQ(FillMeasureList(Record("Flour", 1, "cup", 120, "g")),
              (L{"ml", "tsp", "tbs", "cup", "pint", "quart", "oz", "g", "lb"}));
    EXPECT_EQ(FillMeasureList(Record("Milk", 1, "cup", 0, "")), (L{"ml", "tsp", "tbs", "cup", "pint", "quart"}));
    EXPECT_EQ(FillMeasureList(Record("Egg", 1, "egg", 50, "g", {}, true)), (L{"egg", "oz", "g", "lb"}));
}

TEST(PreselectedMeasure, TheIngredientsOwnFirstMeasureInTheListsOrder) {
    struct Case {
        IngredientRecord record;
        std::string expected;
    };
    const Case cases[] = {
        {Record("Flour", 1, "cup", 120, "g"), "cup"},
        {Record("Butter", 1, "tbs   ", 14, "g"), "tbs"},
        {Record("Cheese", 28, "g", 0, ""), "g"},
        {Record("Egg", 1, "egg", 50, "g", {}, true), "egg"},
        // A first measure the list does not hold: its first entry.
        {Record("Odd", 1, "handful", 28, "g"), "oz"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> list = FillMeasureList(c.record);
        // PreselectedMeasure returns an index into the given list, and at() makes an out-of-range
        // index fail the test. A first measure the list lacks, such as handful, gives index 0,
        // here oz.
        EXPECT_EQ(list.at(PreselectedMeasure(c.record, list)), c.expected) << c.record.Name;
    }
}

}  // namespace
}  // namespace quillamet

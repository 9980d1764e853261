#include <gtest/gtest.h>

#include "nutrition/quantity.h"

namespace quillamet {
namespace {

TEST(FractionSteps, KitchenFractionsAreTheDecimalsNotThirds) {
    const auto& steps = FractionSteps();
    EXPECT_EQ(steps[3].fractionText, "1/3");
    EXPECT_EQ(steps[3].fractionValue, 0.333f);
    EXPECT_EQ(steps[7].fractionValue, 0.666f);
    EXPECT_EQ(steps[0].fractionText, "");
    EXPECT_EQ(steps[0].decimalText, "0");
    for (int i = 0; i < kFractionStepCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(FractionValue(i, QuantityMode::Decimals), static_cast<float>(i / 10.0));
        EXPECT_EQ(FractionDisplayText(i, QuantityMode::Decimals), std::to_string(i));
    }
    // Three "1/3" quantities make 0.999, not 1.
    EXPECT_NE(3 * static_cast<double>(FractionValue(3, QuantityMode::Fractions)), 1.0);
    EXPECT_EQ(ComposedQuantity(1000, 9, QuantityMode::Fractions), 1000.875f);
    EXPECT_EQ(ComposedQuantity(1000, 9, QuantityMode::Decimals), 1000.9f);
}

TEST(QuantityEntryDisplays, WholeZeroIsBlankOnlyInFractionsMode) {
    EXPECT_EQ(WholeDisplayText(0, QuantityMode::Fractions), "");
    EXPECT_EQ(WholeDisplayText(0, QuantityMode::Decimals), "0");
    EXPECT_EQ(WholeDisplayText(12, QuantityMode::Fractions), "12");
    EXPECT_EQ(FractionDisplayText(5, QuantityMode::Fractions), "1/2");
    EXPECT_EQ(FractionDisplayText(2, QuantityMode::Fractions), "1/4");
    EXPECT_EQ(ComposedQuantity(0, 5, QuantityMode::Fractions), 0.5f);
}

TEST(QuantityText, AllEightRows) {
    struct Case {
        const char* whole;
        const char* fraction;
        bool fractions;
        const char* text;
    };
    const Case cases[] = {
        {"", "1/2", true, "1/2"},   {"", "", true, "Error"},   {"2", "1/2", true, "2 1/2"}, {"2", "", true, "2"},
        {"2", "5", false, "2.5"},   {"2", "0", false, "2"},    {"0", "5", false, "0.5"},    {"0", "0", false, "Error"},
        // "0" and blanks count as empty in either display.
        {" ", " ", true, "Error"},  {"0", "", true, "Error"},  {"", "5", false, "0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("[") + c.whole + "] [" + c.fraction + "]");
        EXPECT_EQ(QuantityText(c.whole, c.fraction, c.fractions), c.text);
    }
}

TEST(TypedQuantity, DigitsUpTo1000AndTheStepsOfTheMode) {
    using K = TypedPart::Kind;
    struct Case {
        std::string_view text;
        K kind;
        int value;
    };
    const Case whole[] = {{"", K::Complete, 0},    {"0", K::Complete, 0},      {"120", K::Complete, 120},
                          {"1000", K::Complete, 1000}, {"007", K::Complete, 7}, {"1001", K::Refused, 0},
                          {"10000", K::Refused, 0}, {"-1", K::Refused, 0},       {"1.5", K::Refused, 0},
                          {"1 ", K::Refused, 0},    {"x", K::Refused, 0}};
    for (const Case& c : whole) {
        const TypedPart typed = ReadTypedWhole(c.text);
        EXPECT_EQ(typed.kind, c.kind) << c.text;
        EXPECT_EQ(typed.value, c.value) << c.text;
    }
    const Case fractions[] = {{"", K::Complete, 0},  {"1/2", K::Complete, 5}, {"3/4", K::Complete, 8},
                              {"2/3", K::Complete, 7}, {"1", K::Partial, 0},   {"1/", K::Partial, 0},
                              {"0", K::Complete, 0},  {"1/5", K::Refused, 0}, {"4", K::Refused, 0},
                              {"5", K::Partial, 0},   {"1/22", K::Refused, 0}};
    for (const Case& c : fractions) {
        const TypedPart typed = ReadTypedFraction(c.text, QuantityMode::Fractions);
        EXPECT_EQ(typed.kind, c.kind) << c.text;
        EXPECT_EQ(typed.value, c.value) << c.text;
    }
    const Case decimals[] = {{"5", K::Complete, 5}, {"0", K::Complete, 0}, {"9", K::Complete, 9},
                             {"1/2", K::Refused, 0}, {"55", K::Refused, 0}, {".", K::Refused, 0}};
    for (const Case& c : decimals) {
        const TypedPart typed = ReadTypedFraction(c.text, QuantityMode::Decimals);
        EXPECT_EQ(typed.kind, c.kind) << c.text;
        EXPECT_EQ(typed.value, c.value) << c.text;
    }
}

TEST(ShowQuantity, StoredQuantitiesComeBackAsTheEntryShowedThem) {
    struct Case {
        float quantity;
        QuantityMode mode;
        int whole;
        int index;
        const char* fractionText;
    };
    const Case cases[] = {
        {2.125f, QuantityMode::Fractions, 2, 1, "1/8"},
        {2.333f, QuantityMode::Fractions, 2, 3, "1/3"},
        {2.3f, QuantityMode::Decimals, 2, 3, "3"},
        {3.0f, QuantityMode::Decimals, 3, 0, "0"},
        {0.666f, QuantityMode::Fractions, 0, 7, "2/3"},
        {1000.875f, QuantityMode::Fractions, 1000, 9, "7/8"},
        {1000.9f, QuantityMode::Decimals, 1000, 9, "9"},
        // Outside what the wizard stores: kept within the entry's range.
        {2.96f, QuantityMode::Decimals, 3, 0, "0"},
        {5000.0f, QuantityMode::Decimals, 1000, 9, "9"},
        {-1.0f, QuantityMode::Decimals, 0, 0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        const ShownQuantity shown = ShowQuantity(c.quantity);
        EXPECT_EQ(shown.mode, c.mode);
        EXPECT_EQ(shown.whole, c.whole);
        EXPECT_EQ(shown.wholeText, std::to_string(c.whole));
        EXPECT_EQ(shown.fractionIndex, c.index);
        EXPECT_EQ(shown.fractionText, c.fractionText);
    }
}

}  // namespace
}  // namespace quillamet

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

// Quantities as cooks type them, in the typography recipes print: each sets the parts
// it gives and the mode a fraction or a decimal chooses; what no step holds is refused
// with its reason, and a text on its way to a quantity waits.
TEST(TypedQuantity, AsACookWritesIt) {
    using K = TypedQuantity::Kind;
    constexpr auto W = EntryDisplay::Whole;
    constexpr auto F = EntryDisplay::Fraction;
    constexpr auto Fr = QuantityMode::Fractions;
    constexpr auto De = QuantityMode::Decimals;
    constexpr int kNone = -1;
    struct Case {
        const char* text;
        EntryDisplay display;
        QuantityMode current;
        K kind;
        int whole;        // kNone: left as it is
        int index;        // kNone: left as it is
        int mode;         // kNone: left as it is; else the mode chosen
        const char* why;  // a refusal's reason contains this
    };
    const Case cases[] = {
        // Whole numbers keep the fraction and the mode.
        {"", W, Fr, K::Complete, 0, kNone, kNone, ""},
        {"2", W, Fr, K::Complete, 2, kNone, kNone, ""},
        {"007", W, De, K::Complete, 7, kNone, kNone, ""},
        {"1000", W, Fr, K::Complete, 1000, kNone, kNone, ""},
        // Mixed numbers and fractions, typed or printed, choose Fractions.
        {"1 1/2", W, De, K::Complete, 1, 5, int(Fr), ""},
        {"2  3/4", W, Fr, K::Complete, 2, 8, int(Fr), ""},
        {"1\u00BD", W, De, K::Complete, 1, 5, int(Fr), ""},
        {"1 \u2153", W, Fr, K::Complete, 1, 3, int(Fr), ""},
        {"\u00BE", W, Fr, K::Complete, 0, 8, int(Fr), ""},
        {"3/4", W, De, K::Complete, 0, 8, int(Fr), ""},
        {"1\u20442", W, Fr, K::Complete, 0, 5, int(Fr), ""},
        {"2/4", W, Fr, K::Complete, 0, 5, int(Fr), ""},
        {"1 1/2 ", W, Fr, K::Complete, 1, 5, int(Fr), ""},
        // Decimals choose Decimals; a trailing zero says nothing more.
        {"1.5", W, Fr, K::Complete, 1, 5, int(De), ""},
        {".5", W, Fr, K::Complete, 0, 5, int(De), ""},
        {"0.3", W, Fr, K::Complete, 0, 3, int(De), ""},
        {"2.50", W, Fr, K::Complete, 2, 5, int(De), ""},
        {"4.0", W, Fr, K::Complete, 4, 0, int(De), ""},
        // The fraction display: a fraction leaves the whole part; a lone digit is a
        // tenth in Decimals and the start of a fraction in Fractions.
        {"1/2", F, De, K::Complete, kNone, 5, int(Fr), ""},
        {"\u00BC", F, Fr, K::Complete, kNone, 2, int(Fr), ""},
        {".7", F, Fr, K::Complete, kNone, 7, int(De), ""},
        {"5", F, De, K::Complete, kNone, 5, kNone, ""},
        {"0", F, Fr, K::Complete, kNone, 0, kNone, ""},
        {"", F, Fr, K::Complete, kNone, 0, kNone, ""},
        {"1 1/2", F, Fr, K::Complete, 1, 5, int(Fr), ""},
        {"1", F, Fr, K::Partial, kNone, kNone, kNone, ""},
        {"2 ", F, De, K::Partial, kNone, kNone, kNone, ""},
        // On the way.
        {"1 ", W, Fr, K::Partial, kNone, kNone, kNone, ""},
        {"1 1", W, Fr, K::Partial, kNone, kNone, kNone, ""},
        {"1 1/", W, Fr, K::Partial, kNone, kNone, kNone, ""},
        {"3/", W, Fr, K::Partial, kNone, kNone, kNone, ""},
        {"2.", W, Fr, K::Partial, kNone, kNone, kNone, ""},
        {".", W, Fr, K::Partial, kNone, kNone, kNone, ""},
        // Refused, with the reason.
        {"1.25", W, De, K::Refused, kNone, kNone, kNone, "1.2 or 1.3"},
        {"1/5", W, Fr, K::Refused, kNone, kNone, kNone, "1/5 is not a step"},
        {"\u2155", W, Fr, K::Refused, kNone, kNone, kNone, "1/5 is not a step"},
        {"1 7/16", W, Fr, K::Refused, kNone, kNone, kNone, "7/16 is not a step"},
        {"5000", W, Fr, K::Refused, kNone, kNone, kNone, "at most 1000"},
        {"1001 1/2", W, Fr, K::Refused, kNone, kNone, kNone, "at most 1000"},
        {"99999999999999", W, Fr, K::Refused, kNone, kNone, kNone, "at most 1000"},
        {"abc", W, Fr, K::Refused, kNone, kNone, kNone, "not a quantity"},
        {"2 cups", W, Fr, K::Refused, kNone, kNone, kNone, "not a quantity"},
        {"1,5", W, Fr, K::Refused, kNone, kNone, kNone, "not a quantity"},
        {"-1", W, Fr, K::Refused, kNone, kNone, kNone, "not a quantity"},
        {"1/0", W, Fr, K::Refused, kNone, kNone, kNone, "not a step"},
        {"9", F, Fr, K::Refused, kNone, kNone, kNone, "no fraction"},
        {"12", F, De, K::Refused, kNone, kNone, kNone, "no fraction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("[") + c.text + "]");
        const TypedQuantity typed = ReadTypedQuantity(c.text, c.display, c.current);
        EXPECT_EQ(typed.kind, c.kind);
        EXPECT_EQ(typed.whole.value_or(kNone), c.whole);
        EXPECT_EQ(typed.fractionIndex.value_or(kNone), c.index);
        EXPECT_EQ(typed.mode ? int(*typed.mode) : kNone, c.mode);
        if (c.kind == K::Refused) {
            EXPECT_NE(typed.why.find(c.why), std::string::npos) << typed.why;
        } else {
            EXPECT_TRUE(typed.why.empty());
        }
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

/*
 * Checks the recipe text helpers: ReadQuantity turning whole, decimal, fraction and mixed quantity
 * text into a float, ExtractBetween cutting out the text between two marks, and the builders of
 * stored ingredient, sub-heading and spacer lines, byte for byte. The ingredient lines built by
 * IngredientLine feed the ExtractBetween cases, so the builders and the extractor are checked
 * against each other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "store/recipe_format.h"

using namespace quillamet;

TEST(ReadQuantity, ReadsTheQuantityEntryForms) {
    struct Case {
        const char* text;
        float value;
    };
    // A whole part past a float's range adds nothing instead of turning into infinity, so the long
    // number followed by 1/2 reads as just 0.5. In "5 1/0" the 5 is kept and the unreadable
    // fraction adds nothing.
    const Case cases[] = {
        {"2", 2.0f},          {"1.5", 1.5f},        {"0.5", 0.5f},     {"3/4", 0.75f},
        {"1/8", 0.125f},      {"1/3", 1.0f / 3.0f}, {"1 1/2", 1.5f},   {"2 1/2", 2.5f},
        {"10 7/8", 10.875f},  {"12", 12.0f},        {"991", 991.0f},   {"1000.9", 1000.9f},
        // Text it cannot read gives 0, never infinity or NaN.
        {"/", 0.0f},          {"1/", 0.0f},         {"x/0", 0.0f},     {"1/0", 0.0f},
        {"", 0.0f},           {"a", 0.0f},          {"5 1/0", 5.0f},   {"1000000000000000000000000000000000000000000000", 0.0f},  // past a float
        {"1000000000000000000000000000000000000000000000 1/2", 0.5f},  // whole part past a float
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const float v = ReadQuantity(c.text);
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_EQ(v, c.value);
    }
    // The literal is the float nearest to one third, so this repeats the 1/3 case with the
    // expected value written out.
    EXPECT_EQ(ReadQuantity("1/3"), 0.33333334f);
}

TEST(ExtractBetween, FindsTheTextBetweenTheFirstMarks) {
    // true asks for the fraction form and false for the decimal form; the two lines differ only in
    // the mark before the quantity, as RecipeLines checks byte for byte.
    const std::string fractionLine = IngredientLine("Flour", true, "1 1/2", "cup");
    const std::string decimalLine = IngredientLine("Milk", false, "1.5", "cup");
    struct Case {
        std::string text;
        char first;
        char second;
        std::string expected;
    };
    const Case cases[] = {
        {fractionLine, mark::LineStart, mark::IngredientEnd, "Flour"},
        {fractionLine, mark::DecimalForm, mark::QuantityEnd, ""},  // so the reader tries the fraction form
        {fractionLine, mark::FractionForm, mark::QuantityEnd, "1 1/2"},
        {fractionLine, mark::QuantityEnd, mark::LineEnd, "cup"},
        {decimalLine, mark::DecimalForm, mark::QuantityEnd, "1.5"},
        {"", mark::LineStart, mark::LineEnd, ""},
        {"abc", 'x', 'c', ""},           // first mark missing
        {"abc", 'a', 'x', ""},           // second mark missing
        {"cba", 'a', 'c', ""},           // second mark before the first
        {"ab", 'a', 'b', ""},            // nothing between
        {"  a-b  ", 'a', 'b', "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExtractBetween(c.text, c.first, c.second), c.expected);
    }
}

TEST(RecipeLines, BuildTheStoredForms) {
    EXPECT_EQ(IngredientLine("Flour", true, "1 1/2", "cup"), "\xCE" "Flour\xCF\xBC" "1 1/2\xCA" "cup\x90");
    EXPECT_EQ(IngredientLine("Milk", false, "1.5", "cup"), "\xCE" "Milk\xCF\xD0" "1.5\xCA" "cup\x90");
    EXPECT_EQ(SubHeadingLine("Topping"), "\xCE\xA5Topping\x90");
    EXPECT_EQ(SpacerLine(), "\xCE\xA5 \x90");
}

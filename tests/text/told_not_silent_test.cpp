// Inputs that once gave a wrong result without a word: servings below one and ".5",
// a page's number past a double's range, sub-headings the recipe file cannot hold,
// and figures too large for seven digits.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "nutrition/numbers.h"
#include "recipe/recipe_lines.h"
#include "text/line_planner.h"
#include "text/recipe_text.h"

namespace quillamet {
namespace {

TEST(ToldNotSilent, ServingsBelowOneKeepTheirOwnFraction) {
    const struct {
        const char* line;
        double servings;
        const char* position;  // the spinner's text, or "" for none
    } cases[] = {
        {"Serves .5", 0.5, "1/2"},   {"Serves 1/2", 0.5, "1/2"},   {"Serves 0.125", 0.125, "1/8"},
        {"Serves 0.25", 0.25, "1/4"}, {"Serves 0.75", 0.75, "3/4"}, {"Makes 0.4", 0.4, "3/8"},
        {"Serves 4", 4, "4"},         {"Serves 4.5", 4.5, "5"},     {"Makes 1000 cookies", 1000, ""},
        {"Yield: 992 servings", 992, ""}, {"Serves 0.01", 0.01, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const TextRecipe recipe = ReadRecipeText(std::string("Cake\n") + c.line + "\n\n1 cup flour\n");
        ASSERT_TRUE(recipe.servings.has_value());
        EXPECT_NEAR(*recipe.servings, c.servings, 1e-9);
        const std::optional<int> position = ServingsPositionFor(recipe);
        EXPECT_EQ(position ? ServingsPositions(*position).text : std::string(), c.position);
    }
}

TEST(ToldNotSilent, ANumberPastRangeInAPageSpoilsOnlyItsKey) {
    const std::string page =
        "<html><head><title>Page</title><script type=\"application/ld+json\">{\"@type\": \"Recipe\", "
        "\"name\": \"Cake\", \"recipeYield\": 1e400, \"recipeIngredient\": [\"2 cups flour\", \"1 cup milk\"]}"
        "</script></head><body>x</body></html>";
    const TextRecipe recipe = ReadRecipeText(page);
    EXPECT_EQ(recipe.format, "web page");
    EXPECT_EQ(recipe.title, "Cake");
    ASSERT_EQ(recipe.lines.size(), 2u);
    EXPECT_FALSE(ServingsPositionFor(recipe).has_value());  // out of range: told, not taken as 1
}

TEST(ToldNotSilent, AHeadingTheFileCannotHoldIsNotReady) {
    EXPECT_EQ(PlanHeading("For the topping:").state, LineState::Ready);
    for (const char* heading : {"For the topping \u2192 crumble:", "Topping \u00AE style:"}) {
        SCOPED_TRACE(heading);
        const LinePlan plan = PlanHeading(heading);
        EXPECT_EQ(plan.state, LineState::NotReady);
        EXPECT_NE(plan.problem.find("cannot hold"), std::string::npos) << plan.problem;
    }
    EXPECT_NE(PlanHeading("For the topping \u2192 crumble:").problem.find("\u2192"), std::string::npos);
    // Taken only when ready: a heading not ready, or skipped, is left out.
    TextRecipe recipe =
        ReadRecipeText("Cake\n\n1 cup flour\nFor the top:\n1 cup milk\nFor the base \u2192 here:\n1 cup sugar\n");
    std::vector<LinePlan> plans(recipe.lines.size());
    for (std::size_t i = 0; i < recipe.lines.size(); ++i) {
        if (recipe.lines[i].heading) plans[i] = PlanHeading(recipe.lines[i].text);
    }
    std::size_t headings = 0;
    for (const auto& line : TakenLines(recipe, plans)) headings += line.heading;
    EXPECT_EQ(headings, 1u);
    for (LinePlan& plan : plans) {
        if (plan.state == LineState::Ready) plan.state = LineState::Skipped;
    }
    headings = 0;
    for (const auto& line : TakenLines(recipe, plans)) headings += line.heading;
    EXPECT_EQ(headings, 0u);
}

TEST(ToldNotSilent, FiguresAreNeverWrittenWithAnExponent) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{11988000.0f, "11988000"}, {123456789.0f, "123456800"}, {0.00001f, "0.00001"},
                 {1234567.0f, "1234567"},   {0.3f, "0.3"},               {2.5f, "2.5"}};
    for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

// The limits of a recipe as text, each named in its message; a saved web page is
// not held to the line limits, and an ordinary recipe meets none.
TEST(RecipeTextLimits, PastALimitTheMessageNamesIt) {
    std::string manyLines;
    for (int i = 0; i < 40000; ++i) manyLines += "1 cup flour\n";
    const struct {
        std::string text;
        const char* message;  // "" when within the limits
    } cases[] = {
        {"Cake\n\n2 cups flour\n1 cup milk\n", ""},
        {std::string(9u << 20, 'a'), "This text is 9 MB; Quillamet reads recipe texts of up to 8 MB."},
        {manyLines, "This text has 40,000 lines; Quillamet reads recipe texts of up to 32,767 lines."},
        {"Cake\n\n1 cup " + std::string(5000, 'x') + "\n",
         "Line 3 of this text is 5,006 characters long; Quillamet reads recipe lines of up to 4,000 characters."},
        // Two-byte letters count once.
        {"Cake\n" + [] { std::string s; for (int i = 0; i < 3000; ++i) s += "\xC3\xA9"; return s; }() + "\n", ""},
        {"<!DOCTYPE html><html><body>" + std::string(1u << 20, 'x') + "</body></html>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(PastRecipeTextLimits(c.text).value_or(""), c.message);
    }
    EXPECT_EQ(PastRecipeTextSize(48u << 20).value_or(""), "This text is 48 MB; Quillamet reads recipe texts of up to 8 MB.");
}

}  // namespace
}  // namespace quillamet

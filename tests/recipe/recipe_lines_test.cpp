// The composed recipe apart from the window: servings positions, the two line lists
// with a pending insert or replace, line texts, and the ingredient search.
#include <gtest/gtest.h>

#include "recipe/recipe_lines.h"
#include "store/name_search.h"
#include "store/recipe_format.h"

using namespace quillamet;

// ServingsPositions maps a spinner position to its text and value. Positions 1 to 9 are the
// fractions 1/8 up to 7/8, position 10 is one serving, and each position above that adds one
// serving, so 13 gives 4 and 1000 gives 991 (1000 − 9). Positions 0 and 1001 give the values at
// the two ends. Thirds are expected as 0.333 and 0.666, not as exact thirds.
TEST(ServingsPositions, FractionsThenWholeServings) {
    struct Case {
        int position;
        const char* text;
        float servings;
    } cases[] = {
        {1, "1/8", 0.125f}, {3, "1/3", 0.333f}, {7, "2/3", 0.666f}, {9, "7/8", 0.875f},
        {10, "1", 1.0f},    {13, "4", 4.0f},    {1000, "991", 991.0f}, {0, "1/8", 0.125f}, {1001, "991", 991.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const ServingsPosition p = ServingsPositions(c.position);
        EXPECT_EQ(p.text, c.text);
        EXPECT_EQ(p.servings, c.servings);
    }
}

// PositionForServingsText goes the other way, from a stored servings text to a position. Blanks
// around the text are ignored, so " 7/8 " gives 9. Counts past the last position clamp to 1000.
// Text that cannot be read lands on position 9.
TEST(ServingsPositions, StoredTextSetsThePositionForEditing) {
    EXPECT_EQ(PositionForServingsText("1/3", 1.0f / 3.0f), 3);
    EXPECT_EQ(PositionForServingsText(" 7/8 ", 0.875f), 9);
    EXPECT_EQ(PositionForServingsText("4", 4.0f), 13);
    EXPECT_EQ(PositionForServingsText("1", 1.0f), 10);
    EXPECT_EQ(PositionForServingsText("5000", 5000.0f), 1000);  // beyond the spinner: its end
    EXPECT_EQ(PositionForServingsText("x", 0.0f), 9);           // unreadable: as 0 servings
}

// The shown form is the quantity, two blanks, the measure, five blanks and then the name. The name
// is left out when the measure equals it. ReadStoredLineParts takes an IngredientLine text back
// apart into name, quantity text and measure. It gives an empty quantity for sub-headings and
// spacers.
TEST(RecipeLineTexts, ShownAndStoredForms) {
    EXPECT_EQ(AnalyserShownLine("Flour", "1 1/2", "cup"), "1 1/2  cup     Flour");
    EXPECT_EQ(AnalyserShownLine("Egg", "2", "egg"), "2  egg");  // own measure, letter case ignored
    EXPECT_EQ(AnalyserShownLine("Egg", "2", "cup"), "2  cup     Egg");
    EXPECT_EQ(AnalyserShownLine("A*[?]#", "1", "a*[?]#"), "1  a*[?]#");  // plain text, no patterns

    const StoredLineParts decimal = ReadStoredLineParts(IngredientLine("Milk", false, "1.5", "cup"));
    EXPECT_EQ(decimal.name, "Milk");
    EXPECT_EQ(decimal.quantityText, "1.5");
    EXPECT_EQ(decimal.measure, "cup");
    EXPECT_EQ(ReadStoredLineParts(IngredientLine("Flour", true, "1/3", "cup")).quantityText, "1/3");
    EXPECT_EQ(ReadStoredLineParts(SubHeadingLine("Topping")).quantityText, "");
    EXPECT_EQ(ReadStoredLineParts(SpacerLine()).quantityText, "");
}

namespace {

// Adds each name as its shown text, stored as one cup of itself with fractions on, so shown()
// returns the names in order.
RecipeLines Lines(std::initializer_list<const char*> names) {
    RecipeLines lines;
    for (const char* n : names) lines.Add(n, IngredientLine(n, true, "1", "cup"));
    return lines;
}

}  // namespace

// With an insert pending at index 0, Add places the new line at index 1, just after that line,
// returns that index and clears the pending insert. A replace is done as a Remove followed by
// SetPendingReplace at the freed index, so the new line takes the old one's place.
TEST(RecipeLinesEditing, InsertReplaceAndPositionsBeyondTheEnd) {
    RecipeLines insert = Lines({"A", "B", "C"});
    insert.SetPendingInsert(0);
    EXPECT_EQ(insert.Add("D", IngredientLine("D", true, "1", "cup")), 1u);
    EXPECT_EQ(insert.shown(), (std::vector<std::string>{"A", "D", "B", "C"}));
    EXPECT_FALSE(insert.PendingInsert());
    EXPECT_EQ(insert.stored()[1], IngredientLine("D", true, "1", "cup"));

    RecipeLines replace = Lines({"A", "B", "C"});
    replace.Remove(1);
    replace.SetPendingReplace(1);
    replace.Add("D", "d");
    EXPECT_EQ(replace.shown(), (std::vector<std::string>{"A", "D", "C"}));
    EXPECT_FALSE(replace.PendingReplace());

    // Lines deleted while an insert waits: the line still comes, at the end.
    RecipeLines shrunk = Lines({"A", "B", "C"});
    // The insert waits after index 2. Removing indices 2 and 1 then leaves only "A", so
    // NextPosition falls back to 1, the end of the list.
    shrunk.SetPendingInsert(2);
    shrunk.Remove(2);
    shrunk.Remove(1);
    EXPECT_EQ(shrunk.NextPosition(), 1u);
    shrunk.Add("D", "d");
    EXPECT_EQ(shrunk.shown(), (std::vector<std::string>{"A", "D"}));
}

TEST(RecipeLinesEditing, SubHeadingsGoToTheEndAndKeepWhatIsPending) {
    RecipeLines empty;
    empty.AddSubHeading("Topping");
    EXPECT_EQ(empty.shown(), std::vector<std::string>{"Topping"});
    EXPECT_EQ(empty.stored(), std::vector<std::string>{SubHeadingLine("Topping")});

    RecipeLines lines = Lines({"A", "B", "C"});
    lines.SetPendingInsert(0);
    lines.AddSubHeading("Topping");
    EXPECT_EQ(lines.shown(), (std::vector<std::string>{"A", "B", "C", " ", "Topping"}));
    EXPECT_EQ(lines.stored()[3], SpacerLine());
    EXPECT_TRUE(lines.PendingInsert());
    lines.Add("D", "d");
    EXPECT_EQ(lines.shown()[1], "D");
}

// Only blanks split the search text, so punctuation stays on its word and "apple," is a different
// word from "apple".
TEST(IngredientSearch, WordsAreSplitOnRunsOfBlanksOnly) {
    EXPECT_EQ(SplitSearchWords("  apple   pie "), (std::vector<std::string>{"apple", "pie"}));
    EXPECT_EQ(SplitSearchWords("apple, pie."), (std::vector<std::string>{"apple,", "pie."}));
    EXPECT_TRUE(SplitSearchWords("   ").empty());
}

// Any lists the names holding the first word, then the not-yet-listed names holding the next word,
// and so on. All keeps only the names holding every word. A name matches when it contains the word
// with letter case folded, which is why "PINEAPPLE" counts as holding "apple".
TEST(IngredientSearch, AnyListsWordByWordAllListsNamesHoldingEvery) {
    // In the lists' order.
    const std::vector<std::string> names = {"Apple", "apple pie", "Cherry pie", "Crab apple", "Flour",
                                            "PINEAPPLE", "Pie crust", "apple, dried"};
    EXPECT_EQ(FindMatches(names, {"apple"}, MatchRule::Any),
              (std::vector<std::string>{"Apple", "apple pie", "Crab apple", "PINEAPPLE", "apple, dried"}));
    EXPECT_EQ(FindMatches(names, {"apple", "pie"}, MatchRule::Any),
              (std::vector<std::string>{"Apple", "apple pie", "Crab apple", "PINEAPPLE", "apple, dried",
                                        "Cherry pie", "Pie crust"}));
    EXPECT_EQ(FindMatches(names, {"apple", "pie"}, MatchRule::All), (std::vector<std::string>{"apple pie"}));
    EXPECT_EQ(FindMatches(names, {"apple,"}, MatchRule::Any), (std::vector<std::string>{"apple, dried"}));
    EXPECT_EQ(FindMatches(names, {"\xC9" "clair"}, MatchRule::Any), std::vector<std::string>{});
    EXPECT_EQ(FindMatches({"\xC9" "CLAIR"}, {"\xE9" "clair"}, MatchRule::Any),
              std::vector<std::string>{"\xC9" "CLAIR"});  // accented letters fold too
    EXPECT_TRUE(FindMatches({}, {"apple"}, MatchRule::Any).empty());
    // A name stored twice is listed once.
    EXPECT_EQ(FindMatches({"Salt", "Salt"}, {"salt", "sa"}, MatchRule::Any), std::vector<std::string>{"Salt"});
}

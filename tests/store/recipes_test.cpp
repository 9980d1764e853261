/*
 * Tests loading, indexing, finding, appending, removing and saving recipes in Recipe.Dat inside a
 * temporary folder, comparing the file byte for byte afterwards. LoadRecipes puts the file into
 * RecipeText, BuildRecipeIndex then fills RecipeIndex and reports unreadable parts as notices, and
 * the append, remove and save calls write the whole text back followed by CR LF. Damage found
 * while indexing is copied beside the file on the next write. The entry limit and marks inside
 * texts make an append refuse without writing.
 */
#include <gtest/gtest.h>

#include "store/recipes.h"
#include "support/temp_dir.h"

using namespace quillamet;
using quillamet::testing::TempDir;

namespace {

// The worked example: Pancakes, 4 servings, three lines, a sub-heading and one more.
const std::string kPancakes =
    "\xAE" "Pancakes" "\xA7" "4" "\xC8"
    "\xCE" "Flour" "\xCF\xBC" "1 1/2" "\xCA" "cup" "\x90"
    "\xCE" "Milk" "\xCF\xD0" "1.5" "\xCA" "cup" "\x90"
    "\xCE" "Eggs" "\xCF\xBC" "2" "\xCA" "large" "\x90"
    "\xCE\xA5 \x90"
    "\xCE\xA5" "Topping" "\x90"
    "\xCE" "Maple syrup" "\xCF\xBC" "1/4" "\xCA" "cup" "\x90"
    "\xC6\xBF" "Mix and fry." "\xDF";

// Every recipe built here has the same servings and one salt line, so recipes differ only in name
// and directions.
std::string Simple(const std::string& name, const std::string& directions = "Stir.") {
    return BuildRecipe(name, "2", {IngredientLine("Salt", true, "1", "tsp")}, directions);
}

std::vector<std::string> IndexNames(const RecipeStore& s) {
    std::vector<std::string> names;
    for (const auto& e : s.RecipeIndex) names.emplace_back(e.Name);
    return names;
}

// A stored ingredient line that lost the mark ending its ingredient's name.
std::string NoNameEnd(std::string line) {
    line.erase(line.find(mark::IngredientEnd), 1);
    return line;
}

// Fails the calling test if the file cannot be loaded or if indexing gives any notice, so tests
// using it start from an undamaged store.
RecipeStore Loaded(const TempDir& dir) {
    RecipeStore s;
    EXPECT_TRUE(LoadRecipes(s, dir.path()).ok());
    EXPECT_TRUE(BuildRecipeIndex(s).notices.empty());
    return s;
}

}  // namespace

TEST(RecipeStore, WorkedExampleReadsIndexesAndWritesBackIdentical) {
    TempDir dir;
    dir.write("Recipe.Dat", kPancakes + "\r\n");
    RecipeStore s = Loaded(dir);
    EXPECT_EQ(s.RecipeText, kPancakes);
    ASSERT_EQ(s.RecipeIndex.size(), 1u);
    EXPECT_EQ(s.RecipeIndex[0].Name, "Pancakes");
    // The entry text starts right after the name: one leading byte plus the eight letters of
    // Pancakes give the offset 9, and it runs to the recipe's last byte.
    EXPECT_EQ(s.RecipeIndex[0].Text, kPancakes.substr(9));  // rows 3 to 15
    // Lookup ignores letter case, and a name that is not stored gives empty text rather than an
    // error.
    EXPECT_EQ(FindRecipe(s, "pancakes"), kPancakes.substr(9));
    EXPECT_EQ(FindRecipe(s, "Waffles"), "");

    ASSERT_TRUE(SaveRecipes(s, dir.path()).ok());
    // Saving adds back only the CR LF that loading dropped, so an untouched store writes the file
    // back unchanged.
    EXPECT_EQ(dir.read("Recipe.Dat"), kPancakes + "\r\n");

    // The analyser's append builds the same bytes.
    TempDir other;
    RecipeStore fresh;
    const std::vector<std::string> lines = {IngredientLine("Flour", true, "1 1/2", "cup"),
                                            IngredientLine("Milk", false, "1.5", "cup"),
                                            IngredientLine("Eggs", true, "2", "large"),
                                            SpacerLine(),
                                            SubHeadingLine("Topping"),
                                            IngredientLine("Maple syrup", true, "1/4", "cup")};
    // Blanks around the name, servings and directions are trimmed before building, which is why
    // this append still matches the hand-written bytes.
    ASSERT_TRUE(AppendRecipe(fresh, " Pancakes ", " 4", lines, "  Mix and fry.  ", other.path()).ok());
    EXPECT_EQ(other.read("Recipe.Dat"), kPancakes + "\r\n");
    EXPECT_EQ(fresh.RecipeIndex[0].Text, s.RecipeIndex[0].Text);
}

TEST(RecipeStore, AppendFollowsTheLastRecipeAndEmptyDirectionsEndTheRecipe) {
    TempDir dir;
    RecipeStore s = Loaded(dir);
    ASSERT_TRUE(dir.exists("Recipe.Dat"));  // created empty
    EXPECT_EQ(dir.read("Recipe.Dat"), "");
    // Empty directions still end the recipe, so the next append starts directly after it; the
    // search below checks the bytes where the two meet.
    ASSERT_TRUE(AppendRecipe(s, "Pancakes", "4", {IngredientLine("Flour", true, "1 1/2", "cup")}, "", dir.path()).ok());
    ASSERT_TRUE(AppendRecipe(s, "Tea", "1", {IngredientLine("Tea", false, "1", "tsp")}, "Steep.", dir.path()).ok());
    const std::string file = dir.read("Recipe.Dat");
    EXPECT_NE(file.find("\xC6\xBF\xDF\xAETea\xA7"), std::string::npos);
    // The file ends with the last recipe's final byte and CR LF, with nothing after.
    EXPECT_EQ(file.substr(file.size() - 3), "\xDF\r\n");
    EXPECT_EQ(IndexNames(Loaded(dir)), (std::vector<std::string>{"Pancakes", "Tea"}));
    EXPECT_EQ(SortedRecipeNames(s), (std::vector<std::string>{"Pancakes", "Tea"}));
}

TEST(RecipeStore, RemovingTheFirstOfThreeLeavesThirdThenSecond) {
    TempDir dir;
    dir.write("Recipe.Dat", Simple("One") + Simple("Two") + Simple("Three") + "\r\n");
    RecipeStore s = Loaded(dir);
    // Removal moves the last recipe into the freed place instead of shifting the rest, so Three
    // takes One's place in both the index and the file.
    EXPECT_TRUE(RemoveRecipe(s, "One", dir.path()).ok());
    EXPECT_EQ(IndexNames(s), (std::vector<std::string>{"Three", "Two"}));
    EXPECT_EQ(dir.read("Recipe.Dat"), Simple("Three") + Simple("Two") + "\r\n");
}

TEST(RecipeStore, RemoveComparesExactlyWithoutPatterns) {
    TempDir dir;
    dir.write("Recipe.Dat", Simple("Pie crust") + Simple("Pie*") + Simple("Pie") + "\r\n");
    RecipeStore s = Loaded(dir);
    // Unlike FindRecipe, removal matches case, and the star is an ordinary character, so only the
    // exact name Pie* matches.
    EXPECT_EQ(RemoveRecipe(s, "pie*", dir.path()).kind, ErrorKind::NotFound);
    EXPECT_TRUE(RemoveRecipe(s, "Pie*", dir.path()).ok());
    EXPECT_EQ(IndexNames(s), (std::vector<std::string>{"Pie crust", "Pie"}));
}

TEST(RecipeStore, RemovingTheOnlyRecipeDeletesTheFile) {
    TempDir dir;
    dir.write("Recipe.Dat", Simple("Only") + "\r\n");
    RecipeStore s = Loaded(dir);
    // With no recipe left, the file is deleted rather than written empty, and both the text and
    // the index are cleared.
    EXPECT_TRUE(RemoveRecipe(s, "Only", dir.path()).ok());
    EXPECT_TRUE(s.RecipeIndex.empty());
    EXPECT_TRUE(s.RecipeText.empty());
    EXPECT_FALSE(dir.exists("Recipe.Dat"));
    RecipeStore again = Loaded(dir);  // the next start creates an empty file
    EXPECT_TRUE(again.RecipeIndex.empty());
    EXPECT_TRUE(dir.exists("Recipe.Dat"));
}

TEST(RecipeStore, BlanksAndLineBreaksBetweenRecipesAreSkipped) {
    TempDir dir;
    // Blanks and CR LF between recipes are skipped while indexing, so all three still read in file
    // order.
    dir.write("Recipe.Dat", "  " + Simple("One") + "   " + Simple("Two") + "\r\n" + Simple("Three") + "  \r\n");
    RecipeStore s = Loaded(dir);
    EXPECT_EQ(IndexNames(s), (std::vector<std::string>{"One", "Two", "Three"}));
}

TEST(RecipeStore, OnlyATrailingCrLfIsDropped) {
    TempDir dir;
    dir.write("Recipe.Dat", Simple("One") + Simple("Two"));  // hand-edited: no CR LF
    RecipeStore s = Loaded(dir);
    EXPECT_EQ(IndexNames(s), (std::vector<std::string>{"One", "Two"}));
    ASSERT_TRUE(SaveRecipes(s, dir.path()).ok());
    // Saving writes the missing CR LF, so the file gains those two bytes and nothing else.
    EXPECT_EQ(dir.read("Recipe.Dat"), Simple("One") + Simple("Two") + "\r\n");
}

TEST(RecipeStore, DamagedFileTerminatesReadsWhatItCanAndKeepsACopy) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> readable;
    };
    std::string noEnd = Simple("Broken");
    noEnd.pop_back();  // no 0xDF
    std::string noNameEnd = Simple("Nameless");
    noNameEnd.erase(noNameEnd.find('\xA7'), 1);
    // A recipe that lost its end of name is skipped while its neighbours still read, whereas the
    // last recipe without its end is not read at all.
    const Case cases[] = {
        {"last recipe lacks its end", Simple("One") + noEnd, {"One"}},
        {"recipe lacks its end of name", Simple("One") + noNameEnd + Simple("Two"), {"One", "Two"}},
        {"nothing but marks", "\xDF\xDF\xA7\xAE", {}},
        {"stray text", "garbage without marks", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string original = c.text + "\r\n";
        dir.write("Recipe.Dat", original);
        RecipeStore s;
        ASSERT_TRUE(LoadRecipes(s, dir.path()).ok());
        const StoreResult indexed = BuildRecipeIndex(s);
        EXPECT_EQ(indexed.notices.size(), 1u);
        EXPECT_EQ(IndexNames(s), c.readable);
        // Indexing only reports the damage; the copy of the original file is made only when a
        // write follows.
        EXPECT_FALSE(dir.exists("Recipe.Dat.damaged"));

        const StoreResult saved = AppendRecipe(s, "New", "1", {IngredientLine("Salt", true, "1", "tsp")}, "", dir.path());
        ASSERT_TRUE(saved.ok());
        // The append reports one notice for the copy it made, and the copy holds the file's bytes
        // as they were, CR LF included.
        EXPECT_EQ(saved.notices.size(), 1u);
        EXPECT_EQ(dir.read("Recipe.Dat.damaged"), original);
        // The file now holds exactly what was read, and it reads back cleanly.
        std::vector<std::string> expected = c.readable;
        expected.push_back("New");
        // Loaded fails on any notice, so the rewritten file holds only the readable recipes and
        // the new one.
        EXPECT_EQ(IndexNames(Loaded(dir)), expected);
    }
}

TEST(RecipeStore, OnlyTheEndOfNameAndTheEndMarkCutRecipes) {
    TempDir dir;
    // A registered sign in an older file is text, not a recipe mark; a recipe that
    // lost its end mark runs on into the next one, and nothing is lost on saving.
    std::string noEnd = Simple("Broken");
    noEnd.pop_back();
    const std::string original =
        Simple("Brand\xAE Cookies", "Bake in a Pyrex\xAE dish.") + noEnd + Simple("Two") + "\r\n";
    dir.write("Recipe.Dat", original);
    RecipeStore s = Loaded(dir);
    // The recipe without its end mark runs on into Two, so Two is read as part of Broken and only
    // two names come back.
    EXPECT_EQ(IndexNames(s), (std::vector<std::string>{"Brand\xAE Cookies", "Broken"}));
    EXPECT_NE(FindRecipe(s, "brand\xAE cookies").find("Pyrex\xAE dish."), std::string::npos);
    ASSERT_TRUE(AppendRecipe(s, "Three", "2", {IngredientLine("Salt", true, "1", "tsp")}, "", dir.path()).ok());
    // The append writes the text as read, with Three after it, so the unterminated recipe and the
    // Two inside it keep their bytes, and no damaged copy is made.
    EXPECT_EQ(dir.read("Recipe.Dat"), original.substr(0, original.size() - 2) + Simple("Three", "") + "\r\n");
    EXPECT_FALSE(dir.exists("Recipe.Dat.damaged"));
}

TEST(RecipeStore, EachDamageKeepsItsOwnCopyAndAnEmptyFileIsLeftAlone) {
    TempDir dir;
    for (const char* garbage : {"first garbage", "second garbage"}) {
        dir.write("Recipe.Dat", Simple("One") + garbage + "\r\n");
        RecipeStore s;
        ASSERT_TRUE(LoadRecipes(s, dir.path()).ok());
        EXPECT_EQ(BuildRecipeIndex(s).notices.size(), 1u);
        ASSERT_TRUE(SaveRecipes(s, dir.path()).ok());
    }
    EXPECT_EQ(dir.read("Recipe.Dat.damaged"), Simple("One") + "first garbage\r\n");
    // The second damage gets its own copy with the suffix .2 instead of replacing the first copy.
    EXPECT_EQ(dir.read("Recipe.Dat.damaged.2"), Simple("One") + "second garbage\r\n");
    EXPECT_EQ(dir.read("Recipe.Dat"), Simple("One") + "\r\n");

    TempDir empty;
    empty.write("Recipe.Dat", "");
    RecipeStore s = Loaded(empty);
    // An empty file is not damage: saving a store with nothing in it leaves the file in place.
    ASSERT_TRUE(SaveRecipes(s, empty.path()).ok());
    EXPECT_TRUE(empty.exists("Recipe.Dat"));
}

TEST(RecipeStore, RefusesTheRecipePastTheLimitAndMarksInText) {
    TempDir dir;
    RecipeStore s;
    // The index is filled up to the limit directly, with no text behind it, so the limit is
    // reached without building that many recipes.
    s.RecipeIndex.assign(kMaxTableEntries, RecipeEntry{"x", "\xA7" "1\xC8\xC6\xBF\xDF"});
    StoreResult r = AppendRecipe(s, "More", "1", {IngredientLine("Salt", true, "1", "tsp")}, "", dir.path());
    EXPECT_FALSE(r.ok());
    // The message must name 32767, and the refused append leaves the index at the limit.
    EXPECT_NE(r.error.find("32767"), std::string::npos);
    EXPECT_EQ(s.RecipeIndex.size(), kMaxTableEntries);

    // A mark in the name, the directions, or inside a line's texts would cut the
    // recipe apart when it is read again.
    struct Case {
        const char* what;
        std::string name;
        std::vector<std::string> lines;
        std::string directions;
    };
    const Case cases[] = {
        {"name", "Stra\xDF" "e", {IngredientLine("Salt", true, "1", "tsp")}, ""},
        {"directions", "Soup", {IngredientLine("Salt", true, "1", "tsp")}, "Stir \xBC hour."},
        {"ingredient name", "Soup", {IngredientLine("Stra\xDF" "e", true, "1", "tsp")}, ""},
        {"measure", "Soup", {IngredientLine("Salt", true, "1", "pinch\xA7")}, ""},
        {"heading", "Soup", {SubHeadingLine("Top\x90ping")}, ""},
        {"not a line", "Soup", {"Salt"}, ""},
        {"line without its end of name", "Soup", {NoNameEnd(IngredientLine("Salt", true, "1", "tsp"))}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecipeStore small;
        r = AppendRecipe(small, c.name, "1", c.lines, c.directions, dir.path());
        EXPECT_EQ(r.kind, ErrorKind::RefusedText);
        EXPECT_TRUE(small.RecipeIndex.empty());
        // The refusal comes before any write, so not even an empty file is created.
        EXPECT_FALSE(dir.exists("Recipe.Dat"));
    }
}

TEST(RecipeStore, IndexStopsAtTheLimitAndKeepsTheRest) {
    // Exactly the limit reads whole; an unread tail after it is told and kept aside.
    for (const std::size_t count : {kMaxTableEntries, kMaxTableEntries + 2}) {
        SCOPED_TRACE(count);
        RecipeStore s;
        const std::string one = Simple("R");
        // Reserving once lets the text grow by many copies of one recipe without repeated
        // reallocation.
        s.RecipeText.reserve(one.size() * count);
        for (std::size_t i = 0; i < count; ++i) s.RecipeText += one;
        const StoreResult r = BuildRecipeIndex(s);
        const bool tail = count > kMaxTableEntries;
        EXPECT_EQ(s.RecipeIndex.size(), kMaxTableEntries);
        EXPECT_EQ(r.notices.size(), tail ? 1u : 0u);
        if (tail) {
            EXPECT_NE(r.notices[0].find("more than 32767"), std::string::npos);
        }
        // The flag follows the tail: it is set when two recipes go unread and clear at exactly the
        // limit.
        EXPECT_EQ(s.keepOriginalBeforeWrite, tail);
    }
}

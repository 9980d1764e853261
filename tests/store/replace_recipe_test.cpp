// Replacing a stored recipe is a removal and an append written once: the file, the
// text and the index end exactly as the two would leave them, and a refusal leaves
// everything as it was.
#include <gtest/gtest.h>

#include "store/recipes.h"
#include "support/temp_dir.h"

using namespace quillamet;
using quillamet::testing::TempDir;
namespace fs = std::filesystem;

namespace {

std::string Simple(const std::string& name) {
    return BuildRecipe(name, "2", {IngredientLine("Salt", true, "1", "tsp")}, "Stir.");
}

// Two ingredient lines, one in each quantity form, that every replacement writes under the name
// Bread.
const std::vector<std::string> kNewLines = {IngredientLine("Flour", true, "3", "cup"),
                                            IngredientLine("Yeast", false, "0.25", "oz")};

// Everything of a store and its folder that a replacement may change.
struct Outcome {
    // fileExists is compared alongside the text, so a deleted file and an empty one count as
    // different.
    std::string file;
    bool fileExists = false;
    std::string damagedCopy;
    std::string text;
    // Entries are copied out of the views as name and text pairs, so the outcomes of two different
    // stores can be compared.
    std::vector<std::pair<std::string, std::string>> entries;
    std::vector<std::string> notices;
};

void ExpectSame(const Outcome& got, const Outcome& expected) {
    EXPECT_EQ(got.fileExists, expected.fileExists);
    EXPECT_EQ(got.file, expected.file);
    EXPECT_EQ(got.damagedCopy, expected.damagedCopy);
    EXPECT_EQ(got.text, expected.text);
    EXPECT_EQ(got.entries, expected.entries);
    EXPECT_EQ(got.notices, expected.notices);
}

Outcome OutcomeOf(const RecipeStore& s, const TempDir& dir, const StoreResult& r) {
    Outcome o;
    o.fileExists = dir.exists("Recipe.Dat");
    o.file = dir.read("Recipe.Dat");
    // Holds the first copy's bytes, or the words "two copies" when a second copy exists, so an
    // extra copy shows up as a difference.
    o.damagedCopy = dir.exists("Recipe.Dat.damaged.2") ? "two copies" : dir.read("Recipe.Dat.damaged");
    o.text = s.RecipeText;
    for (const auto& e : s.RecipeIndex) {
        // Every entry views the store's own text.
        EXPECT_TRUE(e.Name.data() > s.RecipeText.data() &&
                    e.Text.data() + e.Text.size() <= s.RecipeText.data() + s.RecipeText.size());
        o.entries.emplace_back(e.Name, e.Text);
    }
    o.notices = r.notices;
    return o;
}

// Unlike Loaded in the other recipe tests, this one allows index notices, so damaged files can be
// loaded too.
RecipeStore Loaded(const TempDir& dir) {
    RecipeStore s;
    EXPECT_TRUE(LoadRecipes(s, dir.path()).ok());
    BuildRecipeIndex(s);
    return s;
}

}  // namespace

TEST(ReplaceRecipe, WritesWhatARemovalAndAnAppendWouldWrite) {
    const std::string a = Simple("Apple"), b = Simple("Bread"), c = Simple("Cake");
    std::string broken = Simple("Broken");
    broken.erase(broken.find('\xA7'), 1);  // cannot be read: the file is damaged
    struct Case {
        const char* what;
        std::string file;
        std::string oldName;
    };
    // Blanks around the old name are trimmed before the exact match, and a store with one entry
    // gives up that entry whatever name is asked for.
    const Case cases[] = {
        {"first", a + b + c, "Apple"},
        {"middle, under its own name", a + b + c, " Bread  "},
        {"last", a + b + c, "Cake"},
        {"the only entry, whatever its name", a, "Other"},
        {"a damaged file read in part", a + broken + c, "Apple"},
        {"a damaged file whose only readable recipe goes", a + broken, "Other"},
        {"outer blanks in the held text", "  " + a + "\r\n" + b + "   ", "Apple"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two folders holding the same file: one takes the replacement, the other a removal
        // followed by an append.
        TempDir once, twice;
        once.write("Recipe.Dat", c.file + "\r\n");
        twice.write("Recipe.Dat", c.file + "\r\n");
        RecipeStore replaced = Loaded(once);
        RecipeStore removedThenAppended = Loaded(twice);

        const StoreResult r = ReplaceRecipe(replaced, c.oldName, " Bread ", "6", kNewLines, " Knead. ", once.path());
        ASSERT_TRUE(r.ok()) << r.error;
        StoreResult removal = RemoveRecipe(removedThenAppended, c.oldName, twice.path());
        ASSERT_TRUE(removal.ok()) << removal.error;
        ASSERT_TRUE(AppendRecipe(removedThenAppended, " Bread ", "6", kNewLines, " Knead. ", twice.path()).ok());

        // Only the removal's notices are expected, so the replacement must report what the removal
        // reports, with nothing from the append.
        const Outcome expected = OutcomeOf(removedThenAppended, twice, removal);
        ExpectSame(OutcomeOf(replaced, once, r), expected);
        EXPECT_EQ(expected.entries.back().first, "Bread");
        // After its single write, the store's stamp matches the file on disk.
        EXPECT_TRUE(replaced.stamp == StampOf(once.path() / "Recipe.Dat"));
        EXPECT_FALSE(replaced.keepOriginalBeforeWrite);
    }
}

TEST(ReplaceRecipe, ARefusalChangesNeitherTheStoreNorTheFile) {
    const std::string original = Simple("Apple") + Simple("Bread") + Simple("Cake") + "\r\n";
    const std::string theirs = Simple("Apple") + Simple("Bread") + Simple("Pie") + "\r\n";
    struct Case {
        const char* what;
        std::string oldName;
        std::string name;
        std::vector<std::string> lines;
        const std::string* onDisk;  // the file as another program leaves it, or none
        ErrorKind kind;
    };
    // The old name in lower case fails because removal matches case. The changed-on-disk case
    // rewrites the file after loading, so the file no longer matches the stamp.
    const Case cases[] = {
        {"no such recipe", "bread", "Bread", kNewLines, nullptr, ErrorKind::NotFound},
        {"a mark in the name", "Bread", "Bre\xDF" "ad", kNewLines, nullptr, ErrorKind::RefusedText},
        {"a text that is no stored line", "Bread", "Bread", {"Flour"}, nullptr, ErrorKind::RefusedText},
        {"the file changed on disk", "Bread", "Bread", kNewLines, &theirs, ErrorKind::ChangedOnDisk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("Recipe.Dat", original);
        RecipeStore s = Loaded(dir);
        const std::string text = s.RecipeText;
        // The copied entries still view s's text, which lets the name pointers be compared below.
        const std::vector<RecipeEntry> index = s.RecipeIndex;
        const DiskStamp stamp = s.stamp;
        if (c.onDisk) dir.write("Recipe.Dat", *c.onDisk);

        EXPECT_EQ(ReplaceRecipe(s, c.oldName, c.name, "6", c.lines, "", dir.path()).kind, c.kind);
        EXPECT_EQ(s.RecipeText, text);
        ASSERT_EQ(s.RecipeIndex.size(), index.size());
        for (std::size_t i = 0; i < index.size(); ++i) {
            // Equal data pointers show the entries still view the same buffer, not just that they
            // read the same.
            EXPECT_EQ(s.RecipeIndex[i].Name.data(), index[i].Name.data());
            EXPECT_EQ(s.RecipeIndex[i].Text, index[i].Text);
        }
        EXPECT_TRUE(s.stamp == stamp);
        // A refused replacement writes nothing, so the file still holds either the original bytes
        // or those written by the other program.
        EXPECT_EQ(dir.read("Recipe.Dat"), c.onDisk ? *c.onDisk : original);
    }
}

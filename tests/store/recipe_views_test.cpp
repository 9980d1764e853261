// The recipe entries are views into the store's one text: after every change, copy
// and move they point into that text and read as a fresh index of it reads.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "store/recipes.h"
#include "support/temp_dir.h"

using namespace quillamet;
using quillamet::testing::TempDir;

namespace {

std::string Simple(const std::string& name) {
    return BuildRecipe(name, "2", {IngredientLine("Salt", true, "1", "tsp")}, "Stir.");
}

void ExpectEntriesInOwnText(const RecipeStore& s, const std::string& step) {
    const auto inside = [&](std::string_view v) {
        return std::less_equal<const char*>()(s.RecipeText.data(), v.data()) &&
               std::less_equal<const char*>()(v.data() + v.size(), s.RecipeText.data() + s.RecipeText.size());
    };
    RecipeStore fresh;
    fresh.RecipeText = s.RecipeText;
    BuildRecipeIndex(fresh);
    ASSERT_EQ(s.RecipeIndex.size(), fresh.RecipeIndex.size()) << step;
    for (std::size_t i = 0; i < s.RecipeIndex.size(); ++i) {
        EXPECT_TRUE(inside(s.RecipeIndex[i].Name) && inside(s.RecipeIndex[i].Text)) << step << ", entry " << i;
        EXPECT_EQ(s.RecipeIndex[i].Name, fresh.RecipeIndex[i].Name) << step;
        EXPECT_EQ(s.RecipeIndex[i].Text, fresh.RecipeIndex[i].Text) << step;
    }
}

}  // namespace

TEST(RecipeViews, FollowTheTextThroughChangesCopiesAndMoves) {
    TempDir dir;
    // Blanks around the text, which an append drops; short recipes, so the text may
    // sit inside the string itself.
    dir.write("Recipe.Dat", "  " + Simple("A") + Simple("B") + Simple("C") + "  \r\n");
    RecipeStore s;
    ASSERT_TRUE(LoadRecipes(s, dir.path()).ok());
    BuildRecipeIndex(s);
    ExpectEntriesInOwnText(s, "loaded");

    ASSERT_TRUE(AppendRecipe(s, "D", "1", {}, "Serve.", dir.path()).ok());
    ExpectEntriesInOwnText(s, "appended");
    ASSERT_TRUE(RemoveRecipe(s, "A", dir.path()).ok());  // D moves into A's place
    ExpectEntriesInOwnText(s, "removed the first");
    EXPECT_EQ(s.RecipeIndex[0].Name, "D");
    ASSERT_TRUE(RemoveRecipe(s, "D", dir.path()).ok());
    ASSERT_TRUE(RemoveRecipe(s, "C", dir.path()).ok());  // the last one: nothing moves
    ExpectEntriesInOwnText(s, "removed the last");
    ASSERT_TRUE(SaveRecipes(s, dir.path()).ok());
    ExpectEntriesInOwnText(s, "saved");

    RecipeStore copy = s;
    ExpectEntriesInOwnText(copy, "copied");
    RecipeStore moved = std::move(copy);
    ExpectEntriesInOwnText(moved, "moved");
    RecipeStore assigned;
    assigned = moved;
    ExpectEntriesInOwnText(assigned, "copy-assigned");
    s = std::move(assigned);
    ExpectEntriesInOwnText(s, "move-assigned");
    EXPECT_EQ(FindRecipe(s, "b"), Simple("B").substr(2));
}

TEST(RecipeViews, ADamagedStoreIsRebuiltFromWhatWasRead) {
    TempDir dir;
    // The middle recipe has lost its end of name: it cannot be read.
    std::string broken = Simple("Broken");
    broken.erase(broken.find('\xA7'), 1);
    dir.write("Recipe.Dat", Simple("A") + broken + Simple("C") + "\r\n");
    RecipeStore s;
    ASSERT_TRUE(LoadRecipes(s, dir.path()).ok());
    EXPECT_EQ(BuildRecipeIndex(s).notices.size(), 1u);
    ASSERT_TRUE(AppendRecipe(s, "D", "1", {}, "Serve.", dir.path()).ok());
    ExpectEntriesInOwnText(s, "appended to a damaged store");
    EXPECT_EQ(s.RecipeText, Simple("A") + Simple("C") + BuildRecipe("D", "1", {}, "Serve."));
    EXPECT_EQ(dir.read("Recipe.Dat"), s.RecipeText + "\r\n");
}

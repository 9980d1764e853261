// The side store of the foods' weights: kept across starts for the record it was
// given with, following a record's edits and renames, gone with it, never lent to a
// record another program changed, and a damaged or unusable file told without
// touching the data files.
#include <gtest/gtest.h>

#include "store/ingredients.h"
#include "store/side_store.h"
#include "support/records.h"
#include "support/temp_dir.h"

using namespace quillamet;
using quillamet::testing::TempDir;
namespace fs = std::filesystem;

namespace {

IngredientRecord Onion() {
    return quillamet::testing::Record("Onions, raw", 1, "cup", 160, "g",
                                      {.fat = 0.2f, .sodium = 6, .carb = 15, .fiber = 2.7f, .protein = 1.8f, .calories = 64});
}

const std::vector<HouseholdWeight> kOnionWeights = {
    {1, "cup, chopped", 160}, {1, "medium (2-1/2\" dia)", 110}, {1, "tbsp chopped", 10}};

SideStore::Change Put(const IngredientRecord& record, std::vector<HouseholdWeight> weights,
                      FoodSource source = {"USDA SR22-28", "11282"}) {
    SideStore::Change change;
    change.put.emplace_back(record, SideEntry{std::move(source), std::move(weights)});
    return change;
}

}  // namespace

TEST(SideStore, KeepsWeightsAcrossStartsAndFollowsTheRecord) {
    TempDir dir;
    const IngredientRecord onion = Onion();
    {
        SideStore side;
        ASSERT_TRUE(side.Open(dir.path()).notices.empty());
        ASSERT_TRUE(side.Apply(Put(onion, kOnionWeights)).ok());
    }
    SideStore side;
    ASSERT_TRUE(side.Open(dir.path()).notices.empty());
    // Found by the name however it is cased and padded, for this record's bytes.
    IngredientRecord padded = onion;
    padded.Name = "Onions, raw   ";
    EXPECT_TRUE(side.Find(onion));
    // Another record under the name is lent nothing, and the stale entry goes.
    padded.Calories = 1;
    EXPECT_FALSE(side.Find(padded));
    EXPECT_EQ(side.EntryCount(), 0u);

    ASSERT_TRUE(side.Apply(Put(onion, kOnionWeights)).ok());
    const auto found = side.Find(onion);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->weights, kOnionWeights);
    EXPECT_EQ(found->source, (FoodSource{"USDA SR22-28", "11282"}));

    // The further figures and the added-sugar mark are kept with the weights.
    SideEntry full{{"USDA SR22-28", "11282"}, kOnionWeights, {{"sugars_g", 6.78}, {"calcium_mg", 36.8}}, true};
    ASSERT_TRUE(side.Apply({.put = {{onion, full}}}).ok());
    EXPECT_EQ(side.Find(onion), full);

    // Edited in this program (new figures, new name): the old name's entry goes and
    // the new record's comes in one change, as the data owner makes it.
    IngredientRecord edited = onion;
    edited.Name = "Onion";
    edited.Calories = 60;
    ASSERT_TRUE(side.Apply({.removed = {"Onions, raw"}, .put = {{edited, full}}}).ok());
    EXPECT_FALSE(side.Find(onion));
    ASSERT_TRUE(side.Find(edited));
    EXPECT_EQ(side.Find(edited), full);

    // Deleted: gone.
    ASSERT_TRUE(side.Apply({.removed = {"Onion"}}).ok());
    EXPECT_FALSE(side.Find(edited));
    EXPECT_EQ(side.EntryCount(), 0u);
}

// Names that differ in letter case are two ingredients: neither's entry is lent to,
// dropped for or overwritten by the other.
TEST(SideStore, NamesDifferingInCaseKeepEntriesOfTheirOwn) {
    TempDir dir;
    SideStore side;
    side.Open(dir.path());
    IngredientRecord upper = Onion();
    upper.Name = "Onion";
    IngredientRecord lower = Onion();
    lower.Name = "onion";
    ASSERT_TRUE(side.Apply(Put(upper, kOnionWeights)).ok());
    EXPECT_FALSE(side.Find(lower));  // asked for the other: nothing, and nothing dropped
    ASSERT_TRUE(side.Find(upper));
    ASSERT_TRUE(side.Apply(Put(lower, {{1, "slice", 14}})).ok());
    ASSERT_TRUE(side.Apply({.removed = {"onion"}}).ok());
    ASSERT_TRUE(side.Find(upper));
    EXPECT_EQ(side.Find(upper)->weights, kOnionWeights);
}

TEST(SideStore, ARecordChangedByAnotherProgramBetweenStartsLosesItsWeights) {
    TempDir dir;
    IngredientTable table;
    ASSERT_TRUE(LoadIngredients(table, dir.path()).ok());
    ASSERT_TRUE(AppendIngredient(table, Onion(), dir.path()).ok());
    {
        SideStore side;
        side.Open(dir.path());
        ASSERT_TRUE(side.Apply(Put(table.records.back(), kOnionWeights)).ok());
    }
    // Another program writes other figures under the same name.
    {
        IngredientTable other;
        ASSERT_TRUE(LoadIngredients(other, dir.path()).ok());
        other.records[0].Calories = 99;
        ASSERT_TRUE(SaveIngredients(other, dir.path()).ok());
    }
    IngredientTable again;
    ASSERT_TRUE(LoadIngredients(again, dir.path()).ok());
    // The companion only reads: nothing lent, nothing dropped.
    {
        SideStore reader;
        ASSERT_TRUE(reader.OpenToRead(dir.path()).ok());
        EXPECT_FALSE(reader.Find(again.records[0]));
        EXPECT_EQ(reader.EntryCount(), 1u);
    }
    SideStore side;
    side.Open(dir.path());
    EXPECT_FALSE(side.Find(again.records[0]));
    EXPECT_EQ(side.EntryCount(), 0u);
    // The record as it was would still have been lent: the check is the fingerprint.
    ASSERT_TRUE(side.Apply(Put(table.records.back(), kOnionWeights)).ok());
    EXPECT_TRUE(side.Find(table.records.back()));
}

TEST(SideStore, ADamagedFileIsKeptAsideAndStartedAnewWithoutTouchingTheDataFiles) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"not a database", std::string(5000, '\x42')},
        {"a cut database header", std::string("SQLite format 3\0", 16) + std::string(84, '\xff')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        IngredientTable table;
        ASSERT_TRUE(LoadIngredients(table, dir.path()).ok());
        ASSERT_TRUE(AppendIngredient(table, Onion(), dir.path()).ok());
        const std::string ingBytes = dir.read("Ing.dat");
        dir.write("Quillamet.db", c.bytes);

        SideStore side;
        const StoreResult opened = side.Open(dir.path());
        EXPECT_TRUE(opened.ok());
        ASSERT_FALSE(opened.notices.empty());
        std::string told;
        for (const std::string& n : opened.notices) told += n + "\n";
        EXPECT_NE(told.find("started anew"), std::string::npos) << told;
        EXPECT_EQ(dir.read("Quillamet.db.damaged"), c.bytes);  // the damaged file, kept
        EXPECT_EQ(dir.read("Ing.dat"), ingBytes);
        EXPECT_FALSE(dir.exists("Recipe.Dat"));
        // The new store works.
        ASSERT_TRUE(side.Apply(Put(table.records[0], kOnionWeights)).ok());
        EXPECT_TRUE(side.Find(table.records[0]));
    }
}

TEST(SideStore, AStoreThatCannotBeOpenedIsToldAndTheProgramGoesOnWithout) {
    TempDir dir;
    fs::create_directory(dir.path() / "Quillamet.db");  // a folder in its place
    SideStore side;
    const StoreResult opened = side.Open(dir.path());
    EXPECT_TRUE(opened.ok());
    ASSERT_EQ(opened.notices.size(), 1u);
    EXPECT_NE(opened.notices[0].find("goes on without"), std::string::npos) << opened.notices[0];
    EXPECT_FALSE(side.isOpen());
    EXPECT_FALSE(side.Find(Onion()));
    EXPECT_TRUE(side.Apply(Put(Onion(), kOnionWeights)).ok());  // nothing to keep them in
    EXPECT_TRUE(fs::is_directory(dir.path() / "Quillamet.db"));
}

// A recipe's serving size and weight when cooked: kept for the text it was given
// with, never lent to the recipe once its text changed (and then dropped), removed
// by empty extras.
TEST(SideStore, KeepsARecipesExtrasForItsStoredTextOnly) {
    TempDir dir;
    const std::string text = "\x02\r\nBread\r\n2\r\n";
    const RecipeExtras extras{"1 slice", 850.0};
    {
        SideStore side;
        ASSERT_TRUE(side.Open(dir.path()).notices.empty());
        EXPECT_FALSE(side.FindRecipe("Bread", text));
        ASSERT_TRUE(side.PutRecipe("Bread ", text, extras).ok());
        ASSERT_TRUE(side.PutRecipe("Soup", "soup", RecipeExtras{"1 bowl", std::nullopt}).ok());
    }
    SideStore side;
    ASSERT_TRUE(side.Open(dir.path()).notices.empty());
    EXPECT_EQ(side.FindRecipe("Bread", text), extras);
    EXPECT_EQ(side.FindRecipe("Soup", "soup"), (RecipeExtras{"1 bowl", std::nullopt}));
    EXPECT_FALSE(side.FindRecipe("bread", text));  // letter case counts, as in the key of ingredients
    EXPECT_FALSE(side.FindRecipe("Bread", text + "Bake.\r\n"));
    EXPECT_FALSE(side.FindRecipe("Bread", text));  // the stale entry went
    ASSERT_TRUE(side.PutRecipe("Soup", "soup", RecipeExtras{}).ok());
    EXPECT_FALSE(side.FindRecipe("Soup", "soup"));
    SideStore reader;
    ASSERT_TRUE(reader.OpenToRead(dir.path()).ok());
    EXPECT_FALSE(reader.PutRecipe("Soup", "soup", extras).ok());
}

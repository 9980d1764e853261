// A store whose file could not be read writes nothing to it until a later load reads
// it: what the file holds was never seen, and a save would put the store's empty
// table in its place. A directory in the file's place makes the read fail even for
// root.
#include <gtest/gtest.h>

#include <functional>

#include "store/ingredients.h"
#include "store/recipes.h"
#include "support/records.h"
#include "support/temp_dir.h"

using namespace quillamet;
using quillamet::testing::TempDir;
namespace fs = std::filesystem;

namespace {

IngredientRecord Named(const std::string& name) { return quillamet::testing::Record(name, 1, "cup", 0, ""); }

std::string Simple(const std::string& name) {
    return BuildRecipe(name, "2", {IngredientLine("Salt", true, "1", "tsp")}, "Stir.");
}

// The file's place taken by a directory holding one file, which must survive.
void PutDirectoryInPlace(const TempDir& dir, const std::string& name) {
    fs::create_directory(dir.path() / name);
    dir.write(name + "/inside", "kept");
}

void ExpectRefusal(const StoreResult& r, const fs::path& file) {
    EXPECT_EQ(r.kind, ErrorKind::ReadFailed);
    EXPECT_NE(r.error.find("\"" + file.string() + "\""), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("Is a directory"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("writes nothing to it until it can be read"), std::string::npos) << r.error;
}

}  // namespace

TEST(UnreadableFile, EveryIngredientWriteIsRefusedUntilTheFileIsRead) {
    TempDir dir;
    PutDirectoryInPlace(dir, "Ing.dat");
    const fs::path file = dir.path() / "Ing.dat";
    IngredientTable t;
    EXPECT_EQ(LoadIngredients(t, dir.path()).kind, ErrorKind::ReadFailed);
    EXPECT_EQ(t.readFailure,
              "\"" + file.string() +
                  "\" could not be read (Is a directory). Quillamet writes nothing to it until it can be read, so "
                  "that what it holds is not lost. Put the file right, then start Quillamet again.");

    using Write = std::function<StoreResult(IngredientTable&)>;
    const std::pair<const char*, Write> writes[] = {
        {"save", [&](IngredientTable& x) { return SaveIngredients(x, dir.path()); }},
        {"append", [&](IngredientTable& x) { return AppendIngredient(x, Named("Salt"), dir.path()); }},
        {"append several", [&](IngredientTable& x) { return AppendIngredients(x, {Named("Salt")}, dir.path()); }},
        {"remove", [&](IngredientTable& x) { return RemoveIngredient(x, "Salt", dir.path()); }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        ExpectRefusal(write(t), file);
        EXPECT_TRUE(t.records.empty());
        IngredientTable copy = t;  // a change is built on a copy of the table
        EXPECT_EQ(write(copy).kind, ErrorKind::ReadFailed);
    }
    EXPECT_EQ(dir.read("Ing.dat/inside"), "kept");

    // Put right on disk: still refused until the file is read again, then lifted.
    fs::remove_all(file);
    const std::string records = EncodeIngredientRecord(Named("Flour"));
    dir.write("Ing.dat", records);
    EXPECT_EQ(AppendIngredient(t, Named("Salt"), dir.path()).kind, ErrorKind::ReadFailed);
    EXPECT_EQ(dir.read("Ing.dat"), records);
    ASSERT_TRUE(LoadIngredients(t, dir.path()).ok());
    EXPECT_TRUE(t.readFailure.empty());
    ASSERT_TRUE(AppendIngredient(t, Named("Salt"), dir.path()).ok());
    EXPECT_EQ(dir.read("Ing.dat").size(), 2 * kIngredientRecordSize);
}

TEST(UnreadableFile, EveryRecipeWriteIsRefusedUntilTheFileIsRead) {
    TempDir dir;
    PutDirectoryInPlace(dir, "Recipe.Dat");
    const fs::path file = dir.path() / "Recipe.Dat";
    RecipeStore s;
    EXPECT_EQ(LoadRecipes(s, dir.path()).kind, ErrorKind::ReadFailed);
    BuildRecipeIndex(s);
    EXPECT_FALSE(s.readFailure.empty());

    using Write = std::function<StoreResult(RecipeStore&)>;
    const std::vector<std::string> lines = {IngredientLine("Tea", true, "1", "tsp")};
    const std::pair<const char*, Write> writes[] = {
        {"save", [&](RecipeStore& x) { return SaveRecipes(x, dir.path()); }},
        {"append", [&](RecipeStore& x) { return AppendRecipe(x, "Tea", "1", lines, "", dir.path()); }},
        {"remove", [&](RecipeStore& x) { return RemoveRecipe(x, "Tea", dir.path()); }},
        {"replace", [&](RecipeStore& x) { return ReplaceRecipe(x, "Tea", "Tea", "1", lines, "", dir.path()); }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        ExpectRefusal(write(s), file);
        EXPECT_TRUE(s.RecipeText.empty());
    }
    // Copies and moves of the store carry the refusal along.
    RecipeStore copied(s);
    RecipeStore assigned;
    assigned = copied;
    RecipeStore moved(std::move(copied));
    RecipeStore moveAssigned;
    moveAssigned = std::move(assigned);
    for (RecipeStore* other : {&moved, &moveAssigned}) {
        EXPECT_EQ(AppendRecipe(*other, "Tea", "1", lines, "", dir.path()).kind, ErrorKind::ReadFailed);
    }
    EXPECT_EQ(dir.read("Recipe.Dat/inside"), "kept");

    fs::remove_all(file);
    dir.write("Recipe.Dat", Simple("Tea") + "\r\n");
    EXPECT_EQ(RemoveRecipe(s, "Tea", dir.path()).kind, ErrorKind::ReadFailed);
    EXPECT_EQ(dir.read("Recipe.Dat"), Simple("Tea") + "\r\n");
    ASSERT_TRUE(LoadRecipes(s, dir.path()).ok());
    EXPECT_TRUE(s.readFailure.empty());
    BuildRecipeIndex(s);
    ASSERT_TRUE(AppendRecipe(s, "Cocoa", "1", lines, "", dir.path()).ok());
    EXPECT_EQ(dir.read("Recipe.Dat"), Simple("Tea") + BuildRecipe("Cocoa", "1", lines, "") + "\r\n");
}

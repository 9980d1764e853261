// What the saves keep whole around them: links, leftovers of interrupted saves, a
// second program on the same folder, and saves killed at any moment.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>
#include <thread>

#include "store/datafile.h"
#include "store/ingredients.h"
#include "store/recipes.h"
#include "support/records.h"
#include "support/temp_dir.h"

using namespace quillamet;
using quillamet::testing::TempDir;
namespace fs = std::filesystem;

namespace {

IngredientRecord Named(const std::string& name) { return quillamet::testing::Record(name, 1, "cup", 0, ""); }

std::vector<std::string> TemporaryFiles(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(".Ing.dat.", 0) == 0 || name.rfind(".Recipe.Dat.", 0) == 0) found.push_back(name);
    }
    return found;
}

}  // namespace

TEST(Resilience, ALinkedDataFileStaysALinkAndItsTargetIsReplaced) {
    TempDir dir;
    fs::create_directories(dir.path() / "synced");
    IngredientTable t;
    ASSERT_TRUE(AppendIngredient(t, Named("Salt"), dir.path() / "synced").ok());
    fs::create_symlink("synced/Ing.dat", dir.path() / "Ing.dat");

    IngredientTable linked;
    ASSERT_TRUE(LoadIngredients(linked, dir.path()).ok());
    ASSERT_TRUE(AppendIngredient(linked, Named("Pepper"), dir.path()).ok());
    EXPECT_TRUE(fs::is_symlink(dir.path() / "Ing.dat"));
    EXPECT_EQ(fs::file_size(dir.path() / "synced" / "Ing.dat"), 2 * kIngredientRecordSize);
    EXPECT_TRUE(TemporaryFiles(dir.path()).empty());
    EXPECT_TRUE(TemporaryFiles(dir.path() / "synced").empty());
}

TEST(Resilience, LeftoversOfInterruptedSavesGoAndNothingElse) {
    TempDir dir;
    const char* leftovers[] = {".Ing.dat.a1B2c3", ".Recipe.Dat.XyZ789"};
    const char* kept[] = {".Ing.dat.toolong1", ".Ing.dat.sh0rt", "notes.Ing.dat.abcdef", ".Ing.dat.ab-def"};
    for (const char* name : leftovers) dir.write(name, "partial");
    for (const char* name : kept) dir.write(name, "mine");

    // The read-only companion leaves them: another program's save may be under way.
    IngredientTable t;
    ASSERT_TRUE(LoadIngredients(t, dir.path(), OpenMode::ReadOnly).ok());
    EXPECT_EQ(TemporaryFiles(dir.path()).size(), 2u + 4u - 1u);  // "notes..." is not counted

    ASSERT_TRUE(LoadIngredients(t, dir.path()).ok());
    RecipeStore s;
    ASSERT_TRUE(LoadRecipes(s, dir.path()).ok());
    for (const char* name : leftovers) EXPECT_FALSE(dir.exists(name)) << name;
    for (const char* name : kept) EXPECT_TRUE(dir.exists(name)) << name;

    // A successful save clears them as well.
    dir.write(".Ing.dat.QQQQQQ", "partial");
    ASSERT_TRUE(AppendIngredient(t, Named("Salt"), dir.path()).ok());
    EXPECT_FALSE(dir.exists(".Ing.dat.QQQQQQ"));
}

TEST(Resilience, OneProgramHoldsTheFolder) {
    TempDir dir;
    FolderLock first(dir.path());
    EXPECT_EQ(first.state(), FolderLock::State::Held);
    FolderLock second(dir.path());
    EXPECT_EQ(second.state(), FolderLock::State::InUse);
    {
        FolderLock moved = std::move(first);
        EXPECT_EQ(moved.state(), FolderLock::State::Held);
    }
    // Released with its holder.
    EXPECT_EQ(FolderLock(dir.path()).state(), FolderLock::State::Held);
    EXPECT_EQ(FolderLock(dir.path() / "gone").state(), FolderLock::State::Unavailable);
}

TEST(Resilience, ALockFileThatCannotBeWrittenStillLocks) {
    // A directory of the lock file's name cannot be opened for writing; it is locked
    // through a read-only descriptor.
    TempDir dir;
    fs::create_directory(dir.path() / std::string(kLockFileName));
    FolderLock first(dir.path());
    EXPECT_EQ(first.state(), FolderLock::State::Held);
    EXPECT_EQ(FolderLock(dir.path()).state(), FolderLock::State::InUse);

    // No descriptor at all: unavailable, and the program can say why.
    FolderLock none(dir.path() / "gone");
    EXPECT_EQ(none.state(), FolderLock::State::Unavailable);
    EXPECT_EQ(none.reason(), "No such file or directory");
    const FolderLock moved(std::move(none));
    EXPECT_EQ(moved.reason(), "No such file or directory");
}

TEST(Resilience, AnEditOfTheSameSizeWithItsTimeSetBackIsAChange) {
    // Another program changes one byte and puts the modification time back: the
    // status change time still moves, so the save refuses to write over it.
    struct Case {
        const char* file;
        std::function<StoreResult(const fs::path&)> load;
        std::function<StoreResult(const fs::path&)> save;
    };
    IngredientTable t;
    RecipeStore s;
    const Case cases[] = {
        {"Ing.dat", [&](const fs::path& folder) { return LoadIngredients(t, folder); },
         [&](const fs::path& folder) { return AppendIngredient(t, Named("Sugar"), folder); }},
        {"Recipe.Dat",
         [&](const fs::path& folder) {
             StoreResult r = LoadRecipes(s, folder);
             BuildRecipeIndex(s);
             return r;
         },
         [&](const fs::path& folder) { return AppendRecipe(s, "Cocoa", "1", {}, "Stir.", folder); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        dir.write(c.file, c.file == std::string("Ing.dat") ? EncodeIngredientRecord(Named("Salt"))
                                                           : BuildRecipe("Tea", "1", {}, "Steep.") + "\r\n");
        ASSERT_TRUE(c.load(dir.path()).ok());
        const fs::path file = dir.path() / c.file;
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        // Past the clock's tick, so the change cannot share the read's time.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::string edited = dir.read(c.file);
        edited[2] = edited[2] == 'x' ? 'y' : 'x';
        dir.write(c.file, edited);
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

        EXPECT_EQ(c.save(dir.path()).kind, ErrorKind::ChangedOnDisk);
        EXPECT_EQ(dir.read(c.file), edited);
    }
}

// Saves run in a child that is killed at a random moment; every file is then whole,
// as it was before or after the save that was cut short, and the next load leaves
// no temporary file. QUILLAMET_CRASH_KILLS sets the number of kills (a script runs
// a thousand).
TEST(Resilience, SavesKilledAtAnyMomentLeaveEveryFileWhole) {
    int kills = 24;
    if (const char* n = std::getenv("QUILLAMET_CRASH_KILLS")) kills = std::max(1, std::atoi(n));
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay(0, 4000);  // microseconds

    TempDir dir;
    IngredientTable base;
    for (const char* n : {"Flour", "Milk", "Eggs"}) ASSERT_TRUE(AppendIngredient(base, Named(n), dir.path()).ok());
    RecipeStore recipes;
    ASSERT_TRUE(LoadRecipes(recipes, dir.path()).ok());
    ASSERT_TRUE(AppendRecipe(recipes, "Tea", "1", {IngredientLine("Milk", true, "1", "cup")}, "Steep.", dir.path()).ok());
    const std::string ingredientsBefore = dir.read("Ing.dat");
    const std::string ingredientsAfter = ingredientsBefore + EncodeIngredientRecord([] {
        IngredientRecord r = Named("Sugar");
        r.MeasureKinds = ClassifyMeasures(r.Measure1, r.Measure2);
        return r;
    }());
    const std::string recipesBefore = dir.read("Recipe.Dat");
    const std::string recipesAfter =
        recipesBefore.substr(0, recipesBefore.size() - 2) +
        BuildRecipe("Cocoa", "2", {IngredientLine("Milk", true, "2", "cup")}, std::string(20000, 'x')) + "\r\n";

    int interrupted = 0;  // kills that cut a save short (a temporary file was left)
    for (int k = 0; k < kills; ++k) {
        const pid_t child = ::fork();
        if (child == 0) {
            // Back and forth between the two states of each file, as fast as it goes.
            IngredientTable t;
            RecipeStore s;
            for (;;) {
                LoadIngredients(t, dir.path());
                AppendIngredient(t, Named("Sugar"), dir.path());
                RemoveIngredient(t, "Sugar", dir.path());
                LoadRecipes(s, dir.path());
                BuildRecipeIndex(s);
                AppendRecipe(s, "Cocoa", "2", {IngredientLine("Milk", true, "2", "cup")}, std::string(20000, 'x'),
                             dir.path());
                RemoveRecipe(s, "Cocoa", dir.path());
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500 + delay(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const std::string ingredients = dir.read("Ing.dat");
        EXPECT_TRUE(ingredients == ingredientsBefore || ingredients == ingredientsAfter) << "kill " << k;
        const std::string stored = dir.read("Recipe.Dat");
        EXPECT_TRUE(stored == recipesBefore || stored == recipesAfter) << "kill " << k;

        if (!TemporaryFiles(dir.path()).empty()) ++interrupted;
        IngredientTable t;
        ASSERT_TRUE(LoadIngredients(t, dir.path()).ok());
        RecipeStore s;
        ASSERT_TRUE(LoadRecipes(s, dir.path()).ok());
        EXPECT_TRUE(TemporaryFiles(dir.path()).empty()) << "kill " << k;
        // Back to the first state for the next round.
        dir.write("Ing.dat", ingredientsBefore);
        dir.write("Recipe.Dat", recipesBefore);
    }
    RecordProperty("kills", kills);
    RecordProperty("interrupted_saves", interrupted);
    std::cout << kills << " kills, " << interrupted << " of them during a save\n";
}

TEST(Resilience, AFileChangedOnDiskIsNotWrittenOver) {
    TempDir dir;
    IngredientTable t;
    ASSERT_TRUE(LoadIngredients(t, dir.path()).ok());
    ASSERT_TRUE(AppendIngredient(t, Named("Salt"), dir.path()).ok());

    // Touched but unchanged: not a change.
    const std::string ours = dir.read("Ing.dat");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    dir.write("Ing.dat", ours);
    ASSERT_TRUE(AppendIngredient(t, Named("Pepper"), dir.path()).ok());

    // Another program's change: refused, the file and the table stay as they are.
    const std::string theirs = ours + EncodeIngredientRecord(Named("Theirs"));
    dir.write("Ing.dat", theirs);
    const StoreResult refused = AppendIngredient(t, Named("Sugar"), dir.path());
    EXPECT_EQ(refused.kind, ErrorKind::ChangedOnDisk);
    EXPECT_EQ(dir.read("Ing.dat"), theirs);
    EXPECT_EQ(t.records.size(), 2u);

    // Recipes: a file deleted or replaced by someone else is a change too.
    RecipeStore s;
    ASSERT_TRUE(LoadRecipes(s, dir.path()).ok());
    ASSERT_TRUE(AppendRecipe(s, "Tea", "1", {}, "Steep.", dir.path()).ok());
    fs::remove(dir.path() / "Recipe.Dat");
    EXPECT_EQ(AppendRecipe(s, "Coffee", "1", {}, "Brew.", dir.path()).kind, ErrorKind::ChangedOnDisk);
    EXPECT_FALSE(dir.exists("Recipe.Dat"));
}

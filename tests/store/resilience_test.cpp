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

// Each data file with a store that loads it and a save that writes it, for the
// checks that hold for both alike.
struct DataFileCase {
    const char* file;
    std::string content;  // one record
    std::function<StoreResult(const fs::path&)> load;
    std::function<StoreResult(const fs::path&, const std::string& name)> save;
};

std::vector<DataFileCase> BothDataFiles(IngredientTable& t, RecipeStore& s) {
    return {
        {"Ing.dat", EncodeIngredientRecord(Named("Salt")),
         [&](const fs::path& folder) { return LoadIngredients(t, folder); },
         [&](const fs::path& folder, const std::string& name) { return AppendIngredient(t, Named(name), folder); }},
        {"Recipe.Dat", BuildRecipe("Tea", "1", {}, "Steep.") + "\r\n",
         [&](const fs::path& folder) {
             StoreResult r = LoadRecipes(s, folder);
             BuildRecipeIndex(s);
             return r;
         },
         [&](const fs::path& folder, const std::string& name) {
             return AppendRecipe(s, name, "1", {}, "Stir.", folder);
         }},
    };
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
    IngredientTable t;
    RecipeStore s;
    for (const auto& c : BothDataFiles(t, s)) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        dir.write(c.file, c.content);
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

        EXPECT_EQ(c.save(dir.path(), "Sugar").kind, ErrorKind::ChangedOnDisk);
        EXPECT_EQ(dir.read(c.file), edited);
    }
}

TEST(Resilience, AFileWrittenAgainWithItsOwnBytesIsNoChange) {
    // Another program (a backup, a sync) writes the file back as it was: its times
    // move, but it holds what the store holds, so the next save goes through.
    IngredientTable t;
    RecipeStore s;
    for (const auto& c : BothDataFiles(t, s)) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        dir.write(c.file, c.content);
        ASSERT_TRUE(c.load(dir.path()).ok());
        ASSERT_TRUE(c.save(dir.path(), "Pepper").ok());
        const std::string ours = dir.read(c.file);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        dir.write(c.file, ours);
        ASSERT_TRUE(c.save(dir.path(), "Sugar").ok());
        EXPECT_GT(dir.read(c.file).size(), ours.size());
    }
}

// Saves run in a child that is killed at a random moment; every file is then whole,
// as it was before or after the save that was cut short, and the next load leaves
// no temporary file. QUILLAMET_CRASH_KILLS sets the number of kills (a script runs
// a thousand).
TEST(Resilience, SavesKilledAtAnyMomentLeaveEveryFileWhole) {
    int kills = 24;
    if (const char* n = std::getenv("QUILLAMET_CRASH_KILLS")) kills = std::max(1, std::atoi(n));
    // A seed per run (QUILLAMET_CRASH_SEED, else a fixed one), so that runs kill at
    // different moments and a failing run can be repeated.
    unsigned seed = 12345;
    if (const char* s = std::getenv("QUILLAMET_CRASH_SEED")) seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    SCOPED_TRACE("QUILLAMET_CRASH_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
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

    const std::string ours = dir.read("Ing.dat");
    ASSERT_TRUE(AppendIngredient(t, Named("Pepper"), dir.path()).ok());

    // Another program's change of the same size: refused, the file and the table
    // stay as they are.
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

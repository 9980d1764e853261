// A write that fails leaves the old file byte for byte and the store as it was, and
// says what kind of failure it was.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "store/ingredients.h"
#include "store/recipes.h"
#include "support/temp_dir.h"

using namespace quillamet;
using quillamet::testing::TempDir;

namespace {

IngredientRecord Named(const std::string& name) {
    IngredientRecord r;
    r.Name = name;
    r.Quantity1 = 1;
    r.Measure1 = "cup";
    return r;
}

// Runs the action in a child process whose files may not grow past the limit; the
// child's exit status is 0 when the store reported failure and changed nothing.
template <typename Action>
int InChildWithFileSizeLimit(rlim_t limit, Action action) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit rl{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        ::_exit(action() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

}  // namespace

TEST(FailedWrite, IngredientFileStaysIntactWhenTheDiskFillsMidway) {
    TempDir dir;
    IngredientTable t;
    ASSERT_TRUE(LoadIngredients(t, dir.path()).ok());
    for (const char* n : {"Flour", "Milk", "Eggs"}) ASSERT_TRUE(AppendIngredient(t, Named(n), dir.path()).ok());
    const std::string before = dir.read("Ing.dat");

    // 300 bytes fit one record but not the four an append writes, nor the two that
    // are left after a removal.
    const int status = InChildWithFileSizeLimit(300, [&] {
        const StoreResult r = AppendIngredient(t, Named("Sugar"), dir.path());
        const bool removeFails = RemoveIngredient(t, "Milk", dir.path()).kind == ErrorKind::DiskFull;
        return r.kind == ErrorKind::DiskFull && !r.error.empty() && removeFails && t.records.size() == 3 &&
               t.records[1].TrimmedName() == "Milk";
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dir.read("Ing.dat"), before);
    // No temporary file is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(FailedWrite, RecipeFileStaysIntactWhenTheDiskFillsMidway) {
    TempDir dir;
    RecipeStore s;
    ASSERT_TRUE(LoadRecipes(s, dir.path()).ok());
    ASSERT_TRUE(AppendRecipe(s, "Tea", "1", {IngredientLine("Tea", true, "1", "tsp")}, "Steep.", dir.path()).ok());
    const std::string before = dir.read("Recipe.Dat");

    const int status = InChildWithFileSizeLimit(before.size() + 5, [&] {
        const StoreResult r = AppendRecipe(s, "Coffee", "2", {IngredientLine("Coffee", true, "2", "tbs")},
                                           "Brew it slowly, then pour.", dir.path());
        return r.kind == ErrorKind::DiskFull && s.RecipeIndex.size() == 1 && FindRecipe(s, "Coffee").empty() &&
               s.RecipeText == before.substr(0, before.size() - 2);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dir.read("Recipe.Dat"), before);
}

TEST(FailedWrite, AFailedCopyOfADamagedFileChangesNothing) {
    TempDir dir;
    const std::string original = BuildRecipe("Tea", "1", {IngredientLine("Tea", true, "1", "tsp")}, "") +
                                 std::string(200, 'x') + "\r\n";
    dir.write("Recipe.Dat", original);
    RecipeStore s;
    ASSERT_TRUE(LoadRecipes(s, dir.path()).ok());
    ASSERT_EQ(BuildRecipeIndex(s).notices.size(), 1u);

    // The copy itself cannot be written.
    const int status = InChildWithFileSizeLimit(100, [&] {
        const StoreResult r = AppendRecipe(s, "Coffee", "2", {IngredientLine("Coffee", true, "2", "tbs")}, "", dir.path());
        const std::string textBefore = s.RecipeText;
        const StoreResult removal = RemoveRecipe(s, "Tea", dir.path());
        return r.kind == ErrorKind::DiskFull && removal.kind == ErrorKind::DiskFull && s.RecipeIndex.size() == 1 &&
               s.RecipeText == textBefore && s.keepOriginalBeforeWrite;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dir.read("Recipe.Dat"), original);
}

TEST(FailedWrite, MissingFolderOrFileInPlaceOfAFolderReportsWhatFailed) {
    TempDir dir;
    dir.write("plain-file", "x");
    for (const auto& folder : {dir.path() / "does-not-exist", dir.path() / "plain-file"}) {
        SCOPED_TRACE(folder.string());
        IngredientTable t;
        const StoreResult r = AppendIngredient(t, Named("Salt"), folder);
        EXPECT_EQ(r.kind, ErrorKind::NotWritable);
        EXPECT_NE(r.error.find("Ing.dat"), std::string::npos);
        EXPECT_TRUE(t.records.empty());  // nothing changed

        RecipeStore s;
        const StoreResult rr = AppendRecipe(s, "Tea", "1", {IngredientLine("Tea", true, "1", "tsp")}, "", folder);
        EXPECT_EQ(rr.kind, ErrorKind::NotWritable);
        EXPECT_NE(rr.error.find("Recipe.Dat"), std::string::npos);
        EXPECT_TRUE(s.RecipeIndex.empty());
        EXPECT_TRUE(s.RecipeText.empty());
    }
    EXPECT_EQ(dir.read("plain-file"), "x");
}

TEST(FailedWrite, KeepsThePermissionsOfTheReplacedFile) {
    // The owner can always read and write what was saved, so the next start reads it.
    const std::pair<int, int> cases[] = {{0640, 0640}, {0000, 0600}, {0444, 0644}, {0200, 0600}};
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before);
        TempDir dir;
        IngredientTable t;
        ASSERT_TRUE(AppendIngredient(t, Named("Salt"), dir.path()).ok());
        std::filesystem::permissions(dir.path() / "Ing.dat", std::filesystem::perms(before));
        ASSERT_TRUE(AppendIngredient(t, Named("Pepper"), dir.path()).ok());
        EXPECT_EQ(std::filesystem::status(dir.path() / "Ing.dat").permissions(), std::filesystem::perms(after));
    }
}

TEST(FailedWrite, AReplacedRecipeIsWrittenOnceOrNotAtAll) {
    TempDir dir;
    const std::vector<std::string> salt = {IngredientLine("Salt", true, "1", "tsp")};
    const std::string original =
        BuildRecipe("Tea", "1", salt, "") + BuildRecipe("Soup", "1", salt, "") + BuildRecipe("Cake", "1", salt, "");
    dir.write("Recipe.Dat", original + "\r\n");
    RecipeStore s;
    ASSERT_TRUE(LoadRecipes(s, dir.path()).ok());
    BuildRecipeIndex(s);

    // The file as the removal alone leaves it fits under the limit; with the longer
    // recipe it does not.
    const int status = InChildWithFileSizeLimit(original.size(), [&] {
        const StoreResult r = ReplaceRecipe(s, "Soup", "Soup", "4", salt, std::string(300, 'x'), dir.path());
        return r.kind == ErrorKind::DiskFull && s.RecipeText == original && s.RecipeIndex.size() == 3 &&
               s.RecipeIndex[1].Name == "Soup" && s.RecipeIndex[2].Name == "Cake";
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dir.read("Recipe.Dat"), original + "\r\n");
}

TEST(FailedWrite, SavesOfADamagedFileThatFailAfterTheCopyKeepOneCopy) {
    // Each file is damaged by a stray tail; the copy of it fits under the limit, the
    // save after it does not. Whether the store is the same one or is read again
    // before every try (as a restart would), one copy is made, and each store tells
    // of it once.
    const std::vector<std::string> salt = {IngredientLine("Salt", true, "1", "tsp")};
    const std::string ingredients = EncodeIngredientRecord(Named("Rice")) + std::string(20, 'z');
    const std::string recipes = BuildRecipe("Tea", "1", salt, "") + "zz\r\n";
    struct Case {
        const char* file;
        const std::string* original;
        std::function<StoreResult(const std::filesystem::path&, bool load)> save;
    };
    IngredientTable t;
    RecipeStore s;
    const Case cases[] = {
        {"Ing.dat", &ingredients,
         [&](const std::filesystem::path& folder, bool load) {
             if (load) LoadIngredients(t, folder);
             return AppendIngredients(t, {Named("Oats"), Named("Corn")}, folder);
         }},
        {"Recipe.Dat", &recipes,
         [&](const std::filesystem::path& folder, bool load) {
             if (load) {
                 LoadRecipes(s, folder);
                 BuildRecipeIndex(s);
             }
             return AppendRecipe(s, "Soup", "1", salt, std::string(300, 'x'), folder);
         }},
    };
    for (const auto& c : cases) {
        for (const bool reload : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (reload ? ", read again each time" : ", one store"));
            TempDir dir;
            dir.write(c.file, *c.original);
            const std::string copyName = std::string(c.file) + ".damaged";
            const int status = InChildWithFileSizeLimit(c.original->size() + 50, [&] {
                bool asExpected = true;
                for (int attempt = 0; attempt < 5; ++attempt) {
                    const StoreResult r = c.save(dir.path(), attempt == 0 || reload);
                    const bool told = r.notices.size() == 1 &&
                                      r.notices[0].find("\"" + copyName + "\"") != std::string::npos;
                    asExpected = asExpected && r.kind == ErrorKind::DiskFull && told == (attempt == 0 || reload);
                }
                return asExpected;
            });
            EXPECT_EQ(status, 0);
            EXPECT_EQ(dir.read(c.file), *c.original);
            EXPECT_EQ(dir.read(copyName), *c.original);
            // The save that succeeds at last finds the copy made and makes no other.
            const StoreResult saved = c.save(dir.path(), true);
            ASSERT_TRUE(saved.ok()) << saved.error;
            EXPECT_EQ(saved.notices.size(), 1u);
            int copies = 0;
            for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
                copies += e.path().filename().string().starts_with(copyName);
            }
            EXPECT_EQ(copies, 1);
        }
    }
}

/*
 * Checks that AppendIngredients adds a batch of records to the table and to its file in one write,
 * and that a failed write or a batch larger than the room left changes neither the table nor the
 * file.
 */
#include <gtest/gtest.h>

#include "store/ingredients.h"
#include "support/records.h"
#include "support/temp_dir.h"

using namespace quillamet;
using quillamet::testing::TempDir;

namespace {

IngredientRecord Named(std::string name) {
    // Every helper record uses the measures cup and g, so each append classifies them the same
    // way.
    return quillamet::testing::Record(std::move(name), 1.0f, "cup", 240.0f, "g", {.calories = 100});
}

}  // namespace

TEST(AppendIngredients, AddsEveryRecordInOneWrite) {
    TempDir dir;
    IngredientTable table;
    ASSERT_TRUE(AppendIngredient(table, Named("Apple"), dir.path()).ok());
    ASSERT_TRUE(AppendIngredients(table, {Named("Bean"), Named("Corn")}, dir.path()).ok());
    ASSERT_EQ(table.records.size(), 3u);
    EXPECT_EQ(table.records[2].MeasureKinds, kVolumeAndWeight);

    IngredientTable reread;
    ASSERT_TRUE(LoadIngredients(reread, dir.path()).ok());
    // Reading the file into a fresh table shows the batch reached disk and was not only held in
    // memory.
    EXPECT_EQ(SortedIngredientNames(reread), (std::vector<std::string>{"Apple", "Bean", "Corn"}));
}

TEST(AppendIngredients, FailedWriteOrFullTableChangesNothing) {
    TempDir dir;
    IngredientTable table;
    ASSERT_TRUE(AppendIngredient(table, Named("Apple"), dir.path()).ok());
    // This snapshot lets the end of the test check that both failures leave the file byte for byte
    // unchanged.
    const std::string before = dir.read("Ing.dat");

    // A folder whose parent is a file: the write fails.
    dir.write("plain", "x");
    const StoreResult failed = AppendIngredients(table, {Named("Bean")}, dir.path() / "plain" / "sub");
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(table.records.size(), 1u);

    // One more than the room left: none is added, the file is untouched.
    while (table.records.size() < kMaxTableEntries - 2) table.records.push_back(Named("Filler"));
    const StoreResult full = AppendIngredients(table, {Named("B"), Named("C"), Named("D")}, dir.path());
    EXPECT_EQ(full.kind, ErrorKind::LimitReached);
    EXPECT_NE(full.error.find("so 2 more can be added, not 3"), std::string::npos) << full.error;
    EXPECT_EQ(table.records.size(), kMaxTableEntries - 2);
    EXPECT_EQ(dir.read("Ing.dat"), before);
}

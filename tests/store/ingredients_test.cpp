/*
 * Covers the fixed-width ingredient record format, loading and saving Ing.dat, and the table
 * operations built on them. Records encode to 164 bytes and decode back unchanged. Loading finds
 * the file without regard to case and keeps the spelling it found for later writes. Removal,
 * append, lookup and measure classification run on small tables, and each change that writes is
 * compared with the file it leaves behind.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "store/ingredients.h"
#include "support/records.h"
#include "support/temp_dir.h"

using namespace quillamet;
using quillamet::testing::TempDir;

namespace {

// All nutrient values are nonzero and differ from each other, so a field written at the wrong
// offset shows up in the byte comparisons.
IngredientRecord Make(std::string name, std::string m1 = "cup", float q1 = 1.0f, std::string m2 = "g",
                      float q2 = 240.0f) {
    return quillamet::testing::Record(std::move(name), q1, std::move(m1), q2, std::move(m2),
                           {.fat = 1.5f, .satFat = 0.25f, .cholesterol = 30, .sodium = 10, .carb = 12, .fiber = 2,
                            .protein = 3, .calories = 100});
}

// Names are trimmed of blanks and kept in table order, so tests can check where each record sits.
std::vector<std::string> TrimmedNames(const IngredientTable& t) {
    std::vector<std::string> names;
    for (const auto& r : t.records) names.push_back(r.TrimmedName());
    return names;
}

// The table is built in memory only; nothing reaches disk until a store call is given a folder.
IngredientTable TableOf(std::initializer_list<const char*> names) {
    IngredientTable t;
    for (const char* n : names) t.records.push_back(Make(n));
    return t;
}

}  // namespace

TEST(IngredientRecord, EncodesEveryFieldAtItsOffset) {
    IngredientRecord r = Make("Egg", "egg", 1.0f, "g", 50.0f);
    // IsUnique and MeasureKinds are set by hand so the check on the last four bytes sees both of
    // them.
    r.IsUnique = -1;
    r.MeasureKinds = 2;
    const std::string bytes = EncodeIngredientRecord(r);
    // The checks below trace this layout: a 60-byte name at 0, a float at 60, a 30-byte first
    // measure at 64, a float at 94, a 30-byte second measure at 98, then numbers from 128 up to
    // 164.
    ASSERT_EQ(bytes.size(), 164u);
    EXPECT_EQ(bytes.substr(0, 3), "Egg");
    // Text fields are padded with spaces: the three letters of Egg plus 57 blanks fill the 60-byte
    // name.
    EXPECT_EQ(bytes.substr(3, 57), std::string(57, ' '));
    EXPECT_EQ(bytes.substr(64, 30), "egg" + std::string(27, ' '));
    EXPECT_EQ(bytes.substr(98, 30), "g" + std::string(29, ' '));
    // Little-endian IEEE single floats and integers.
    EXPECT_EQ(bytes.substr(60, 4), std::string("\x00\x00\x80\x3f", 4));   // 1.0f
    EXPECT_EQ(bytes.substr(94, 4), std::string("\x00\x00\x48\x42", 4));   // 50.0f
    EXPECT_EQ(bytes.substr(128, 4), std::string("\x00\x00\xc8\x42", 4));  // 100.0f
    EXPECT_EQ(bytes.substr(140, 4), std::string("\x1e\x00\x00\x00", 4));  // 30
    EXPECT_EQ(bytes.substr(160, 4), std::string("\x02\x00\xff\xff", 4));  // 2, -1

    const IngredientRecord back = DecodeIngredientRecord(bytes);
    EXPECT_EQ(back.TrimmedName(), "Egg");
    EXPECT_EQ(back.Quantity2, 50.0f);
    EXPECT_EQ(back.SatFatGrams, 0.25f);
    EXPECT_EQ(back.IsUnique, -1);
    // Encoding the decoded record again gives the same bytes, so no field is lost on a round trip.
    EXPECT_EQ(EncodeIngredientRecord(back), bytes);
}

TEST(IngredientRecord, CutsOverlongText) {
    // Text longer than its field is cut to the field width: 70 letters become 60 and 40 become 30.
    IngredientRecord r = Make(std::string(70, 'x'), std::string(40, 'm'));
    const std::string bytes = EncodeIngredientRecord(r);
    EXPECT_EQ(bytes.substr(0, 60), std::string(60, 'x'));
    EXPECT_EQ(bytes.substr(64, 30), std::string(30, 'm'));
}

TEST(IngredientFile, LoadsRecordsInFileOrderAndListsThemAlphabetically) {
    TempDir dir;
    std::string file;
    for (const char* n : {"Sugar", "apple", "Butter"}) file += EncodeIngredientRecord(Make(n));
    // Three records of 164 bytes each make 492.
    ASSERT_EQ(file.size(), 492u);
    dir.write("Ing.dat", file);

    IngredientTable t;
    const StoreResult r = LoadIngredients(t, dir.path());
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.notices.empty());
    EXPECT_EQ(TrimmedNames(t), (std::vector<std::string>{"Sugar", "apple", "Butter"}));
    // The sorted list ignores case, so apple comes before Butter even though lowercase letters
    // sort after uppercase in byte order.
    EXPECT_EQ(SortedIngredientNames(t), (std::vector<std::string>{"apple", "Butter", "Sugar"}));

    // Saving without a change gives the same bytes.
    ASSERT_TRUE(SaveIngredients(t, dir.path()).ok());
    // An unchanged save writes the same bytes, so a load and save keep the order and content of
    // every record.
    EXPECT_EQ(dir.read("Ing.dat"), file);
}

TEST(IngredientFile, MissingFileIsCreatedEmptyUnlessReadOnly) {
    TempDir dir;
    IngredientTable t;
    // In read-only mode a missing file counts as empty and is not created.
    ASSERT_TRUE(LoadIngredients(t, dir.path(), OpenMode::ReadOnly).ok());
    EXPECT_TRUE(t.records.empty());
    EXPECT_FALSE(dir.exists("Ing.dat"));

    ASSERT_TRUE(LoadIngredients(t, dir.path()).ok());
    EXPECT_TRUE(t.records.empty());
    ASSERT_TRUE(dir.exists("Ing.dat"));
    EXPECT_EQ(dir.read("Ing.dat"), "");
}

TEST(IngredientFile, FoundWithoutRegardToCaseAndKeepsTheSpellingFound) {
    TempDir dir;
    dir.write("ING.DAT", EncodeIngredientRecord(Make("Flour")));
    IngredientTable t;
    ASSERT_TRUE(LoadIngredients(t, dir.path()).ok());
    ASSERT_EQ(t.records.size(), 1u);
    EXPECT_FALSE(dir.exists("Ing.dat"));  // nothing created beside it

    // The append writes to ING.DAT, the spelling found by loading, and two records then fill 328
    // bytes.
    ASSERT_TRUE(AppendIngredient(t, Make("Milk"), dir.path()).ok());
    EXPECT_EQ(dir.read("ING.DAT").size(), 2 * 164u);
    EXPECT_FALSE(dir.exists("Ing.dat"));
}

TEST(IngredientFile, ExactSpellingWinsWhenSeveralExist) {
    TempDir dir;
    dir.write("ing.dat", EncodeIngredientRecord(Make("Lower")));
    dir.write("Ing.dat", EncodeIngredientRecord(Make("Exact")));
    dir.write("ING.DAT", EncodeIngredientRecord(Make("Upper")));
    IngredientTable t;
    ASSERT_TRUE(LoadIngredients(t, dir.path()).ok());
    EXPECT_EQ(TrimmedNames(t), std::vector<std::string>{"Exact"});

    // Removing the exact spelling shows which of the two remaining spellings is chosen.
    std::filesystem::remove(dir.path() / "Ing.dat");
    ASSERT_TRUE(LoadIngredients(t, dir.path()).ok());
    EXPECT_EQ(TrimmedNames(t), std::vector<std::string>{"Upper"});  // "ING.DAT" < "ing.dat" in byte order
}

TEST(IngredientTable, RemovalMovesTheLastRecordIntoThePlace) {
    TempDir dir;
    IngredientTable t = TableOf({"r0", "r1", "r2", "r3"});
    // Removing r1 at index 1 moves the last record, r3, into that index instead of shifting the
    // rest, giving r0, r3, r2.
    ASSERT_TRUE(RemoveIngredient(t, "r1", dir.path()).ok());
    EXPECT_EQ(TrimmedNames(t), (std::vector<std::string>{"r0", "r3", "r2"}));
    // The file is written in the new order at once.
    EXPECT_EQ(dir.read("Ing.dat"), EncodeIngredientRecord(t.records[0]) + EncodeIngredientRecord(t.records[1]) +
                                       EncodeIngredientRecord(t.records[2]));

    // Removal compares names exactly, so a case variant is NotFound and the table keeps its three
    // records.
    EXPECT_EQ(RemoveIngredient(t, "R0", dir.path()).kind, ErrorKind::NotFound);  // exact comparison
    EXPECT_EQ(t.records.size(), 3u);
}

TEST(IngredientTable, PatternCharactersHaveNoMeaning) {
    TempDir dir;
    IngredientTable t = TableOf({"Apple pie", "Apple*", "Flour #2", "Flour 12", "What?", "Whatx"});
    // The characters *, # and ? match only themselves, and blanks around the removal argument are
    // ignored, as the padded Flour #2 shows.
    EXPECT_TRUE(RemoveIngredient(t, "Apple*", dir.path()).ok());
    EXPECT_TRUE(RemoveIngredient(t, " Flour #2 ", dir.path()).ok());
    EXPECT_TRUE(RemoveIngredient(t, "What?", dir.path()).ok());
    auto names = TrimmedNames(t);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Apple pie", "Flour 12", "Whatx"}));
}

TEST(IngredientTable, RemovingTheOnlyRecordLeavesAnEmptyFile) {
    TempDir dir;
    IngredientTable t;
    ASSERT_TRUE(AppendIngredient(t, Make("Salt"), dir.path()).ok());
    ASSERT_EQ(dir.read("Ing.dat").size(), 164u);
    ASSERT_TRUE(RemoveIngredient(t, "any name", dir.path()).ok());
    EXPECT_TRUE(t.records.empty());
    // The file is kept as an empty file instead of being deleted, and loading it gives no records.
    EXPECT_TRUE(dir.exists("Ing.dat"));
    EXPECT_EQ(dir.read("Ing.dat"), "");
    ASSERT_TRUE(LoadIngredients(t, dir.path()).ok());
    EXPECT_TRUE(t.records.empty());
}

TEST(IngredientTable, AppendClassifiesAndWrites) {
    TempDir dir;
    IngredientTable t;
    IngredientRecord r = Make("Bread", "slice", 3.0f, "g", 28.0f);
    // The out-of-range MeasureKinds is overwritten: the append recomputes it from slice and g,
    // giving 2 both in memory and in the file.
    r.MeasureKinds = 99;
    ASSERT_TRUE(AppendIngredient(t, r, dir.path()).ok());
    EXPECT_EQ(t.records.back().MeasureKinds, 2);
    const std::string bytes = dir.read("Ing.dat");
    ASSERT_EQ(bytes.size(), 164u);
    EXPECT_EQ(DecodeIngredientRecord(bytes).MeasureKinds, 2);
}

TEST(IngredientTable, FindPrefersTheExactMatchWhenIgnoringCase) {
    IngredientTable t = TableOf({"Egg", "egg", "Flour", "EGG"});
    // With ignoreCase, an exact match wins: Egg at 0 is found even though egg and EGG also match.
    const auto exactEgg = FindIngredient(t, "Egg", true);
    ASSERT_TRUE(exactEgg);
    EXPECT_EQ(exactEgg->TrimmedName(), "Egg");
    EXPECT_EQ(FindIngredientIndex(t, "egg", true), 1);
    EXPECT_EQ(FindIngredientIndex(t, "eGg", true), 3);  // no exact match: the last one wins
    EXPECT_EQ(FindIngredientIndex(t, "eGg", false), -1);
    EXPECT_EQ(FindIngredientIndex(t, "flour", true), 2);
    EXPECT_EQ(FindIngredientIndex(t, " Flour", true), -1);  // the argument is not trimmed
    EXPECT_FALSE(FindIngredient(t, "Milk", true));
}

TEST(IngredientTable, ClassifyMeasures) {
    struct Case {
        const char* m1;
        const char* m2;
        int kinds;
    };
    // The order of a pair can matter: slice/g and g/slice both give 2, while slice/tbs gives 1 and
    // tbs alone is never tested.
    const Case cases[] = {
        {"cup", "g", 0},       {"g", "oz", 2},    {"slice", "", 3},     {"slice", "tbs", 1},
        {"cup", "ml", 1},      {"oz", "cup", 0},  {"lb", "", 2},        {"tsp ", "   ", 1},
        {"slice", "g", 2},     {"Cup", "", 3},    {"quart", "slice", 1}, {"g", "slice", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.m1) + "/" + c.m2);
        EXPECT_EQ(ClassifyMeasures(c.m1, c.m2), c.kinds);
    }
}

TEST(IngredientTable, RefusesTheRecordPastTheLimit) {
    TempDir dir;
    IngredientTable t;
    // A table already at kMaxTableEntries refuses one more record; the error names 32767, and
    // since nothing is written, Ing.dat is never created.
    t.records.assign(kMaxTableEntries, Make("x"));
    const StoreResult r = AppendIngredient(t, Make("one more"), dir.path());
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("32767"), std::string::npos);
    EXPECT_EQ(t.records.size(), kMaxTableEntries);
    EXPECT_FALSE(dir.exists("Ing.dat"));
}

TEST(IngredientFile, PartialLastRecordIsKeptAsideBeforeTheFirstWrite) {
    TempDir dir;
    const std::string whole = EncodeIngredientRecord(Make("Rice")) + EncodeIngredientRecord(Make("Oats"));
    // The 100 stray bytes are less than one 164-byte record, so loading keeps the two whole
    // records and reports the partial tail in one notice.
    const std::string original = whole + std::string(100, 'z');
    dir.write("Ing.dat", original);

    IngredientTable t;
    const StoreResult loaded = LoadIngredients(t, dir.path());
    ASSERT_TRUE(loaded.ok());
    ASSERT_EQ(loaded.notices.size(), 1u);
    EXPECT_EQ(TrimmedNames(t), (std::vector<std::string>{"Rice", "Oats"}));
    EXPECT_FALSE(dir.exists("Ing.dat.damaged"));  // nothing is written by loading

    // The first write copies the damaged file, as found, to Ing.dat.damaged, then writes only the
    // whole records plus the new one.
    const StoreResult saved = AppendIngredient(t, Make("Corn"), dir.path());
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.notices.size(), 1u);
    EXPECT_EQ(dir.read("Ing.dat.damaged"), original);
    EXPECT_EQ(dir.read("Ing.dat"), whole + EncodeIngredientRecord(t.records.back()));

    // Only the first write keeps a copy.
    ASSERT_TRUE(AppendIngredient(t, Make("Rye"), dir.path()).ok());
    EXPECT_EQ(dir.read("Ing.dat.damaged"), original);
}

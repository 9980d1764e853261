// The name index answers every lookup as reading every record would, through the
// store's appends and removals and through direct changes to the records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/ingredients.h"
#include "store/text.h"
#include "support/records.h"
#include "support/temp_dir.h"

using namespace quillamet;
using quillamet::testing::TempDir;

namespace {

IngredientRecord Named(std::string name) { return quillamet::testing::Record(std::move(name), 1, "cup", 0, ""); }

// Every stored name, its case variants, with blanks around, and names never stored.
std::vector<std::string> Probes(const IngredientTable& t) {
    std::vector<std::string> probes = {"", "Nothing", "salt", "SALT", "Salt", "Salt ", " Salt", "pepper",
                                       "Cr\xE8me", "CR\xC8ME", "cr\xE8me", "\xC9pice", "\xE9pice"};
    for (const auto& r : t.records) {
        probes.push_back(r.Name);
        probes.push_back(r.TrimmedName());
        probes.push_back(FoldCase(r.TrimmedName()));
    }
    return probes;
}

void ExpectSameAnswers(const IngredientTable& t, const std::string& step) {
    for (const auto& probe : Probes(t)) {
        for (const bool ignoreCase : {false, true}) {
            EXPECT_EQ(FindIngredientIndex(t, probe, ignoreCase), FindIngredientIndexByScan(t, probe, ignoreCase))
                << "after " << step << ", looking up \"" << probe << "\" ignoreCase=" << ignoreCase;
        }
    }
}

enum class Op { Append, Remove, TakeOut };
struct Step {
    Op op;
    const char* name;
};

}  // namespace

TEST(IngredientNameIndex, AnswersAsTheScanThroughAppendsAndRemovals) {
    TempDir dir;
    IngredientTable t;
    ASSERT_TRUE(LoadIngredients(t, dir.path()).ok());
    const Step steps[] = {
        {Op::Append, "Salt"},         {Op::Append, "salt"},          {Op::Append, "SALT  "},
        {Op::Append, "  Pepper"},     {Op::Append, "Cr\xE8me"},      {Op::Append, "CR\xC8ME"},
        {Op::Append, "Salt"},         {Op::Append, "\xC9pice   "},   {Op::Append, "Flour"},
        {Op::Remove, "salt"},         {Op::Append, "sALT"},          {Op::Remove, "Salt"},
        {Op::TakeOut, "Cr\xE8me"},    {Op::Remove, "Flour"},         {Op::Remove, "sALT"},
        {Op::Append, "Cr\xE8me"},     {Op::Remove, "No such name"},  {Op::Remove, "Pepper"},
        {Op::Remove, "\xC9pice"},     {Op::Remove, "CR\xC8ME"},      {Op::Remove, "Salt"},
        {Op::Remove, "SALT"},         {Op::Remove, "anything"},      {Op::Append, "Salt"},
    };
    int n = 0;
    for (const Step& step : steps) {
        const std::string what = std::to_string(++n) + ": " + step.name;
        switch (step.op) {
            case Op::Append: ASSERT_TRUE(AppendIngredient(t, Named(step.name), dir.path()).ok()) << what; break;
            case Op::Remove: RemoveIngredient(t, step.name, dir.path()); break;
            case Op::TakeOut: TakeOutIngredient(t, step.name); break;
        }
        // The store's own changes keep the index in step without rebuilding it.
        EXPECT_TRUE(t.nameIndex.InStepWith(t.records)) << what;
        ExpectSameAnswers(t, what);
    }
    // The table is back to one record, so the answers above were not all empty.
    ASSERT_EQ(t.records.size(), 1u);
    EXPECT_EQ(FindIngredientIndex(t, "SALT", true), 0);
}

TEST(IngredientNameIndex, ExactWinsOtherwiseTheLastMatchIgnoringCase) {
    IngredientTable t;
    t.records = {Named("salt"), Named("Salt  "), Named("SALT"), Named("sAlt"), Named(" Pepper ")};
    EXPECT_EQ(FindIngredientIndex(t, "Salt", true), 1);   // exact wins over later ones
    EXPECT_EQ(FindIngredientIndex(t, "SaLT", true), 3);   // the last ignoring case
    EXPECT_EQ(FindIngredientIndex(t, "SaLT", false), -1);
    EXPECT_EQ(FindIngredientIndex(t, "Salt ", true), -1);  // the looked-up name is not trimmed
    EXPECT_EQ(FindIngredientIndex(t, "pepper", true), 4);
}

TEST(IngredientNameIndex, SeesRecordsChangedDirectly) {
    IngredientTable t;
    t.records = {Named("Salt"), Named("Sugar")};
    EXPECT_EQ(FindIngredientIndex(t, "Sugar", false), 1);
    t.records.push_back(Named("Sugar"));
    ExpectSameAnswers(t, "push_back");
    EXPECT_EQ(FindIngredientIndex(t, "Sugar", false), 2);
    t.records.erase(t.records.begin());
    ExpectSameAnswers(t, "erase");
    t.records[0].Name = "Flour";
    ExpectSameAnswers(t, "renamed in place");
    EXPECT_EQ(FindIngredientIndex(t, "flour", true), 0);

    // A copy keeps answering for its own records, and so does the original.
    IngredientTable copy = t;
    copy.records.pop_back();
    EXPECT_EQ(FindIngredientIndex(copy, "Sugar", false), -1);
    EXPECT_EQ(FindIngredientIndex(t, "Sugar", false), 1);
    IngredientTable moved = std::move(copy);
    EXPECT_EQ(FindIngredientIndex(moved, "Flour", false), 0);
    t = moved;
    ExpectSameAnswers(t, "assigned");
    EXPECT_EQ(t.records.size(), 1u);
    t.records = std::vector<IngredientRecord>{Named("Rice")};
    EXPECT_EQ(FindIngredientIndex(t, "rice", true), 0);
}

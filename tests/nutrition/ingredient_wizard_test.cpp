/*
 * Pins the ingredient wizard's validation and commit rules. CheckNumber classifies the text of
 * each box. CommitStep takes a step index with the whole WizardEntries, writes that step's fields
 * into an IngredientRecord and returns the label texts to show, or a failure naming the box to go
 * back to. RefreshStep runs the same steps for an edited record with some tests skipped.
 * CheckFigures compares the entered parts with the total calories before ProblemMessage lays out
 * the lines, while the step table, measure options, storage widths and table capacity bound what
 * the wizard offers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <map>

#include "nutrition/ingredient_wizard.h"
#include "store/datafile.h"
#include "store/text.h"
#include "support/records.h"

namespace quillamet {
namespace {

using testing::Record;
using testing::Values;

// The panel texts of an outcome by label name.
std::map<std::string, std::string> Panel(const StepOutcome& outcome) {
    // Flattens the outcome's label/text pairs so a test can look up a label by name; a later pair
    // for the same label overwrites an earlier one.
    std::map<std::string, std::string> panel;
    for (const auto& [label, text] : outcome.panel) panel[std::string(label)] = text;
    return panel;
}

TEST(CheckFigures, TheFiveTestsWithStrictComparisons) {
    // The expected messages are compared character for character, so the spacing and capitals
    // inside them must stay exactly as written.
    const std::string fat = ") There are more calories from Fat than there are total calories.";
    const std::string carbs = ") There are more calories from Carbohydrates than there are total calories.";
    const std::string protein = ") There are more calories from Protein than there are total calories.";
    const std::string more =
        ") There are more calories from adding up the individual amounts from Fat, Carbohydrates, and protein  "
        "than there are in the total calories that you entered.";
    const std::string fewer =
        ") There are fewer calories from adding up the individual amounts from Fat, Carbohydrates, and Protein "
        "than there are in the total calories that you entered.";
    struct Case {
        const char* what;
        Values values;
        std::vector<std::string> lines;
    };
    // With calories at 100, the sum of 9 per fat gram and 4 per carbohydrate and protein gram
    // passes from 88 through 112 inclusive, so 112.5 and 87 fail. Failing lines are numbered in
    // order: fat, carbohydrates, protein, then the sum. In the last case 36 + 40 + 20 matches 96
    // exactly.
    const Case cases[] = {
        {"112.5 from fat is above 112", {.fat = 12.5f, .calories = 100}, {"1" + fat, "2" + more}},
        {"105 lies between 88 and 112", {.fat = 5, .carb = 10, .protein = 5, .calories = 100}, {}},
        {"exactly 112", {.carb = 28, .calories = 100}, {}},
        {"exactly 88", {.carb = 22, .calories = 100}, {}},
        {"87 is below 88", {.carb = 21.75f, .calories = 100}, {"1" + fewer}},
        {"nothing at all", {}, {}},
        {"calories 0 with 1 g protein", {.protein = 1}, {"1" + protein, "2" + more}},
        {"every part too large",
         {.fat = 10, .carb = 10, .protein = 10, .calories = 10},
         {"1" + fat, "2" + carbs, "3" + protein, "4" + more}},
        {"saturated fat, cholesterol, sodium and fiber take no part",
         {.fat = 4, .satFat = 1000, .cholesterol = 1000, .sodium = 1000, .carb = 10, .fiber = 1000, .protein = 5,
          .calories = 96},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CheckFigures(Record("Test", 1, "cup", 0, "", c.values)), c.lines);
    }
}

TEST(CheckFigures, ProblemMessageLineByLine) {
    const std::vector<std::string> lines = {"1) first", "2) second"};
    // The upper rule is 43 dashes and the lower one 44, and each problem line is followed by a
    // blank line.
    const std::string expected = "The following has caused an error:\n"
                                 "\n" +
                                 std::string(43, '-') +
                                 "\n"
                                 "\n"
                                 "1) first\n"
                                 "\n"
                                 "2) second\n"
                                 "\n" +
                                 std::string(44, '-') +
                                 "\n"
                                 "\n"
                                 "   Please check your data. \n"
                                 "\n"
                                 "If you have checked it and its all ok, press YES, otherwise press NO.";
    EXPECT_EQ(ProblemMessage(lines), expected);
}

TEST(CheckNumber, ReadsNumbersOfZeroOrMoreAndSpeaksOnlyWhenTheTextIsNotALonePoint) {
    using V = NumberCheck::Verdict;
    struct Case {
        const char* text;
        V verdict;
        bool message;
    };
    // Empty and lone-point texts get silent verdicts, and every other refusal carries a message.
    // 2147483647.5 rounds half to even to 2147483648, past the int32 maximum, so it is TooLarge.
    // 1e309 overflows a double and is NotANumber.
    const Case cases[] = {
        {"", V::Empty, false},          {"   ", V::Empty, false},       {".", V::LonePoint, false},
        {" . ", V::LonePoint, false},   {"-1", V::NotANumber, true},    {"abc", V::NotANumber, true},
        {"1,5", V::NotANumber, true},   {"0.5.", V::NotANumber, true},  {"0", V::Valid, false},
        {"0.5", V::Valid, false},       {".5", V::Valid, false},        {" 12 ", V::Valid, false},
        {"2147483647", V::Valid, false}, {"2147483647.4", V::Valid, false},
        {"2147483647.5", V::TooLarge, true}, {"1e30", V::TooLarge, true}, {"1e999", V::NotANumber, true},
        {"1e309", V::NotANumber, true}, {"NaN", V::NotANumber, true}, {"0x10", V::NotANumber, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const NumberCheck check = CheckNumber(c.text);
        EXPECT_EQ(check.verdict, c.verdict);
        EXPECT_EQ(check.message().has_value(), c.message);
    }
    const auto message = CheckNumber("abc").message();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, "Enter only numbers. Equal to or greater than zero.");
    EXPECT_EQ(message->title, "Please enter only number values");
    // Surrounding blanks are trimmed before the value is read.
    EXPECT_EQ(CheckNumber(" 0.5 ").value, 0.5);
    EXPECT_TRUE(CheckNumber("-0").valid());
    EXPECT_FALSE(std::signbit(CheckNumber("-0").value));  // stored as 0, not as a negative zero
    // At Finish a box without a number is refused even when it said nothing before.
    EXPECT_EQ(NumberRefusal(CheckNumber(".")).text, message->text);
}

WizardEntries FilledEntries() {
    // Builds a complete set of valid entries, so each test changes only the boxes it exercises.
    WizardEntries e;
    e.name = U"  Oat flakes";
    e.firstOption = 4;  // cup
    e.secondOption = 7;  // g
    e.first = {"1", "0", QuantityMode::Decimals, 0.0f};
    e.second = {"90", "0", QuantityMode::Decimals, 0.0f};
    e.calories = "340";
    e.fat = "54";
    e.satFat = "1.2";
    e.cholesterol = "0";
    e.sodium = "6";
    e.carbs = "60";
    e.fiber = "9";
    e.protein = "12";
    return e;
}

TEST(CommitStep, WholeNumbersRoundHalvesToEven) {
    struct Case {
        const char* text;
        float rounded;
    };
    const Case cases[] = {{"120.5", 120}, {"121.5", 122}, {"120.4", 120}, {"0.5", 0}, {" 7 ", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WizardEntries e = FilledEntries();
        e.calories = e.cholesterol = e.sodium = c.text;
        IngredientRecord r;
        // Steps 5, 7 and 8 commit calories, cholesterol and sodium into the same record r.
        const auto calories = CommitStep(5, e, r);
        const auto cholesterol = CommitStep(7, e, r);
        const auto sodium = CommitStep(8, e, r);
        EXPECT_FALSE(calories.failure || cholesterol.failure || sodium.failure);
        // 120.5 goes to the even 120 and 121.5 to 122, the same half-to-even rule as Nearest.
        EXPECT_EQ(r.Calories, c.rounded);
        EXPECT_EQ(r.CholesterolMg, static_cast<std::int32_t>(c.rounded));
        EXPECT_EQ(r.SodiumMg, c.rounded);
        // The label shows the calories trimmed, cholesterol and sodium as typed.
        EXPECT_EQ(Panel(calories)["lblCals"], Trimmed(c.text));
        EXPECT_EQ(Panel(cholesterol)["lblCg"], std::string(c.text) + "mg");
        EXPECT_EQ(Panel(sodium)["lblSg"], std::string(c.text) + "mg");
    }
    WizardEntries e = FilledEntries();
    e.cholesterol = "600";
    e.sodium = "786420";
    IngredientRecord r;
    // These percentages carry a space before "%", unlike the saturated fat and fiber percentages
    // below.
    EXPECT_EQ(Panel(CommitStep(7, e, r))["lblCP"], "200 %");
    // Percentages keep their value past 16 bits.
    EXPECT_EQ(Panel(CommitStep(8, e, r))["lblSP"], "32768 %");
}

TEST(CommitStep, FatAsGramsOrAsCalories) {
    struct Case {
        bool asCalories;
        const char* fat;
        float grams;
        const char* fatCalories;
        const char* fatText;
        const char* fatPercent;
    };
    // Entered as grams, fat calories are the grams times 9, rounded half to even: 0.5 g gives 4.5,
    // shown as 4. Entered as calories, the grams are the calories over 9, shown with one decimal
    // and no leading zero, so 130 gives 14.44 → "14.4g" and 4 gives ".4g".
    const Case cases[] = {
        {false, "5", 5.0f, "45", "5g", "8 %"},
        {false, " 0.5 ", 0.5f, "4", "0.5g", "1 %"},
        {true, "45", 5.0f, "45", "5.0g", "8 %"},
        {true, "4", 4.0f / 9.0f, "4", ".4g", "1 %"},
        {true, "130", 130.0f / 9.0f, "130", "14.4g", "22 %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fat);
        WizardEntries e = FilledEntries();
        e.fatAsCalories = c.asCalories;
        e.fat = c.fat;
        e.satFat = "2";
        IngredientRecord r;
        const auto outcome = CommitStep(6, e, r);
        ASSERT_FALSE(outcome.failure);
        EXPECT_FLOAT_EQ(r.FatGrams, c.grams);
        EXPECT_EQ(r.SatFatGrams, 2.0f);
        auto panel = Panel(outcome);
        EXPECT_EQ(panel["lblFCals"], c.fatCalories);
        EXPECT_EQ(panel["lblFg"], c.fatText);
        EXPECT_EQ(panel["lblFP"], c.fatPercent);
        EXPECT_EQ(panel["lblSFg"], "2g");
        // Saturated fat of 2 g out of 20 g gives 10%.
        EXPECT_EQ(panel["lblSFP"], "10%");
    }
}

TEST(CommitStep, CarbohydrateFiberAndProteinTexts) {
    WizardEntries e = FilledEntries();
    e.carbs = "60";
    e.fiber = "0.25";
    e.protein = "12.5";
    IngredientRecord r;
    auto carbs = Panel(CommitStep(9, e, r));
    EXPECT_EQ(carbs["lblTCg"], "60g");
    // Step 9 shows carbohydrate and fiber together, and the fiber keeps its typed text "0.25".
    EXPECT_EQ(carbs["lblTCP"], "20 %");
    EXPECT_EQ(carbs["lblTFg"], "0.25g");
    EXPECT_EQ(carbs["lblTFP"], "1%");
    auto protein = Panel(CommitStep(10, e, r));
    EXPECT_EQ(protein["lblPg"], "12.5g");
    // Step 10 writes protein, and its percentage text is left empty as on the facts label.
    EXPECT_EQ(protein["lblPP"], "");
    EXPECT_EQ(r.CarbGrams, 60.0f);
    EXPECT_EQ(r.FiberGrams, 0.25f);
    EXPECT_EQ(r.ProteinGrams, 12.5f);
}

TEST(CommitStep, ABoxWithoutANumberFailsAtItsStep) {
    struct Case {
        int step;
        std::string WizardEntries::*box;
        const char* text;
        std::string_view name;
    };
    // Each box is refused at the step that commits it, whether its text is empty, negative, a lone
    // point, past int32 or not a number. The failure leaves the panel empty.
    const Case cases[] = {
        {5, &WizardEntries::calories, "", "txtCal"},
        {6, &WizardEntries::fat, "-2", "txtFat"},
        {6, &WizardEntries::satFat, ".", "txtSatFat"},
        {7, &WizardEntries::cholesterol, "3000000000", "txtChol"},
        {8, &WizardEntries::sodium, "x", "txtSodium"},
        {9, &WizardEntries::fiber, "", "txtFiber"},
        {10, &WizardEntries::protein, "abc", "txtProtein"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WizardEntries e = FilledEntries();
        e.*c.box = c.text;
        IngredientRecord r;
        const auto outcome = CommitStep(c.step, e, r);
        ASSERT_TRUE(outcome.failure);
        EXPECT_EQ(outcome.failedBox, c.name);
        EXPECT_TRUE(outcome.panel.empty());
    }
}

TEST(CommitStep, NameOfAtMostSixtyStorableLetters) {
    struct Case {
        std::u32string name;
        bool ok;
        bool emptied;
    };
    // Step 0 commits the name. Sixty letters pass; sixty-one letters and blank names fail with the
    // box emptied. Characters the record cannot store fail with the text kept and a different
    // title.
    const Case cases[] = {
        {std::u32string(60, U'a'), true, false},
        {std::u32string(61, U'a'), false, true},
        {U"    ", false, true},
        {U"", false, true},
        {U"  Crème brûlée", true, false},
        {U"Flour \u00AE 00", false, false},  // a mark of the recipe file
        {U"Flour \u00CF", false, false},
        {U"Flour \u4E2D", false, false},  // not in Windows-1252
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size());
        WizardEntries e = FilledEntries();
        e.name = c.name;
        IngredientRecord r;
        const auto outcome = CommitStep(0, e, r);
        EXPECT_EQ(!outcome.failure, c.ok);
        if (c.ok) {
            // The record keeps the name as Windows-1252 bytes, and the label shows those same
            // bytes.
            EXPECT_EQ(r.Name, EncodeCp1252(c.name).value());
            EXPECT_EQ(Panel(outcome)["lblName"], r.Name);
        } else {
            EXPECT_EQ(outcome.failedBox, "txtName");
            EXPECT_EQ(outcome.emptyFailedBox, c.emptied);
            EXPECT_EQ(outcome.failure->title, c.emptied ? "There's a Problem" : "Character Not Allowed");
        }
    }
    // Leading blanks stay in the record.
    WizardEntries e = FilledEntries();
    IngredientRecord r;
    CommitStep(0, e, r);
    EXPECT_EQ(r.Name, "  Oat flakes");
    e.name = std::u32string(61, U'a');
    EXPECT_EQ(CommitStep(0, e, r).failure, NameProblemMessage());
    // The refusal names the character, or where it stands when the message cannot show it.
    EXPECT_EQ(UnstorableTextMessage(U"Flour \u00AE", true).text,
              "The character \"\xAE\" cannot be used in the name of the ingredient: the recipe file uses it as a "
              "mark.\n\nPlease type it without that character.");
    // When Windows-1252 cannot show the character, the message locates it by the text before it
    // instead.
    EXPECT_EQ(UnstorableTextMessage(U"Flour \u4E2D", true).text.substr(0, 62),
              "The character after \"Flour \" cannot be used in the name of the");
    EXPECT_EQ(UnstorableTextMessage(U"Flour \u0090", true).text.substr(0, 30), "An invisible control character");
    // Editing takes the stored name without the tests.
    IngredientRecord edited;
    EXPECT_FALSE(RefreshStep(0, e, edited).failure);
}

TEST(CommitStep, MeasuresAndTheirInstructions) {
    IngredientRecord r;
    WizardEntries e = FilledEntries();
    e.firstOption = 2;  // "tsp "
    auto outcome = CommitStep(1, e, r);
    EXPECT_FALSE(outcome.failure);
    EXPECT_EQ(r.Measure1, "tsp");
    // A listed measure stores IsUnique 0 and the option's unit without its padding.
    EXPECT_EQ(r.IsUnique, 0);
    EXPECT_EQ(outcome.nextInstruction, "  Now enter the number of tsp in this item.");

    e.firstOption = kUniqueOption;
    e.uniqueName = U"  handful";
    outcome = CommitStep(1, e, r);
    EXPECT_FALSE(outcome.failure);
    EXPECT_EQ(r.Measure1, "  handful");
    // A unique measure stores IsUnique -1 and keeps its leading blanks, but the instruction shows
    // the name trimmed.
    EXPECT_EQ(r.IsUnique, -1);
    EXPECT_EQ(outcome.nextInstruction, "  Now enter the number of handful in this item.");

    struct Bad {
        std::u32string unit;
        bool emptied;
    };
    // A 31-letter unit fails with the box emptied. A blank unit, or one with an unstorable
    // character, fails with the text kept. Thirty letters pass.
    const Bad bad[] = {{std::u32string(31, U'x'), true}, {U"   ", false}, {U"pinch \u00BC", false}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.unit.size());
        e.uniqueName = b.unit;
        outcome = CommitStep(1, e, r);
        ASSERT_TRUE(outcome.failure);
        EXPECT_EQ(outcome.failedBox, "txtUnique");
        EXPECT_EQ(outcome.emptyFailedBox, b.emptied);
    }
    e.uniqueName = std::u32string(30, U'x');
    EXPECT_FALSE(CommitStep(1, e, r).failure);
    e.firstOption = -1;
    // With no first option chosen, step 1 fails.
    EXPECT_TRUE(CommitStep(1, e, r).failure);

    // The NONE second option stores an empty second measure, and option 9 stores "ml".
    e.secondOption = kNoneOption;
    outcome = CommitStep(3, e, r);
    EXPECT_FALSE(outcome.failure);
    EXPECT_EQ(r.Measure2, "");
    e.secondOption = 9;
    CommitStep(3, e, r);
    EXPECT_EQ(r.Measure2, "ml");
    // Edit mode builds no instruction at steps 1 and 3.
    EXPECT_FALSE(RefreshStep(1, e, r).nextInstruction);
    EXPECT_FALSE(RefreshStep(3, e, r).nextInstruction);
}

TEST(CommitStep, QuantitiesAndServingLines) {
    struct Case {
        QuantityEntryState entry;
        float quantity;
        const char* line;
    };
    // The last member of each entry is the fraction added to the whole text. In fractions mode the
    // line is whole, space, fraction text, space, unit, so an empty whole gives a leading blank
    // and an empty fraction two blanks. In decimals mode the digits follow a point.
    const Case cases[] = {
        {{"2", "1/2", QuantityMode::Fractions, 0.5f}, 2.5f, "2 1/2 cup"},
        {{"", "1/3", QuantityMode::Fractions, 0.333f}, 0.333f, " 1/3 cup"},
        {{"3", "", QuantityMode::Fractions, 0.0f}, 3.0f, "3  cup"},
        {{"2", "5", QuantityMode::Decimals, 0.5f}, 2.5f, "2.5 cup"},
        {{"0", "5", QuantityMode::Decimals, 0.5f}, 0.5f, "0.5 cup"},
        {{"1000", "9", QuantityMode::Decimals, 0.9f}, 1000.9f, "1000.9 cup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        WizardEntries e = FilledEntries();
        e.first = c.entry;
        IngredientRecord r;
        r.Measure1 = "cup";
        // Step 2 reads the first quantity and builds the line from r.Measure1, which the test sets
        // directly.
        const auto outcome = CommitStep(2, e, r);
        ASSERT_FALSE(outcome.failure);
        EXPECT_EQ(r.Quantity1, c.quantity);
        EXPECT_EQ(Panel(outcome)["lbl1M"], c.line);
    }

    // Zero fails the first quantity always, the second only with a second measure.
    WizardEntries e = FilledEntries();
    e.first = e.second = {"0", "0", QuantityMode::Decimals, 0.0f};
    IngredientRecord r;
    r.Measure1 = "cup";
    r.Measure2 = "g";
    // Step 2 refuses a zero first quantity both when committing and when editing. Step 4 refuses a
    // zero second quantity only when committing with a second measure present.
    EXPECT_EQ(CommitStep(2, e, r).failure, ZeroQuantityMessage());
    EXPECT_EQ(RefreshStep(2, e, r).failure, ZeroQuantityMessage());
    EXPECT_EQ(CommitStep(4, e, r).failure, ZeroQuantityMessage());
    EXPECT_FALSE(RefreshStep(4, e, r).failure);
    r.Measure2 = "";
    EXPECT_FALSE(CommitStep(4, e, r).failure);
}

TEST(WizardSteps, TableTextsHelpAndKeys) {
    const auto& steps = WizardSteps();
    for (int i = 0; i < kWizardStepCount; ++i) {
        SCOPED_TRACE(i);
        // Help contexts run 430, 440 and so on, one per step, and step labels count from 1.
        EXPECT_EQ(steps[static_cast<std::size_t>(i)].helpContext, 430 + 10 * i);
    }
    EXPECT_EQ(steps[6].instruction,
              "   Next you need to enter the number of FAT CALORIES.  If you don't know that but do know the number "
              "of FAT GRAMS, select\"Use Fat GRAMS\" below then enter the number of FAT GRAMS.  To enter a decimal "
              "value enter a zero first ( i.e.  0.5 ).");
    EXPECT_EQ(StepLabelText(0), "Step 1 of 11");
    EXPECT_EQ(StepLabelText(10), "Step 11 of 11");
    // Enter advances only from the controls in this first list. The second list, which includes
    // the saturated fat and fiber boxes, must not advance on Enter.
    for (const char* name : {"txtName", "txtUnique", "vsFrac2", "optForD1", "txtFat", "txtTotalCarbs", "cmdNext"}) {
        EXPECT_TRUE(EnterAdvancesFrom(name)) << name;
    }
    for (const char* name : {"txtSatFat", "txtFiber", "optForD20", "optUnits4", "opt2ndM11", "optFatCals1"}) {
        EXPECT_FALSE(EnterAdvancesFrom(name)) << name;
    }
}

TEST(MeasureOptions, SecondMeasureIsNeverOfTheFirstsKind) {
    const auto enabled = [](int first) {
        std::string shown;
        for (int i = 0; i < kMeasureOptionCount; ++i) shown += SecondMeasureEnabled(first, i) ? 'x' : '.';
        return shown;
    };
    //                 oz lb tsp tbs cup pint quart g kg ml l NONE
    EXPECT_EQ(enabled(4), "xx.....xx..x");   // cup: weights and NONE
    EXPECT_EQ(enabled(7), "..xxxxx..xxx");   // g: volumes and NONE
    EXPECT_EQ(enabled(11), "xxxxxxxxxxxx");  // Unique: everything
    EXPECT_EQ(enabled(-1), "xxxxxxxxxxxx");
    EXPECT_EQ(FirstMeasureOfOption(2), "tsp");
    EXPECT_EQ(FirstMeasureOfOption(kUniqueOption), "");
    EXPECT_EQ(SecondMeasureOfOption(kNoneOption), "");
    EXPECT_FALSE(MeasureOptions()[8].shown);
    EXPECT_FALSE(MeasureOptions()[10].shown);
}

TEST(IngredientWizard, StorableRecordAndAFullTable) {
    IngredientRecord r = Record("  Oat flakes", 1, "cup", 90, "g");
    const IngredientRecord stored = StorableRecord(r);
    // StorableRecord pads the name and first measure to their fixed widths, yet encoding gives the
    // same bytes as for the unpadded record. TrimmedName drops the blanks on both sides.
    EXPECT_EQ(stored.Name.size(), kNameWidth);
    EXPECT_EQ(stored.Measure1.size(), kMeasureWidth);
    EXPECT_EQ(stored.TrimmedName(), "Oat flakes");
    EXPECT_EQ(EncodeIngredientRecord(stored), EncodeIngredientRecord(r));

    IngredientTable table;
    table.records.assign(kMaxTableEntries - 1, Record("Filler", 1, "cup", 0, ""));
    EXPECT_FALSE(TableRefusesNewName(table, "New"));
    table.records.push_back(Record("Last", 1, "cup", 0, ""));
    // Once the table holds kMaxTableEntries, a new name is refused, while a name already in the
    // table still replaces its entry.
    EXPECT_TRUE(TableRefusesNewName(table, "New"));
    EXPECT_FALSE(TableRefusesNewName(table, "Last"));  // a replacement does not grow the table
}


// The weights page: a cook's lines as they type them, read or refused with the line
// named; and the lines shown again for weights kept before.
TEST(WeightLines, ReadsTheCooksLinesOrNamesTheFirstItCannot) {
    // The text mixes CRLF and blank lines, spaces around "=", an optional "g", fractions and mixed
    // numbers, and a measure with commas, quotes and its own "2-1/2".
    const WeightLines read = ReadWeightLines("1 slice = 28 g\r\n\n  2 cloves=6g\n1/2 cup, diced = 75\n1 1/2 sticks = 170 g\nmedium (2-1/2\" dia) = 110 g\n");
    EXPECT_EQ(read.error, "");
    const std::vector<HouseholdWeight> expected{
        {1, "slice", 28}, {2, "cloves", 6}, {0.5, "cup, diced", 75}, {1.5, "sticks", 170}, {1, "medium (2-1/2\" dia)", 110}};
    EXPECT_EQ(read.weights, expected);
    // WeightLinesText writes lines that read back to the same weights.
    EXPECT_EQ(ReadWeightLines(WeightLinesText(expected)).weights, expected);
    EXPECT_TRUE(ReadWeightLines("  \n\n").weights.empty());

    struct Refused {
        const char* text;
        const char* told;
    };
    // Any refused line empties the whole result, and the error names the first bad line by its
    // 1-based number and quoted text. The grams must be one number above 0, the amount must be
    // above 0 (1/0 included), and the measure at most 30 characters.
    for (const Refused& r : std::vector<Refused>{
             {"1 slice 28 g", "Line 1 of the weights, \"1 slice 28 g\", needs one \"=\""},
             {"1 slice = 28 g\n1 slice = g", "Line 2 of the weights, \"1 slice = g\", needs the grams"},
             {"1 slice = 0 g", "needs the grams as a number above 0"},
             {"1 slice = -3", "needs the grams"},
             {"1 slice = 2 8", "needs the grams"},
             {"0 slice = 28", "needs an amount above 0"},
             {"1/0 slice = 28", "needs an amount above 0"},
             {"2 = 28 g", "needs a measure"},
             {"1 slice = 28 = 29", "needs one \"=\""},
             {"1 very very very very long measure name = 28", "longer than 30 characters"},
         }) {
        SCOPED_TRACE(r.text);
        const WeightLines refused = ReadWeightLines(r.text);
        EXPECT_TRUE(refused.weights.empty());
        EXPECT_NE(refused.error.find(r.told), std::string::npos) << refused.error;
    }
}


// The more-figures page: an empty box is unknown (left out), a number is kept, and
// anything else names its box.
TEST(MoreFigures, EmptyIsUnknownAndOtherTextIsNamed) {
    // The seven boxes are read in a fixed order. Empty boxes are left out of the figures, while a
    // typed 0 is kept as a known value.
    const MoreFiguresRead read = ReadMoreFigures({"12.5", "", " 0 ", "", "276", "", ""});
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.figures, (MoreFigures{{"sugars_g", 12.5}, {"trans_fat_g", 0}, {"calcium_mg", 276}}));
    // A negative number, words, a fraction and two numbers are each refused. The error starts with
    // the box's label and the quoted text, and no figure is kept.
    for (const char* bad : {"-1", "a lot", "1/2", "1 2"}) {
        SCOPED_TRACE(bad);
        const MoreFiguresRead refused = ReadMoreFigures({"", "", "", "", "", bad, ""});
        EXPECT_TRUE(refused.figures.empty());
        EXPECT_EQ(refused.box, "txtIron");
        EXPECT_EQ(refused.error.rfind("Iron (mg): \"", 0), 0u) << refused.error;
    }
}
}  // namespace
}  // namespace quillamet

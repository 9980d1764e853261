/*
 * Holds the ingredient wizard's non-window logic: the step table, the measure choices, number
 * checks, message texts, and a committer that turns one step's entries into fields of an
 * IngredientRecord plus the label texts the panel should show. CommitStep validates a step and can
 * stop with a message and a box to focus. RefreshStep re-runs the same step to redraw the panel:
 * it skips the name and measure checks, but still checks numbers and refuses a zero first
 * quantity. Before saving, TableRefusesNewName guards the table's limit, StorableRecord pads the
 * text fields, and CheckFigures compares the calorie sources with the entered calories.
 * ReadWeightLines and ReadMoreFigures parse the extra free-text boxes through ReadAmount, and
 * WeightLinesText writes weights back in the "1 slice = 28 g" form the reader takes.
 */
#include "nutrition/ingredient_wizard.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "nutrition/facts.h"
#include "nutrition/numbers.h"
#include "store/datafile.h"
#include "store/text.h"

namespace quillamet {

namespace {

using Icon = WizardMessage::Icon;

}  // namespace

// Built on the first call and returned by reference; the index is the step number that
// StepCommitter::run switches on. Steps 2 and 4 carry no instruction text: steps 1 and 3 supply it
// at run time through nextInstruction, from the measure just chosen.
const std::array<WizardStep, kWizardStepCount>& WizardSteps() {
    static const std::array<WizardStep, kWizardStepCount> steps = {{
        {"  First You must enter a name for your new ingredient.  Type it in the box below then press next..",
         {}, "", false, "txtName", "txtName", 430},
        {"Now you need to select the measurement that is used for this ingredient.  If  two measures are "
         "available and one is Unique choose the Unique one first.  Click Help now for more clarification if "
         "you need it.",
         {}, "", false, "", "txtUnique", 440},
        {"", {}, "", false, "", "", 450},
        {"     Now select the second unit of measurement for this ingredient or select none if none available.",
         {}, "", false, "", "", 460},
        {"", {}, "txtCal", true, "", "", 470},
        {"Now enter the total number of calories in this ingredient.  To enter a decimal value enter a zero "
         "first ( i.e.  0.5 ).",
         {"txtCal"}, "txtFat", true, "txtCal", "txtCal", 480},
        {"   Next you need to enter the number of FAT CALORIES.  If you don't know that but do know the number of "
         "FAT GRAMS, select\"Use Fat GRAMS\" below then enter the number of FAT GRAMS.  To enter a decimal "
         "value enter a zero first ( i.e.  0.5 ).",
         {"txtFat", "txtSatFat"}, "txtChol", false, "txtFat", "txtFat", 490},
        {"Now Enter the number of milligrams of cholesterol in this ingredient.  To enter a decimal value enter "
         "a zero first ( i.e.  0.5 ).",
         {"txtChol"}, "txtSodium", false, "txtChol", "txtChol", 500},
        {"Now Enter the number of Milligrams of Sodium in this ingredient", {"txtSodium"}, "txtTotalCarbs", false,
         "txtSodium", "txtSodium", 510},
        {"  Now enter the total number of grams of carbohydrates and total grams of fiber in this ingredient.  To "
         "enter a decimal value enter a zero first ( i.e.  0.5 ).",
         {"txtTotalCarbs", "txtFiber"}, "txtProtein", false, "txtTotalCarbs", "txtTotalCarbs", 520},
        {"Now enter the total number of grams of protein in this ingredient.  To enter a decimal value enter a "
         "zero first ( i.e.  0.5 ).",
         {"txtProtein"}, "", false, "txtProtein", "txtProtein", 530},
    }};
    return steps;
}

// The measure is trimmed because some captions carry a trailing blank, so "tsp " gives "  Now
// enter the number of tsp in this item."
std::string QuantityInstruction(std::string_view measure) {
    return "  Now enter the number of " + Trimmed(measure) + " in this item.";
}

// Steps are counted from zero inside the wizard, so step 0 shows as "Step 1 of" the step count.
std::string StepLabelText(int step) { return "Step " + std::to_string(step + 1) + " of " + std::to_string(kWizardStepCount); }

// Only the object names listed here move the wizard on when Enter is pressed. Any other name
// returns false, txtSatFat and txtFiber among them.
bool EnterAdvancesFrom(std::string_view objectName) {
    static constexpr std::string_view advancing[] = {
        "txtName", "txtUnique", "vsOnes",  "vsFrac",  "vsOnes2",       "vsFrac2",    "optForD0", "optForD1",
        "txtCal",  "txtFat",    "txtChol", "txtSodium", "txtTotalCarbs", "txtProtein", "cmdNext",
    };
    return std::find(std::begin(advancing), std::end(advancing), objectName) != std::end(advancing);
}

// Built once and indexed by the option number a list selection gives. The first captions are
// trimmed when used, because several carry a trailing blank. The kind of each entry is what
// SecondMeasureEnabled compares.
const std::array<MeasureOption, kMeasureOptionCount>& MeasureOptions() {
    using K = MeasureOption::Kind;
    static const std::array<MeasureOption, kMeasureOptionCount> options = {{
        {K::Weight, "oz", "(ounces)", "oz", true},
        {K::Weight, "lb", "(pounds)", "lb", true},
        {K::Volume, "tsp ", "(teaspoon)", "tsp", true},
        {K::Volume, "tbs ", "(tablespoon)", "tbs", true},
        {K::Volume, "cup", "", "cup", true},
        {K::Volume, "pint", "", "pint", true},
        {K::Volume, "quart", "", "quart", true},
        {K::Weight, "g ", "(grams)", "g", true},
        {K::Weight, "kg ", " (kilograms)", "kg", false},
        {K::Volume, "ml ", "(milliliter)", "ml", true},
        {K::Volume, "l ", "(liter)", "l", false},
        {K::Own, "Unique", "", "NONE", true},
    }};
    return options;
}

namespace {

// Guards every index into MeasureOptions, so a selection of -1 or one past the end is refused
// rather than read.
bool ValidOption(int index) { return index >= 0 && index < kMeasureOptionCount; }

}  // namespace

// Returns empty for the unique option, because that measure's name comes from the typed unique
// name instead (see firstMeasure). Also returns empty for an index out of range.
std::string FirstMeasureOfOption(int index) {
    if (!ValidOption(index) || index == kUniqueOption) return {};
    return Trimmed(MeasureOptions()[static_cast<std::size_t>(index)].firstCaption);
}

// kNoneOption yields an empty second measure. That empty Measure2 is what turns off step 4's
// zero-quantity refusal.
std::string SecondMeasureOfOption(int index) {
    if (!ValidOption(index) || index == kNoneOption) return {};
    return std::string(MeasureOptions()[static_cast<std::size_t>(index)].secondCaption);
}

// A second measure is refused only when it has the same kind as the first. For example, ounces
// then grams (both Weight) gives false, while ounces then cup gives true. An Own first measure,
// the none choice and any invalid index all give true, so this check never blocks those.
bool SecondMeasureEnabled(int firstIndex, int secondIndex) {
    if (secondIndex == kNoneOption || !ValidOption(firstIndex) || !ValidOption(secondIndex)) return true;
    const auto first = MeasureOptions()[static_cast<std::size_t>(firstIndex)].kind;
    if (first == MeasureOption::Kind::Own) return true;
    return MeasureOptions()[static_cast<std::size_t>(secondIndex)].kind != first;
}

// --- Numbers -----------------------------------------------------------------------

NumberCheck CheckNumber(std::string_view text) {
    // Empty text and a lone "." get verdicts of their own, apart from NotANumber, so message() can
    // stay silent on them. A negative value is NotANumber. The limit is tested on the rounded
    // value: 2147483647.4 passes, and 2147483647.6 is TooLarge.
    NumberCheck check;
    const std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty()) {
        check.verdict = NumberCheck::Verdict::Empty;
    } else if (trimmed == ".") {
        check.verdict = NumberCheck::Verdict::LonePoint;
    } else if (const auto value = ReadNumber(trimmed); !value || *value < 0.0) {
        check.verdict = NumberCheck::Verdict::NotANumber;
    } else if (Nearest(*value) > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        // Calories, cholesterol and sodium are held as whole numbers of 32 bits, and a
        // stored figure beyond that range would be read back as damaged.
        check.verdict = NumberCheck::Verdict::TooLarge;
    } else {
        check.verdict = NumberCheck::Verdict::Valid;
        check.value = *value + 0.0;  // "-0" reads as 0, never as a negative zero
    }
    return check;
}

namespace {

WizardMessage NotANumberMessage() {
    return {"Enter only numbers. Equal to or greater than zero.", "Please enter only number values",
            Icon::Information};
}

// The limit printed here is the same 32-bit maximum that CheckNumber enforces.
WizardMessage TooLargeMessage() {
    return {"This number is too large. Enter a number from 0 to " +
                std::to_string(std::numeric_limits<std::int32_t>::max()) + ".",
            "Please enter only number values", Icon::Information};
}

}  // namespace

// Only NotANumber and TooLarge produce a message. Valid, Empty and LonePoint return nothing.
std::optional<WizardMessage> NumberCheck::message() const {
    switch (verdict) {
        case Verdict::NotANumber: return NotANumberMessage();
        case Verdict::TooLarge: return TooLargeMessage();
        case Verdict::Valid:
        case Verdict::Empty:
        case Verdict::LonePoint: break;
    }
    return std::nullopt;
}

// Unlike message(), this always gives a message: every verdict other than TooLarge, Empty and
// LonePoint included, gets the not-a-number text. The committer relies on this to refuse any
// invalid box.
WizardMessage NumberRefusal(const NumberCheck& check) {
    return check.verdict == NumberCheck::Verdict::TooLarge ? TooLargeMessage() : NotANumberMessage();
}

// --- Messages ----------------------------------------------------------------------

WizardMessage AlmostDoneMessage() {
    return {"Now if all the information looks correct, \npress the Finish button.", "Almost Done", Icon::Information};
}

WizardMessage NameProblemMessage() {
    return {"60 letters is the maximum for the \nname of the ingrediant.\n\nOr you did not enter anything, the "
            "\ningrediant must have a name.\n\nPlease enter it again.",
            "There's a Problem", Icon::Information};
}

WizardMessage UniqueUnitTooLongMessage() {
    return {"30 letters is the maximum for the \nname of the ingrediant.\n\nPlease enter it again.",
            "There's a Problem", Icon::Information};
}

WizardMessage ZeroQuantityMessage() {
    return {"The quantity must be greater than zero.  Please enter it again.", "Error", Icon::Exclamation};
}

WizardMessage PictureMessage() { return {"This is just a picture of some fruit and vegetables.", "", Icon::Information}; }

// The count comes from kMaxTableEntries, so the text follows the same limit that
// TableRefusesNewName enforces.
WizardMessage TableFullMessage() {
    return {"The ingredient list is full: it holds " + std::to_string(kMaxTableEntries) +
                " ingredients, the most it can hold.\n\nDelete an ingredient you no longer need, then add this "
                "one again.",
            "There's a Problem", Icon::Information};
}

// isName only chooses which field the text names; the explanation itself comes from UnstorableText
// for recipe-file use.
WizardMessage UnstorableTextMessage(std::u32string_view text, bool isName) {
    const std::string what = isName ? "the name of the ingredient" : "the name of the measure";
    return {UnstorableText(text, TextUse::RecipeFile, what), std::string(kCharacterNotAllowedTitle), Icon::Exclamation};
}

WizardMessage EmptyUniqueUnitMessage() {
    return {"Enter the name of the measure of this unique ingredient.", "There's a Problem", Icon::Information};
}

// second chooses between the texts for step 3 and step 1, both of which pass an empty box to
// fail().
WizardMessage NoMeasureChosenMessage(bool second) {
    return {second ? "Select the second unit of measurement for this ingredient, or NONE."
                   : "Select the measurement that is used for this ingredient.",
            "There's a Problem", Icon::Information};
}

std::string DuplicateQuestion(std::string_view trimmedName) {
    return std::string(trimmedName) + " is already stored.\n\nWould you like to replace the stored version with this one?";
}

std::string AddedMessage(std::string_view nameLine) {
    return std::string(nameLine) + " has now been added to you list of ingredients.";
}

// --- Steps -------------------------------------------------------------------------

std::string WizardServingLine(const QuantityEntryState& entry, float quantity, std::string_view measure) {
    // In fractions mode, a whole or fraction text of "0" is blanked, but the joining blanks stay.
    // Whole "0", fraction "1/2" and measure "cup" give " 1/2 cup"; whole "2" and fraction "0" give
    // "2  cup".
    std::string line;
    if (entry.mode == QuantityMode::Fractions) {
        const auto shown = [](const std::string& t) { return t == "0" ? std::string() : t; };
        line = shown(entry.wholeText) + " " + shown(entry.fractionText);
    } else {
        line = NumberText(quantity);
    }
    return line + " " + Trimmed(measure);
}

namespace {

// Commit runs every check for a step; Refresh redraws a step's label texts and skips the name and
// measure checks.
enum class Mode { Commit, Refresh };

// An unreadable whole text counts as 0, so whole "1" with fractionValue 0.5 gives 1.5, and whole
// "abc" with 0.5 gives 0.5.
float QuantityOf(const QuantityEntryState& entry) {
    const double whole = ReadNumber(entry.wholeText).value_or(0.0);
    return ToFiniteFloat(whole + static_cast<double>(entry.fractionValue));
}

// The suffix differs by label: some panel labels take "%" and others " %". For example, 13 g of
// fat against 65 gives "20 %".
std::string Percent(double value, double reference, std::string_view suffix) {
    return NumberText(PercentOfDailyValue(value, reference)) + std::string(suffix);
}

// Used once per call: it writes accepted values straight into the caller's record and gathers the
// panel texts, the instruction and any failure in m_out. Most steps check every box before writing
// anything. quantity is the exception and stores its value before refusing a zero.
class StepCommitter {
public:
    StepCommitter(const WizardEntries& entries, IngredientRecord& record, Mode mode)
        : m_in(entries), m_record(record), m_mode(mode) {}

    // Any step outside 0 to 10 does nothing and returns an empty outcome. At step 4, a zero
    // quantity is refused only when committing and only when a second measure was chosen, since
    // choosing none leaves Measure2 empty.
    StepOutcome run(int step) {
        switch (step) {
            case 0: name(); break;
            case 1: firstMeasure(); break;
            case 2: quantity(m_in.first, m_record.Quantity1, m_record.Measure1, "lbl1M", true); break;
            case 3: secondMeasure(); break;
            case 4:
                quantity(m_in.second, m_record.Quantity2, m_record.Measure2, "lbl2M",
                         m_mode == Mode::Commit && !TrimBlanks(m_record.Measure2).empty());
                break;
            case 5: calories(); break;
            case 6: fat(); break;
            case 7: cholesterol(); break;
            case 8: sodium(); break;
            case 9: carbohydrates(); break;
            case 10: protein(); break;
            default: break;
        }
        // m_out is moved out, so each committer serves only one run.
        return std::move(m_out);
    }

private:
    // Records the message, the box to focus and the emptyFailedBox flag. An empty box name is used
    // for the measure-choice and quantity failures, which have no text box; only the name and
    // unique-length checks set the flag.
    void fail(WizardMessage message, std::string_view box, bool empty = false) {
        m_out.failure = std::move(message);
        m_out.failedBox = box;
        m_out.emptyFailedBox = empty;
    }

    // Label texts are appended in call order as pairs of object name and text, for the caller to
    // apply to the panel.
    void show(std::string_view label, std::string text) { m_out.panel.emplace_back(label, std::move(text)); }

    // The box's number, or nothing after recording the failure.
    std::optional<double> number(const std::string& text, std::string_view box) {
        const NumberCheck check = CheckNumber(text);
        if (!check.valid()) {
            fail(NumberRefusal(check), box);
            return std::nullopt;
        }
        return check.value;
    }

    void name() {
        const std::u32string& typed = m_in.name;
        if (m_mode == Mode::Commit) {
            // value_or("x") means text that cannot be encoded does not count as blank here; it
            // falls through to CheckStorable, which reports the bad characters instead. Length is
            // counted in code points against kNameWidth.
            if (TrimBlanks(EncodeCp1252(typed).value_or("x")).empty() || typed.size() > kNameWidth) {
                fail(NameProblemMessage(), "txtName", true);
                return;
            }
            if (CheckStorable(typed, TextUse::RecipeFile)) {
                fail(UnstorableTextMessage(typed, true), "txtName");
                return;
            }
        }
        // In Refresh mode nothing is checked, so a name that cannot be encoded shows as empty.
        m_record.Name = EncodeCp1252(typed).value_or(std::string());
        show("lblName", m_record.Name);
    }

    // In Refresh mode this returns at once and leaves the record's measure as it is. For a unique
    // unit the checks run in order: length, then blank, then storable characters.
    void firstMeasure() {
        if (m_mode == Mode::Refresh) return;
        if (!ValidOption(m_in.firstOption)) {
            fail(NoMeasureChosenMessage(false), "");
            return;
        }
        if (m_in.firstOption == kUniqueOption) {
            const std::u32string& unit = m_in.uniqueName;
            if (unit.size() > kUniqueUnitWidth) {
                fail(UniqueUnitTooLongMessage(), "txtUnique", true);
                return;
            }
            if (TrimBlanks(EncodeCp1252(unit).value_or("x")).empty()) {
                fail(EmptyUniqueUnitMessage(), "txtUnique");
                return;
            }
            if (CheckStorable(unit, TextUse::RecipeFile)) {
                fail(UnstorableTextMessage(unit, false), "txtUnique");
                return;
            }
            m_record.Measure1 = EncodeCp1252(unit).value_or(std::string());
            // IsUnique is -1 for a typed measure and 0 for one picked from the list.
            m_record.IsUnique = -1;
        } else {
            m_record.Measure1 = FirstMeasureOfOption(m_in.firstOption);
            m_record.IsUnique = 0;
        }
        // This sets step 2's instruction; choosing cup gives "  Now enter the number of cup in
        // this item."
        m_out.nextInstruction = QuantityInstruction(m_record.Measure1);
    }

    void secondMeasure() {
        if (m_mode == Mode::Refresh) return;
        if (!ValidOption(m_in.secondOption)) {
            fail(NoMeasureChosenMessage(true), "");
            return;
        }
        m_record.Measure2 = SecondMeasureOfOption(m_in.secondOption);
        m_out.nextInstruction = QuantityInstruction(m_record.Measure2);
    }

    // field is assigned before the zero check, so a refused zero still lands in the record.
    void quantity(const QuantityEntryState& entry, float& field, const std::string& measure, std::string_view line,
                  bool zeroFails) {
        field = QuantityOf(entry);
        if (zeroFails && field == 0.0f) {
            fail(ZeroQuantityMessage(), "");
            return;
        }
        show(line, WizardServingLine(entry, field, measure));
    }

    void calories() {
        const auto value = number(m_in.calories, "txtCal");
        if (!value) return;
        // Calories are stored rounded to a whole number, but the panel shows the trimmed text as
        // typed: "120.6" shows as 120.6 and is stored as 121.
        m_record.Calories = ToFiniteFloat(Nearest(*value));
        show("lblCals", Trimmed(m_in.calories));
    }

    // Both boxes are checked before anything is written, so a bad saturated-fat box leaves
    // FatGrams unchanged.
    void fat() {
        const auto fat = number(m_in.fat, "txtFat");
        if (!fat) return;
        const auto saturated = number(m_in.satFat, "txtSatFat");
        if (!saturated) return;
        // With fatAsCalories the box holds fat calories, and grams are that over 9, so 90 gives 10
        // g. Otherwise the box holds grams, and 5 g shows 45 fat calories.
        if (m_in.fatAsCalories) {
            m_record.FatGrams = ToFiniteFloat(*fat / 9.0);
            show("lblFCals", m_in.fat);
            show("lblFg", OneDecimalText(m_record.FatGrams) + "g");
        } else {
            m_record.FatGrams = ToFiniteFloat(*fat);
            show("lblFCals", NumberText(NearestInt64(*fat * 9.0)));
            show("lblFg", Trimmed(m_in.fat) + "g");
        }
        m_record.SatFatGrams = ToFiniteFloat(*saturated);
        show("lblSFg", NumberText(m_record.SatFatGrams) + "g");
        // The daily shares are worked from the stored float grams: 4 g of saturated fat against 20
        // gives "20%".
        show("lblSFP", Percent(m_record.SatFatGrams, DailyReference::saturatedFatGrams, "%"));
        show("lblFP", Percent(m_record.FatGrams, DailyReference::fatGrams, " %"));
    }

    void cholesterol() {
        const auto value = number(m_in.cholesterol, "txtChol");
        if (!value) return;
        // NearestInt32 cannot overflow here, because CheckNumber already refused anything that
        // rounds above the 32-bit maximum. For example, 150 mg against 300 shows "50 %".
        m_record.CholesterolMg = NearestInt32(*value);
        show("lblCg", m_in.cholesterol + "mg");
        show("lblCP", Percent(m_record.CholesterolMg, DailyReference::cholesterolMg, " %"));
    }

    void sodium() {
        const auto value = number(m_in.sodium, "txtSodium");
        if (!value) return;
        // Sodium is rounded like calories but kept as a float; 1200 mg against 2400 shows "50 %".
        m_record.SodiumMg = ToFiniteFloat(Nearest(*value));
        show("lblSg", m_in.sodium + "mg");
        show("lblSP", Percent(m_record.SodiumMg, DailyReference::sodiumMg, " %"));
    }

    void carbohydrates() {
        const auto carbs = number(m_in.carbs, "txtTotalCarbs");
        if (!carbs) return;
        const auto fiber = number(m_in.fiber, "txtFiber");
        if (!fiber) return;
        // For example, 30 g of carbohydrate gives "10 %" and 5 g of fiber gives "20%".
        m_record.CarbGrams = ToFiniteFloat(*carbs);
        m_record.FiberGrams = ToFiniteFloat(*fiber);
        show("lblTCg", m_in.carbs + "g");
        show("lblTCP", Percent(m_record.CarbGrams, DailyReference::carbohydrateGrams, " %"));
        show("lblTFg", NumberText(m_record.FiberGrams) + "g");
        show("lblTFP", Percent(m_record.FiberGrams, DailyReference::fiberGrams, "%"));
    }

    void protein() {
        const auto value = number(m_in.protein, "txtProtein");
        if (!value) return;
        m_record.ProteinGrams = ToFiniteFloat(*value);
        show("lblPg", m_in.protein + "g");
        // The protein daily value is shown blank, because DailyReference has no protein amount.
        show("lblPP", std::string());
    }

    const WizardEntries& m_in;
    IngredientRecord& m_record;
    Mode m_mode;
    StepOutcome m_out;
};

}  // namespace

// A fresh committer for each call, in Commit mode, so nothing carries over between steps except
// what is in the record.
StepOutcome CommitStep(int step, const WizardEntries& entries, IngredientRecord& record) {
    return StepCommitter(entries, record, Mode::Commit).run(step);
}

// Same step code in Refresh mode: numbers are still checked, but names and measure choices are
// not.
StepOutcome RefreshStep(int step, const WizardEntries& entries, IngredientRecord& record) {
    return StepCommitter(entries, record, Mode::Refresh).run(step);
}

// Refuses only when the table is full and the name is not already stored, so replacing an existing
// ingredient is still allowed at the limit.
bool TableRefusesNewName(const IngredientTable& table, std::string_view trimmedName) {
    return table.records.size() >= kMaxTableEntries && FindIngredientIndex(table, trimmedName, false) < 0;
}

// Works on a copy, so the caller's record keeps its unpadded texts. Each field is padded with
// blanks or cut to its fixed width.
IngredientRecord StorableRecord(const IngredientRecord& record) {
    IngredientRecord stored = record;
    const auto pad = [](std::string& text, std::size_t width) {
        if (text.size() < width) text.append(width - text.size(), ' ');
        else text.resize(width);
    };
    pad(stored.Name, kNameWidth);
    pad(stored.Measure1, kMeasureWidth);
    pad(stored.Measure2, kMeasureWidth);
    return stored;
}

// --- The calorie check -------------------------------------------------------------

std::vector<std::string> CheckFigures(const IngredientRecord& record) {
    // Each figure gets a 12% margin around the entered calories. With 100 calories, upper is 112
    // and lower is 88. Fat 10 g, carbohydrates 20 g and protein 5 g give 90, 80 and 20, which sum
    // to 190. Only the sum check fires.
    const double c = UsableValue(record.Calories);
    const double f = UsableValue(record.FatGrams);
    const double k = UsableValue(record.CarbGrams);
    const double p = UsableValue(record.ProteinGrams);
    // Each figure is worked out in 64 bits and compared as a 32-bit float.
    const float upper = ToFiniteFloat(c + c * 0.12);
    const float lower = ToFiniteFloat(c - c * 0.12);
    const float fromFat = ToFiniteFloat(9.0 * f);
    const float fromCarbs = ToFiniteFloat(4.0 * k);
    const float fromProtein = ToFiniteFloat(4.0 * p);
    const float sum = ToFiniteFloat(9.0 * f + 4.0 * k + 4.0 * p);

    std::vector<std::string> lines;
    const auto add = [&lines](bool applies, std::string_view text) {
        // Numbers come from lines.size()+1 at the moment each line is added, so the list stays 1,
        // 2, 3 with no gaps for checks that pass. An empty result means the figures agree.
        if (applies) lines.push_back(std::to_string(lines.size() + 1) + std::string(text));
    };
    add(fromFat > upper, ") There are more calories from Fat than there are total calories.");
    add(fromCarbs > upper, ") There are more calories from Carbohydrates than there are total calories.");
    add(fromProtein > upper, ") There are more calories from Protein than there are total calories.");
    add(sum > upper,
        ") There are more calories from adding up the individual amounts from Fat, Carbohydrates, and protein  "
        "than there are in the total calories that you entered.");
    // Low side: 200 entered calories give a lower bound of 176, so a computed sum of 150 adds this
    // line.
    add(lower > sum,
        ") There are fewer calories from adding up the individual amounts from Fat, Carbohydrates, and Protein "
        "than there are in the total calories that you entered.");
    return lines;
}

// Wraps the numbered lines between two dashed rules, with blank lines between them, and ends with
// the YES/NO question the caller asks.
std::string ProblemMessage(const std::vector<std::string>& lines) {
    std::string text = "The following has caused an error:\n\n" + std::string(43, '-') + "\n\n";
    for (const auto& line : lines) text += line + "\n\n";
    text += std::string(44, '-') + "\n\n   Please check your data. \n\n";
    text += "If you have checked it and its all ok, press YES, otherwise press NO.";
    return text;
}

namespace {

// A number as the page takes it: decimal, "a/b" or "w a/b"; nothing for other text.
std::optional<double> ReadAmount(std::string_view text) {
    // A single number is accepted only if the text is non-empty, at most 12 characters, fully
    // consumed by strtod, not negative or NaN, and at most 1e6.
    const auto number = [](std::string_view t) -> std::optional<double> {
        if (t.empty() || t.size() > 12) return std::nullopt;
        std::string s(t);
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        if (end != s.c_str() + s.size() || !(v >= 0) || v > 1e6) return std::nullopt;
        return v;
    };
    text = TrimBlanks(text);
    const std::size_t blank = text.find(' ');
    // With a blank, the part after it must read as an amount and contain a slash: "1 1/2" gives
    // 1.5, while "1 2" is refused.
    if (blank != std::string_view::npos) {
        const auto whole = number(text.substr(0, blank));
        const auto part = ReadAmount(text.substr(blank + 1));
        if (!whole || !part || text.substr(blank + 1).find('/') == std::string_view::npos) return std::nullopt;
        return *whole + *part;
    }
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return number(text);
    const auto top = number(text.substr(0, slash));
    const auto bottom = number(text.substr(slash + 1));
    // The divisor must be above 0, so "1/0" is refused and "3/4" gives 0.75.
    if (!top || !bottom || !(*bottom > 0)) return std::nullopt;
    return *top / *bottom;
}

}  // namespace

// Blank lines are skipped but still counted in line numbers. The first bad line stops the read and
// leaves no weights, so the result is all or nothing. "2 slices = 56 g" gives amount 2, unit
// "slices" and 56 grams.
WeightLines ReadWeightLines(std::string_view text) {
    WeightLines read;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = TrimBlanks(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        // Strips a carriage return, so text with Windows line endings reads the same.
        if (!line.empty() && line.back() == '\r') line = TrimBlanks(line.substr(0, line.size() - 1));
        if (line.empty()) continue;
        const auto fail = [&](const std::string& why) {
            read.error = "Line " + std::to_string(lineNumber) + " of the weights, \"" + std::string(line) + "\", " + why +
                         " Write each weight as \"1 slice = 28 g\".";
            read.weights.clear();
            return read;
        };
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || line.find('=', equals + 1) != std::string_view::npos) {
            return fail("needs one \"=\" between the measure and its grams.");
        }
        std::string_view measure = TrimBlanks(line.substr(0, equals));
        std::string_view grams = TrimBlanks(line.substr(equals + 1));
        // A trailing g or G is dropped only after something else: "28g" reads as 28, while a lone
        // "g" stays and fails.
        if (grams.size() > 1 && (grams.back() == 'g' || grams.back() == 'G')) grams = TrimBlanks(grams.substr(0, grams.size() - 1));
        const auto weight = ReadAmount(grams);
        // Grams may be a decimal or "a/b", but not a mixed number, because any blank is refused.
        if (!weight || !(*weight > 0) || grams.find(' ') != std::string_view::npos) {
            return fail("needs the grams as a number above 0 after the \"=\".");
        }
        // The amount: the leading number, with a fraction after a blank.
        std::size_t unitStart = measure.find_first_not_of("0123456789./");
        if (unitStart != std::string_view::npos && unitStart > 0 && measure[unitStart] == ' ') {
            const std::size_t next = measure.find_first_not_of(' ', unitStart);
            const std::size_t after = next == std::string_view::npos ? next : measure.find_first_not_of("0123456789/", next);
            if (next != std::string_view::npos && after != next && measure.substr(next, after - next).find('/') !=
                                                                         std::string_view::npos) {
                unitStart = after;
            }
        }
        // No leading number (unitStart 0) means an amount of 1, so "slice = 28 g" reads as one
        // slice. A text made only of number characters leaves no unit and fails below.
        const std::optional<double> amount =
            unitStart == 0 ? std::optional<double>(1.0) : ReadAmount(measure.substr(0, unitStart));
        const std::string_view unit =
            unitStart == std::string_view::npos ? std::string_view() : TrimBlanks(measure.substr(unitStart));
        if (!amount || !(*amount > 0)) return fail("needs an amount above 0 before its measure.");
        if (unit.empty()) return fail("needs a measure (\"slice\", \"medium\", \"piece\") before the \"=\".");
        // Longer measures are refused, matching the width StorableRecord cuts measures to.
        if (unit.size() > kMeasureWidth) {
            return fail("has a measure longer than " + std::to_string(kMeasureWidth) + " characters.");
        }
        read.weights.push_back({*amount, std::string(unit), *weight});
    }
    return read;
}

// The order matters: ReadMoreFigures pairs texts[i] with entry i. Each entry holds the figure's
// key, its caption for messages and its box name.
const std::array<MoreFigureField, 7>& MoreFigureFields() {
    static const std::array<MoreFigureField, 7> kFields = {{
        {"sugars_g", "Total sugars (g)", "txtSugars"},
        {"added_sugars_g", "Added sugars (g)", "txtAddedSugars"},
        {"trans_fat_g", "Trans fat (g)", "txtTransFat"},
        {"vitamin_d_mcg", "Vitamin D (mcg)", "txtVitaminD"},
        {"calcium_mg", "Calcium (mg)", "txtCalcium"},
        {"iron_mg", "Iron (mg)", "txtIron"},
        {"potassium_mg", "Potassium (mg)", "txtPotassium"},
    }};
    return kFields;
}

MoreFiguresRead ReadMoreFigures(const std::vector<std::string>& texts) {
    MoreFiguresRead read;
    // Extra texts beyond the fields are ignored, and missing ones leave their figures unknown.
    for (std::size_t i = 0; i < MoreFigureFields().size() && i < texts.size(); ++i) {
        const MoreFigureField& field = MoreFigureFields()[i];
        const std::string_view text = TrimBlanks(texts[i]);
        if (text.empty()) continue;  // unknown
        const auto value = ReadAmount(text);
        // Only plain decimals are taken here: "1/2" and "1 1/2" are refused even though ReadAmount
        // reads them. The first bad box clears every figure and names the box to focus.
        if (!value || text.find(' ') != std::string_view::npos || text.find('/') != std::string_view::npos) {
            read.figures.clear();
            read.error = std::string(field.caption) + ": \"" + std::string(text) +
                         "\" is not a number of 0 or more. Leave the box empty if you do not know it.";
            read.box = field.box;
            return read;
        }
        read.figures.emplace(std::string(field.key), *value);
    }
    return read;
}

// Writes one line per weight, joined by newlines with none after the last. Values pass through
// float, so NumberText prints them at float precision.
std::string WeightLinesText(const std::vector<HouseholdWeight>& weights) {
    std::string text;
    for (const HouseholdWeight& w : weights) {
        if (!text.empty()) text += '\n';
        text += NumberText(static_cast<float>(w.amount)) + " " + w.description + " = " +
                NumberText(static_cast<float>(w.grams)) + " g";
    }
    return text;
}

}  // namespace quillamet

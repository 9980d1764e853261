#pragma once
// What the new-ingredient wizard knows apart from its widgets: the eleven steps as a
// table, the measure options, the number check every numeric box runs, how each step
// turns the user's entries into the working record and the label's texts, and the
// calorie check at the end. The window walks the table and shows the results.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nutrition/quantity.h"
#include "store/ingredients.h"
#include "store/side_store.h"

namespace quillamet {

inline constexpr int kWizardStepCount = 11;
inline constexpr int kLastWizardStep = kWizardStepCount - 1;
inline constexpr std::size_t kUniqueUnitWidth = kMeasureWidth;

// A message box the wizard shows: text, title and whether it is a warning.
struct WizardMessage {
    enum class Icon { Information, Exclamation };
    std::string text;
    std::string title;
    Icon icon = Icon::Information;

    friend bool operator==(const WizardMessage&, const WizardMessage&) = default;
};

// One step of the wizard. Object names are the window's control names; an empty name
// means "none" (the focus stays where it is).
struct WizardStep {
    // The instruction shown above the step's controls; steps 2 and 4 have none until
    // steps 1 and 3 are committed (see QuantityInstruction).
    std::string_view instruction;
    // The numeric boxes of the step, checked together on a change of either.
    std::array<std::string_view, 2> numberBoxes;
    // Where the focus goes after the step is committed, and whether only when moving
    // forward.
    std::string_view focusAfterCommit;
    bool focusAfterCommitOnlyForward;
    // Where the focus goes when Back arrives at the step, and after its help.
    std::string_view focusOnBack;
    std::string_view focusAfterHelp;
    int helpContext;
};

const std::array<WizardStep, kWizardStepCount>& WizardSteps();

// The text of the box that asks for a unique unit's name.
inline constexpr std::string_view kUniqueUnitPrompt =
    "Enter the name of the measure of this unique ingredient,  then press next.";

// The instruction of step 2 or 4, built when step 1 or 3 is committed.
std::string QuantityInstruction(std::string_view measure);

// "Step 3 of 11" for step index 2.
std::string StepLabelText(int step);

// Whether Enter in a control (by object name) performs Next.
bool EnterAdvancesFrom(std::string_view objectName);

// The measure options of steps 1 and 3 (optUnits and opt2ndM share the indexes).
struct MeasureOption {
    enum class Kind { Weight, Volume, Own };
    Kind kind;
    std::string_view firstCaption;   // optUnits
    std::string_view sideLabel;      // empty where the option has none
    std::string_view secondCaption;  // opt2ndM
    bool shown;                      // the kilogram and litre options are never shown
};
inline constexpr int kMeasureOptionCount = 12;
inline constexpr int kUniqueOption = 11;  // optUnits
inline constexpr int kNoneOption = 11;    // opt2ndM
const std::array<MeasureOption, kMeasureOptionCount>& MeasureOptions();

// The unit an option stores: its caption without the trailing blank; blank for
// "NONE"; "Unique" stores the typed name instead.
std::string FirstMeasureOfOption(int index);
std::string SecondMeasureOfOption(int index);

// Whether a second-measure option can be chosen after the first measure (-1: none
// chosen yet). Two measures of an ingredient are never of the same kind.
bool SecondMeasureEnabled(int firstIndex, int secondIndex);

// The numeric boxes' check. Empty text and a lone "." are invalid without a word; any
// other text that is not a number of 0 or more, or a number whose whole part leaves
// the 32-bit range, is invalid with a message.
struct NumberCheck {
    enum class Verdict { Valid, Empty, LonePoint, NotANumber, TooLarge };
    Verdict verdict = Verdict::Empty;
    double value = 0.0;  // when valid

    bool valid() const { return verdict == Verdict::Valid; }
    // The message to show on a change of the box; nothing for the quiet cases.
    std::optional<WizardMessage> message() const;
};
NumberCheck CheckNumber(std::string_view text);

// The message when a numeric box is not valid at commit (said even for the quiet
// cases: the user pressed Finish with a box that holds no number).
WizardMessage NumberRefusal(const NumberCheck& check);

// The wizard's messages.
WizardMessage AlmostDoneMessage();
WizardMessage NameProblemMessage();
WizardMessage UniqueUnitTooLongMessage();
WizardMessage ZeroQuantityMessage();
WizardMessage PictureMessage();
WizardMessage TableFullMessage();
// A typed name or unit that "Recipe.Dat" cannot hold, naming the character.
WizardMessage UnstorableTextMessage(std::u32string_view text, bool isName);
WizardMessage EmptyUniqueUnitMessage();
WizardMessage NoMeasureChosenMessage(bool second);
std::string DuplicateQuestion(std::string_view trimmedName);
inline constexpr std::string_view kDuplicateTitle = "Duplicate";
std::string AddedMessage(std::string_view nameLine);
inline constexpr std::string_view kProblemTitle = "Houston we have a problem.";

// The state of one quantity entry when its step is committed.
struct QuantityEntryState {
    std::string wholeText;     // the whole display ("" or digits)
    std::string fractionText;  // the fraction display ("", "1/2", "5")
    QuantityMode mode = QuantityMode::Decimals;
    float fractionValue = 0.0f;

    friend bool operator==(const QuantityEntryState&, const QuantityEntryState&) = default;
};

// Everything the user has entered, as the window holds it.
struct WizardEntries {
    std::u32string name;          // txtName, as typed
    int firstOption = -1;         // the optUnits option chosen, -1 for none
    std::u32string uniqueName;    // txtUnique
    int secondOption = -1;        // the opt2ndM option chosen, -1 for none
    QuantityEntryState first;     // steps 2
    QuantityEntryState second;    // and 4
    bool fatAsCalories = true;    // "Use Fat CALORIES" chosen
    std::string calories, fat, satFat, cholesterol, sodium, carbs, fiber, protein;  // the boxes' texts

    friend bool operator==(const WizardEntries&, const WizardEntries&) = default;
};

// What committing a step did.
struct StepOutcome {
    // Set when the step failed: the message to show; the record may be partly set.
    std::optional<WizardMessage> failure;
    // Which box the failure is about (for the window to focus), if any, and whether
    // that box is emptied.
    std::string_view failedBox;
    bool emptyFailedBox = false;
    // Panel label (by object name) and its new text, Windows-1252.
    std::vector<std::pair<std::string_view, std::string>> panel;
    // The next step's instruction (steps 1 and 3).
    std::optional<std::string> nextInstruction;
};

// CommitStep takes the step's entries into the record; RefreshStep is the edit-mode
// form: no name tests at step 0, nothing at steps 1 and 3, and no zero test at step 4.
StepOutcome CommitStep(int step, const WizardEntries& entries, IngredientRecord& record);
StepOutcome RefreshStep(int step, const WizardEntries& entries, IngredientRecord& record);

// The serving line of a quantity step: in Fractions mode the two displays (a "0"
// counting as empty) joined by a blank, in Decimals mode the quantity; then a blank and
// the trimmed measure.
std::string WizardServingLine(const QuantityEntryState& entry, float quantity, std::string_view measure);

// Whether a new ingredient of this trimmed name would be refused because the table is
// full (a name already stored is replaced, which does not grow the table).
bool TableRefusesNewName(const IngredientTable& table, std::string_view trimmedName);

// The record as it is stored: the texts padded to their fields' widths.
IngredientRecord StorableRecord(const IngredientRecord& record);

// The calorie check: the lines of the problem message that apply, numbered from 1.
// Empty when the calories agree with fat, carbohydrate and protein within 12 per cent.
std::vector<std::string> CheckFigures(const IngredientRecord& record);
// The problem message around those lines.
std::string ProblemMessage(const std::vector<std::string>& lines);

// The page after the eleven steps, counted apart: the cook's household weights for
// the ingredient, one a line as "1 slice = 28 g" (the amount a number, a fraction
// "1/2" or a mixed number "1 1/2"; the grams a number above 0, "g" optional).
inline constexpr std::string_view kWeightsPageTitle = "Weights (optional)";
inline constexpr std::string_view kWeightsInstruction =
    "If you measure this ingredient in pieces or in a way of your own, give what one weighs, one a line, as "
    "\"1 slice = 28 g\" or \"1 medium = 110 g\". Recipes pasted as text can then use those measures. Leave it "
    "empty if you have none.";
struct WeightLines {
    std::vector<HouseholdWeight> weights;
    std::string error;  // for the cook: the first line that cannot be read, and why
};
WeightLines ReadWeightLines(std::string_view text);

// The second page after the eleven steps, counted apart as the weights page: the
// figures of today's labels for the ingredient's first measure, each optional (an
// empty box is unknown, never 0), and whether it is an added sugar.
inline constexpr std::string_view kMoreFiguresTitle = "More figures (optional)";
inline constexpr std::string_view kMoreFiguresInstruction =
    "For the US and EU labels: what the amount of the first measure holds, from the package where you have it. "
    "Leave a box empty when you do not know: the label then says it is not known.";
inline constexpr std::string_view kAddedSugarCaption = "An added sugar, such as sugar, syrup or honey";
struct MoreFigureField {
    std::string_view key;      // the side store's name ("sugars_g")
    std::string_view caption;  // "Total sugars (g)"
    std::string_view box;      // the window's text box ("txtSugars")
};
const std::array<MoreFigureField, 7>& MoreFigureFields();
struct MoreFiguresRead {
    MoreFigures figures;
    std::string error;     // for the cook: the first box that is not a number of 0 or more
    std::string_view box;  // that box
};
// The boxes' texts in MoreFigureFields' order.
MoreFiguresRead ReadMoreFigures(const std::vector<std::string>& texts);
// The lines the page shows for weights kept before.
std::string WeightLinesText(const std::vector<HouseholdWeight>& weights);

}  // namespace quillamet

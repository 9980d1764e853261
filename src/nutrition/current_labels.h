#pragma once
// The texts of today's two labels beside the classic one: the US Nutrition Facts as
// amended in 2016 (its rounding rules and daily values) and the EU nutrition
// declaration per 100 g and per portion (its energy factors, rounding guidance and
// reference intakes). Pure arithmetic on amounts already summed: what is unknown
// stays unknown, never 0.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nutrition/totals.h"
#include "store/ingredients.h"
#include "store/side_store.h"

namespace quillamet {

// The label the windows, the printed page and the companion show: the classic one
// (the default), the US label of 2016, or the EU panel.
enum class LabelKind { Classic, Us, Eu };

// Amounts of one serving (or of 100 g), unrounded; nothing where no line gives one.
struct LabelAmounts {
    std::optional<double> calories;       // kcal, as the calories setting counts them
    std::optional<double> fat;            // g
    std::optional<double> saturatedFat;   // g
    std::optional<double> transFat;       // g
    std::optional<double> cholesterol;    // mg
    std::optional<double> sodium;         // mg
    std::optional<double> carbohydrate;   // g, total (the USDA figure, fibre included)
    std::optional<double> fiber;          // g
    std::optional<double> sugars;         // g, total
    std::optional<double> addedSugars;    // g
    std::optional<double> protein;        // g
    std::optional<double> vitaminD;       // µg
    std::optional<double> calcium;        // mg
    std::optional<double> iron;           // mg
    std::optional<double> potassium;      // mg

    friend bool operator==(const LabelAmounts&, const LabelAmounts&) = default;
};

// The figures some lines lack (the others' sum is shown, marked), by their
// LabelAmounts names: "sugars", "vitaminD" …
using PartialFigures = std::vector<std::string>;

// One line of a recipe as today's labels sum it: the stored record, the line's
// measure and quantity, and what the side store keeps for the record (null: nothing).
struct LabelLine {
    std::string name;  // as the note of lines lacking a figure names it
    const IngredientRecord* record = nullptr;
    std::string measure;
    float quantity = 0;
    const SideEntry* kept = nullptr;
};

// A recipe's amounts per serving with, for each figure some lines lack, the names of
// those lines: the amount is what the others give (none when no line gives it).
struct LabelSums {
    LabelAmounts serving;
    std::vector<std::pair<std::string, std::vector<std::string>>> lacking;  // figure → lines
    PartialFigures partial() const;

    friend bool operator==(const LabelSums&, const LabelSums&) = default;
};
// Added sugars: an ingredient marked as an added sugar adds its sugars; else what is
// kept for it (a food of a table with a list of added sugars that is not on it keeps
// 0); else they are unknown.
LabelSums SumLabelLines(const std::vector<LabelLine>& lines, float servings,
                        CaloriesMode calories = CaloriesMode::Derived);

// The grams of a line's quantity, where the record converts its measure to grams
// (through its stored amounts and the standard conversions); none otherwise.
std::optional<double> LineGrams(const IngredientRecord& record, std::string_view measure, float quantity);

// A recipe as today's labels show it: the sums per serving, the grams of a serving
// (the sum of the lines' grams over the servings, none when a line has no grams, the
// lines without named), and the amounts per 100 g where the grams are known.
struct CurrentLabel {
    LabelSums sums;
    std::optional<double> gramsPerServing;
    std::vector<std::string> withoutGrams;
    std::optional<LabelAmounts> per100g;

    friend bool operator==(const CurrentLabel&, const CurrentLabel&) = default;
};
// A weight when cooked (grams, above 0) stands for the recipe's weight: the grams of a
// serving and the amounts per 100 g follow it, even where a line has no grams; the
// amounts per serving never change with it.
CurrentLabel WorkOutCurrentLabel(const std::vector<LabelLine>& lines, float servings,
                                 CaloriesMode calories = CaloriesMode::Derived,
                                 std::optional<double> cookedGrams = std::nullopt);

// The notes under a label of that kind (UTF-8): one for each figure it shows that some
// lines lack, naming them ("† Total Sugars: the sum of the other lines; not known for
// Butter"), and one naming the lines without a weight when the grams are not shown.
std::vector<std::string> CurrentLabelNotes(const CurrentLabel& label, LabelKind kind);
// The mark of a partial figure and the text of an unknown one.
inline constexpr const char* kPartialMark = "\u2020";
inline constexpr const char* kUnknownFigure = "\u2014";

// ---- US (21 CFR 101.9 as amended in 2016) -------------------------------------------

// The daily values the label's percentages are of.
namespace us_daily {
inline constexpr double kFat = 78, kSaturatedFat = 20, kCholesterol = 300, kSodium = 2300, kCarbohydrate = 275,
                        kFiber = 28, kAddedSugars = 50, kProtein = 50, kVitaminD = 20, kCalcium = 1300, kIron = 18,
                        kPotassium = 4700;
}

inline constexpr const char* kUsFootnote =
    "The % Daily Value (DV) tells you how much a nutrient in a serving of food contributes to a daily diet. 2,000 "
    "calories a day is used for general nutrition advice.";
// "4 servings per recipe" ("1 serving per recipe"), and the serving size: the cook's
// own text ("1 serving" when none) with its grams where known ("1 slice (80g)").
std::string UsServingsLine(const std::string& servingsText);
std::string UsServingSize(const std::string& servingText, const std::optional<double>& grams);

// A declared amount as the label prints it ("2.5g", "less than 1g", "0mg").
int UsCalories(double kcal);
std::string UsFat(double grams);           // total, saturated and trans fat
std::string UsCholesterol(double mg);
std::string UsSodium(double mg);
std::string UsGrams(double grams);          // carbohydrate, fiber, sugars, added sugars, protein
// The percent of a daily value from the unrounded amount, to 1 %.
int UsPercent(double amount, double dailyValue);

// A vitamin or mineral: its amount to its step (vitamin D 0.1 µg, calcium and potassium
// 10 mg, iron 0.1 mg) and its percent of the daily value, both read 0 below 2 %;
// the percent to 2 % up to 10 %, to 5 % up to 50 %, to 10 % above.
struct UsMicro {
    std::string amount;  // "2.4mcg", "260mg", "0mg"
    int percent = 0;
};
UsMicro UsVitaminD(double mcg);
UsMicro UsCalcium(double mg);
UsMicro UsIron(double mg);
UsMicro UsPotassium(double mg);

// ---- EU (Regulation 1169/2011, Annexes XIII–XV; 2012 rounding guidance) -------------

namespace eu_reference {
inline constexpr double kEnergyKj = 8400, kEnergyKcal = 2000, kFat = 70, kSaturates = 20, kCarbohydrate = 260,
                        kSugars = 90, kProtein = 50, kSalt = 6;
}
inline constexpr const char* kEuReferenceLine = "Reference intake of an average adult (8400 kJ/2000 kcal)";

// Energy by Annex XIV from fat, available carbohydrate, protein and fibre (g).
double EuEnergyKj(double fat, double availableCarbohydrate, double protein, double fibre);
double EuEnergyKcal(double fat, double availableCarbohydrate, double protein, double fibre);
// Available carbohydrate: the total less the fibre, never below 0.
double EuAvailableCarbohydrate(double totalCarbohydrate, double fibre);
// The energy of amounts by those factors, from what is known of fat, carbohydrate
// (less its fibre), protein and fibre; none when none of the first three is known.
struct EuEnergyAmount {
    double kj = 0;
    double kcal = 0;
};
std::optional<EuEnergyAmount> EuEnergyOf(const LabelAmounts& amounts);
// Salt from sodium in mg: sodium × 2.5, in g.
double EuSalt(double sodiumMg);

std::string EuEnergy(double kj, double kcal);  // "1046 kJ / 250 kcal"
std::string EuGrams(double grams);             // fat, carbohydrate, sugars, fibre, protein
std::string EuSaturates(double grams);
std::string EuSaltText(double grams);

// ---- The rows --------------------------------------------------------------------

// One row of a label: its caption, the amount as printed and the percent column (US
// daily value, EU reference intake per portion), empty where the label prints none;
// `unknown` when no line gives the figure ("—"), `partial` when some lines lack it.
struct LabelRow {
    std::string caption;
    std::string amount;
    std::string percent;
    int indent = 0;  // 0, 1 (of which / includes), 2 (includes added sugars)
    bool bold = false;
    bool unknown = false;
    bool partial = false;
};

// The US label's rows below its serving lines: Calories, the nutrients in the
// rule's order, then vitamin D, calcium, iron and potassium.
std::vector<LabelRow> UsLabelRows(const LabelAmounts& serving, const PartialFigures& partial = {});
// The EU panel's rows; each row's amount per 100 g (empty without the recipe's
// weight) then per portion, with the reference intake percent per portion.
struct EuRow {
    std::string caption;
    std::string per100g;
    std::string perPortion;
    std::string percent;
    int indent = 0;
    bool unknown = false;
    bool partial = false;
};
std::vector<EuRow> EuLabelRows(const std::optional<LabelAmounts>& per100g, const LabelAmounts& portion,
                               const PartialFigures& partial = {});

}  // namespace quillamet

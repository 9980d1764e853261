/*
 * Turns a serving's NutrientTotals into the classic label's texts and reads figures back out of
 * them. IngredientFacts rounds a stored record into totals, ShowFacts writes each total with its
 * unit and its percent of the daily reference, and UpdateAdditionalInfo parses those written texts
 * again to work out the calorie shares. IngredientPanel chains the three for one ingredient.
 * FiguresOfLabel takes the leading number of each text of a finished panel, so it sees the rounded
 * figures as shown, not the totals.
 */
#include "nutrition/facts.h"

#include <cstdlib>

#include "nutrition/numbers.h"
#include "store/text.h"

namespace quillamet {

// The percent is rounded to the nearest whole number, e.g. 13 g of a reference of 65 g gives 20.
std::int64_t PercentOfDailyValue(double value, double reference) { return NearestInt64(value / reference * 100.0); }

// Pairs each text's name with its member, in the order ShowFacts fills them. The table is built
// once, on the first call.
const std::array<FactsTexts::Field, 16>& FactsTexts::Fields() {
    static const std::array<Field, 16> fields = {{
        {"lblCals", &FactsTexts::lblCals},
        {"lblFCals", &FactsTexts::lblFCals},
        {"lblFg", &FactsTexts::lblFg},
        {"lblFP", &FactsTexts::lblFP},
        {"lblSFg", &FactsTexts::lblSFg},
        {"lblSFP", &FactsTexts::lblSFP},
        {"lblCg", &FactsTexts::lblCg},
        {"lblCP", &FactsTexts::lblCP},
        {"lblSg", &FactsTexts::lblSg},
        {"lblSP", &FactsTexts::lblSP},
        {"lblTCg", &FactsTexts::lblTCg},
        {"lblTCP", &FactsTexts::lblTCP},
        {"lblTFg", &FactsTexts::lblTFg},
        {"lblTFP", &FactsTexts::lblTFP},
        {"lblPg", &FactsTexts::lblPg},
        {"lblPP", &FactsTexts::lblPP},
    }};
    return fields;
}

namespace {

std::string Percent(double value, double reference) {
    return NumberText(PercentOfDailyValue(value, reference)) + "%";
}

std::string Grams(float value) { return NumberText(value) + "g"; }

// A text with no readable number counts as 0.
double NumberIn(std::string_view text) { return ReadNumber(text).value_or(0.0); }

// A text without its last character (the unit "g").
std::string_view WithoutUnit(std::string_view text) {
    text = TrimBlanks(text);
    // Trimming comes first so the unit is the last character: " 12g " gives "12". A text of only
    // "g" becomes empty and reads as 0.
    return text.empty() ? text : text.substr(0, text.size() - 1);
}

// nearest(part / total * 1000 [* 4]) / 10, written as a 32-bit float, capped at 100
// when asked.
std::string ShareText(double part, double total, bool perGram, bool capAt100) {
    // Fat calories are already calories, so only grams of carbohydrate and protein are multiplied
    // by 4. E.g. 30 g of a total of 250: 30/250*1000*4 = 480, then 480/10 gives "48".
    double x = part / total * 1000.0;
    if (perGram) x = x * 4.0;
    float value = ToFiniteFloat(Nearest(x) / 10.0);
    if (capAt100 && value > 100.0f) value = 100.0f;
    return NumberText(value);
}

}  // namespace

FactsTexts ShowFacts(const NutrientTotals& t) {
    using R = DailyReference;
    FactsTexts f;
    f.lblCals = NumberText(t.calories);
    f.lblFCals = NumberText(t.fatCalories);
    f.lblFg = Grams(t.fat);
    f.lblFP = Percent(t.fat, R::fatGrams);
    f.lblSFg = Grams(t.saturatedFat);
    f.lblSFP = Percent(t.saturatedFat, R::saturatedFatGrams);
    f.lblCg = NumberText(t.cholesterol) + "mg";
    f.lblCP = Percent(t.cholesterol, R::cholesterolMg);
    f.lblSg = NumberText(t.sodium) + "mg";
    f.lblSP = Percent(t.sodium, R::sodiumMg);
    f.lblTCg = Grams(t.carbohydrate);
    f.lblTCP = Percent(t.carbohydrate, R::carbohydrateGrams);
    f.lblTFg = Grams(t.fiber);
    f.lblTFP = Percent(t.fiber, R::fiberGrams);
    f.lblPg = Grams(t.protein);
    f.lblPP = "";  // protein has no daily reference
    return f;
}

std::optional<AdditionalInfo> UpdateAdditionalInfo(std::string_view caloriesText, std::string_view fatCaloriesText,
                                                   std::string_view carbohydrateText, std::string_view proteinText,
                                                   CaloriesMode calories) {
    // Calories that are unreadable or not above 0 give no additional lines at all.
    const double k = Nearest(NumberIn(caloriesText));
    if (!(k > 0.0)) return std::nullopt;
    const double f = NumberIn(fatCaloriesText);
    const double c = NumberIn(WithoutUnit(carbohydrateText));
    const double p = NumberIn(WithoutUnit(proteinText));
    // The shares are of this sum, not of the stated calories. E.g. 90 fat calories, 30 g
    // carbohydrate and 10 g protein give 250. Only when the sum is not above 0 do the rounded
    // calories serve as the total.
    float t = ToFiniteFloat(f + 4.0 * c + 4.0 * p);
    if (!(t > 0.0f)) t = ToFiniteFloat(k);
    const double total = static_cast<double>(t);

    AdditionalInfo info;
    info.fat = ShareText(f, total, false, false) + "% of calories from Fat";
    info.carbohydrate = ShareText(c, total, true, true) + "% from Carbohydrates";
    info.protein = ShareText(p, total, true, true) + "% from Protein";
    if (calories == CaloriesMode::Entered) info.calories = kCaloriesAsEnteredNote;
    return info;
}

std::optional<AdditionalInfo> UpdateAdditionalInfo(const FactsTexts& facts, CaloriesMode calories) {
    // The gram texts keep their "g", which the other overload strips; the fat-calories text has no
    // unit.
    return UpdateAdditionalInfo(facts.lblCals, facts.lblFCals, facts.lblTCg, facts.lblPg, calories);
}

AdditionalInfo NoLinesAdditionalInfo() {
    return {"0% calories from Fat", "0% from Carbohydrates", "0% from Protein"};
}

NutrientTotals IngredientFacts(const IngredientRecord& record, CaloriesMode calories) {
    // Each stored gram figure passes through UsableValue and is then rounded to tenths.
    const auto grams = [](float stored) { return Tenths(static_cast<double>(UsableValue(stored))); };
    NutrientTotals t;
    // Fat calories come from the unrounded fat grams, so they can differ from 9 times the rounded
    // fat shown.
    t.fatCalories = NearestInt32(static_cast<double>(UsableValue(record.FatGrams)) * 9.0);
    t.fat = grams(record.FatGrams);
    t.saturatedFat = grams(record.SatFatGrams);
    t.carbohydrate = grams(record.CarbGrams);
    t.protein = grams(record.ProteinGrams);
    t.fiber = grams(record.FiberGrams);
    // Cholesterol is copied as stored, without UsableValue or rounding, unlike sodium.
    t.cholesterol = record.CholesterolMg;
    t.sodium = NearestInt32(static_cast<double>(UsableValue(record.SodiumMg)));
    // In derived mode the calories use the already rounded grams. E.g. 10 g fat, 20 g carbohydrate
    // and 5 g protein give 90 + 80 + 20 = 190.
    t.calories = calories == CaloriesMode::Entered
                     ? NearestInt32(static_cast<double>(UsableValue(record.Calories)))
                     : NearestInt32(static_cast<double>(t.fatCalories) + 4.0 * static_cast<double>(t.carbohydrate) +
                                    4.0 * static_cast<double>(t.protein));
    return t;
}

std::string AnalyserServingLine(std::string_view servingsText) {
    return "Makes " + std::string(servingsText) + " servings";
}

std::string ViewerServingLine(std::string_view servingsText) {
    return "makes " + std::string(servingsText) + " servings";
}

PanelTexts IngredientPanel(const IngredientRecord& record, CaloriesMode calories) {
    PanelTexts panel;
    panel.lblName = record.TrimmedName();
    panel.lbl1M = NumberText(record.Quantity1) + " " + Trimmed(record.Measure1);
    // A second measure is shown only when its quantity is not 0.
    if (record.Quantity2 != 0.0f) panel.lbl2M = NumberText(record.Quantity2) + " " + Trimmed(record.Measure2);
    panel.values = ShowFacts(IngredientFacts(record, calories));
    // When the calories are not above 0 the panel keeps default additional texts.
    if (auto info = UpdateAdditionalInfo(panel.values, calories)) panel.additional = std::move(*info);
    return panel;
}

namespace {

// The number a label text starts with ("4.7g", "12%", "42.9% of calories from Fat").
std::optional<double> LeadingNumber(std::string_view text) {
    // Takes digits and dots, plus a minus only as the first character: "4.7g" gives 4.7 and "—"
    // gives none.
    std::size_t end = 0;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.' || (end == 0 && text[end] == '-'))) {
        ++end;
    }
    // A lone "." or "-" is no number.
    if (end == 0 || (end == 1 && (text[0] == '.' || text[0] == '-'))) return std::nullopt;
    // strtod stops at a second dot, so "1.2.3" reads as 1.2.
    return std::strtod(std::string(text.substr(0, end)).c_str(), nullptr);
}

}  // namespace

LabelFigures FiguresOfLabel(const PanelTexts& panel) {
    const FactsTexts& v = panel.values;
    LabelFigures f;
    f.calories = LeadingNumber(v.lblCals);
    f.caloriesFromFat = LeadingNumber(v.lblFCals);
    f.fatG = LeadingNumber(v.lblFg);
    f.satFatG = LeadingNumber(v.lblSFg);
    f.cholesterolMg = LeadingNumber(v.lblCg);
    f.sodiumMg = LeadingNumber(v.lblSg);
    f.carbohydrateG = LeadingNumber(v.lblTCg);
    f.fiberG = LeadingNumber(v.lblTFg);
    f.proteinG = LeadingNumber(v.lblPg);
    f.fatDv = LeadingNumber(v.lblFP);
    f.satFatDv = LeadingNumber(v.lblSFP);
    f.cholesterolDv = LeadingNumber(v.lblCP);
    f.sodiumDv = LeadingNumber(v.lblSP);
    f.carbohydrateDv = LeadingNumber(v.lblTCP);
    f.fiberDv = LeadingNumber(v.lblTFP);
    // An empty text, such as the protein percent, leaves its figure as none.
    f.fatShare = LeadingNumber(panel.additional.fat);
    f.carbohydrateShare = LeadingNumber(panel.additional.carbohydrate);
    f.proteinShare = LeadingNumber(panel.additional.protein);
    return f;
}

}  // namespace quillamet

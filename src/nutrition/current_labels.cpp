/*
 * Works out nutrition label figures for a recipe. SumLabelLines adds each line's share of an
 * ingredient into per-serving amounts, and notes the figures that only some lines know.
 * WorkOutCurrentLabel adds the grams, giving per-serving weight and per-100 g amounts. The Us* and
 * Eu* functions round and word each figure for the US and EU panels, and CurrentLabelNotes
 * explains partial figures and missing weights. An unknown figure stays an empty optional all the
 * way through and is shown as kDash.
 */
#include "nutrition/current_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "nutrition/measures.h"
#include "nutrition/numbers.h"
#include "store/text.h"

namespace quillamet {

namespace {

// To the nearest step, halves up; a hair of slack so that 2.25 in binary is 2.5.
double Nearest(double value, double step) { return std::floor(value / step + 0.5 + 1e-9) * step; }

// A number with at most `decimals` decimals, none trailing ("2.5", "3", "0.05").
std::string Number(double value, int decimals) {
    // 64 bytes are enough for any value these labels print at up to two decimals.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s(text);
    // Zeros are stripped only after a decimal point, so with decimals 1 the 3.0 becomes "3" while
    // "30" is kept.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // Rounding a small negative number to zero decimals prints "-0", which is shown as "0".
    if (s == "-0") s = "0";
    return s;
}

const char* const kDash = kUnknownFigure;

// True when the figure is in the partial list, which marks a sum as known for only some lines.
bool Listed(const PartialFigures& partial, const char* figure) {
    return std::find(partial.begin(), partial.end(), figure) != partial.end();
}

}  // namespace

// Figure names in the order SumLabelLines found them lacking, which is the order of its figure
// table.
PartialFigures LabelSums::partial() const {
    PartialFigures figures;
    for (const auto& [figure, lines] : lacking) figures.push_back(figure);
    return figures;
}

// Lines without a record, or with an unusable measure, are skipped outright, as are all lines when
// servings is not a positive finite number. A figure gets a value once any counted line gives it.
// It goes on the lacking list only when some lines have it and others do not.
LabelSums SumLabelLines(const std::vector<LabelLine>& lines, float servings, CaloriesMode calories) {
    // Each figure by its name (as LabelAmounts and PartialFigures call it), the
    // record's eight and the side store's seven.
    struct Figure {
        const char* name;
        std::optional<double> LabelAmounts::*amount;
        std::string_view kept;       // the side store's name, or empty for a record figure
        float IngredientRecord::*field;
    };
    // A figure has either a record field or a side-store key, and the loop reads the field
    // whenever one is set.
    const Figure figures[] = {
        {"fat", &LabelAmounts::fat, {}, &IngredientRecord::FatGrams},
        {"saturatedFat", &LabelAmounts::saturatedFat, {}, &IngredientRecord::SatFatGrams},
        {"transFat", &LabelAmounts::transFat, "trans_fat_g", nullptr},
        {"sodium", &LabelAmounts::sodium, {}, &IngredientRecord::SodiumMg},
        {"carbohydrate", &LabelAmounts::carbohydrate, {}, &IngredientRecord::CarbGrams},
        {"fiber", &LabelAmounts::fiber, {}, &IngredientRecord::FiberGrams},
        {"sugars", &LabelAmounts::sugars, "sugars_g", nullptr},
        {"addedSugars", &LabelAmounts::addedSugars, "added_sugars_g", nullptr},
        {"protein", &LabelAmounts::protein, {}, &IngredientRecord::ProteinGrams},
        {"vitaminD", &LabelAmounts::vitaminD, "vitamin_d_mcg", nullptr},
        {"calcium", &LabelAmounts::calcium, "calcium_mg", nullptr},
        {"iron", &LabelAmounts::iron, "iron_mg", nullptr},
        {"potassium", &LabelAmounts::potassium, "potassium_mg", nullptr},
    };
    LabelSums sums;
    // Line names lacking each figure, indexed like figures.
    std::vector<std::vector<std::string>> lacking(std::size(figures));
    double enteredCalories = 0;
    for (const LabelLine& line : lines) {
        if (line.record == nullptr) continue;
        const IngredientRecord& record = *line.record;
        const ResolvedMeasure m = ResolveMeasure(record, line.measure);
        if (!m.usable() || !std::isfinite(servings) || !(servings > 0) || !std::isfinite(line.quantity)) continue;
        // The part of the record's stored amounts that one serving holds. For example, quantity 2
        // of a measure with amount 1 and factor 0.5, over 4 servings, gives a share of 0.25.
        const double share = static_cast<double>(line.quantity) / m.amount * m.factor / servings;
        // A figure's optional gets its first value at the first line that knows it. Lines that
        // lack it never make it known.
        const auto add = [&](std::optional<double>& into, double value) { into = into.value_or(0) + value * share; };
        for (std::size_t f = 0; f < std::size(figures); ++f) {
            const Figure& figure = figures[f];
            std::optional<double> value;
            if (figure.field != nullptr) {
                value = UsableValue(record.*figure.field);
            } else if (line.kept != nullptr) {
                const MoreFigures& kept = line.kept->figures;
                // For an added sugar, its sugars count as added sugars even when it stores an
                // added_sugars_g key.
                if (figure.kept == "added_sugars_g" && line.kept->addedSugar && kept.count("sugars_g") > 0) {
                    value = kept.find("sugars_g")->second;  // an added sugar's sugars are added sugars
                } else if (const auto found = kept.find(figure.kept); found != kept.end()) {
                    value = found->second;
                }
            }
            if (value) {
                add(sums.serving.*figure.amount, *value);
            } else {
                // Collected for every line, but reported only if another line supplied the figure.
                lacking[f].push_back(line.name);
            }
        }
        // Cholesterol is always taken from the record and is never marked lacking.
        add(sums.serving.cholesterol, static_cast<double>(record.CholesterolMg));
        enteredCalories += UsableValue(record.Calories) * share;
    }
    for (std::size_t f = 0; f < std::size(figures); ++f) {
        // A figure that no line knows stays unknown rather than partial, so it is not listed as
        // lacking.
        if (!lacking[f].empty() && (sums.serving.*figures[f].amount).has_value()) {
            sums.lacking.emplace_back(figures[f].name, std::move(lacking[f]));
        }
    }
    const LabelAmounts& a = sums.serving;
    // Calories are given only when fat, carbohydrate or protein is known. For example, 10 g fat,
    // 30 g carbohydrate and 5 g protein work out to 90 + 120 + 20 = 230.
    if (a.fat || a.carbohydrate || a.protein) {
        // As the classic label counts them: worked out (9, 4, 4 a gram) or as entered.
        sums.serving.calories = calories == CaloriesMode::Entered
                                    ? enteredCalories
                                    : 9 * a.fat.value_or(0) + 4 * a.carbohydrate.value_or(0) + 4 * a.protein.value_or(0);
    }
    return sums;
}

// Returns no value unless both the line's measure and a gram measure of the record can be
// resolved, and the result is finite.
std::optional<double> LineGrams(const IngredientRecord& record, std::string_view measure, float quantity) {
    // The share of the record's values a line holds, and that of one gram: their
    // ratio is the line's grams.
    const ResolvedMeasure line = ResolveMeasure(record, measure);
    // A gram only where a stored measure really converts to it (no unit-for-unit
    // stand-in).
    ResolvedMeasure gram;
    // Measure1 is tried before Measure2. A measure is used only if its quantity is positive and it
    // converts to grams with a non-zero factor.
    if (UsableValue(record.Quantity1) > 0 && ConvertMeasure("g", record.Measure1) != 0.0f) {
        gram = {record.Quantity1, ConvertMeasure("g", record.Measure1)};
    } else if (UsableValue(record.Quantity2) > 0 && ConvertMeasure("g", record.Measure2) != 0.0f) {
        gram = {record.Quantity2, ConvertMeasure("g", record.Measure2)};
    }
    if (!line.usable() || !gram.usable() || !std::isfinite(quantity) || !(gram.factor > 0)) return std::nullopt;
    const double lineShare = static_cast<double>(quantity) / line.amount * line.factor;
    const double gramShare = 1.0 / gram.amount * gram.factor;
    if (!(gramShare > 0) || !std::isfinite(lineShare / gramShare)) return std::nullopt;
    // For example, a line share of 0.5 against a gram share of 0.01 gives 50 g.
    return lineShare / gramShare;
}

CurrentLabel WorkOutCurrentLabel(const std::vector<LabelLine>& lines, float servings, CaloriesMode calories,
                                 std::optional<double> cookedGrams) {
    CurrentLabel label;
    label.sums = SumLabelLines(lines, servings, calories);
    double grams = 0;
    for (const LabelLine& line : lines) {
        if (line.record == nullptr) continue;
        // A line whose grams cannot be found is named, and its absence keeps the per-serving
        // weight from being shown.
        if (const auto g = LineGrams(*line.record, line.measure, line.quantity)) {
            grams += *g;
        } else {
            label.withoutGrams.push_back(line.name);
        }
    }
    // A positive, finite cooked weight takes the place of the summed grams and clears the lines
    // without grams, since the whole dish was weighed.
    if (cookedGrams && *cookedGrams > 0 && std::isfinite(*cookedGrams)) {
        grams = *cookedGrams;
        label.withoutGrams.clear();
    }
    // Any missing weight, zero grams or bad servings leaves gramsPerServing and per100g empty; the
    // sums are still returned.
    if (!label.withoutGrams.empty() || !(grams > 0) || !std::isfinite(servings) || !(servings > 0)) return label;
    label.gramsPerServing = grams / servings;
    // For example, 250 g a serving gives a scale of 0.4, and 20 g of fat becomes 8 g per 100 g.
    const double scale = 100.0 / *label.gramsPerServing;
    LabelAmounts per100g = label.sums.serving;
    for (std::optional<double>* figure :
         {&per100g.calories, &per100g.fat, &per100g.saturatedFat, &per100g.transFat, &per100g.cholesterol,
          &per100g.sodium, &per100g.carbohydrate, &per100g.fiber, &per100g.sugars, &per100g.addedSugars,
          &per100g.protein, &per100g.vitaminD, &per100g.calcium, &per100g.iron, &per100g.potassium}) {
        // Unknown figures stay unknown instead of becoming 0.
        if (*figure) **figure *= scale;
    }
    label.per100g = per100g;
    return label;
}

std::vector<std::string> CurrentLabelNotes(const CurrentLabel& label, LabelKind kind) {
    // A figure's caption on each label; empty where that label does not show it.
    struct Caption {
        const char* figure;
        const char* us;
        const char* eu;
    };
    static const Caption kCaptions[] = {
        {"calories", "Calories", ""},          {"fat", "Total Fat", "Fat"},
        {"saturatedFat", "Saturated Fat", "Saturates"}, {"transFat", "Trans Fat", ""},
        {"cholesterol", "Cholesterol", ""},    {"sodium", "Sodium", "Salt"},
        {"carbohydrate", "Total Carbohydrate", "Carbohydrate"}, {"fiber", "Dietary Fiber", "Fibre"},
        {"sugars", "Total Sugars", "Sugars"},  {"addedSugars", "Added Sugars", ""},
        {"protein", "Protein", "Protein"},     {"vitaminD", "Vitamin D", ""},
        {"calcium", "Calcium", ""},            {"iron", "Iron", ""},
        {"potassium", "Potassium", ""},
    };
    // Names are joined with ", " and turned from Windows-1252 into UTF-8 for the note.
    const auto joined = [](const std::vector<std::string>& names) {
        std::string out;
        for (const std::string& n : names) out += (out.empty() ? "" : ", ") + Cp1252ToUtf8(n);
        return out;
    };
    std::vector<std::string> notes;
    for (const auto& [figure, lines] : label.sums.lacking) {
        const std::string& name = figure;
        const auto caption = std::find_if(std::begin(kCaptions), std::end(kCaptions),
                                          [&name](const Caption& c) { return name == c.figure; });
        // A lacking figure with no caption entry gets no note.
        if (caption == std::end(kCaptions)) continue;
        const char* shown = kind == LabelKind::Eu ? caption->eu : caption->us;
        // An EU label skips the figures it does not show, such as trans fat, so it gets no note
        // for them.
        if (*shown == '\0') continue;
        notes.push_back(std::string(kPartialMark) + " " + shown + ": the sum of the other lines; not known for " +
                        joined(lines));
    }
    // The weight note is added once, after all the partial-figure notes.
    if (!label.withoutGrams.empty()) {
        notes.push_back("No weight for " + joined(label.withoutGrams) +
                        ": the grams of a serving and per 100 g are not shown");
    }
    return notes;
}

// ---- US ----

std::string UsServingsLine(const std::string& servingsText) {
    // Only the exact text "1" takes the singular.
    return servingsText + (servingsText == "1" ? " serving" : " servings") + " per recipe";
}

std::string UsServingSize(const std::string& servingText, const std::optional<double>& grams) {
    std::string size = servingText.empty() ? "1 serving" : servingText;
    // The grams are rounded to whole grams; missing or non-positive grams add no weight to the
    // serving size.
    if (grams && *grams > 0) size += " (" + Number(Nearest(*grams, 1), 0) + "g)";
    return size;
}

int UsCalories(double kcal) {
    // Under 5, and NaN, gives 0. For example, 47 rounds to the nearest 5 as 45, and 53 rounds to
    // the nearest 10 as 50.
    if (!(kcal >= 5)) return 0;
    return static_cast<int>(kcal <= 50 ? Nearest(kcal, 5) : Nearest(kcal, 10));
}

std::string UsFat(double grams) {
    if (!(grams >= 0.5)) return "0g";
    // Under 5 g it rounds to halves: 3.2 becomes "3g" after the trailing zero is stripped, and 4.8
    // becomes "5g".
    return Number(grams < 5 ? Nearest(grams, 0.5) : Nearest(grams, 1), 1) + "g";
}

std::string UsCholesterol(double mg) {
    if (!(mg >= 2)) return "0mg";
    // From 2 up to 5 mg the label says "less than 5mg" rather than a number.
    if (mg <= 5) return "less than 5mg";
    return Number(Nearest(mg, 5), 0) + "mg";
}

std::string UsSodium(double mg) {
    if (!(mg >= 5)) return "0mg";
    // Steps of 5 up to 140 mg and steps of 10 above; under 5 mg is "0mg".
    return Number(mg <= 140 ? Nearest(mg, 5) : Nearest(mg, 10), 0) + "mg";
}

std::string UsGrams(double grams) {
    if (!(grams >= 0.5)) return "0g";
    // From 0.5 up to but not including 1 g reads "less than 1g".
    if (grams < 1) return "less than 1g";
    return Number(Nearest(grams, 1), 0) + "g";
}

int UsPercent(double amount, double dailyValue) {
    // An amount that is not positive, or no daily value, gives 0% instead of dividing.
    if (!(amount > 0) || !(dailyValue > 0)) return 0;
    return static_cast<int>(Nearest(amount / dailyValue * 100, 1));
}

namespace {

// Below 2% of the daily value the amount reads as zero and the percent is left at its default.
// Above that, the percent rounds to steps of 2 up to 10%, 5 up to 50%, and 10 beyond; for example
// 7% becomes 8%.
UsMicro Micro(double amount, double dailyValue, double step, int decimals, const char* unit) {
    UsMicro micro;
    const double percent = amount > 0 ? amount / dailyValue * 100 : 0;
    if (!(percent >= 2)) {
        micro.amount = std::string("0") + unit;
        return micro;
    }
    micro.amount = Number(Nearest(amount, step), decimals) + unit;
    micro.percent = static_cast<int>(percent <= 10 ? Nearest(percent, 2) : percent <= 50 ? Nearest(percent, 5)
                                                                                          : Nearest(percent, 10));
    return micro;
}

}  // namespace

UsMicro UsVitaminD(double mcg) { return Micro(mcg, us_daily::kVitaminD, 0.1, 1, "mcg"); }
UsMicro UsCalcium(double mg) { return Micro(mg, us_daily::kCalcium, 10, 0, "mg"); }
UsMicro UsIron(double mg) { return Micro(mg, us_daily::kIron, 0.1, 1, "mg"); }
UsMicro UsPotassium(double mg) { return Micro(mg, us_daily::kPotassium, 10, 0, "mg"); }

std::vector<LabelRow> UsLabelRows(const LabelAmounts& a, const PartialFigures& partial) {
    std::vector<LabelRow> rows;
    const auto add = [&](const char* caption, const char* figure, const std::optional<double>& amount,
                         std::string (*text)(double), double dailyValue, int indent, bool bold) {
        // Starts as an unknown row, with a dash, no percent and a flag set when the amount is
        // empty; a daily value of 0 means the row shows no percent.
        LabelRow row{caption, kDash, "", indent, bold, !amount.has_value(), Listed(partial, figure)};
        if (amount) {
            row.amount = text(*amount);
            if (dailyValue > 0) row.percent = std::to_string(UsPercent(*amount, dailyValue)) + "%";
        }
        rows.push_back(std::move(row));
    };
    {
        LabelRow calories{"Calories", kDash, "", 0, true, !a.calories.has_value(), Listed(partial, "calories")};
        if (a.calories) calories.amount = std::to_string(UsCalories(*a.calories));
        rows.push_back(std::move(calories));
    }
    add("Total Fat", "fat", a.fat, &UsFat, us_daily::kFat, 0, true);
    add("Saturated Fat", "saturatedFat", a.saturatedFat, &UsFat, us_daily::kSaturatedFat, 1, false);
    add("Trans Fat", "transFat", a.transFat, &UsFat, 0, 1, false);
    add("Cholesterol", "cholesterol", a.cholesterol, &UsCholesterol, us_daily::kCholesterol, 0, true);
    add("Sodium", "sodium", a.sodium, &UsSodium, us_daily::kSodium, 0, true);
    add("Total Carbohydrate", "carbohydrate", a.carbohydrate, &UsGrams, us_daily::kCarbohydrate, 0, true);
    add("Dietary Fiber", "fiber", a.fiber, &UsGrams, us_daily::kFiber, 1, false);
    add("Total Sugars", "sugars", a.sugars, &UsGrams, 0, 1, false);
    {
        // Added sugars carry their amount inside the caption, indented under Total Sugars, and
        // leave the amount column empty.
        LabelRow added{"Includes " + std::string(kDash) + " Added Sugars", "", "", 2, false,
                       !a.addedSugars.has_value(), Listed(partial, "addedSugars")};
        if (a.addedSugars) {
            added.caption = "Includes " + UsGrams(*a.addedSugars) + " Added Sugars";
            added.percent = std::to_string(UsPercent(*a.addedSugars, us_daily::kAddedSugars)) + "%";
        }
        rows.push_back(std::move(added));
    }
    add("Protein", "protein", a.protein, &UsGrams, 0, 0, true);
    const auto micro = [&](const char* caption, const char* figure, const std::optional<double>& amount,
                           UsMicro (*round)(double)) {
        LabelRow row{caption, kDash, "", 0, false, !amount.has_value(), Listed(partial, figure)};
        if (amount) {
            const UsMicro m = round(*amount);
            row.amount = m.amount;
            row.percent = std::to_string(m.percent) + "%";
        }
        rows.push_back(std::move(row));
    };
    micro("Vitamin D", "vitaminD", a.vitaminD, &UsVitaminD);
    micro("Calcium", "calcium", a.calcium, &UsCalcium);
    micro("Iron", "iron", a.iron, &UsIron);
    micro("Potassium", "potassium", a.potassium, &UsPotassium);
    return rows;
}

// ---- EU ----

double EuAvailableCarbohydrate(double totalCarbohydrate, double fibre) {
    // Fibre is taken out of total carbohydrate, never going below 0.
    return std::max(0.0, totalCarbohydrate - fibre);
}
double EuEnergyKj(double fat, double availableCarbohydrate, double protein, double fibre) {
    // For example, 10 g fat, 25 g available carbohydrate, 8 g protein and 5 g fibre give 370 + 425
    // + 136 + 40 = 971 kJ.
    return 37 * fat + 17 * availableCarbohydrate + 17 * protein + 8 * fibre;
}
double EuEnergyKcal(double fat, double availableCarbohydrate, double protein, double fibre) {
    // The same example gives 90 + 100 + 32 + 10 = 232 kcal.
    return 9 * fat + 4 * availableCarbohydrate + 4 * protein + 2 * fibre;
}
// For example, 400 mg of sodium becomes 1.0 g of salt.
double EuSalt(double sodiumMg) { return sodiumMg * 2.5 / 1000; }

std::optional<EuEnergyAmount> EuEnergyOf(const LabelAmounts& a) {
    // With no fat, carbohydrate or protein known there is no energy. Otherwise each unknown part
    // counts as 0.
    if (!a.fat && !a.carbohydrate && !a.protein) return std::nullopt;
    const double fibre = a.fiber.value_or(0);
    const double available = EuAvailableCarbohydrate(a.carbohydrate.value_or(0), fibre);
    return EuEnergyAmount{EuEnergyKj(a.fat.value_or(0), available, a.protein.value_or(0), fibre),
                          EuEnergyKcal(a.fat.value_or(0), available, a.protein.value_or(0), fibre)};
}

std::string EuEnergy(double kj, double kcal) {
    return Number(Nearest(kj, 1), 0) + " kJ / " + Number(Nearest(kcal, 1), 0) + " kcal";
}

std::string EuGrams(double grams) {
    if (grams >= 10) return Number(Nearest(grams, 1), 0) + " g";
    // Exactly 0.5 g falls through to "<0.5 g"; for example 3.46 g becomes "3.5 g".
    if (grams > 0.5) return Number(Nearest(grams, 0.1), 1) + " g";
    return "<0.5 g";
}

std::string EuSaturates(double grams) {
    if (grams >= 10) return Number(Nearest(grams, 1), 0) + " g";
    if (grams > 0.1) return Number(Nearest(grams, 0.1), 1) + " g";
    return "<0.1 g";
}

std::string EuSaltText(double grams) {
    if (grams >= 1) return Number(Nearest(grams, 0.1), 1) + " g";
    // Between 0.0125 and 1 g salt is given to two decimals; for example 0.347 g becomes "0.35 g".
    if (grams > 0.0125) return Number(Nearest(grams, 0.01), 2) + " g";
    return "<0.01 g";
}

std::vector<EuRow> EuLabelRows(const std::optional<LabelAmounts>& per100g, const LabelAmounts& portion,
                               const PartialFigures& partial) {
    // The figures of a column as the panel declares them (available carbohydrate,
    // energy and salt worked out); nothing where unknown.
    struct Column {
        std::optional<double> kj, kcal, fat, saturates, carbohydrate, sugars, fibre, protein, salt;
    };
    // The same conversion serves both columns, so per portion and per 100 g always agree in how
    // they are worked out.
    const auto column = [](const LabelAmounts& a) {
        Column c;
        c.fat = a.fat;
        c.saturates = a.saturatedFat;
        c.sugars = a.sugars;
        c.fibre = a.fiber;
        c.protein = a.protein;
        if (a.carbohydrate) c.carbohydrate = EuAvailableCarbohydrate(*a.carbohydrate, a.fiber.value_or(0));
        if (a.sodium) c.salt = EuSalt(*a.sodium);
        if (const auto energy = EuEnergyOf(a)) {
            c.kj = energy->kj;
            c.kcal = energy->kcal;
        }
        return c;
    };
    const Column portionColumn = column(portion);
    const std::optional<Column> hundred = per100g ? std::optional<Column>(column(*per100g)) : std::nullopt;
    std::vector<EuRow> rows;
    const auto add = [&](const char* caption, std::optional<double> Column::*figure, std::string (*text)(double),
                         double reference, int indent, bool partialFigure) {
        EuRow row{caption, "", kDash, "", indent, !(portionColumn.*figure).has_value(), partialFigure};
        // With no per-100 g column the cell stays empty; with one, an unknown figure there shows a
        // dash.
        if (hundred) row.per100g = (*hundred.*figure) ? text(*(*hundred.*figure)) : kDash;
        if (portionColumn.*figure) {
            row.perPortion = text(*(portionColumn.*figure));
            // A reference of 0, as for fibre, leaves the percent empty.
            if (reference > 0) row.percent = Number(Nearest(*(portionColumn.*figure) / reference * 100, 1), 0) + "%";
        }
        rows.push_back(std::move(row));
    };
    {
        // Energy is partial when any figure it is worked from is partial. kJ and kcal are always
        // set together, so testing kj also guards kcal.
        EuRow energy{"Energy", "", kDash, "", 0, !portionColumn.kj.has_value(),
                     Listed(partial, "fat") || Listed(partial, "carbohydrate") || Listed(partial, "protein") ||
                         Listed(partial, "fiber")};
        if (hundred) energy.per100g = hundred->kj ? EuEnergy(*hundred->kj, *hundred->kcal) : std::string(kDash);
        if (portionColumn.kj) {
            energy.perPortion = EuEnergy(*portionColumn.kj, *portionColumn.kcal);
            energy.percent = Number(Nearest(*portionColumn.kcal / eu_reference::kEnergyKcal * 100, 1), 0) + "%";
        }
        rows.push_back(std::move(energy));
    }
    add("Fat", &Column::fat, &EuGrams, eu_reference::kFat, 0, Listed(partial, "fat"));
    add("of which saturates", &Column::saturates, &EuSaturates, eu_reference::kSaturates, 1,
        Listed(partial, "saturatedFat"));
    // Available carbohydrate depends on fibre too, so a partial fibre marks the carbohydrate row
    // as well.
    add("Carbohydrate", &Column::carbohydrate, &EuGrams, eu_reference::kCarbohydrate, 0,
        Listed(partial, "carbohydrate") || Listed(partial, "fiber"));
    add("of which sugars", &Column::sugars, &EuGrams, eu_reference::kSugars, 1, Listed(partial, "sugars"));
    add("Fibre", &Column::fibre, &EuGrams, 0, 0, Listed(partial, "fiber"));
    add("Protein", &Column::protein, &EuGrams, eu_reference::kProtein, 0, Listed(partial, "protein"));
    add("Salt", &Column::salt, &EuSaltText, eu_reference::kSalt, 0, Listed(partial, "sodium"));
    return rows;
}

}  // namespace quillamet

/*
 * Turns labels, recipes, food tables and read ingredient lines into the command line's text and
 * JSON. Stored strings are CP1252 and pass through Utf8 before output, and JSON uses ordered_json
 * so keys appear in the order they are set. Text labels line up in space-padded columns:
 * FactsBlock and Row for the older panel, and Columned, which counts UTF-8 characters rather than
 * bytes, for the US and EU current labels. The food-table outputs share StoredFoods, which names
 * each food, turns it into a record and runs the calorie check.
 */
#include "cli/facts_output.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "nutrition/ingredient_wizard.h"
#include "nutrition/numbers.h"
#include "store/text.h"

namespace quillamet::cli {

namespace {

using Json = nlohmann::ordered_json;

std::string Utf8(std::string_view cp1252) { return Cp1252ToUtf8(cp1252); }

// Longer text is returned whole, not cut, so a long caption pushes the following columns right;
// "Sodium" at width 20 gains 14 spaces.
std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string RightAligned(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// One row of the label: caption, amount, percent of daily value.
std::string Row(std::string_view caption, const std::string& amount, const std::string& percent) {
    // The caption takes 20 columns, the amount is right-aligned in 9, and the percent in 7 when
    // given. ("Total Fat", "10g", "15%") gives the caption plus 11 spaces, then 6 spaces + "10g",
    // then 4 spaces + "15%". Rows without a percent, like Calories, end after the amount.
    std::string row = Padded(std::string(caption), 20) + RightAligned(amount, 9);
    if (!percent.empty()) row += RightAligned(percent, 7);
    return row + "\n";
}

// An ingredient shows its measure lines under "Serving Size", the second indented 14 spaces to
// line up under the first's text; a recipe shows one "Per Serving" line.
std::string FactsBlock(const PanelTexts& panel, bool ingredient) {
    const FactsTexts& v = panel.values;
    std::string out;
    out += "Nutrition Facts\n";
    if (ingredient) {
        out += "Serving Size  " + Utf8(panel.lbl1M) + "\n";
        if (!panel.lbl2M.empty()) out += "              " + Utf8(panel.lbl2M) + "\n";
    } else {
        out += "Per Serving   " + Utf8(panel.lbl1M) + "\n";
    }
    out += "Amount Per Serving\n";
    out += Row("Calories", v.lblCals, "");
    out += Row("Calories from Fat", v.lblFCals, "");
    out += Padded("", 22) + "% Daily Value *\n";
    out += Row("Total Fat", v.lblFg, v.lblFP);
    out += Row("  Saturated Fat", v.lblSFg, v.lblSFP);
    out += Row("Cholesterol", v.lblCg, v.lblCP);
    out += Row("Sodium", v.lblSg, v.lblSP);
    out += Row("Total Carbohydrate", v.lblTCg, v.lblTCP);
    out += Row("  Dietary Fiber", v.lblTFg, v.lblTFP);
    out += Row("Protein", v.lblPg, v.lblPP);
    out += "* Percent Daily Values based on a 2,000 calorie diet.  Your daily values may differ.\n";
    const AdditionalInfo& a = panel.additional;
    // The section appears only when fat, carbohydrate or protein has text; then all three lines
    // print, even blank ones, and the calories line only when it has text.
    if (!a.fat.empty() || !a.carbohydrate.empty() || !a.protein.empty()) {
        out += "\nAdditional Information:\n";
        for (const std::string* line : {&a.fat, &a.carbohydrate, &a.protein}) out += Utf8(*line) + "\n";
        if (!a.calories.empty()) out += Utf8(a.calories) + "\n";
    }
    return out;
}

// A whole number prints as one ("219", not "219.0").
Json Number(const std::optional<double>& value) {
    if (!value) return Json(nullptr);
    // The magnitude bound keeps the cast inside int64 range and where doubles still hold whole
    // numbers exactly: 219.0 prints as 219, while 2.5 and 1e16 stay doubles. An empty optional
    // gives JSON null.
    if (std::floor(*value) == *value && std::abs(*value) < 1e15) return Json(static_cast<std::int64_t>(*value));
    return Json(*value);
}

// The label as scripts read it: figures as numbers under the food table's keys, the
// label's own texts under "label".
Json PanelJson(const std::string& name, const PanelTexts& panel, const std::string& servingsText,
               std::optional<double> servings) {
    // The figures are read back from the panel's texts by FiguresOfLabel rather than taken from a
    // record.
    const LabelFigures f = FiguresOfLabel(panel);
    Json j;
    j["name"] = Utf8(name);
    j["servings_text"] = Utf8(servingsText);
    j["servings"] = Number(servings);
    j["calories"] = Number(f.calories);
    j["calories_from_fat"] = Number(f.caloriesFromFat);
    j["fat_g"] = Number(f.fatG);
    j["sat_fat_g"] = Number(f.satFatG);
    j["cholesterol_mg"] = Number(f.cholesterolMg);
    j["sodium_mg"] = Number(f.sodiumMg);
    j["carbohydrate_g"] = Number(f.carbohydrateG);
    j["fiber_g"] = Number(f.fiberG);
    j["protein_g"] = Number(f.proteinG);
    j["fat_dv"] = Number(f.fatDv);
    j["sat_fat_dv"] = Number(f.satFatDv);
    j["cholesterol_dv"] = Number(f.cholesterolDv);
    j["sodium_dv"] = Number(f.sodiumDv);
    j["carbohydrate_dv"] = Number(f.carbohydrateDv);
    j["fiber_dv"] = Number(f.fiberDv);
    j["fat_share"] = Number(f.fatShare);
    j["carbohydrate_share"] = Number(f.carbohydrateShare);
    j["protein_share"] = Number(f.proteinShare);
    Json label;
    label["lblName"] = Utf8(panel.lblName);
    label["lbl1M"] = Utf8(panel.lbl1M);
    label["lbl2M"] = Utf8(panel.lbl2M);
    // Each FactsTexts field is written under its control name through its member pointer, so every
    // entry Fields() lists appears here.
    for (const auto& [control, member] : FactsTexts::Fields()) label[std::string(control)] = Utf8(panel.values.*member);
    // "additional" always holds the fat, carbohydrate and protein lines, even when empty, plus the
    // calories line only when it has text.
    label["additional"] = Json::array(
        {Utf8(panel.additional.fat), Utf8(panel.additional.carbohydrate), Utf8(panel.additional.protein)});
    if (!panel.additional.calories.empty()) label["additional"].push_back(Utf8(panel.additional.calories));
    j["label"] = std::move(label);
    return j;
}

}  // namespace

// Only a CR directly before an LF is dropped: "a\r\nb\r" becomes "a\nb\r".
std::string TerminalLines(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

// Prints the name, the per-serving line, a blank line and each shown ingredient line indented two
// spaces, then the facts block. Directions follow only when there are some, with CRLF turned into
// LF.
std::string RecipeLabelText(const std::string& name, const StoredRecipeView& view) {
    std::string out = Utf8(name) + "\n" + Utf8(view.panel.lbl1M) + "\n\n";
    for (const auto& line : view.shownLines) out += "  " + Utf8(line) + "\n";
    out += "\n" + FactsBlock(view.panel, /*ingredient=*/false);
    if (!view.directions.empty()) out += "\nDirections:\n" + TerminalLines(Utf8(view.directions)) + "\n";
    return out;
}

std::string IngredientLabelText(const PanelTexts& panel) {
    return Utf8(panel.lblName) + "\n\n" + FactsBlock(panel, /*ingredient=*/true);
}

std::string RecipeJson(const std::string& name, const StoredRecipeView& view) {
    // servings goes out as a number and servingsText as the recipe's own text; "error" is set only
    // when the view carries a failure.
    Json j = PanelJson(name, view.panel, view.servingsText, static_cast<double>(view.servings));
    Json lines = Json::array();
    for (const auto& line : view.shownLines) lines.push_back(Utf8(line));
    j["lines"] = std::move(lines);
    j["directions"] = TerminalLines(Utf8(view.directions));
    if (view.failure) j["error"] = Utf8(view.failure->message);
    return j.dump(2) + "\n";
}

namespace {

// A figure's key in the JSON.
std::string JsonKeyOf(const std::string& figure) {
    static const std::pair<const char*, const char*> kKeys[] = {
        {"fat", "fat_g"},
        {"saturatedFat", "sat_fat_g"},
        {"transFat", "trans_fat_g"},
        {"sodium", "sodium_mg"},
        {"carbohydrate", "carbohydrate_g"},
        {"fiber", "fiber_g"},
        {"sugars", "sugars_g"},
        {"addedSugars", "added_sugars_g"},
        {"protein", "protein_g"},
        {"vitaminD", "vitamin_d_mcg"},
        {"calcium", "calcium_mg"},
        {"iron", "iron_mg"},
        {"potassium", "potassium_mg"},
    };
    for (const auto& [name, key] : kKeys) {
        if (figure == name) return key;
    }
    // A figure name not in the table comes back unchanged as its own key.
    return figure;
}

// The notes under a label: the figures some lines lack, and the lines without grams.
std::string LackingNotes(const CurrentLabel& label, LabelKind kind) {
    std::string out;
    for (const std::string& note : CurrentLabelNotes(label, kind)) out += note + "\n";
    return out;
}

// Padded to a width in characters (a dash or a dagger is one).
std::string Columned(std::string text, std::size_t width) {
    std::size_t shown = 0;
    for (const unsigned char c : text) shown += (c & 0xC0) != 0x80 ? 1 : 0;
    if (shown < width) text.append(width - shown, ' ');
    return text;
}

}  // namespace

std::string CurrentLabelText(const std::string& name, const CurrentLabelPage& page) {
    const CurrentLabel& label = page.label;
    const LabelKind kind = page.kind;
    const std::string& servingsText = page.servingsText;
    const std::string servingSize = Utf8(page.servingSize);
    std::string out = Utf8(name) + "\n\n";
    // partial names the figures that only some lines give; rows for them get a dagger, and the
    // notes at the end list what is lacking.
    const std::vector<std::string> partial = label.sums.partial();
    // Any kind other than Us gets the EU layout.
    if (kind == LabelKind::Us) {
        out += "Nutrition Facts\n" + UsServingsLine(Utf8(servingsText)) + "\n";
        out += Columned("Serving size", 20) + UsServingSize(servingSize, label.gramsPerServing) + "\n";
        for (const LabelRow& row : UsLabelRows(label.sums.serving, partial)) {
            const std::string mark = row.partial ? " \u2020" : "";
            // Calories stands on its own row with no percent, followed by the "% Daily Value*"
            // heading after 36 spaces.
            if (row.caption == "Calories") {
                out += Columned("Calories", 20) + row.amount + mark + "\n" + Columned("", 36) + "% Daily Value*\n";
                continue;
            }
            // Other rows indent two spaces per level and pad caption, amount and mark to 44
            // characters before the percent.
            const std::string left = std::string(static_cast<std::size_t>(row.indent) * 2, ' ') + row.caption +
                                     (row.amount.empty() ? "" : " " + row.amount) + mark;
            out += Columned(left, 44) + row.percent + "\n";
        }
        out += std::string("* ") + kUsFootnote + "\n";
    } else {
        out += Columned("Nutrition declaration", 24) + Columned("per 100 g", 22) + Columned("per portion", 22) +
               "RI* per portion\n";
        for (const EuRow& row : EuLabelRows(label.per100g, label.sums.serving, partial)) {
            const std::string mark = row.partial ? " \u2020" : "";
            out += Columned(std::string(static_cast<std::size_t>(row.indent) * 2, ' ') + row.caption, 24) +
                   Columned(row.per100g, 22) + Columned(row.perPortion + mark, 22) + row.percent + "\n";
        }
        // The portion line shows when either the grams per serving or the serving-size text is
        // known.
        if (label.gramsPerServing || !servingSize.empty()) {
            out += "Portion: " + UsServingSize(servingSize, label.gramsPerServing) + "\n";
        }
        out += std::string("* ") + kEuReferenceLine + "\n";
    }
    return out + LackingNotes(label, kind);
}

std::string RecipeJson(const std::string& name, const StoredRecipeView& view, const CurrentLabel& label) {
    // The two-argument output is parsed back and extended, so this output carries every key that
    // one sets.
    Json j = Json::parse(RecipeJson(name, view));
    // Today's figures, unrounded; null where no line gives one.
    const auto figures = [](const LabelAmounts& a) {
        const auto value = [](const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); };
        Json f;
        f["sugars_g"] = value(a.sugars);
        f["added_sugars_g"] = value(a.addedSugars);
        f["trans_fat_g"] = value(a.transFat);
        f["vitamin_d_mcg"] = value(a.vitaminD);
        f["calcium_mg"] = value(a.calcium);
        f["iron_mg"] = value(a.iron);
        f["potassium_mg"] = value(a.potassium);
        const auto energy = EuEnergyOf(a);
        f["energy_kj"] = energy ? Json(energy->kj) : Json(nullptr);
        // Salt is derived from sodium by EuSalt; no sodium gives null.
        f["salt_g"] = a.sodium ? Json(EuSalt(*a.sodium)) : Json(nullptr);
        return f;
    };
    const Json serving = figures(label.sums.serving);
    // The serving's figures are copied to the top level one key at a time, beside the older
    // label's keys.
    for (auto it = serving.begin(); it != serving.end(); ++it) j[it.key()] = *it;
    j["grams_per_serving"] = label.gramsPerServing ? Json(*label.gramsPerServing) : Json(nullptr);
    j["per_100g"] = label.per100g ? figures(*label.per100g) : Json(nullptr);
    Json unknown = Json::object();
    // "unknown" maps each lacking figure's JSON key to the names of the lines that lack it.
    for (const auto& [figure, lines] : label.sums.lacking) {
        Json names = Json::array();
        for (const std::string& line : lines) names.push_back(Utf8(line));
        unknown[JsonKeyOf(figure)] = names;
    }
    j["unknown"] = unknown;
    return j.dump(2) + "\n";
}

std::string IngredientJson(const std::string& name, const PanelTexts& panel,
                           const std::vector<HouseholdWeight>& weights) {
    // One serving of an ingredient is its first measure ("1 cup").
    Json j = PanelJson(name, panel, panel.lbl1M, 1.0);
    Json list = Json::array();
    for (const HouseholdWeight& w : weights) {
        std::ostringstream unit;
        unit << w.amount << ' ' << Cp1252ToUtf8(w.description);
        // Each weight becomes a "unit" text of amount, a space and description, with its grams
        // beside it, e.g. amount 1 and "cup" give "1 cup".
        list.push_back({{"unit", unit.str()}, {"grams", w.grams}});
    }
    j["weights"] = list;
    return j.dump(2) + "\n";
}

std::string NamesJson(const std::vector<std::string>& names) {
    Json list = Json::array();
    for (const std::string& name : names) list.push_back(Utf8(name));
    return list.dump(2) + "\n";
}

namespace {

// A food as stored, with what the table leaves empty and the calorie check.
struct StoredFood {
    // Points into the table's foods, so a StoredFood is good only while that table lives.
    const usda::Food* food;
    IngredientRecord record;
    // True when CheckFigures reports no problem with the record's figures.
    bool passes;
};

std::vector<StoredFood> StoredFoods(const usda::FoodTable& table) {
    const std::vector<usda::FoodName> names = usda::NameFoods(table);
    std::vector<StoredFood> foods;
    foods.reserve(table.foods.size());
    for (std::size_t i = 0; i < table.foods.size(); ++i) {
        // NameFoods gives one entry per food, by index; a food with a refusal is left out of both
        // food outputs.
        if (!names[i].refusal.empty()) continue;
        IngredientRecord record = usda::ToIngredientRecord(table.foods[i], names[i].name);
        const bool passes = CheckFigures(record).empty();
        foods.push_back({&table.foods[i], std::move(record), passes});
    }
    return foods;
}

// The figures of a record in the keys' order, as stored.
std::array<double, 8> Figures(const IngredientRecord& r) {
    // The order must follow usda::kFigures, since FoodsJson pairs the two by index; cholesterol is
    // converted to double.
    return {r.Calories, r.FatGrams, r.SatFatGrams, static_cast<double>(r.CholesterolMg),
            r.SodiumMg, r.CarbGrams, r.FiberGrams, r.ProteinGrams};
}

std::string Trim(std::string_view text) { return Utf8(TrimBlanks(text)); }

// A stored 32-bit figure as the number its text shows (0.1, not 0.100000001…).
double Stored(double value) { return std::stod(NumberText(static_cast<float>(value))); }

}  // namespace

std::string FoodsText(const usda::FoodTable& table) {
    std::string out = "ndb\tname\tmeasure1\tmeasure2";
    for (const usda::Figure f : usda::kFigures) out += "\t" + std::string(usda::FigureKey(f));
    out += "\tmissing\tcalorie_check\n";
    for (const StoredFood& f : StoredFoods(table)) {
        const IngredientRecord& r = f.record;
        out += Utf8(f.food->id) + "\t" + Trim(r.Name) + "\t" + NumberText(r.Quantity1) + " " + Trim(r.Measure1) + "\t";
        // A second measure appears only when its quantity is above zero; otherwise the column
        // shows "-".
        out += r.Quantity2 > 0 ? NumberText(r.Quantity2) + " " + Trim(r.Measure2) : std::string("-");
        // Each figure is cast to float before printing, matching the 32-bit value as stored.
        for (const double v : Figures(r)) out += "\t" + NumberText(static_cast<float>(v));
        std::string missing;
        for (const usda::Figure fig : usda::kFigures) {
            if (!f.food->missing.contains(fig)) continue;
            if (!missing.empty()) missing += ",";
            missing += usda::FigureKey(fig);
        }
        // missing lists the food's absent figures in kFigures order joined by commas, or "-" when
        // there are none.
        out += "\t" + (missing.empty() ? std::string("-") : missing) + "\t" + (f.passes ? "passes" : "fails") + "\n";
    }
    return out;
}

std::string FoodsJson(const usda::FoodTable& table) {
    Json list = Json::array();
    for (const StoredFood& f : StoredFoods(table)) {
        const IngredientRecord& r = f.record;
        Json j;
        j["ndb"] = Utf8(f.food->id);
        j["name"] = Trim(r.Name);
        // Amounts and figures go through Stored, so the JSON numbers follow the same NumberText as
        // FoodsText prints.
        j["measure1"] = Json{{"amount", Stored(r.Quantity1)}, {"unit", Trim(r.Measure1)}};
        // measure2 is null when there is no second quantity.
        j["measure2"] = r.Quantity2 > 0 ? Json{{"amount", Stored(r.Quantity2)}, {"unit", Trim(r.Measure2)}} : Json();
        const std::array<double, 8> figures = Figures(r);
        for (std::size_t i = 0; i < usda::kFigures.size(); ++i) {
            j[std::string(usda::FigureKey(usda::kFigures[i]))] = Stored(figures[i]);
        }
        Json missing = Json::array();
        for (const usda::Figure fig : usda::kFigures) {
            if (f.food->missing.contains(fig)) missing.push_back(std::string(usda::FigureKey(fig)));
        }
        j["missing"] = missing;
        j["calorie_check"] = f.passes;
        list.push_back(std::move(j));
    }
    return list.dump(2) + "\n";
}

namespace {

Json TextOrNull(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }

}  // namespace

std::string ReadLineJson(const ReadIngredientLine& line, const LinePlan& plan) {
    Json j;
    j["text"] = line.text;
    j["quantity"] = plan.step ? Json(plan.step->value) : Json(nullptr);
    // A line taken through the food's weights: the measure stored, and the grams.
    j["measure"] = TextOrNull(plan.grams > 0 ? plan.measure : line.measure);
    // The unit as written, where the line went through the food's weights.
    j["own_unit"] = TextOrNull(!line.ownUnit.empty() || plan.grams <= 0 ? line.ownUnit : line.measure);
    j["grams"] = plan.grams > 0 ? Json(plan.grams) : Json(nullptr);
    j["name"] = line.name;
    j["comment"] = TextOrNull(line.comment);
    j["ingredient"] = plan.ingredient.empty() ? Json(nullptr) : Json(Cp1252ToUtf8(plan.ingredient));
    j["state"] = std::string(LineStateText(plan.state));
    Json candidates = Json::array();
    for (const std::string& name : plan.candidates) candidates.push_back(Cp1252ToUtf8(name));
    j["candidates"] = candidates;
    // Printed on one line; invalid UTF-8 bytes are replaced with U+FFFD instead of making dump
    // throw.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string ReadLineText(const ReadIngredientLine& line, const LinePlan& plan) {
    std::string out = line.text + "\n";
    // An empty value prints no line at all.
    const auto field = [&out](const char* label, const std::string& value) {
        if (!value.empty()) out += std::string("  ") + label + ": " + value + "\n";
    };
    field("quantity", plan.step ? plan.step->text : std::string());
    field("measure", line.measure);
    field("own unit", line.ownUnit);
    field("name", line.name);
    field("comment", line.comment);
    field("ingredient", Cp1252ToUtf8(plan.ingredient));
    field("converted", plan.converted);
    out += "  state: " + std::string(LineStateText(plan.state));
    // The problem is shown in parentheses only while the line is not Ready.
    if (!plan.problem.empty() && plan.state != LineState::Ready) out += " (" + plan.problem + ")";
    out += "\n";
    for (const std::string& name : plan.candidates) out += "  candidate: " + Cp1252ToUtf8(name) + "\n";
    for (const std::string& doubt : line.doubts) out += "  not understood: " + doubt + "\n";
    return out;
}

}  // namespace quillamet::cli

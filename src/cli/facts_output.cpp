#include "cli/facts_output.h"

#include <nlohmann/json.hpp>

#include "store/text.h"

namespace quillamet::cli {

namespace {

using Json = nlohmann::ordered_json;

std::string Utf8(std::string_view cp1252) { return Cp1252ToUtf8(cp1252); }

std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string RightAligned(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// One row of the label: caption, amount, percent of daily value.
std::string Row(std::string_view caption, const std::string& amount, const std::string& percent) {
    std::string row = Padded(std::string(caption), 20) + RightAligned(amount, 9);
    if (!percent.empty()) row += RightAligned(percent, 7);
    return row + "\n";
}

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
    if (!a.fat.empty() || !a.carbohydrate.empty() || !a.protein.empty()) {
        out += "\nAdditional Information:\n";
        for (const std::string* line : {&a.fat, &a.carbohydrate, &a.protein}) out += Utf8(*line) + "\n";
    }
    return out;
}

Json PanelJson(const std::string& name, const PanelTexts& panel) {
    Json j;
    j["name"] = Utf8(name);
    j["lblName"] = Utf8(panel.lblName);
    j["lbl1M"] = Utf8(panel.lbl1M);
    j["lbl2M"] = Utf8(panel.lbl2M);
    for (const auto& [control, member] : FactsTexts::Fields()) j[std::string(control)] = Utf8(panel.values.*member);
    j["additional"] = Json::array(
        {Utf8(panel.additional.fat), Utf8(panel.additional.carbohydrate), Utf8(panel.additional.protein)});
    return j;
}

}  // namespace

std::string TerminalLines(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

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
    Json j = PanelJson(name, view.panel);
    Json lines = Json::array();
    for (const auto& line : view.shownLines) lines.push_back(Utf8(line));
    j["lines"] = std::move(lines);
    j["servings"] = Utf8(view.servingsText);
    j["directions"] = Utf8(view.directions);
    if (view.failure) j["error"] = Utf8(view.failure->message);
    return j.dump(2) + "\n";
}

std::string IngredientJson(const std::string& name, const PanelTexts& panel) {
    return PanelJson(name, panel).dump(2) + "\n";
}

}  // namespace quillamet::cli

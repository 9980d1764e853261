#include "text/line_planner.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "nutrition/measures.h"
#include "recipe/recipe_lines.h"
#include "store/recipe_format.h"
#include "store/text.h"
#include "text/recipe_parts.h"

namespace quillamet {

LinePlan PlanLine(const ReadIngredientLine& line, const std::optional<std::string>& ingredient,
                  const IngredientTable& table) {
    LinePlan plan;
    // Nothing of the line as written goes into the recipe file, only the stored
    // ingredient's name, one of its measures and the quantity: a "¼" or a "☃" in the
    // text keeps no line from being ready; the stored parts are checked below.
    if (!line.quantity) {
        plan.state = LineState::QuantityNeeded;
        plan.problem = "no quantity";
    } else if (*line.quantity > kLargestStoredQuantity) {
        plan.state = LineState::QuantityTooLarge;
        plan.problem = "more than 1000 7/8";
    } else {
        plan.step = NearestStoredStep(*line.quantity);
        if (!plan.step) {
            plan.state = LineState::QuantityNeeded;
            plan.problem = "the quantity is 0";
        }
    }
    std::optional<IngredientRecord> record;
    if (ingredient) record = FindIngredient(table, *ingredient, /*ignoreCase=*/true);
    if (record) plan.ingredient = Trimmed(record->Name);
    if (plan.problem.empty() && !record) {
        plan.state = LineState::ChooseIngredient;
        plan.problem = "no stored ingredient chosen";
        return plan;
    }
    if (!record) return plan;
    if (const auto problem = CheckLineParts(plan.ingredient, {})) {
        plan.state = LineState::NotReady;
        plan.problem = "the ingredient's " + std::string(problem->part) + " holds a character the recipe file uses as a mark";
        return plan;
    }
    // The measure: one the ingredient offers, never converted by guess.
    const std::vector<std::string> offered = FillMeasureList(*record);
    auto offers = [&](std::string_view measure) -> std::optional<std::string> {
        for (const std::string& m : offered) {
            if (EqualIgnoringCase(m, measure)) return m;
        }
        return std::nullopt;
    };
    std::optional<std::string> measure;
    if (!line.measure.empty()) {
        measure = offers(line.measure);
    } else if (record->IsUnique == -1) {
        // Its own unit ("egg", "clove"): the line's own word, singular or plural, or none.
        const std::string own = Trimmed(record->Measure1);
        const std::string unit = Utf8ToCp1252(line.ownUnit).value_or(std::string());
        const bool same = unit.empty() || EqualIgnoringCase(unit, own) || EqualIgnoringCase(unit, own + "s") ||
                          EqualIgnoringCase(unit, own + "es") ||
                          (unit.size() > 1 && EqualIgnoringCase(unit.substr(0, unit.size() - 1), own));
        if (same) measure = own;
    }
    if (!measure) {
        if (plan.problem.empty()) {
            plan.state = LineState::MeasureNotPossible;
            const std::string wanted = line.measure.empty() ? line.ownUnit : line.measure;
            plan.problem = wanted.empty() ? "no measure" : "\"" + wanted + "\" is not a measure of this ingredient";
        }
        return plan;
    }
    if (plan.problem.empty() && CheckLineParts({}, *measure)) {
        plan.state = LineState::NotReady;
        plan.problem = "the ingredient's unit holds a character the recipe file uses as a mark";
        return plan;
    }
    plan.measure = *measure;
    if (plan.problem.empty()) plan.state = LineState::Ready;
    return plan;
}

IngredientLineTexts LineTexts(const LinePlan& plan) {
    if (plan.state != LineState::Ready || !plan.step) return {};
    return LineTextsOf(plan.ingredient, plan.step->text, plan.step->fractions, plan.measure);
}

std::string MatchHints(const ReadIngredientLine& line) {
    std::string hints = line.comment;
    for (const std::string_view tin : {"can", "cans", "cn", "tin", "tins"}) {
        if (line.package == tin) hints += " canned";
    }
    return hints;
}

LinePlan PlanLine(const ReadIngredientLine& line, const IngredientMatch& match, const IngredientTable& table) {
    LinePlan plan = PlanLine(line, match.best, table);
    if (plan.state == LineState::Ready && !match.decided) {
        plan.state = LineState::CheckFood;
        plan.problem = "more than one stored food may be meant";
        plan.candidates = match.candidates;
    }
    return plan;
}

LinePlan PlanLine(const ReadIngredientLine& line, const LineFood& food, const IngredientTable& table) {
    LinePlan plan = PlanLine(line, food.match, table);
    if (plan.state == LineState::ChooseIngredient && food.bundled) {
        plan.problem = TakeFoodProblem(food.bundledName);
        plan.candidates = food.match.candidates;
    }
    return plan;
}

std::vector<LinePlan> PlanLines(const TextRecipe& recipe, const FoodFinder& finder, const IngredientTable& table) {
    std::vector<LinePlan> plans(recipe.lines.size());
    for (std::size_t i = 0; i < recipe.lines.size(); ++i) {
        const TextRecipeLine& line = recipe.lines[i];
        if (!line.heading) plans[i] = PlanLine(line.read, finder.Find(line.read), table);
    }
    return plans;
}

TakenRecipe TakenAsRead(const TextRecipe& recipe, const std::vector<LinePlan>& plans) {
    TakenRecipe taken;
    taken.name = StoredTitle(recipe.title).value_or(std::string());
    taken.servingsPosition = ServingsPositionFor(recipe);
    taken.directions = StoredDirectionsText(recipe.directions).value_or(std::string());
    taken.lines = TakenLines(recipe, plans);
    return taken;
}

std::vector<TakenRecipe::Line> TakenLines(const TextRecipe& recipe, const std::vector<LinePlan>& plans) {
    std::vector<TakenRecipe::Line> taken;
    for (std::size_t i = 0; i < recipe.lines.size() && i < plans.size(); ++i) {
        const TextRecipeLine& line = recipe.lines[i];
        if (line.heading) {
            if (auto heading = StoredHeading(line.text)) taken.push_back({true, std::move(*heading), {}});
        } else if (plans[i].state == LineState::Ready) {
            taken.push_back({false, {}, plans[i]});
        }
    }
    return taken;
}

}  // namespace quillamet

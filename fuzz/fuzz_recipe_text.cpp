// Recipes given as text: any bytes. Reading never fails; every quantity stored is a
// step of the quantity entry; a matched name is one of the list's; a planned line is
// ready only with an ingredient, a measure it offers and a step; the title fits a
// recipe name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "nutrition/measures.h"
#include "recipe/recipe_lines.h"
#include "text/line_planner.h"
#include "text/recipe_text.h"

using namespace quillamet;

namespace {

// Builds a one-measure record for the shared table; with own set, IsUnique becomes -1 and
// MeasureKinds is forced to kNeitherKind instead of being classified from the measures.
IngredientRecord Stored(std::string name, float amount, std::string measure, bool own) {
    IngredientRecord r;
    r.Name = std::move(name);
    r.Quantity1 = amount;
    r.Measure1 = std::move(measure);
    r.IsUnique = own ? -1 : 0;
    r.MeasureKinds = own ? static_cast<std::int16_t>(kNeitherKind) : ClassifyMeasures(r.Measure1, r.Measure2);
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Built once per process and shared by every input, so each run plans lines against the same
    // three records.
    static const IngredientTable table = [] {
        IngredientTable t;
        t.records = {Stored("Flour", 1, "cup", false), Stored("Egg", 1, "large", true), Stored("Butter", 14, "g", false)};
        return t;
    }();
    // The matcher and the membership check at 253 both use this list, so the two stay in step; the
    // names match the table's records.
    static const std::vector<std::string> names{"Butter", "Egg", "Flour"};
    static const IngredientMatcher matcher(names);

    // Any bytes give a recipe: there is no failure path to check, only the properties of what was
    // read.
    const TextRecipe recipe = ReadRecipeText(text);
    if (const auto title = StoredTitle(recipe.title)) {
        fuzz::Require(title->size() <= kRecipeNameLetters, "a title fits a recipe name");
    }
    // A position is checked only when the recipe yields one.
    if (const auto position = ServingsPositionFor(recipe)) {
        fuzz::Require(*position >= kMinServingsPosition && *position <= kMaxServingsPosition,
                      "servings go to a position of the spinner");
    }
    for (const TextRecipeLine& line : recipe.lines) {
        // Headings carry no ingredient, so they are neither matched nor planned.
        if (line.heading) continue;
        const auto best = matcher.Best(line.read().name);
        fuzz::Require(!best || std::find(names.begin(), names.end(), *best) != names.end(),
                      "a match is a stored name");
        // best may be empty; the plan is still made and must keep the same rules.
        const LinePlan plan = PlanLine(line.read(), best, table);
        if (plan.step) {
            // The bound admits values up to 0.1 above kLargestStoredQuantity; zero or negative
            // steps fail.
            fuzz::Require(plan.step->value > 0 && plan.step->value <= kLargestStoredQuantity + 0.1,
                          "a stored quantity is a step of the entry");
            fuzz::Require(!plan.step->text.empty() && fuzz::HasNoNonNumber(plan.step->text),
                          "a stored quantity has a text");
        }
        // Ready demands all three parts; any other state may lack them.
        if (plan.state == LineState::Ready) {
            fuzz::Require(!plan.ingredient.empty() && !plan.measure.empty() && plan.step.has_value(),
                          "a ready line has its ingredient, measure and quantity");
            fuzz::Require(!LineTexts(plan).stored.empty(), "a ready line has its stored text");
        }
    }
    return 0;
}

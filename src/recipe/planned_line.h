#pragma once
// A line of a recipe given as text, planned to go into the recipe in progress: the
// stored ingredient and measure, the quantity step, and what keeps it from being
// ready; and the recipe as the analyser takes it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nutrition/quantity.h"

namespace quillamet {

enum class LineState { Ready, ChooseIngredient, MeasureNotPossible, QuantityNeeded, QuantityTooLarge, NotReady,
                       Skipped, CheckFood };
// "ready", "choose an ingredient", "measure not possible", "quantity needed",
// "quantity too large", "not ready", "skipped", "check the food".
std::string_view LineStateText(LineState state);

// How a read line goes into the recipe: the ingredient and measure as the recipe
// file holds them (Windows-1252), the quantity step, and what keeps it from being
// ready.
struct LinePlan {
    LineState state = LineState::NotReady;
    std::string ingredient;   // stored name, or empty
    std::string measure;      // a measure the ingredient offers, or empty
    std::optional<StoredStep> step;
    std::string problem;      // for the cook, when not ready
    // A unit the ingredient does not store, taken through the food's own weights:
    // "1 medium → 110 g" (UTF-8), and the grams.
    std::string converted;
    double grams = 0;
    // Check the food: the stored names the line may mean, best first.
    std::vector<std::string> candidates;
};
// A recipe read from text as the analyser takes it: the name and directions as the
// recipe file holds them, the servings position, and its sub-headings and ready lines
// in order.
struct TakenRecipe {
    struct Line {
        bool heading = false;
        std::string headingText;  // Windows-1252
        LinePlan plan;
    };
    std::string name;
    std::optional<int> servingsPosition;
    std::vector<Line> lines;
    std::string directions;  // lines end CR LF
};
}  // namespace quillamet

#include "recipe/stored_recipe.h"

#include <algorithm>
#include <cmath>

#include "store/recipe_format.h"
#include "store/text.h"

namespace quillamet {

namespace {

constexpr auto npos = std::string_view::npos;

// The text strictly between the first `open` and the first `close` after it; empty
// when `open` is missing. A missing `close` runs to the end.
std::string_view Between(std::string_view text, char open, char close) {
    const auto a = text.find(open);
    if (a == npos) return {};
    const auto b = text.find(close, a + 1);
    return text.substr(a + 1, b == npos ? npos : b - a - 1);
}

// The line block: between the start of the lines and their end. A damaged text
// without the end of the lines stops at the directions, or at the recipe's end.
std::string_view LineBlock(std::string_view text) {
    const auto a = text.find(mark::ServingsEnd);
    if (a == npos) return {};
    auto b = text.find(mark::LinesEnd, a + 1);
    if (b == npos) b = text.find(mark::Directions, a + 1);
    if (b == npos) b = text.ends_with(mark::RecipeEnd) ? text.size() - 1 : text.size();
    return text.substr(a + 1, b - a - 1);
}

// Each line up to and including its line end; a last line without one is taken as
// it stands.
std::vector<std::string_view> SplitLines(std::string_view block) {
    std::vector<std::string_view> lines;
    while (!block.empty()) {
        const auto end = block.find(mark::LineEnd);
        const auto length = end == npos ? block.size() : end + 1;
        lines.push_back(block.substr(0, length));
        block.remove_prefix(length);
    }
    return lines;
}

std::string_view WithoutLineEnd(std::string_view line) {
    if (line.ends_with(mark::LineEnd)) line.remove_suffix(1);
    return line;
}

struct IngredientLineParts {
    std::string_view name;
    std::string_view quantity;
    std::string_view measure;
};

// Name from the second character to the end of the name; the quantity form that
// follows is skipped; quantity up to the end of the quantity; measure up to the line
// end. Nothing when the marks are missing.
std::optional<IngredientLineParts> ReadIngredientLine(std::string_view line) {
    const auto cf = line.find(mark::IngredientEnd);
    if (cf == npos || cf == 0) return std::nullopt;
    const auto ca = line.find(mark::QuantityEnd, cf + 1);
    if (ca == npos) return std::nullopt;
    IngredientLineParts parts;
    parts.name = line.substr(1, cf - 1);
    parts.quantity = ca > cf + 2 ? line.substr(cf + 2, ca - cf - 2) : std::string_view{};
    parts.measure = WithoutLineEnd(line.substr(ca + 1));
    return parts;
}

std::string Directions(std::string_view text) {
    const auto bf = text.find(mark::Directions);
    if (bf == npos) return {};
    std::string_view directions = text.substr(bf + 1);
    if (directions.ends_with(mark::RecipeEnd)) directions.remove_suffix(1);
    return std::string(directions);
}

}  // namespace

std::string MissingIngredientMessage(std::string_view trimmedName) {
    return "Unable to load this recipe.\r\nCould not find one of the ingrediants, (" + std::string(trimmedName) +
           ")\r\nTo correct problem, delete this recipe and enter it again.";
}

std::string ShownIngredientLine(std::string_view name, std::string_view quantityText, std::string_view measure) {
    std::string shown(quantityText);
    if (EqualIgnoringCase(TrimBlanks(name), TrimBlanks(measure))) {
        shown += "  ";
        shown += measure;
    } else {
        shown += ' ';
        shown += measure;
        shown += "   ";
        shown += name;
    }
    return shown;
}

StoredRecipeView RecomputeStoredRecipe(std::string_view text, const IngredientTable& table, CaloriesMode calories) {
    StoredRecipeView view;
    view.servingsText = std::string(Between(text, mark::NameEnd, mark::ServingsEnd));
    view.servings = ReadQuantity(view.servingsText);
    view.handover.servings = view.servings;
    view.panel.lbl1M = ViewerServingLine(view.servingsText);

    // Servings that cannot be read give no figures, and the user is told why.
    const bool servingsReadable = std::isfinite(view.servings) && view.servings > 0.0f;
    if (!servingsReadable) {
        view.notices.push_back("The number of servings of this recipe (\"" + view.servingsText +
                               "\") could not be read, so its label shows no figures.");
    }
    bool quantityUnreadable = false;
    std::size_t damagedLines = 0;

    NutrientTotals totals;
    bool anyLineAdded = false;
    const std::vector<std::string_view> lines = SplitLines(LineBlock(text));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.find(mark::Heading) != npos) {
            const std::string_view heading = WithoutLineEnd(line);
            view.storedLines.emplace_back(line);
            view.shownLines.emplace_back(heading.size() > 2 ? heading.substr(2) : std::string_view{});
            continue;
        }
        const auto parts = ReadIngredientLine(line);
        if (!parts) {
            ++damagedLines;  // told once, with the count, after the loop
            continue;
        }
        const auto record = FindIngredient(table, parts->name, /*ignoreCase=*/true);
        if (!record) {
            const std::string name = Trimmed(parts->name);
            view.failure = MissingIngredient{name, MissingIngredientMessage(name)};
            // The recipe itself is unchanged: every line from here on is still stored.
            for (std::size_t j = i; j < lines.size(); ++j) view.storedLines.emplace_back(lines[j]);
            break;
        }
        view.storedLines.emplace_back(line);
        view.shownLines.push_back(ShownIngredientLine(parts->name, parts->quantity, parts->measure));
        const float quantity = ReadQuantity(parts->quantity);
        if (quantity == 0.0f && !quantityUnreadable) {
            quantityUnreadable = true;
            view.notices.push_back("The quantity \"" + std::string(parts->quantity) + "\" of " + Trimmed(parts->name) +
                                   " could not be read; that line adds nothing to the label.");
        }
        AddLineNutrients(totals, *record, parts->measure, quantity, view.servings, calories);
        view.handover.totals = totals;
        anyLineAdded = servingsReadable;
    }

    if (damagedLines == 1) {
        view.notices.push_back("A damaged line of this recipe could not be read and is left out.");
    } else if (damagedLines > 1) {
        view.notices.push_back(std::to_string(damagedLines) +
                               " damaged lines of this recipe could not be read and are left out.");
    }
    if (anyLineAdded) view.panel.values = ShowFacts(totals);
    if (view.failure) return view;

    view.directions = Directions(text);
    if (auto info = UpdateAdditionalInfo(view.panel.values, calories)) view.panel.additional = std::move(*info);
    return view;
}

std::vector<std::string> RecipeIngredientNames(std::string_view text) {
    std::vector<std::string> names;
    for (const std::string_view line : SplitLines(LineBlock(text))) {
        if (line.find(mark::Heading) != npos) continue;
        if (const auto parts = ReadIngredientLine(line)) names.emplace_back(parts->name);
    }
    return names;
}

std::size_t RecipesLosingIngredient(const RecipeStore& recipes, const IngredientTable& table,
                                    std::string_view trimmedName) {
    // The record that goes, as RemoveIngredient picks it; when another record has the
    // same name ignoring case, every line still finds that one.
    const int going = FindIngredientIndex(table, trimmedName, false);
    if (going < 0) return 0;
    const std::string_view goingName = TrimBlanks(table.records[static_cast<std::size_t>(going)].Name);
    for (std::size_t i = 0; i < table.records.size(); ++i) {
        if (static_cast<int>(i) != going && EqualIgnoringCase(TrimBlanks(table.records[i].Name), goingName)) return 0;
    }
    std::size_t count = 0;
    for (const auto& entry : recipes.RecipeIndex) {
        const auto names = RecipeIngredientNames(entry.Text);
        if (std::any_of(names.begin(), names.end(),
                        [&](const std::string& n) { return EqualIgnoringCase(n, goingName); })) {
            ++count;
        }
    }
    return count;
}

}  // namespace quillamet

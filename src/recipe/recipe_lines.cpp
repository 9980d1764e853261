/*
 * Keeps the analyser's recipe apart from any window: it maps servings-spinner positions to a text
 * and value and back, builds an ingredient line's shown and stored texts, and reads the parts back
 * from a stored line. RecipeLines holds two parallel vectors whose entries at the same index
 * describe one line. SetPendingInsert or SetPendingReplace chooses where the next Add goes, and
 * Add clears both flags. Add always inserts and never overwrites, even for a replace.
 */
#include "recipe/recipe_lines.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "nutrition/numbers.h"
#include "store/recipe_format.h"
#include "store/text.h"

namespace quillamet {

namespace {

struct FractionPosition {
    std::string_view text;
    float servings;
};
constexpr FractionPosition kFractionPositions[] = {
    {"1/8", 0.125f}, {"1/4", 0.25f}, {"1/3", 0.333f}, {"3/8", 0.375f}, {"1/2", 0.5f},
    {"5/8", 0.625f}, {"2/3", 0.666f}, {"3/4", 0.75f}, {"7/8", 0.875f},
};

}  // namespace

ServingsPosition ServingsPositions(int position) {
    position = std::clamp(position, kMinServingsPosition, kMaxServingsPosition);
    // After clamping, positions 1 to 9 are fractions; for example, position 3 gives "1/3" and
    // 0.333.
    if (position < kOneServingPosition) {
        const auto& fraction = kFractionPositions[position - 1];
        return {std::string(fraction.text), fraction.servings};
    }
    // Whole servings start at position 10, so 10 gives 1 and 1000 gives 991.
    const int servings = position - 9;
    return {std::to_string(servings), static_cast<float>(servings)};
}

int PositionForServingsText(std::string_view servingsText, float servings) {
    const std::string_view trimmed = TrimBlanks(servingsText);
    // A matching fraction text wins over the servings value, so " 1/2 " gives position 5 whatever
    // servings holds.
    for (int i = 0; i < 9; ++i) {
        if (EqualIgnoringCase(trimmed, kFractionPositions[i].text)) return i + 1;
    }
    // A NaN or infinite servings value falls back to the one-serving position; for example,
    // servings 2 gives 11.0, which stays within the clamp and becomes position 11.
    const double wanted = std::isfinite(servings) ? static_cast<double>(servings) + 9.0 : kOneServingPosition;
    const double clamped = std::clamp(wanted, double(kMinServingsPosition), double(kMaxServingsPosition));
    return static_cast<int>(NearestInt64(clamped));
}

std::string AnalyserShownLine(std::string_view name, std::string_view quantityText, std::string_view measure) {
    std::string shown(quantityText);
    shown += "  ";
    shown += measure;
    // A measure equal to the name drops the name, giving "2  eggs" rather than "2  eggs     eggs".
    if (!EqualIgnoringCase(TrimBlanks(name), TrimBlanks(measure))) {
        shown += "     ";
        shown += name;
    }
    return shown;
}

std::optional<LineMarkProblem> CheckLineParts(std::string_view name, std::string_view measure) {
    // The name is checked before the unit, so when both hold a mark the problem names the name.
    for (const auto& [text, part] : {std::pair{name, std::string_view("name")}, std::pair{measure, std::string_view("unit")}}) {
        if (const auto problem = CheckStorableBytes(text, TextUse::RecipeFile)) return LineMarkProblem{part, problem->character};
    }
    return std::nullopt;
}

IngredientLineTexts LineTextsOf(std::string_view name, std::string_view quantityText, bool fractions,
                                std::string_view measure) {
    return {AnalyserShownLine(name, quantityText, measure), IngredientLine(name, fractions, quantityText, measure)};
}

StoredLineParts ReadStoredLineParts(std::string_view line) {
    StoredLineParts parts;
    parts.name = ExtractBetween(line, mark::LineStart, mark::IngredientEnd);
    parts.quantityText = ExtractBetween(line, mark::DecimalForm, mark::QuantityEnd);
    // The decimal form is tried first; the fraction form is read only when no decimal quantity was
    // found.
    if (parts.quantityText.empty()) parts.quantityText = ExtractBetween(line, mark::FractionForm, mark::QuantityEnd);
    parts.measure = ExtractBetween(line, mark::QuantityEnd, mark::LineEnd);
    return parts;
}

std::size_t RecipeLines::NextPosition() const {
    // The min keeps an insert after the last line, or a stale position, from pointing past the
    // end.
    if (m_pendingInsert || m_pendingReplace) return std::min(m_pendingPosition, m_shown.size());
    return m_shown.size();
}

std::size_t RecipeLines::Add(std::string shownText, std::string storedText) {
    const std::size_t at = NextPosition();
    // Both vectors take the new entry at the same index, which keeps each shown text paired with
    // its stored text.
    m_shown.insert(m_shown.begin() + static_cast<std::ptrdiff_t>(at), std::move(shownText));
    m_stored.insert(m_stored.begin() + static_cast<std::ptrdiff_t>(at), std::move(storedText));
    m_pendingInsert = false;
    m_pendingReplace = false;
    return at;
}

void RecipeLines::Remove(std::size_t a) {
    // An out-of-range index is ignored.
    if (a >= m_shown.size()) return;
    m_shown.erase(m_shown.begin() + static_cast<std::ptrdiff_t>(a));
    m_stored.erase(m_stored.begin() + static_cast<std::ptrdiff_t>(a));
}

void RecipeLines::AddSubHeading(std::string_view heading) {
    // The first heading of an empty list gets no spacer above it. Headings always go at the end,
    // whatever position is pending.
    if (!m_shown.empty()) {
        m_shown.emplace_back(" ");
        m_stored.push_back(SpacerLine());
    }
    m_shown.emplace_back(heading);
    m_stored.push_back(SubHeadingLine(heading));
}

void RecipeLines::SetPendingInsert(std::size_t afterLine) {
    m_pendingInsert = true;
    m_pendingPosition = afterLine + 1;
}

void RecipeLines::SetPendingReplace(std::size_t line) {
    m_pendingReplace = true;
    m_pendingPosition = line;
}

void RecipeLines::Clear() {
    m_shown.clear();
    m_stored.clear();
}

void RecipeLines::Assign(std::vector<std::string> shownTexts, std::vector<std::string> storedTexts) {
    // The longer list is cut to the shorter one, so every remaining index holds a pair.
    const std::size_t n = std::min(shownTexts.size(), storedTexts.size());
    shownTexts.resize(n);
    storedTexts.resize(n);
    m_shown = std::move(shownTexts);
    m_stored = std::move(storedTexts);
}

}  // namespace quillamet

#pragma once
// The recipe being composed in the analyser, apart from any window: the servings
// spinner's positions, the two parallel line lists (shown and stored) with the
// pending insert or replace, and the texts of the lines it adds.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillamet {

// The servings spinner: positions 1 to 1000, one serving at position 10.
inline constexpr int kMinServingsPosition = 1;
inline constexpr int kMaxServingsPosition = 1000;
inline constexpr int kOneServingPosition = 10;

struct ServingsPosition {
    std::string text;  // "1/8" … "7/8", then "1" … "991"
    float servings;    // 0.125 … 0.875 (0.333 and 0.666 as those decimals), then 1 … 991
};
// The servings text and value of a position; a position outside 1 … 1000 is taken as
// the nearest end.
ServingsPosition ServingsPositions(int position);

// The position a stored recipe's servings text sets when it is opened for editing:
// the nine fractions (trimmed, ignoring case) by the table, any other text the
// position nearest to servings + 9.
int PositionForServingsText(std::string_view servingsText, float servings);

// The analyser's shown text of an ingredient line: quantity, two blanks, measure, and
// five blanks and the name unless the measure is the ingredient's own name (equal
// ignoring case).
std::string AnalyserShownLine(std::string_view name, std::string_view quantityText, std::string_view measure);

// Why an ingredient line cannot go into a recipe: its name or its unit holds a mark
// character of the recipe file (possible in an older ingredient file), which would
// cut the recipe apart.
struct LineMarkProblem {
    std::string_view part;  // "name" or "unit"
    char32_t character;
};
std::optional<LineMarkProblem> CheckLineParts(std::string_view name, std::string_view measure);

// An ingredient line's two texts, as Add makes them: the one the analyser shows and
// the one the recipe file holds.
struct IngredientLineTexts {
    std::string shown;
    std::string stored;
};
IngredientLineTexts LineTextsOf(std::string_view name, std::string_view quantityText, bool fractions,
                                std::string_view measure);

// The parts of a stored line a removal reads back: name, quantity text (the decimal
// form first, else the fraction form) and measure. Headings and spacers give an empty
// quantity text.
struct StoredLineParts {
    std::string name;
    std::string quantityText;
    std::string measure;
};
StoredLineParts ReadStoredLineParts(std::string_view storedLine);

// The recipe's lines: entry i of `shown` and of `stored` describe the same line.
class RecipeLines {
public:
    const std::vector<std::string>& shown() const { return m_shown; }
    const std::vector<std::string>& stored() const { return m_stored; }
    std::size_t size() const { return m_shown.size(); }
    bool empty() const { return m_shown.empty(); }

    // Where the next ingredient line goes: the pending position while an insert or a
    // replace is pending (the end of the list when the position lies beyond it), else
    // the end.
    std::size_t NextPosition() const;
    // Adds an ingredient line at NextPosition and clears whatever was pending; returns
    // its position.
    std::size_t Add(std::string shownText, std::string storedText);
    // Removes line a (no pending flag changes).
    void Remove(std::size_t a);
    // A heading at the end, after a spacer when the list already holds lines; the
    // pending insert or replace stays for the next ingredient line.
    void AddSubHeading(std::string_view heading);

    // The line dialog's choices.
    void SetPendingInsert(std::size_t afterLine);
    void SetPendingReplace(std::size_t line);
    bool PendingInsert() const { return m_pendingInsert; }
    bool PendingReplace() const { return m_pendingReplace; }
    std::size_t PendingPosition() const { return m_pendingPosition; }

    // Empties both lists; a pending insert or replace stays.
    void Clear();
    // Takes lines over (a stored recipe opened for editing): pairs in order.
    void Assign(std::vector<std::string> shownTexts, std::vector<std::string> storedTexts);

private:
    std::vector<std::string> m_shown;
    std::vector<std::string> m_stored;
    bool m_pendingInsert = false;
    bool m_pendingReplace = false;
    std::size_t m_pendingPosition = 0;
};

}  // namespace quillamet

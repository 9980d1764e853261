/*
 * Describes printed pages without a printer. It places the label layout's page rows and rules
 * relative to the label box, and builds a recipe's page from its stored view or an ingredient's
 * page from its record. It also breaks directions into lines through a caller-supplied width
 * measure and picks Letter or A4 from the locale. MakeRecipePage and MakeIngredientPage both fill
 * the label through AddPanel, which uses PrintedPanelTexts and PrintedPanelRules.
 */
#include "recipe/recipe_page.h"

#include <cstdlib>

#include <algorithm>

#include "nutrition/label_layout.h"
#include "nutrition/numbers.h"
#include "store/recipe_format.h"

namespace quillamet {

namespace recipe_page {

Origin PageOrigin(double pageWidth, double pageHeight) {
    // For example, a 12505 by 8485 page gives a left of 600 - 1000 = -400 and a top of -1000 / 4 =
    // -250.
    return {600 - (pageWidth - kWindowWidth) / 2, -(pageHeight - kWindowHeight) / 4};
}

double TitleTop(const Origin& origin) { return (kBoxTop + origin.top) / 2; }

}  // namespace recipe_page

namespace {

using namespace recipe_page;

// Label rows never print underlined.
PageFont PrintedFont(const label_layout::LabelText& row) { return {row.family, row.points, row.bold, false}; }

}  // namespace

std::vector<PlacedText> PrintedPanelTexts(const PanelTexts& panel) {
    // The page's rows of the label's table: the captions, then the values, each top to
    // bottom.
    std::vector<PlacedText> out;
    // The first pass emits captions and the second emits values, so all captions come before all
    // values; rows without the page bit are skipped in both passes.
    for (const bool values : {false, true}) {
        for (const label_layout::LabelText& row : label_layout::Texts()) {
            if ((row.forms & label_layout::kPage) == 0 || row.isValue() != values) continue;
            // When ValueText finds no value for a value row, the row prints its caption instead.
            const std::string* value = values ? label_layout::ValueText(panel, row.name) : nullptr;
            out.push_back({kBoxLeft + row.left, kBoxTop + row.top, PrintedFont(row), value ? *value : row.caption});
        }
    }
    return out;
}

std::vector<PlacedRule> PrintedPanelRules() {
    std::vector<PlacedRule> out;
    for (const label_layout::LabelRule& rule : label_layout::Rules()) {
        if ((rule.forms & label_layout::kPage) == 0) continue;
        // Every page rule ends at the same right edge, whatever the rule's own start.
        out.push_back({kBoxLeft + rule.left, kBoxTop + rule.top, kBoxLeft + label_layout::kPageRuleRight, rule.pen});
    }
    return out;
}

namespace {

// The label's texts and rules, and the additional block when the calories text holds
// a number of at least 1.
void AddPanel(RecipePage& page, const PanelTexts& panel) {
    page.panelTexts = PrintedPanelTexts(panel);
    page.panelRules = PrintedPanelRules();
    // When the calories text holds no number, or one below 1, the additional block stays empty.
    const auto calories = ReadNumber(panel.values.lblCals);
    if (calories && *calories >= 1) {
        const AdditionalInfo& a = panel.additional;
        page.additional = {
            {kBoxLeft, kAdditionalHeadingTop, kAdditionalHeadingFont, std::string(kAdditionalHeading)},
            {kBoxLeft, kAdditionalLineTops[0], kLineFont, a.fat},
            {kBoxLeft, kAdditionalLineTops[1], kLineFont, a.carbohydrate},
            {kBoxLeft, kAdditionalLineTops[2], kLineFont, a.protein},
        };
        // The calories note is added only when the label has one, as a fifth line below the three.
        if (!a.calories.empty()) page.additional.push_back({kBoxLeft, kCaloriesNoteTop, kLineFont, a.calories});
    }
}

}  // namespace

RecipePage MakeRecipePage(std::string_view name, const StoredRecipeView& view) {
    RecipePage page;
    page.title = std::string(name);
    // Stored and shown lines pair up to the line that stopped the showing.
    const std::size_t shown = std::min(view.shownLines.size(), view.storedLines.size());
    page.lines.reserve(shown);
    for (std::size_t i = 0; i < shown; ++i) {
        // A stored line holding the heading mark prints as a sub-heading.
        page.lines.push_back({view.shownLines[i], view.storedLines[i].find(mark::Heading) != std::string::npos});
    }
    // A failed showing prints the fixed error text instead of the directions.
    page.directions = view.failure ? std::string(kFailedDirectionsText) : view.directions;
    AddPanel(page, view.panel);
    return page;
}

RecipePage MakeIngredientPage(const IngredientRecord& record, CaloriesMode calories) {
    RecipePage page;
    page.title = record.TrimmedName();
    page.textColumn = false;
    AddPanel(page, IngredientPanel(record, calories));
    return page;
}

namespace {

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// The pieces of a text between typed line breaks (CR LF, CR or LF).
std::vector<std::string_view> Parts(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsBreak(text[i])) continue;
        parts.push_back(text.substr(start, i - start));
        // CR LF counts as one break, so "a\r\nb" gives {"a", "b"}, while "a\n" gives {"a", ""}
        // because the text after the last break is always kept.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::string_view WithoutLeadingBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// The current line of the wrapping, with the width of its widest finished part kept
// so that each new character measures only the part it extends.
class CurrentLine {
public:
    explicit CurrentLine(const TextWidth& measure) : m_measure(measure) {}

    const std::string& text() const { return m_text; }

    // m_partStart marks where the part after the last break begins. A break measures the part it
    // ends and folds that width into m_finishedWidth, so width() only remeasures the open part.
    void append(char c) {
        m_text.push_back(c);
        if (IsBreak(c)) {
            // A CR LF pair ends one part; the LF adds nothing to measure.
            if (!(c == '\n' && m_text.size() >= 2 && m_text[m_text.size() - 2] == '\r')) {
                m_finishedWidth = std::max(m_finishedWidth, m_measure(lastPart(m_text.size() - 1)));
            }
            m_partStart = m_text.size();
        }
    }

    // The printed width of the widest part.
    double width() const { return std::max(m_finishedWidth, m_measure(lastPart(m_text.size()))); }

    // Rebuilds the state from scratch: every part but the last is finished, and the last part's
    // start is found from its view into m_text.
    void assign(std::string_view text) {
        m_text.assign(text);
        m_finishedWidth = 0;
        m_partStart = 0;
        const auto parts = Parts(m_text);
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            m_finishedWidth = std::max(m_finishedWidth, m_measure(parts[i]));
        }
        m_partStart = static_cast<std::size_t>(parts.back().data() - m_text.data());
    }

private:
    std::string_view lastPart(std::size_t end) const {
        std::string_view t(m_text);
        return t.substr(m_partStart, end - m_partStart);
    }

    const TextWidth& m_measure;
    std::string m_text;
    double m_finishedWidth = 0;
    std::size_t m_partStart = 0;
};

}  // namespace

std::vector<std::string> WrapDirections(std::string_view text, double width, const TextWidth& measure) {
    std::vector<std::string> printed;
    const auto print = [&](std::string_view piece) {
        for (std::string_view part : Parts(piece)) printed.emplace_back(part);
    };

    text = WithoutTrailingBlanks(text);
    CurrentLine line(measure);
    std::size_t count = 0;
    for (const char c : text) {
        // count holds the length of the word being typed; a blank ends the word.
        count = c == ' ' ? 0 : count + 1;
        line.append(c);
        if (line.width() < width) continue;

        const std::string current = line.text();
        // word is the last count characters and head is everything before them, without trailing
        // blanks; for example, "mix the flo" with count 3 splits into "mix the" and "flo".
        const std::string_view word = std::string_view(current).substr(current.size() - count);
        const std::string_view head =
            WithoutTrailingBlanks(std::string_view(current).substr(0, current.size() - count));
        line.assign(word);
        // When head is empty and the word alone is too wide, nothing prints here, so the loop
        // below breaks the word without an empty line first.
        if (!head.empty() || line.width() < width) print(head);
        // A word that alone fills the line goes on without the character that filled
        // it; that character starts the next line.
        while (line.text().size() > 1 && line.width() >= width) {
            const std::string rest = line.text();
            print(std::string_view(rest).substr(0, rest.size() - 1));
            line.assign(std::string_view(rest).substr(rest.size() - 1));
        }
        // The carried text becomes the started word, so the next break moves all of it to a new
        // line.
        count = line.text().size();
    }
    // Blanks carried over from the last break are dropped before the final piece prints.
    const std::string_view rest = WithoutLeadingBlanks(line.text());
    if (!rest.empty()) print(rest);
    return printed;
}

Paper PaperOfLocale(std::string_view locale) {
    const std::size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) return Paper::A4;
    // Only the two letters after the first underscore count: "en_US.UTF-8" gives "US" and Letter,
    // while "C" has no underscore and gives A4.
    const std::string_view territory = locale.substr(underscore + 1, 2);
    for (const std::string_view letter : {"US", "CA", "MX", "PR", "PH"}) {
        if (territory == letter) return Paper::Letter;
    }
    return Paper::A4;
}

Paper UsersPaper() {
    // The first set, non-empty variable decides even when it names no territory, so LC_ALL=C gives
    // A4 although LANG is en_US.
    for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return PaperOfLocale(value);
    }
    return Paper::A4;
}

}  // namespace quillamet

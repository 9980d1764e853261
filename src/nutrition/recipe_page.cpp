/*
 * Builds a printable RecipePage for a stored recipe or a single ingredient: the title, ingredient
 * lines with heading flags, the directions, and a nutrition-label panel of captions, values and
 * rules placed as offsets from the label box constants. MakeRecipePage and MakeIngredientPage both
 * end in AddPanel. AddPanel replaces the panel texts and rules on every call, and adds the
 * additional block only when the calories text reads as a number of at least 1. WrapDirections
 * breaks directions text into printed lines with a caller-supplied width measure. It keeps the
 * growing line in a CurrentLine, which caches the widest finished part so each appended character
 * remeasures only the part after the last typed break.
 */
#include "nutrition/recipe_page.h"

#include <algorithm>

#include "nutrition/numbers.h"
#include "store/recipe_format.h"

namespace quillamet {

namespace recipe_page {

// Left is 600 minus half of how much the page is wider than the window; top is minus a quarter of
// the height excess. Example: a page 1000 wider and 800 taller than the window gives left 100 and
// top -200.
Origin PageOrigin(double pageWidth, double pageHeight) {
    return {600 - (pageWidth - kWindowWidth) / 2, -(pageHeight - kWindowHeight) / 4};
}

// The midpoint between the label box top and the page origin's top; with origin.top -200 this is
// (kBoxTop - 200) / 2.
double TitleTop(const Origin& origin) { return (kBoxTop + origin.top) / 2; }

}  // namespace recipe_page

namespace {

using namespace recipe_page;

// Face Arial at the given point size and bold flag; the fourth field is always false for fonts
// made here.
PageFont Arial(double points, bool bold = false) { return {"Arial", points, bold, false}; }

// A caption's offset from the label box's left and top edges, with the font it prints in.
struct PanelPlace {
    double left;
    double top;
    PageFont font;
};

}  // namespace

std::vector<PlacedText> PrintedPanelTexts(const PanelTexts& panel) {
    // Places inside the label box, as the viewer's label has them; two differ on
    // paper: the heading stands 15 twips in, and the small caption is in Arial.
    struct Caption {
        const char* text;
        PanelPlace place;
    };
    // Leading spaces in the texts are kept as printed. " Total " and " Carbohydrate" are two
    // separate lines, 210 apart.
    const Caption captions[] = {
        {" Nutrition Facts", {15, 525, Arial(14.25, true)}},
        {" Per Serving", {15, 840, Arial(9)}},
        {" Amount Per Serving", {15, 1395, Arial(6.75, true)}},
        {" Calories", {15, 1620, Arial(8.25, true)}},
        {"Calories from Fat", {105, 1920, Arial(9)}},
        {"% Daily Value *", {1470, 2220, Arial(6.75)}},
        {" Total Fat", {15, 2490, Arial(9, true)}},
        {"Saturated Fat", {120, 2850, Arial(9)}},
        {" Cholesterol", {15, 3240, Arial(9, true)}},
        {" Sodium", {15, 3600, Arial(9, true)}},
        {" Total ", {15, 3900, Arial(9, true)}},
        {" Carbohydrate", {15, 4110, Arial(9, true)}},
        {"Dietary Fiber", {120, 4440, Arial(9)}},
        {" Protein", {15, 4800, Arial(9, true)}},
        {"*Percent Daily Values based", {120, 5100, Arial(9)}},
        {"on a 2,000 calorie diet.  Your", {105, 5310, Arial(9)}},
        {"daily values may differ.", {120, 5520, Arial(9)}},
    };
    // Points into the panel's strings; the text is read through the pointer only when the output
    // is built.
    struct Value {
        const std::string* text;
        double left;
        double top;
    };
    const FactsTexts& v = panel.values;
    // lbl1M comes from the panel itself, the rest from its values. A row's percent value sits at
    // left 1890, and its gram value sits further left at its own offset; the two share a top.
    const Value values[] = {
        {&panel.lbl1M, 210, 1050}, {&v.lblCals, 1890, 1620}, {&v.lblFCals, 1890, 1920}, {&v.lblFg, 860, 2520},
        {&v.lblFP, 1890, 2520},    {&v.lblSFg, 1275, 2850},  {&v.lblSFP, 1890, 2850},   {&v.lblCg, 1095, 3240},
        {&v.lblCP, 1890, 3240},    {&v.lblSg, 750, 3600},    {&v.lblSP, 1890, 3600},    {&v.lblTCg, 1260, 4110},
        {&v.lblTCP, 1890, 4110},   {&v.lblTFg, 1200, 4440},  {&v.lblTFP, 1890, 4440},   {&v.lblPg, 735, 4800},
        {&v.lblPP, 1890, 4800},
    };

    std::vector<PlacedText> out;
    // There are 17 captions and 17 values, so 34 entries; captions come first in table order, then
    // values, all in 9-point regular Arial.
    out.reserve(std::size(captions) + std::size(values));
    for (const Caption& c : captions) {
        out.push_back({kBoxLeft + c.place.left, kBoxTop + c.place.top, c.place.font, c.text});
    }
    for (const Value& value : values) {
        out.push_back({kBoxLeft + value.left, kBoxTop + value.top, Arial(9), *value.text});
    }
    return out;
}

// Each rule's right end is fixed at kBoxLeft + kBoxWidth, so only its top, left inset and pen
// width vary. The two inset by 120 sit under the indented "Saturated Fat" and "Dietary Fiber"
// captions. Output keeps table order, which is not sorted by top.
std::vector<PlacedRule> PrintedPanelRules() {
    struct Rule {
        double top;
        double left;
        int pen;
    };
    // Every rule runs to the box's right edge on paper.
    constexpr Rule rules[] = {
        {1365, 0, 4}, {1575, 0, 1}, {1860, 0, 1}, {2160, 0, 3},   {2430, 0, 1},  {3150, 0, 1},
        {3510, 0, 1}, {3855, 0, 1}, {4710, 0, 1}, {5100, 0, 4}, {4380, 120, 1}, {2790, 120, 1},
    };
    std::vector<PlacedRule> out;
    out.reserve(std::size(rules));
    for (const Rule& r : rules) out.push_back({kBoxLeft + r.left, kBoxTop + r.top, kBoxLeft + kBoxWidth, r.pen});
    return out;
}

namespace {

// The label's texts and rules, and the additional block when the calories text holds
// a number of at least 1.
void AddPanel(RecipePage& page, const PanelTexts& panel) {
    page.panelTexts = PrintedPanelTexts(panel);
    page.panelRules = PrintedPanelRules();
    // An empty or non-numeric calories text, or a value such as 0 or 0.5, leaves page.additional
    // as it was.
    const auto calories = ReadNumber(panel.values.lblCals);
    if (calories && *calories >= 1) {
        const AdditionalInfo& a = panel.additional;
        page.additional = {
            {kBoxLeft, kAdditionalHeadingTop, kAdditionalHeadingFont, std::string(kAdditionalHeading)},
            {kBoxLeft, kAdditionalLineTops[0], kLineFont, a.fat},
            {kBoxLeft, kAdditionalLineTops[1], kLineFont, a.carbohydrate},
            {kBoxLeft, kAdditionalLineTops[2], kLineFont, a.protein},
        };
    }
}

}  // namespace

// A stored line marks a heading when it holds mark::Heading anywhere; the shown text is what the
// page prints. Example: 5 shown lines and 3 stored lines give 3 page lines. When view.failure is
// set, kFailedDirectionsText replaces the directions.
RecipePage MakeRecipePage(std::string_view name, const StoredRecipeView& view) {
    RecipePage page;
    page.title = std::string(name);
    // Stored and shown lines pair up to the line that stopped the showing.
    const std::size_t shown = std::min(view.shownLines.size(), view.storedLines.size());
    page.lines.reserve(shown);
    for (std::size_t i = 0; i < shown; ++i) {
        page.lines.push_back({view.shownLines[i], view.storedLines[i].find(mark::Heading) != std::string::npos});
    }
    page.directions = view.failure ? std::string(kFailedDirectionsText) : view.directions;
    AddPanel(page, view.panel);
    return page;
}

// An ingredient page has no lines or directions; textColumn is cleared, and the panel comes from
// the record through IngredientPanel.
RecipePage MakeIngredientPage(const IngredientRecord& record) {
    RecipePage page;
    page.title = record.TrimmedName();
    page.textColumn = false;
    AddPanel(page, IngredientPanel(record));
    return page;
}

namespace {

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// The pieces of a text between typed line breaks (CR LF, CR or LF).
std::vector<std::string_view> Parts(std::string_view text) {
    // There is always at least one part, which CurrentLine::assign relies on. "a\r\nb\n" gives
    // "a", "b" and a trailing empty part; text with no break gives itself.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsBreak(text[i])) continue;
        parts.push_back(text.substr(start, i - start));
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
    // Keeps a reference to the measure, so the TextWidth must outlive the line.
    explicit CurrentLine(const TextWidth& measure) : m_measure(measure) {}

    const std::string& text() const { return m_text; }

    // After a break, m_partStart moves past it, so width() measures only the text typed after the
    // last break.
    void append(char c) {
        m_text.push_back(c);
        if (IsBreak(c)) {
            // A CR LF pair ends one part; the LF adds nothing to measure.
            if (!(c == '\n' && m_text.size() >= 2 && m_text[m_text.size() - 2] == '\r')) {
                // Measures the part ending just before the break. Example: appending "ab\r\n"
                // measures "ab" on the CR, skips the LF, and leaves m_partStart at 4.
                m_finishedWidth = std::max(m_finishedWidth, m_measure(lastPart(m_text.size() - 1)));
            }
            m_partStart = m_text.size();
        }
    }

    // The printed width of the widest part.
    double width() const { return std::max(m_finishedWidth, m_measure(lastPart(m_text.size()))); }

    // Rebuilds the cache from scratch: every part but the last is measured now, and the last stays
    // open for width(). The pointer difference is valid because Parts returns views into m_text.
    // Example: "ab\ncd" caches measure("ab") and sets m_partStart to 3.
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
    // Takes the part from m_partStart to end, exclusive; append passes size - 1 to leave out the
    // break just pushed.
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

// count tracks the length of the trailing run of non-blanks, the word being typed. When the line
// reaches the width, that word moves to a new line and the text before it is printed. Example with
// one unit per character and width 5: "abcdefg" prints "abcd" and then "efg".
std::vector<std::string> WrapDirections(std::string_view text, double width, const TextWidth& measure) {
    std::vector<std::string> printed;
    const auto print = [&](std::string_view piece) {
        // A piece may hold typed breaks; each break-free part becomes its own printed line.
        for (std::string_view part : Parts(piece)) printed.emplace_back(part);
    };

    // Trailing blanks are dropped first so they can never force a wrap at the end.
    text = WithoutTrailingBlanks(text);
    CurrentLine line(measure);
    std::size_t count = 0;
    for (const char c : text) {
        count = c == ' ' ? 0 : count + 1;
        line.append(c);
        if (line.width() < width) continue;

        const std::string current = line.text();
        const std::string_view word = std::string_view(current).substr(current.size() - count);
        const std::string_view head =
            WithoutTrailingBlanks(std::string_view(current).substr(0, current.size() - count));
        // An empty head is printed only when the word alone fits. It then becomes one empty
        // printed line, because Parts("") yields one empty part.
        line.assign(word);
        if (!head.empty() || line.width() < width) print(head);
        // A word that alone fills the line goes on without the character that filled
        // it; that character starts the next line.
        while (line.text().size() > 1 && line.width() >= width) {
            const std::string rest = line.text();
            print(std::string_view(rest).substr(0, rest.size() - 1));
            line.assign(std::string_view(rest).substr(rest.size() - 1));
        }
        // The line now holds only the word, or a single character, so all of it counts as the
        // current word.
        count = line.text().size();
    }
    // Leading blanks left from the last split are dropped; a final line of only blanks prints
    // nothing.
    const std::string_view rest = WithoutLeadingBlanks(line.text());
    if (!rest.empty()) print(rest);
    return printed;
}

}  // namespace quillamet

/*
 * Lays out today's US and EU nutrition labels as a list of placed texts and filled bars, in twips,
 * for any device to draw. Builder keeps the drawing and a running top edge `m_y`: a text is placed
 * at the current `m_y` without moving it, `down` moves it without drawing, and `bar` draws and
 * then moves it by its thickness. DrawUs and DrawEu place their rows top to bottom, add the notes,
 * and end with `finish`, which sets the height and draws the box. CurrentLabelOfLines and
 * IngredientCurrentLabel work out the CurrentLabel that these drawings are given. Text widths
 * always come from the caller's FontTextWidth, so the layout follows the device that measures it.
 */
#include "recipe/label_drawing.h"

#include <algorithm>
#include <map>

#include "nutrition/numbers.h"
#include "store/recipe_format.h"
#include "recipe/recipe_lines.h"
#include "store/text.h"

namespace quillamet {

namespace {

// The space on every side inside the box: left() and right() sit this far from the edges, the
// cursor starts this far down, and finish adds it again below the last row.
constexpr double kMargin = 60;
constexpr double kRule = 10;       // the thin rule between rows
constexpr double kThickBar = 110;  // under the serving size and the protein row
constexpr double kMediumBar = 55;  // under the calories, and at the end of the rows
// The step for one level of a row's indent: the US rows move a whole step per level, the EU
// captions half a step.
constexpr double kIndent = 150;

PageFont Font(double points, bool bold = false) { return PageFont{std::string(kLabelFace), points, bold, false}; }

// How far a line of text in the font moves down.
double LineHeight(const PageFont& font) { return font.points * 20 * 1.18; }

// The labels' texts are made as UTF-8; the drawing holds Windows-1252 as every page
// text does. Every character they use is one of its own.
std::string Shown(std::string_view utf8) { return Utf8ToCp1252(utf8).value_or(std::string(utf8)); }

// Places every text on the same top edge until down or bar moves it, so a caption and its
// right-aligned figure share a line only when they are placed before the move.
class Builder {
public:
    // The measure is held by reference, so it must outlive the Builder; each Draw function keeps
    // its own argument alive for the Builder's whole life.
    Builder(double width, const FontTextWidth& measure) : m_measure(measure) { m_drawing.width = width; }

    double left() const { return kMargin; }
    double right() const { return m_drawing.width - kMargin; }
    double y() const { return m_y; }
    void down(double twips) { m_y += twips; }

    double width(const PageFont& font, std::string_view text) const { return m_measure(font, text); }

    void text(double x, const PageFont& font, std::string_view text) {
        m_drawing.texts.push_back(PlacedText{x, m_y, font, std::string(text)});
    }
    // The text ends exactly at `rightEdge`: its left edge is that edge less its measured width.
    void rightAligned(double rightEdge, const PageFont& font, std::string_view text) {
        this->text(rightEdge - width(font, text), font, text);
    }
    // The bar runs from `from` to the right margin, so an indented rule is shorter on its left
    // side only; the cursor then moves below it, so rows never overlap a rule.
    void bar(double thickness, double from = kMargin) {
        m_drawing.bars.push_back(PlacedBar{from, m_y, right() - from, thickness});
        m_y += thickness;
    }
    // A text broken at blanks to the label's inner width, line under line.
    void wrapped(const PageFont& font, std::string_view text) {
        // The inner width: the label's width less both margins.
        const double room = right() - left();
        std::string line;
        std::size_t i = 0;
        while (i < text.size()) {
            const std::size_t blank = text.find(' ', i);
            const std::string_view word = text.substr(i, blank == std::string_view::npos ? text.npos : blank - i);
            const std::string tried = line.empty() ? std::string(word) : line + " " + std::string(word);
            // A word is only moved to a new line when the line already holds something, so a
            // single word wider than the room is still placed, overhanging the margin, and the
            // loop cannot stall on it; two blanks in a row give an empty word, which is kept as an
            // extra blank.
            if (!line.empty() && width(font, tried) > room) {
                this->text(left(), font, line);
                down(LineHeight(font));
                line = std::string(word);
            } else {
                line = tried;
            }
            // A word with no blank after it is the last one, and the index jumps to the end to
            // stop the loop.
            i = blank == std::string_view::npos ? text.size() : blank + 1;
        }
        if (!line.empty()) {
            this->text(left(), font, line);
            down(LineHeight(font));
        }
    }
    // A text made smaller, down to a floor, until it fits the inner width.
    PageFont fitted(PageFont font, std::string_view text, double floorPoints) const {
        while (font.points > floorPoints && width(font, text) > right() - left()) font.points -= 0.5;
        // The font shrinks in half-point steps and stops at the floor even if the text still does
        // not fit, so the title can end up wider than the room.
        return font;
    }

    // Meant to be called once: it moves the drawing out. The box's four bars are each two rules
    // thick; they are pushed directly, not through bar(), so they do not move the cursor, and they
    // overlap the corners.
    LabelDrawing finish() {
        m_y += kMargin;
        m_drawing.height = m_y;
        // The box around the label.
        const double w = m_drawing.width;
        m_drawing.bars.push_back(PlacedBar{0, 0, w, kRule * 2});
        m_drawing.bars.push_back(PlacedBar{0, m_y - kRule * 2, w, kRule * 2});
        m_drawing.bars.push_back(PlacedBar{0, 0, kRule * 2, m_y});
        m_drawing.bars.push_back(PlacedBar{w - kRule * 2, 0, kRule * 2, m_y});
        return std::move(m_drawing);
    }

private:
    const FontTextWidth& m_measure;
    LabelDrawing m_drawing;
    // The first text's top sits one margin below the box's top edge.
    double m_y = kMargin;
};

// A partial amount gets the mark after a blank; an empty partial amount becomes a blank and the
// mark alone.
std::string Marked(const std::string& amount, bool partial) {
    return partial ? amount + " " + kPartialMark : amount;
}

// An empty list adds no height at all; otherwise a 40-twip gap comes first, then each note is
// wrapped at 5.5 points, one under the other.
void Notes(Builder& b, const CurrentLabel& label, LabelKind kind) {
    const std::vector<std::string> notes = CurrentLabelNotes(label, kind);
    if (notes.empty()) return;
    b.down(40);
    for (const std::string& note : notes) b.wrapped(Font(5.5), Shown(note));
}

// The US label from top to bottom: title, servings and serving size, thick bar, calories, medium
// bar, the "% Daily Value" heading, one row per nutrient, then the footnote and the notes.
LabelDrawing DrawUs(const CurrentLabel& label, std::string_view servingsText, std::string_view servingSize,
                    const FontTextWidth& measure) {
    Builder b(kCurrentLabelWidth, measure);
    const PageFont title = b.fitted(Font(18, true), "Nutrition Facts", 10);
    b.text(b.left(), title, "Nutrition Facts");
    b.down(LineHeight(title));
    b.bar(kRule);
    b.down(20);

    const PageFont line = Font(7.5);
    b.text(b.left(), line, Shown(UsServingsLine(Cp1252ToUtf8(servingsText))));
    b.down(LineHeight(line));
    const PageFont bold = Font(7.5, true);
    const std::string size = Shown(UsServingSize(Cp1252ToUtf8(servingSize), label.gramsPerServing));
    b.text(b.left(), bold, "Serving size");
    // When "Serving size", two blanks and the size are wider than the inner width, the size drops
    // one line and is still right-aligned; otherwise it shares the caption's line.
    if (b.width(bold, "Serving size  " + size) > b.right() - b.left()) b.down(LineHeight(bold));
    b.rightAligned(b.right(), bold, size);
    b.down(LineHeight(bold));
    b.bar(kThickBar);
    b.down(15);

    // The first row is the calories, drawn large on its own; the nutrient loop below starts at the
    // second row.
    const std::vector<LabelRow> rows = UsLabelRows(label.sums.serving, label.sums.partial());
    const PageFont small = Font(6, true);
    b.text(b.left(), small, "Amount per serving");
    // Less than a full line, so the "Calories" caption sits tight under the small heading: at 6
    // points, 141.6 - 20 = 121.6 twips.
    b.down(LineHeight(small) - 20);
    const PageFont caloriesCaption = Font(12, true);
    const PageFont caloriesAmount = Font(15, true);
    b.text(b.left(), caloriesCaption, "Calories");
    b.rightAligned(b.right(), caloriesAmount, Shown(Marked(rows.front().amount, rows.front().partial)));
    // The large figure's line height less 40 (354 - 40 = 314 twips at 15 points) closes the gap
    // before the medium bar.
    b.down(LineHeight(caloriesAmount) - 40);
    b.bar(kMediumBar);
    b.down(15);
    b.rightAligned(b.right(), small, "% Daily Value*");
    b.down(LineHeight(small));

    const PageFont rowFont = Font(7);
    const PageFont rowBold = Font(7, true);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const LabelRow& row = rows[i];
        // Vitamins and minerals show their percent in the regular face; every other percent is
        // bold.
        const bool micro = row.caption == "Vitamin D" || row.caption == "Calcium" || row.caption == "Iron" ||
                           row.caption == "Potassium";
        // The rule above the row: thin, indented with the row, the thick bar before
        // the vitamins and minerals.
        if (row.caption == "Vitamin D") {
            b.bar(kThickBar);
        } else {
            // The rule's indent follows only indents 1 and 2; any other indent gets a full-width
            // rule, while the caption's x below multiplies any indent.
            b.bar(kRule, row.indent == 2 ? b.left() + 2 * kIndent : row.indent == 1 ? b.left() + kIndent : b.left());
        }
        b.down(15);
        const double x = b.left() + row.indent * kIndent;
        const std::string caption = Shown(row.caption);
        const PageFont& captionFont = row.bold ? rowBold : rowFont;
        b.text(x, captionFont, caption);
        // The amount follows the caption after a blank's width in the regular face; a partial row
        // with no amount still shows the mark.
        if (!row.amount.empty() || row.partial) {
            const double after = x + b.width(captionFont, caption) + b.width(rowFont, " ");
            b.text(after, rowFont, Shown(Marked(row.amount, row.partial)));
        }
        if (!row.percent.empty()) b.rightAligned(b.right(), micro ? rowFont : rowBold, row.percent);
        b.down(LineHeight(rowFont));
    }
    b.bar(kMediumBar);
    b.down(20);
    b.wrapped(Font(5.5), std::string("* ") + kUsFootnote);
    Notes(b, label, LabelKind::Us);
    return b.finish();
}

// The EU table: a title, columns of figures per 100 g (when known), per portion and reference
// intake, rows ruled apart, then the portion line, the reference line and the notes. The servings
// text plays no part.
LabelDrawing DrawEu(const CurrentLabel& label, std::string_view servingSize, const FontTextWidth& measure) {
    Builder b(kCurrentLabelWidth, measure);
    const PageFont title = b.fitted(Font(10, true), "Nutrition declaration", 7);
    b.text(b.left(), title, "Nutrition declaration");
    b.down(LineHeight(title));
    b.bar(kRule * 2);
    b.down(15);

    const std::vector<EuRow> rows = EuLabelRows(label.per100g, label.sums.serving, label.sums.partial());
    // Without a per-100 g figure, that column and one of its gaps are left out of the layout.
    const bool hundred = label.per100g.has_value();
    // Energy stands on two lines, kJ above kcal.
    const auto parts = [](const std::string& text) {
        const std::size_t slash = text.find(" / ");
        if (slash == std::string::npos) return std::vector<std::string>{text};
        return std::vector<std::string>{text.substr(0, slash), text.substr(slash + 3)};
    };
    // Columns: the caption, per 100 g (when the recipe's weight is known), per portion
    // and the reference intake, each as wide as its widest text, the figures
    // right-aligned; the type is made smaller until the columns fit the label.
    struct Column {
        std::vector<std::string> head;
        double width = 0;
    };
    PageFont cell = Font(6.5);
    PageFont head = Font(6, true);
    constexpr double kGap = 70;
    std::vector<Column> columns;
    // Each pass measures every column at the current sizes; if the columns and their gaps overflow
    // the inner width, the cells and heads shrink half a point and the pass repeats. It stops when
    // the columns fit or the cells reach 4.5 points (at most four shrinks from 6.5), so a very
    // wide table can still overflow.
    for (;;) {
        // The columns are rebuilt on every pass so that widths measured at a larger size do not
        // carry over into a smaller one.
        columns = {Column{{""}}, Column{{"per", "100 g"}}, Column{{"per", "portion"}}, Column{{"RI*"}}};
        for (Column& c : columns) {
            for (const std::string& h : c.head) c.width = std::max(c.width, b.width(head, h));
        }
        for (const EuRow& row : rows) {
            // The caption column counts the half-step indent, because captions are drawn that far
            // in.
            columns[0].width = std::max(columns[0].width, row.indent * kIndent / 2 + b.width(cell, Shown(row.caption)));
            for (const std::string& t : parts(row.per100g)) columns[1].width = std::max(columns[1].width, b.width(cell, Shown(t)));
            for (const std::string& t : parts(Marked(row.perPortion, row.partial))) {
                columns[2].width = std::max(columns[2].width, b.width(cell, Shown(t)));
            }
            columns[3].width = std::max(columns[3].width, b.width(cell, row.percent));
        }
        if (!hundred) columns[1].width = 0;
        const double needed = columns[0].width + columns[1].width + columns[2].width + columns[3].width +
                              (hundred ? 3 : 2) * kGap;
        if (needed <= b.right() - b.left() || cell.points <= 4.5) break;
        cell.points -= 0.5;
        head.points = std::max(4.5, head.points - 0.5);
    }
    // Spare room goes between the columns of figures.
    const double spare = std::max(0.0, b.right() - b.left() - columns[0].width - columns[1].width - columns[2].width -
                                           columns[3].width - (hundred ? 3 : 2) * kGap);
    // Spare room is shared equally among the gaps: with 90 twips spare and three gaps, each step
    // is 70 + 30 = 100 twips.
    const double step = kGap + spare / (hundred ? 3 : 2);
    const double riRight = b.right();
    // Right edges are worked out from the right: the per-portion figures end one RI column and one
    // step left of the margin, and the per-100 g figures one portion column and one step further
    // left.
    const double portionRight = riRight - columns[3].width - step;
    const double hundredRight = portionRight - columns[2].width - step;

    // Two heading lines: "per" over "100 g" and "portion"; "RI*" goes on the second line only,
    // beside the lower words.
    for (std::size_t line = 0; line < 2; ++line) {
        if (hundred) b.rightAligned(hundredRight, head, columns[1].head[line]);
        b.rightAligned(portionRight, head, columns[2].head[line]);
        if (line == 1) b.rightAligned(riRight, head, "RI*");
        b.down(LineHeight(head) - 20);
    }
    b.down(20);

    for (const EuRow& row : rows) {
        b.bar(kRule);
        b.down(15);
        b.text(b.left() + row.indent * kIndent / 2, cell, Shown(row.caption));
        const std::vector<std::string> portion = parts(Marked(row.perPortion, row.partial));
        const std::vector<std::string> per100 = parts(row.per100g);
        // A row takes as many lines as its longer figure (energy takes two); the percent goes on
        // its first line only.
        for (std::size_t i = 0; i < std::max(portion.size(), per100.size()); ++i) {
            if (i < portion.size()) b.rightAligned(portionRight, cell, Shown(portion[i]));
            if (hundred && i < per100.size()) b.rightAligned(hundredRight, cell, Shown(per100[i]));
            if (i == 0 && !row.percent.empty()) b.rightAligned(riRight, cell, row.percent);
            b.down(LineHeight(cell));
        }
    }
    b.bar(kMediumBar);
    b.down(20);
    const PageFont line = Font(6);
    // The portion line words the serving size the same way the US label does.
    const std::string portionText = "Portion: " + Shown(UsServingSize(Cp1252ToUtf8(servingSize), label.gramsPerServing));
    b.wrapped(line, portionText);
    b.wrapped(Font(5.5), std::string("* ") + kEuReferenceLine);
    Notes(b, label, LabelKind::Eu);
    return b.finish();
}

}  // namespace

// Only lines with a quantity whose ingredient is found in the table, by name ignoring case, reach
// the label; `records` and `parts` stay index for index.
CurrentLabel CurrentLabelOfLines(const std::vector<std::string>& storedLines, float servings,
                                 const IngredientTable& table, const KeptEntries& entries, CaloriesMode calories,
                                 std::optional<double> cookedGrams) {
    std::vector<IngredientRecord> records;
    std::vector<StoredLineParts> parts;
    records.reserve(storedLines.size());
    parts.reserve(storedLines.size());
    for (const std::string& stored : storedLines) {
        StoredLineParts line = ReadStoredLineParts(stored);
        if (line.quantityText.empty()) continue;  // a sub-heading or a spacer
        const auto record = FindIngredient(table, Trimmed(line.name), /*ignoreCase=*/true);
        if (!record) continue;
        records.push_back(*record);
        parts.push_back(std::move(line));
    }
    // An ingredient used on several lines is looked up once.
    std::map<std::string, std::optional<SideEntry>, std::less<>> kept;
    std::vector<LabelLine> lines;
    lines.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The side entry is looked up once per stored name, so `entries` runs once per distinct
        // ingredient; without `entries`, every line gets none. Pointers to `records` and to the
        // map's values are taken only after `records` has stopped growing, and map insertions do
        // not move existing values, so each LabelLine's pointers stay valid until
        // WorkOutCurrentLabel returns.
        auto found = kept.find(records[i].Name);
        if (found == kept.end()) {
            found = kept.emplace(records[i].Name, entries ? entries(records[i]) : std::nullopt).first;
        }
        lines.push_back({Trimmed(parts[i].name), &records[i], Trimmed(parts[i].measure),
                         ReadQuantity(parts[i].quantityText), found->second ? &*found->second : nullptr});
    }
    return WorkOutCurrentLabel(lines, servings, calories, cookedGrams);
}

// One serving of the ingredient's first measure; the kept entry is pointed to only while the label
// is being worked out within this call.
CurrentLabelPage IngredientCurrentLabel(LabelKind kind, const IngredientRecord& record,
                                        const std::optional<SideEntry>& kept, CaloriesMode calories) {
    const std::vector<LabelLine> lines{
        {Trimmed(record.Name), &record, Trimmed(record.Measure1), record.Quantity1, kept ? &*kept : nullptr}};
    CurrentLabelPage page;
    page.kind = kind;
    page.label = WorkOutCurrentLabel(lines, 1, calories);
    page.servingsText = "1";
    // The serving size reads as the amount and the measure: a record holding 1 of "cup" gives "1
    // cup".
    page.servingSize = NumberText(record.Quantity1) + " " + Trimmed(record.Measure1);
    return page;
}

LabelDrawing DrawCurrentLabel(LabelKind kind, const CurrentLabel& label, std::string_view servingsText,
                              std::string_view servingSize, const FontTextWidth& measure) {
    // Any kind other than EU draws the US label.
    if (kind == LabelKind::Eu) return DrawEu(label, servingSize, measure);
    return DrawUs(label, servingsText, servingSize, measure);
}

}  // namespace quillamet

/*
 * Checks the printed recipe page and the tables behind it. WrapDirections must break direction
 * text into lines narrower than a given width. MakeRecipePage lays out a title, the ingredient
 * lines, the directions and a nutrition panel placed by label_layout rows that are shared with the
 * screen forms. Each recipe view is built as BuildRecipe text and then passed through
 * RecomputeStoredRecipe against a small ingredient table. Text widths are passed in as functions,
 * so each break can be traced by character count. The page origin on paper and the paper size
 * chosen from a locale name are checked as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "nutrition/label_layout.h"
#include "recipe/recipe_page.h"
#include "store/recipe_format.h"
#include "store/recipes.h"
#include "support/records.h"

namespace quillamet {
namespace {

using Lines = std::vector<std::string>;

// Every character 100 twips wide, so a 1000-twip line holds ten.
double Monospaced(std::string_view text) { return 100.0 * static_cast<double>(text.size()); }

// Each case wraps at 1000 twips with Monospaced, and a printed line must be strictly narrower than
// the width, so at most nine characters fit. That is why the ten characters of "aaaa bbbbb" break
// into two lines. A word longer than nine characters is cut into nine-character pieces.
TEST(WrapDirections, BreaksAsTheStepsGive) {
    struct Case {
        const char* what;
        std::string text;
        Lines printed;
    };
    const Case cases[] = {
        {"fits on one line", "Mix well.", {"Mix well."}},
        {"nothing to print", "", {}},
        {"only blanks", "     ", {}},
        {"a blank fills the line", "aaaa bbbb cccc dddd", {"aaaa bbbb", "cccc dddd"}},
        {"a word fills the line and goes on", "aaaa bbbbbb cc", {"aaaa", "bbbbbb cc"}},
        // The last character fills the line: the last word prints on a line of its own.
        {"ends exactly at a full line", "aaaa bbbbb", {"aaaa", "bbbbb"}},
        {"blanks at both ends", "   Stir.   ", {"Stir."}},
        {"blanks at the break are dropped", "aaaa bbbb   cccc", {"aaaa bbbb", "cccc"}},
        {"typed line breaks", "Mix.\r\nBake it.", {"Mix.", "Bake it."}},
        {"lone CR and LF", "a\nb\rc", {"a", "b", "c"}},
        {"wrapping after a typed break", "Mix.\r\nbbbb cccc dd", {"Mix.", "bbbb cccc", "dd"}},
        {"an empty typed line", "Mix.\r\n\r\nBake.", {"Mix.", "", "Bake."}},
        {"the widest part decides", "aaaaaaaaa\r\nbb cc", {"aaaaaaaaa", "bb cc"}},
        {"word wider than the line", "x aaaaaaaaaaaaaaaaaaaaaa", {"x", "aaaaaaaaa", "aaaaaaaaa", "aaaa"}},
        {"long word after a typed break", "aa bb.\r\ncccccccccc", {"aa", "bb.", "ccccccccc", "c"}},
    };
    // Besides matching the expected lines, every printed line is checked to be under 1000 twips
    // and to hold no CR or LF.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Lines printed = WrapDirections(c.text, 1000, Monospaced);
        EXPECT_EQ(printed, c.printed);
        for (const std::string& line : printed) {
            EXPECT_LT(Monospaced(line), 1000) << line;
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
        }
    }
}

// Builds 400 words from "milliliter", "swim" (followed by a typed CRLF) and "while", and wraps
// them at 6390 twips. Blanks and breaks are stripped from the input, and blanks from the output.
// The two must then hold the same letters in the same order, so no word is lost, repeated or
// moved. More than 30 printed lines shows that the text really wrapped.
TEST(WrapDirections, KeepsEveryWordOfALongTextWithAProportionalFace) {
    // Narrow and wide letters, so that breaks fall at different counts.
    const TextWidth measure = [](std::string_view text) {
        double w = 0;
        // With these widths "while" measures 150 + 90 + 40 + 40 + 90 = 410 twips, and "milliliter"
        // measures 150 + 40 × 6 + 90 × 3 = 660.
        for (const char c : text) w += c == 'i' || c == 'l' ? 40 : c == 'm' || c == 'w' ? 150 : 90;
        return w;
    };
    std::string text;
    // The i % 7 test comes first, so i = 77, a multiple of both, gives "milliliter " rather than
    // "swim".
    for (int i = 0; i < 400; ++i) text += (i % 7 == 0 ? "milliliter " : i % 11 == 0 ? "swim\r\n" : "while ");
    const Lines printed = WrapDirections(text, 6390, measure);

    std::string joined;
    std::string expected;
    for (const std::string& line : printed) {
        EXPECT_LT(measure(line), 6390);
        joined += line;
    }
    for (const char c : text) {
        if (c != ' ' && c != '\r' && c != '\n') expected += c;
    }
    joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
    EXPECT_EQ(joined, expected);
    EXPECT_GT(printed.size(), 30u);
}

IngredientTable Ingredients() {
    IngredientTable table;
    table.records = {testing::Flour(), testing::Eggs(), testing::Water()};
    return table;
}

// Builds a recipe named "Bread" for 4 servings. RecomputeStoredRecipe is handed the text from the
// name-end mark onward, so the name itself is not part of what it reads.
StoredRecipeView View(const std::vector<std::string>& lines, std::string_view directions,
                      const IngredientTable& table = Ingredients()) {
    const std::string recipe = BuildRecipe("Bread", "4", lines, directions);
    return RecomputeStoredRecipe(recipe.substr(recipe.find(mark::NameEnd)), table);
}

// Matches on exact coordinates and returns null when no text sits at that point.
const PlacedText* TextAt(const std::vector<PlacedText>& texts, double x, double y) {
    for (const PlacedText& t : texts) {
        if (t.x == x && t.y == y) return &t;
    }
    return nullptr;
}

// On the page, ingredient lines use three blanks before the name and are flagged false, while
// spacers and sub-headings are flagged true. Panel texts are the page form's rows moved by the box
// corner at 7875, 240. For example " Nutrition Facts" at left 15 and top 525 lands at 7890, 765.
TEST(MakeRecipePage, ListsLinesWithSubHeadingsAndPlacesTheLabel) {
    const std::vector<std::string> lines = {IngredientLine("Flour", true, "2", "cup"), SpacerLine(),
                                            SubHeadingLine("Glaze"), IngredientLine("Eggs", true, "1", "large")};
    const StoredRecipeView view = View(lines, "Knead.\r\nBake.");
    ASSERT_FALSE(view.failure);
    const RecipePage page = MakeRecipePage("Bread", view);

    EXPECT_EQ(page.title, "Bread");
    EXPECT_EQ(page.lines, (std::vector<RecipePageLine>{
                              {"2 cup   Flour", false}, {" ", true}, {"Glaze", true}, {"1 large   Eggs", false}}));
    EXPECT_EQ(page.directions, "Knead.\r\nBake.");

    // Every caption and value at the label's place, moved by the box's corner.
    EXPECT_EQ(page.panelTexts.size(), 34u);
    struct Expect {
        double x, y;
        PageFont font;
        std::string text;
    };
    const Expect expected[] = {
        {7890, 765, {"Arial", 14.25, true, false}, " Nutrition Facts"},  // 15 in on paper
        {7890, 1635, {"Arial", 6.75, true, false}, " Amount Per Serving"},
        {7890, 1860, {"Arial", 8.25, true, false}, " Calories"},
        {8085, 1290, {"Arial", 9, false, false}, "makes 4 servings"},
        {9765, 1860, {"Arial", 9, false, false}, view.panel.values.lblCals},
        {8735, 2760, {"Arial", 9, false, false}, view.panel.values.lblFg},
        {7980, 5550, {"Arial", 9, false, false}, "on a 2,000 calorie diet.  Your"},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.text);
        const PlacedText* t = TextAt(page.panelTexts, e.x, e.y);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, e.text);
        EXPECT_EQ(t->font, e.font);
    }
    EXPECT_FALSE(view.panel.values.lblCals.empty());

    // Twelve rules, none under the name line, all to the box's right edge.
    ASSERT_EQ(page.panelRules.size(), 12u);
    // A rule begins at 7875, or at 7995 for the two indented rules at tops 2790 and 4380, and ends
    // at 7875 + 2535. The pen is 4 at tops 1365 and 5100, 3 at 2160, and 1 for the rest.
    for (const PlacedRule& r : page.panelRules) {
        EXPECT_NE(r.y, 240 + 525);
        EXPECT_EQ(r.x2, 7875 + 2535);
        const bool indented = r.y == 240 + 2790 || r.y == 240 + 4380;
        EXPECT_EQ(r.x1, indented ? 7995 : 7875) << r.y;
        const int pen = r.y == 240 + 1365 || r.y == 240 + 5100 ? 4 : r.y == 240 + 2160 ? 3 : 1;
        EXPECT_EQ(r.pen, pen) << r.y;
    }

    // The block starts at the box's left edge with its heading at 6195. Lines follow 315 twips
    // apart: 6510, 6825 and then 7140 for the protein text.
    ASSERT_EQ(page.additional.size(), 4u);
    const PageFont heading{"MS Sans Serif", 10, true, true};
    const PageFont line{"MS Sans Serif", 10, false, false};
    EXPECT_EQ(page.additional[0], (PlacedText{7875, 6195, heading, "Additional Information:"}));
    EXPECT_EQ(page.additional[1], (PlacedText{7875, 6510, line, view.panel.additional.fat}));
    EXPECT_EQ(page.additional[3].y, 7140);
    EXPECT_EQ(page.additional[3].text, view.panel.additional.protein);
}

// The additional block is expected only when the recipe has calories. A quarter cup of flour gives
// the four entries, while water and a recipe of headings give none.
TEST(MakeRecipePage, AdditionalBlockOnlyFromOneCalorie) {
    // Water has no calories; a recipe of headings has no calories text at all.
    EXPECT_TRUE(MakeRecipePage("W", View({IngredientLine("Water", true, "1", "cup")}, "")).additional.empty());
    EXPECT_TRUE(MakeRecipePage("H", View({SubHeadingLine("Top")}, "")).additional.empty());
    EXPECT_EQ(MakeRecipePage("F", View({IngredientLine("Flour", true, "1/4", "cup")}, "")).additional.size(), 4u);
}

// Eggs are missing from the table, so the view fails on the second line. The page lists only the
// line before the failure and prints the error text in place of the directions. The additional
// block keeps its four entries, but the line checked below is empty.
TEST(MakeRecipePage, AFailedShowingPrintsWhatTheViewerShows) {
    IngredientTable table = Ingredients();
    table.records.erase(table.records.begin() + 1);  // Eggs removed in the browser
    const StoredRecipeView view =
        View({IngredientLine("Flour", true, "2", "cup"), IngredientLine("Eggs", true, "1", "large"),
              IngredientLine("Flour", true, "1", "cup")},
             "Knead.", table);
    ASSERT_TRUE(view.failure);
    const RecipePage page = MakeRecipePage("Bread", view);
    EXPECT_EQ(page.lines, (std::vector<RecipePageLine>{{"2 cup   Flour", false}}));
    EXPECT_EQ(page.directions, "\r\n   ERROR  ");
    // The label shows the lines before the failure; the block's lines stay empty.
    ASSERT_EQ(page.additional.size(), 4u);
    EXPECT_EQ(page.additional[1].text, "");
}

// A row's identity across forms: its value name or its caption.
std::string RowKey(const label_layout::LabelText& row) { return row.isValue() ? row.name : row.caption; }

// Collects, in table order, the label_layout rows whose forms bitmask includes the given bit.
std::vector<const label_layout::LabelText*> RowsOf(unsigned form) {
    std::vector<const label_layout::LabelText*> rows;
    for (const label_layout::LabelText& row : label_layout::Texts()) {
        if (row.forms & form) rows.push_back(&row);
    }
    return rows;
}

// For each form, every value row must name a text the panel provides and carry an empty caption.
// The value names must be exactly the FactsTexts fields plus the form's own ones. Captions must
// come to the given count with no caption appearing twice.
TEST(LabelLayout, EveryFormShowsItsValuesAndCaptionsOnce) {
    std::vector<std::string> facts;
    for (const auto& [name, member] : FactsTexts::Fields()) facts.emplace_back(name);
    // Joins a form's own value names with every FactsTexts field name into one set.
    const auto with = [&](std::vector<std::string> names) {
        names.insert(names.end(), facts.begin(), facts.end());
        return std::set<std::string>(names.begin(), names.end());
    };
    struct Case {
        const char* what;
        unsigned form;
        std::set<std::string> values;
        std::size_t captions;
    };
    using namespace label_layout;
    const Case cases[] = {
        // Carbohydrate and the footnote in one piece each.
        {"analyser", kAnalyser, with({"lblName", "lbl1M"}), 14},
        {"browser", kBrowser, with({"lblName", "lbl1M", "lbl2M"}), 14},
        {"wizard", kWizard, with({"lblName", "lbl1M", "lbl2M"}), 14},
        // Carbohydrate on two lines, the footnote on three.
        {"viewer", kViewer, with({"lblName", "lbl1M"}), 17},
        {"page", kPage, with({"lbl1M"}), 17},
    };
    const PanelTexts panel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::multiset<std::string> values;
        std::multiset<std::string> captions;
        for (const LabelText* row : RowsOf(c.form)) {
            if (!row->isValue()) {
                captions.insert(row->caption);
                continue;
            }
            values.insert(row->name);
            EXPECT_NE(ValueText(panel, row->name), nullptr) << row->name;
            EXPECT_STREQ(row->caption, "") << row->name;
        }
        EXPECT_EQ(values, std::multiset<std::string>(c.values.begin(), c.values.end()));
        EXPECT_EQ(captions.size(), c.captions);
        EXPECT_EQ(std::set<std::string>(captions.begin(), captions.end()).size(), captions.size());
    }
}

// Each page row is paired with the viewer row of the same key, and the two must agree on points
// and bold. Rows not listed in the differences must also belong to the viewer form and share left,
// top and family. Listed rows must belong to no screen form and differ in at least one of those
// three.
TEST(LabelLayout, ThePageIsTheViewersFormWithItsOwnDifferences) {
    using namespace label_layout;
    std::map<std::string, const LabelText*> viewer;
    for (const LabelText* row : RowsOf(kViewer)) viewer[RowKey(*row)] = row;

    // Where the page differs, and how: left, top, family.
    struct Difference {
        double left, top;
        std::string family;
    };
    const std::map<std::string, Difference> differences = {
        {" Nutrition Facts", {15, 525, "Arial"}},                 // 0 in on screen
        {" Amount Per Serving", {15, 1395, "Arial"}},            // Small Fonts on screen
        {"*Percent Daily Values based", {120, 5100, "Arial"}},   // 45 lower on screen
        {"on a 2,000 calorie diet.  Your", {105, 5310, "Arial"}},
        {"daily values may differ.", {120, 5520, "Arial"}},
    };
    std::size_t differing = 0;
    for (const LabelText* page : RowsOf(kPage)) {
        const std::string key = RowKey(*page);
        SCOPED_TRACE(key);
        const auto on = viewer.find(key);
        ASSERT_NE(on, viewer.end());
        const LabelText& screen = *on->second;
        // Erasing each matched viewer row means a second page row with the same key finds nothing
        // and fails the ASSERT. What is left afterwards are the viewer rows the page lacks.
        viewer.erase(on);
        EXPECT_EQ(page->points, screen.points);
        EXPECT_EQ(page->bold, screen.bold);
        const auto d = differences.find(key);
        if (d == differences.end()) {
            EXPECT_NE(page->forms & kViewer, 0u) << "the viewer's own row";
            EXPECT_EQ(page->left, screen.left);
            EXPECT_EQ(page->top, screen.top);
            EXPECT_EQ(std::string(page->family), screen.family);
            continue;
        }
        ++differing;
        EXPECT_EQ(page->forms & kScreens, 0u) << "a row of the page's own";
        EXPECT_EQ(page->left, d->second.left);
        EXPECT_EQ(page->top, d->second.top);
        EXPECT_EQ(std::string(page->family), d->second.family);
        EXPECT_TRUE(page->left != screen.left || page->top != screen.top ||
                    std::string(page->family) != screen.family);
    }
    EXPECT_EQ(differing, differences.size());
    // The viewer's name line is the only text the page leaves out.
    ASSERT_EQ(viewer.size(), 1u);
    EXPECT_EQ(viewer.begin()->first, "lblName");

    // Every rule of the screen but the one under the name line.
    std::vector<double> screenTops;
    std::vector<double> pageTops;
    // Every rule belongs to at least one screen form. The page's rules must be the screen's rules
    // in the same order, minus the rule at top 525.
    for (const LabelRule& r : Rules()) {
        EXPECT_NE(r.forms & kScreens, 0u) << r.top;
        if (r.forms & kPage) pageTops.push_back(r.top);
        screenTops.push_back(r.top);
    }
    std::erase(screenTops, 525);
    EXPECT_EQ(pageTops, screenTops);
}

// On letter paper 12240 twips wide, a width of 10505 twips is centred, giving (12240 − 10505) / 2
// = 867.5, and then shifted by 600, so left = 600 − 867.5 = −267.5. TitleTop is halfway between
// 240 and the origin's top.
TEST(PageOrigin, CentresTheWindowThenShiftsIt) {
    // Letter paper: 8.5 × 11 inches.
    const recipe_page::Origin letter = recipe_page::PageOrigin(12240, 15840);
    EXPECT_DOUBLE_EQ(letter.left, 600 - (12240 - 10505) / 2.0);
    EXPECT_DOUBLE_EQ(letter.left, -267.5);
    EXPECT_DOUBLE_EQ(letter.top, -2088.75);
    EXPECT_DOUBLE_EQ(recipe_page::TitleTop(letter), (240 - 2088.75) / 2);
}

// The US, Canadian and Mexican locales here give letter paper, whatever their language or codeset
// suffix. Every other case here gives A4, including "C", "POSIX" and an empty name.
TEST(PaperOfLocale, LetterInTheUsAndCanadaA4Elsewhere) {
    const std::pair<const char*, Paper> cases[] = {
        {"en_US.UTF-8", Paper::Letter}, {"fr_CA", Paper::Letter},   {"es_MX.UTF-8", Paper::Letter},
        {"en_GB.UTF-8", Paper::A4},     {"de_DE@euro", Paper::A4}, {"C", Paper::A4},
        {"POSIX", Paper::A4},           {"", Paper::A4},
    };
    for (const auto& [locale, paper] : cases) EXPECT_EQ(PaperOfLocale(locale), paper) << locale;
}

}  // namespace
}  // namespace quillamet

// The name is padded with 55 blanks, and the page title comes back as "Flour" without them. An
// ingredient page has no lines, no directions and no text column. Its panel texts must equal the
// printed form of that ingredient's panel.
TEST(IngredientPage, TitleLabelAndAdditionalBlockOfOneIngredient) {
    quillamet::IngredientRecord flour;
    flour.Name = "Flour" + std::string(55, ' ');
    flour.Quantity1 = 1;
    flour.Measure1 = "cup";
    flour.Calories = 455;
    flour.CarbGrams = 95;
    flour.ProteinGrams = 13;
    flour.FatGrams = 1.2f;
    const quillamet::RecipePage page = quillamet::MakeIngredientPage(flour);
    EXPECT_EQ(page.title, "Flour");
    EXPECT_TRUE(page.lines.empty());
    EXPECT_TRUE(page.directions.empty());
    EXPECT_FALSE(page.textColumn);
    EXPECT_EQ(page.panelTexts, quillamet::PrintedPanelTexts(quillamet::IngredientPanel(flour)));
    EXPECT_EQ(page.additional.size(), 4u);

    // No calories (the label works them out from fat, carbohydrate and protein): no
    // additional block, as on a recipe's page.
    flour.CarbGrams = flour.ProteinGrams = flour.FatGrams = 0;
    // Here fat, carbohydrate and protein are all zero, which leaves the page with no additional
    // block.
    EXPECT_TRUE(quillamet::MakeIngredientPage(flour).additional.empty());
}

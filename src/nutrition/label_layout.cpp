/*
 * Lays out every text and rule of the label as constexpr tables whose rows carry a mask of the
 * forms that show them, so a window or the printer keeps only the rows whose mask has its own bit.
 * The helpers Caption, Value, Wrapped and NameLine build those rows and fill in the fields each
 * kind shares. Texts and Rules hand out the tables, and ValueText maps a value row's name to the
 * PanelTexts string it shows.
 */
#include "nutrition/label_layout.h"

namespace quillamet::label_layout {

namespace {

// Every form, the page included: the rows shared by all five.
constexpr unsigned kAll = kScreens | kPage;
// The forms with the viewer's captions: the viewer and the page.
constexpr unsigned kViewerForms = kViewer | kPage;
// The analyser, the viewer and the page, which show a recipe's "Per Serving" line instead of the
// ingredient forms' two serving-size lines.
constexpr unsigned kRecipeForms = kAnalyser | kViewerForms;
// The forms that show "Total Carbohydrate" as one wrapped caption; the viewer and the page split
// it into two rows, " Total " and " Carbohydrate", instead.
constexpr unsigned kOnePieceForms = kAnalyser | kIngredientForms;

// The height of every value row and of most one-line captions.
constexpr double kLineHeight = 240;
// The percentages' left; each amount runs up to it.
constexpr double kPercentLeft = 1890;
// On screen the footnote stands a few twips under the thick rule so the rule does
// not cut into its first line.
constexpr double kFootnoteDrop = 45;

// Leaves `name` at its default "", so the row's isValue() is false and ValueText never finds a
// text for it.
constexpr LabelText Caption(unsigned forms, const char* text, double left, double top, double width, double height,
                            const char* family, double points, bool bold = false) {
    return {.forms = forms, .caption = text, .left = left, .top = top, .width = width, .height = height,
            .family = family, .points = points, .bold = bold};
}

// A value has no caption, and its height and font are fixed. Most amounts are given the width that
// makes them end at kPercentLeft, so lblFg at 860 gets 1890 - 860 = 1030. Percents run from 1890
// to kScreenRight, which is 630 twips.
constexpr LabelText Value(unsigned forms, const char* name, double left, double top, double width) {
    return {.forms = forms, .name = name, .left = left, .top = top, .width = width, .height = kLineHeight,
            .family = kArial, .points = 9};
}

// Takes the row by value and returns the changed copy, so it can wrap a Caption call inside the
// table's initialiser. The carbohydrate caption and the footnote keep the default, which lays them
// out from the left.
constexpr LabelText Wrapped(LabelText row, bool centred = false) {
    row.wrap = true;
    row.centred = centred;
    return row;
}

// The name line on screen: the page prints the name as its title instead.
constexpr LabelText NameLine(unsigned forms, double top, double height, const char* family, double points, bool bold) {
    // Left 105 plus width 2385 ends the name at 2490, short of kScreenRight. The page's bit is
    // never passed here, so the page has no name line.
    return Wrapped({.forms = forms, .name = "lblName", .left = 105, .top = top, .width = 2385, .height = height,
                    .family = family, .points = points, .bold = bold},
                   true);
}

// The label's texts, top to bottom. The fat amount and percent stand a little lower
// than their caption.
constexpr LabelText kTexts[] = {
    NameLine(kAnalyser, 60, 375, kMsSansSerif, 8.25, true),
    NameLine(kViewer, 60, 375, kArial, 9, true),
    NameLine(kIngredientForms, 0, 450, kAbadiCondensed, 9.75, false),
    Caption(kScreens, " Nutrition Facts", 0, 525, 2520, 330, kArial, 14.25, true),
    Caption(kPage, " Nutrition Facts", 15, 525, 2520, 330, kArial, 14.25, true),  // 15 in on paper
    Caption(kIngredientForms, "Serving Size", 15, 850, 1020, kLineHeight, kArial, 9),
    Value(kIngredientForms, "lbl1M", 1050, 850, 1470),
    Value(kIngredientForms, "lbl2M", 1050, 1060, 1470),
    Caption(kRecipeForms, " Per Serving", 15, 840, 2505, kLineHeight, kArial, 9),
    Value(kRecipeForms, "lbl1M", 210, 1050, 2310),
    Caption(kScreens, " Amount Per Serving", 15, 1395, 2505, 180, kSmallFonts, 6.75, true),
    Caption(kPage, " Amount Per Serving", 15, 1395, 2505, 180, kArial, 6.75, true),  // Arial on paper
    Caption(kAll, " Calories", 15, 1620, 1000, kLineHeight, kArial, 8.25, true),
    Value(kAll, "lblCals", kPercentLeft, 1620, kScreenRight - kPercentLeft),
    Caption(kAll, "Calories from Fat", 105, 1920, 1700, kLineHeight, kArial, 9),
    Value(kAll, "lblFCals", kPercentLeft, 1920, kScreenRight - kPercentLeft),
    Caption(kIngredientForms, "% Daily Value *", 1470, 2220, 1050, 200, kSmallFonts, 6.75),
    Caption(kRecipeForms, "% Daily Value *", 1470, 2220, 1050, 200, kArial, 6.75),
    Caption(kAll, " Total Fat", 15, 2490, 845, kLineHeight, kArial, 9, true),
    Value(kAll, "lblFg", 860, 2520, kPercentLeft - 860),
    Value(kAll, "lblFP", kPercentLeft, 2520, kScreenRight - kPercentLeft),
    Caption(kAll, "Saturated Fat", 120, 2850, 1155, kLineHeight, kArial, 9),
    Value(kAll, "lblSFg", 1275, 2850, kPercentLeft - 1275),
    Value(kAll, "lblSFP", kPercentLeft, 2850, kScreenRight - kPercentLeft),
    Caption(kAll, " Cholesterol", 15, 3240, 1080, kLineHeight, kArial, 9, true),
    Value(kAll, "lblCg", 1095, 3240, kPercentLeft - 1095),
    Value(kAll, "lblCP", kPercentLeft, 3240, kScreenRight - kPercentLeft),
    Caption(kAll, " Sodium", 15, 3600, 735, kLineHeight, kArial, 9, true),
    Value(kAll, "lblSg", 750, 3600, kPercentLeft - 750),
    Value(kAll, "lblSP", kPercentLeft, 3600, kScreenRight - kPercentLeft),
    Wrapped(Caption(kOnePieceForms, "Total Carbohydrate", 45, 3900, 1170, 480, kArial, 9, true)),
    Caption(kViewerForms, " Total ", 15, 3900, 1200, kLineHeight, kArial, 9, true),
    Caption(kViewerForms, " Carbohydrate", 15, 4110, 1230, kLineHeight, kArial, 9, true),
    Value(kAll, "lblTCg", 1260, 4110, kPercentLeft - 1260),
    Value(kAll, "lblTCP", kPercentLeft, 4110, kScreenRight - kPercentLeft),
    Caption(kAll, "Dietary Fiber", 120, 4440, 1080, kLineHeight, kArial, 9),
    Value(kAll, "lblTFg", 1200, 4440, kPercentLeft - 1200),
    Value(kAll, "lblTFP", kPercentLeft, 4440, kScreenRight - kPercentLeft),
    Caption(kAll, " Protein", 15, 4800, 720, kLineHeight, kArial, 9, true),
    Value(kAll, "lblPg", 735, 4800, kPercentLeft - 735),
    Value(kAll, "lblPP", kPercentLeft, 4800, kScreenRight - kPercentLeft),
    Wrapped(Caption(kOnePieceForms,
                    "* Percent Daily Values based on a 2,000 calorie diet.  Your daily values may differ.", 75,
                    5100 + kFootnoteDrop, 2430, 660, kArial, 9)),
    Caption(kViewer, "*Percent Daily Values based", 120, 5100 + kFootnoteDrop, 2400, kLineHeight, kArial, 9),
    Caption(kViewer, "on a 2,000 calorie diet.  Your", 105, 5310 + kFootnoteDrop, 2415, kLineHeight, kArial, 9),
    Caption(kViewer, "daily values may differ.", 120, 5520 + kFootnoteDrop, 2400, kLineHeight, kArial, 9),
    // On paper the footnote stands at the rule.
    Caption(kPage, "*Percent Daily Values based", 120, 5100, 2400, kLineHeight, kArial, 9),
    Caption(kPage, "on a 2,000 calorie diet.  Your", 105, 5310, 2415, kLineHeight, kArial, 9),
    Caption(kPage, "daily values may differ.", 120, 5520, 2400, kLineHeight, kArial, 9),
};

// Each rule is {forms, top, left, pen}. The first is screen-only because the page has no name
// line. The two rules that start at 120 stand just above the indented Saturated Fat and Dietary
// Fiber lines. The pen-4 rule at 5100 is the thick rule the footnote sits under.
constexpr LabelRule kRules[] = {
    {kScreens, 525, 0, 3},  // under the name line
    {kAll, 1365, 0, 4},  {kAll, 1575, 0, 1},   {kAll, 1860, 0, 1}, {kAll, 2160, 0, 3}, {kAll, 2430, 0, 1},
    {kAll, 2790, 120, 1}, {kAll, 3150, 0, 1},  {kAll, 3510, 0, 1}, {kAll, 3855, 0, 1}, {kAll, 4380, 120, 1},
    {kAll, 4710, 0, 1},  {kAll, 5100, 0, 4},
};

}  // namespace

// The tables have static storage, so the spans stay valid for the whole run.
std::span<const LabelText> Texts() { return kTexts; }
std::span<const LabelRule> Rules() { return kRules; }

// The pointer refers into `panel`, so it must not outlive it. The three serving-line names are
// tested first. Every other value name is looked up through FactsTexts::Fields(), whose pairs hold
// a name and a pointer to a member of panel.values.
const std::string* ValueText(const PanelTexts& panel, std::string_view name) {
    if (name == "lblName") return &panel.lblName;
    if (name == "lbl1M") return &panel.lbl1M;
    if (name == "lbl2M") return &panel.lbl2M;
    for (const auto& [field, member] : FactsTexts::Fields()) {
        if (field == name) return &(panel.values.*member);
    }
    return nullptr;
}

}  // namespace quillamet::label_layout

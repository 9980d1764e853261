#pragma once
// Where every text and rule of the Nutrition Facts label stands, in twips from the
// label's top-left corner, with its font: one table for the label on screen, in the
// four forms the windows show, and for the label on the printed page. The page is
// the viewer's form with a few differences of its own, each a row of its own or a
// missing mask bit: no name line and no rule under it (the recipe's name is printed
// as the page's title), " Nutrition Facts" 15 twips in, " Amount Per Serving" in
// Arial, the footnote without the screen's drop; and every rule runs on to the box's
// edge (kPageRuleRight).

#include <span>
#include <string>
#include <string_view>

#include "nutrition/facts.h"

namespace quillamet::label_layout {

// The forms of the label, as bits of a row's mask: the four on-screen variants and
// the printed page.
inline constexpr unsigned kAnalyser = 1u << 0;
inline constexpr unsigned kViewer = 1u << 1;
inline constexpr unsigned kBrowser = 1u << 2;
inline constexpr unsigned kWizard = 1u << 3;
inline constexpr unsigned kPage = 1u << 4;
inline constexpr unsigned kScreens = kAnalyser | kViewer | kBrowser | kWizard;
inline constexpr unsigned kIngredientForms = kBrowser | kWizard;

// The font families the label is designed in, by the names the layouts use.
inline constexpr const char* kArial = "Arial";
inline constexpr const char* kMsSansSerif = "MS Sans Serif";
inline constexpr const char* kSmallFonts = "Small Fonts";
inline constexpr const char* kAbadiCondensed = "Abadi MT Condensed";

// Where the values and the rules end on screen, a little short of the label's
// width; on paper the rules run on to the box's edge.
inline constexpr double kScreenRight = 2520;
inline constexpr double kPageRuleRight = kLabelWidthTwips;

// One caption or value text of the label. A value is named after its text in
// PanelTexts (lblName, lbl1M, lbl2M, lblCals ... lblPP) and has no caption of its
// own. Where the forms differ, each form is its own row.
struct LabelText {
    unsigned forms = 0;       // the forms that show it
    const char* name = "";    // a value's given name; "" for a caption
    const char* caption = ""; // a caption's text; "" for a value
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    const char* family = kArial;
    double points = 9;
    bool bold = false;
    bool wrap = false;        // broken into lines at the width (screen only)
    bool centred = false;     // centred across the width rather than from the left

    bool isValue() const { return *name != '\0'; }
};

// A horizontal rule from `left` to the form's right end (kScreenRight or
// kPageRuleRight); a wide pen grows downwards from `top`. The pen is in pixels on
// screen and in printer dots on paper.
struct LabelRule {
    unsigned forms = 0;
    double top = 0;
    double left = 0;
    int pen = 1;
};

// The label's texts and rules, top to bottom.
std::span<const LabelText> Texts();
std::span<const LabelRule> Rules();

// The text a value row shows, from the label's texts; nothing for an unknown name.
const std::string* ValueText(const PanelTexts& panel, std::string_view name);

}  // namespace quillamet::label_layout

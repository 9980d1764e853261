#pragma once
// The printed page of a stored recipe, described without any printer: the title,
// the listed lines, the directions, the label's texts and rules at their places with
// their fonts, and the additional lines. The page is made from the recipe's
// recomputation, so the window's printout and any other printout of the same recipe
// agree. Places are twips in the viewer's own layout; the printer shifts the whole
// page once (see PageOrigin).
//
// WrapDirections is the line breaking of the directions: it needs only a way to
// measure a line's printed width.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nutrition/current_labels.h"
#include "nutrition/facts.h"
#include "recipe/stored_recipe.h"

namespace quillamet {

struct PageFont {
    std::string face;
    double points = 9.0;
    bool bold = false;
    bool underline = false;

    friend bool operator==(const PageFont&, const PageFont&) = default;
};

// A text whose top-left corner stands at (x, y).
struct PlacedText {
    double x = 0;
    double y = 0;
    PageFont font;
    std::string text;

    friend bool operator==(const PlacedText&, const PlacedText&) = default;
};

// A horizontal rule from (x1, y) to (x2, y); the pen width is in printer dots.
struct PlacedRule {
    double x1 = 0;
    double y = 0;
    double x2 = 0;
    int pen = 1;

    friend bool operator==(const PlacedRule&, const PlacedRule&) = default;
};

// The fixed places and fonts of the printed page, taken from the viewer's layout.
namespace recipe_page {

// The viewer window's size, which the page is centred by.
inline constexpr double kWindowWidth = 10505;
inline constexpr double kWindowHeight = 7485;
// Left of the text column: half the left of the viewer's line list.
inline constexpr double kTextLeft = 660;
// The label box.
inline constexpr double kBoxLeft = kLabelLeftTwips;
inline constexpr double kBoxTop = kViewerLabelTopTwips;
inline constexpr double kBoxWidth = kLabelWidthTwips;
inline constexpr double kBoxHeight = kLabelHeightTwips;
inline constexpr int kBoxPen = 3;
// Width of a directions line: the width of the viewer's directions box.
inline constexpr double kDirectionsWidth = 6390;
// The size of the viewer's line list, from which the printed sizes are counted.
inline constexpr double kBaseSize = 9;
// From the additional block on, every text is in this face.
inline constexpr std::string_view kTextFace = "MS Sans Serif";
// The title: the viewer's hidden title label's font, two points larger.
inline const PageFont kTitleFont{"Arial", 9.75 + 2, true, false};
// The additional block: heading and its three lines.
inline constexpr double kAdditionalHeadingTop = kAdditionalTopTwips;
inline constexpr double kAdditionalLineTops[3] = {6510, 6825, 7140};
// The calories note, one line further down, when the label counts entered calories.
inline constexpr double kCaloriesNoteTop = 7455;

inline constexpr std::string_view kIngredientsHeading = "List of Ingredients:";
inline constexpr std::string_view kDirectionsHeading = "Instructions for preparation";
inline constexpr std::string_view kAdditionalHeading = "Additional Information:";

// The fonts of the text column and the additional block: headings bold, underlined,
// at the base size + 2 (the additional heading + 1); lines at the base size + 1.
inline const PageFont kHeadingFont{std::string(kTextFace), kBaseSize + 2, true, true};
inline const PageFont kLineFont{std::string(kTextFace), kBaseSize + 1, false, false};
inline const PageFont kSubHeadingFont{std::string(kTextFace), kBaseSize + 1, true, false};
inline const PageFont kAdditionalHeadingFont{std::string(kTextFace), kBaseSize + 1, true, true};

// The text origin of a page: the coordinates of the paper's top-left corner, so that
// the viewer's layout stands centred across the paper, 600 twips to the left, and a
// quarter of the spare height down.
struct Origin {
    double left = 0;
    double top = 0;
};
Origin PageOrigin(double pageWidth, double pageHeight);

// The title's top: halfway between the paper's top and the label box's top.
double TitleTop(const Origin& origin);

}  // namespace recipe_page

// The paper a page is drawn on: Letter in the United States, Canada, Mexico, Puerto
// Rico and the Philippines, A4 elsewhere.
enum class Paper { Letter, A4 };
// The paper of a locale name ("en_US.UTF-8", "fr_CA", "de_DE@euro"); A4 for "C",
// "POSIX" and names without a territory.
Paper PaperOfLocale(std::string_view locale);
// The user's paper: the first of LC_ALL, LC_PAPER and LANG that is set decides.
Paper UsersPaper();

struct RecipePageLine {
    std::string text;
    bool subHeading = false;

    friend bool operator==(const RecipePageLine&, const RecipePageLine&) = default;
};

// Today's label of a recipe or an ingredient, where the page shows it in the classic
// label's place: its kind, its figures, the servings text as stored and the cook's
// serving size (both Windows-1252).
struct CurrentLabelPage {
    LabelKind kind = LabelKind::Us;
    CurrentLabel label;
    std::string servingsText = "1";
    std::string servingSize;

    friend bool operator==(const CurrentLabelPage&, const CurrentLabelPage&) = default;
};

struct RecipePage {
    // The recipe's name as the recipe list shows it.
    std::string title;
    // The listed lines; sub-headings print in bold, the blank spacer before one as
    // an empty line.
    std::vector<RecipePageLine> lines;
    // The directions as the viewer shows them ("   ERROR  " after a failed showing).
    std::string directions;
    // Every text of the label except its name line, and every rule except the one
    // under the name line, at their places on the page.
    std::vector<PlacedText> panelTexts;
    std::vector<PlacedRule> panelRules;
    // The heading and the three lines below the label, and the calories note when the
    // label has one; only when the calories text holds a number of at least 1.
    std::vector<PlacedText> additional;
    // Whether the ingredients and directions column is printed with its headings; a
    // single ingredient's page has none.
    bool textColumn = true;
    // Today's label, drawn in place of the classic label, its rules and the additional
    // block; nothing for the classic label.
    std::optional<CurrentLabelPage> currentLabel;

    friend bool operator==(const RecipePage&, const RecipePage&) = default;
};

// The page of a recipe as the viewer shows it.
RecipePage MakeRecipePage(std::string_view name, const StoredRecipeView& view);

// The page of one stored ingredient: its name as the title, its label as the
// browser shows it, and the additional block as a recipe's; no text column.
RecipePage MakeIngredientPage(const IngredientRecord& record, CaloriesMode calories = CaloriesMode::Derived);

// The label's texts and rules as printed: the page's rows of the label's table
// (label_layout.h), the values filled in from the texts the label shows.
std::vector<PlacedText> PrintedPanelTexts(const PanelTexts& panel);
std::vector<PlacedRule> PrintedPanelRules();

// The printed width of one line of text (no line breaks in it), in twips.
using TextWidth = std::function<double(std::string_view)>;

// The directions broken into printed lines. The text loses its trailing blanks, then
// goes character by character onto the current line, counting the characters since
// the last blank (a blank sets the count to 0, anything else adds 1). When the
// current line's widest part reaches `width`, it is printed without its last count
// characters (the started word) and without trailing blanks, and the started word
// begins the next line. What is left at the end is printed without leading blanks.
// A typed line break (CR LF, CR or LF) inside a printed piece starts a new line, so
// one piece can give several lines. A word that alone fills the line is broken
// before the character that filled it, so it stays on the paper.
std::vector<std::string> WrapDirections(std::string_view text, double width, const TextWidth& measure);

}  // namespace quillamet

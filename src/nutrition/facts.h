#pragma once
// The texts of the Nutrition Facts label: the sixteen value texts, the serving and
// name lines, and the three "Additional Information" lines. The windows, the printout
// and the command-line companion all take their label texts from here.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "nutrition/totals.h"
#include "store/ingredients.h"

namespace quillamet {

// Where the label stands in a task window's frame and on the printed page, in twips:
// one place for every window and the page.
inline constexpr double kLabelLeftTwips = 7875;
inline constexpr double kLabelTopTwips = 210;        // the analyser, the browser, the wizard
inline constexpr double kViewerLabelTopTwips = 240;  // the viewer, and the box on the page
inline constexpr double kLabelWidthTwips = 2535;
inline constexpr double kLabelHeightTwips = 5790;
// The top of the additional lines below the label.
inline constexpr double kAdditionalTopTwips = 6195;

// Daily reference amounts for a 2,000 calorie diet. Protein has none.
struct DailyReference {
    static constexpr double fatGrams = 65.0;
    static constexpr double saturatedFatGrams = 20.0;
    static constexpr double cholesterolMg = 300.0;
    static constexpr double sodiumMg = 2400.0;
    static constexpr double carbohydrateGrams = 300.0;
    static constexpr double fiberGrams = 25.0;
};

// nearest(value / reference * 100), kept in 64 bits so no percentage wraps.
std::int64_t PercentOfDailyValue(double value, double reference);

// The sixteen value texts, named after the panel's labels.
struct FactsTexts {
    std::string lblCals, lblFCals;
    std::string lblFg, lblFP;
    std::string lblSFg, lblSFP;
    std::string lblCg, lblCP;
    std::string lblSg, lblSP;
    std::string lblTCg, lblTCP;
    std::string lblTFg, lblTFP;
    std::string lblPg, lblPP;

    using Field = std::pair<std::string_view, std::string FactsTexts::*>;
    // Each label's object name with its text, in the panel's order from the top, so
    // a widget or a printer can set them in one loop.
    static const std::array<Field, 16>& Fields();

    friend bool operator==(const FactsTexts&, const FactsTexts&) = default;
};

// The value texts of a set of totals.
FactsTexts ShowFacts(const NutrientTotals& totals);

// The line below the three shares that tells a label counts the calories entered
// for its ingredients; a label that works them out says nothing.
inline constexpr std::string_view kCaloriesAsEnteredNote = "Calories as entered";

// The three lines below the panel, and the calories note under them.
struct AdditionalInfo {
    std::string fat;           // "42.9% of calories from Fat"
    std::string carbohydrate;  // "38.1% from Carbohydrates"
    std::string protein;       // "19% from Protein"
    std::string calories = {}; // kCaloriesAsEnteredNote, or empty

    friend bool operator==(const AdditionalInfo&, const AdditionalInfo&) = default;
};

// The lines computed from the texts the panel shows (not from the numbers behind
// them), with the calories note of the mode the texts were made in. Nothing when the
// calories text does not hold a number above 0; what the window shows then is its
// own choice (see NoLinesAdditionalInfo).
std::optional<AdditionalInfo> UpdateAdditionalInfo(std::string_view caloriesText, std::string_view fatCaloriesText,
                                                   std::string_view carbohydrateText, std::string_view proteinText,
                                                   CaloriesMode calories = CaloriesMode::Derived);
std::optional<AdditionalInfo> UpdateAdditionalInfo(const FactsTexts& facts,
                                                   CaloriesMode calories = CaloriesMode::Derived);

// What the analyser shows once its calories text holds a number and the recipe has
// no lines left.
AdditionalInfo NoLinesAdditionalInfo();

// A single ingredient's totals for the amount of its first measure (the browser's
// label). Entered calories are the record's stored calories, rounded.
NutrientTotals IngredientFacts(const IngredientRecord& record, CaloriesMode calories = CaloriesMode::Derived);

// The serving line of the analyser ("Makes 4 servings") and of the viewer ("makes 4
// servings").
std::string AnalyserServingLine(std::string_view servingsText);
std::string ViewerServingLine(std::string_view servingsText);

// Every text the panel and its additional block show.
struct PanelTexts {
    std::string lblName;
    std::string lbl1M;
    std::string lbl2M;
    FactsTexts values;
    AdditionalInfo additional;

    friend bool operator==(const PanelTexts&, const PanelTexts&) = default;
};

// The label's figures as numbers, read from the texts it shows, so they always equal
// what a reader of the label sees: none where the label shows none (a blank value,
// protein's daily value, the shares of a label without calories).
struct LabelFigures {
    std::optional<double> calories, caloriesFromFat;
    std::optional<double> fatG, satFatG, cholesterolMg, sodiumMg, carbohydrateG, fiberG, proteinG;
    std::optional<double> fatDv, satFatDv, cholesterolDv, sodiumDv, carbohydrateDv, fiberDv;
    std::optional<double> fatShare, carbohydrateShare, proteinShare;
};
LabelFigures FiguresOfLabel(const PanelTexts& panel);

// The browser's panel for an ingredient: its trimmed name, its two serving lines
// ("0.5 cup", the second empty when there is no second amount), the values of
// IngredientFacts and the additional lines (all empty when the calories are not
// above 0).
PanelTexts IngredientPanel(const IngredientRecord& record, CaloriesMode calories = CaloriesMode::Derived);

}  // namespace quillamet

#pragma once
// Today's two labels laid out for drawing: every text with its font at its place and
// every bar, in twips from the label's top-left corner. The window's panel, the
// printed page and the companion's pictures all draw this one layout, so they agree;
// only the measuring of a text's width comes from the device drawing it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nutrition/current_labels.h"
#include "recipe/recipe_page.h"
#include "store/side_store.h"

namespace quillamet {

// A filled black rectangle: the label's rules and bars.
struct PlacedBar {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const PlacedBar&, const PlacedBar&) = default;
};

struct LabelDrawing {
    double width = 0;
    double height = 0;
    std::vector<PlacedText> texts;  // Windows-1252
    std::vector<PlacedBar> bars;

    friend bool operator==(const LabelDrawing&, const LabelDrawing&) = default;
};

// What the side store keeps for an ingredient (nothing when it keeps nothing).
using KeptEntries = std::function<std::optional<SideEntry>(const IngredientRecord&)>;

// Today's label of a recipe's stored lines (sub-headings and spacers passed over, an
// ingredient no longer stored left out), worked out as WorkOutCurrentLabel does.
CurrentLabel CurrentLabelOfLines(const std::vector<std::string>& storedLines, float servings,
                                 const IngredientTable& table, const KeptEntries& entries, CaloriesMode calories,
                                 std::optional<double> cookedGrams = std::nullopt);

// Today's label of one ingredient as the browser shows it: one serving of its stored
// amount (its first measure), and that amount as the serving size ("1 cup").
CurrentLabelPage IngredientCurrentLabel(LabelKind kind, const IngredientRecord& record,
                                        const std::optional<SideEntry>& kept, CaloriesMode calories);

// The printed width of a text (Windows-1252, one line) in a font, in twips.
using FontTextWidth = std::function<double(const PageFont&, std::string_view)>;

// The face every text of these labels is set in.
inline constexpr std::string_view kLabelFace = "Arial";
// The labels' width: the classic panel's, so either stands in its place.
inline constexpr double kCurrentLabelWidth = kLabelWidthTwips;

// The label of that kind (US or EU) for a recipe: its servings text as stored ("4",
// "1/2") and the cook's serving size (Windows-1252; empty: "1 serving"). The height
// follows what the label holds: its notes of figures some lines lack, wrapped.
LabelDrawing DrawCurrentLabel(LabelKind kind, const CurrentLabel& label, std::string_view servingsText,
                              std::string_view servingSize, const FontTextWidth& measure);
inline LabelDrawing DrawCurrentLabel(const CurrentLabelPage& page, const FontTextWidth& measure) {
    return DrawCurrentLabel(page.kind, page.label, page.servingsText, page.servingSize, measure);
}

}  // namespace quillamet

#pragma once
// What quillamet-facts draws: the printed page of a label as a PDF file, and the label
// as a picture (PNG or SVG). The header is free of Qt so the rest of the tool stays
// over the core; the drawing itself is the program's printer device and label panel,
// run on Qt's offscreen platform (no display needed).

#include <optional>
#include <string>

#include "nutrition/facts.h"
#include "recipe/recipe_page.h"
#include "store/ingredients.h"

namespace quillamet::cli {

// Draws the page into the file on that paper. Nothing on success, otherwise why it
// failed.
std::optional<std::string> WriteLabelPdf(const RecipePage& page, const std::string& file, Paper paper);

enum class PictureFormat { Png, Svg };

// The label as the Stored Recipes window draws it for a recipe, or as the Stored
// Ingredients window draws it for an ingredient (`record`), with its additional
// information below; a PNG at `scale` times the panel's size in pixels, an SVG at the
// panel's size. Nothing on success, otherwise why it failed.
// Today's label (`current`) is drawn alone, at its own height. A `title` (and its
// `subtitle`, both Windows-1252) stands above the label.
std::optional<std::string> WriteLabelPicture(const PanelTexts& recipePanel, const IngredientRecord* record,
                                             CaloriesMode calories, const std::string& file, PictureFormat format,
                                             double scale, const CurrentLabelPage* current = nullptr,
                                             const std::string& title = {}, const std::string& subtitle = {});

}  // namespace quillamet::cli

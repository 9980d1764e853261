#pragma once
// The label as a picture: what the companion writes as PNG or SVG and what the Stored
// Recipes and Stored Ingredients windows copy and save. One drawing serves them all,
// so a label copied from a window is the label the companion draws.

#include <QImage>
#include <QString>

class QWidget;

#include <functional>
#include <initializer_list>
#include <optional>

#include "nutrition/facts.h"
#include "recipe/recipe_page.h"
#include "store/ingredients.h"

namespace quillamet::printing {

// What the picture shows: the classic panel of a recipe (`recipePanel`) or of an
// ingredient (`record`) with its additional information below, or today's label
// (`current`) alone at its own height; with a title, the recipe's name (and its
// servings) above it.
struct LabelPictureOf {
    std::optional<PanelTexts> recipePanel;
    std::optional<IngredientRecord> record;
    CaloriesMode calories = CaloriesMode::Derived;
    std::optional<CurrentLabelPage> current;
    QString title;     // the recipe's name; empty: no title
    QString subtitle;  // "Servings: 4", under the title
};

// The picture at `scale` times the panel's size in pixels, on white.
QImage LabelImage(const LabelPictureOf& of, double scale);
// Written whole or not at all; nothing on success, else why it failed.
std::optional<QString> WriteLabelPng(const LabelPictureOf& of, const QString& file, double scale);
std::optional<QString> WriteLabelSvg(const LabelPictureOf& of, const QString& file);

// The label onto the clipboard, as the PNG draws it (at twice the panel's size).
void CopyLabel(const LabelPictureOf& of);

// Copy Label and Save Label As… for a window that shows a label: each with its key
// (Ctrl+Shift+C, Ctrl+Shift+S) in `window`, and both on the menu of a right click on
// each of `labels` (the classic panel and today's). `shown` gives the label shown now,
// or none (nothing chosen: the cook is told); `name` the name the file is offered under.
void AddLabelActions(QWidget* window, std::initializer_list<QWidget*> labels,
                     std::function<std::optional<LabelPictureOf>()> shown, std::function<QString()> name);
// Save Label As…: asks for a file (PNG or SVG, by its ending), offering `name`, and
// writes the picture whole; a failure is told. True when written.
bool SaveLabelAs(QWidget* parent, const LabelPictureOf& of, const QString& name);

}  // namespace quillamet::printing

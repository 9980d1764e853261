#pragma once
// The printed page of a label written as a PDF file, for quillamet-facts. The header
// is free of Qt so the rest of the tool stays over the core; the drawing itself is
// the program's printer device, run on Qt's offscreen platform (no display needed).

#include <optional>
#include <string>

#include "nutrition/recipe_page.h"

namespace quillamet::cli {

// Draws the page into the file on that paper. Nothing on success, otherwise why it
// failed.
std::optional<std::string> WriteLabelPdf(const RecipePage& page, const std::string& file, Paper paper);

}  // namespace quillamet::cli

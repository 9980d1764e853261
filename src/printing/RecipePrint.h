#pragma once
// Draws a recipe's printed page on a printer: the label box with its texts and
// rules, the title, the additional block, the list of lines and the word-wrapped
// directions, as one document. Apart from any dialog, so the page can be printed
// to a PDF printer just as to a system printer. Texts are set in the layouts' font
// families; platform::InstallFontSubstitutes maps them to installed faces.

#include "recipe/recipe_page.h"

class QPrinter;

namespace quillamet::printing {

// Prints the page as one document. Lists and directions that run past the bottom
// of the paper go on on a new page at the same indentation. False when the printer
// did not take the document (a PDF file that cannot be written, a refused job).
bool PrintRecipe(const RecipePage& page, QPrinter& printer);

}  // namespace quillamet::printing

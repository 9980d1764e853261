#include "cli/label_pdf.h"

namespace quillamet::cli {

// Built without the Qt program: no printer device to draw with.
std::optional<std::string> WriteLabelPdf(const RecipePage&, const std::string&, Paper) {
    return std::string("this build has no PDF output (built without the Qt program)");
}

std::optional<std::string> WriteLabelPicture(const PanelTexts&, const IngredientRecord*, CaloriesMode,
                                             const std::string&, PictureFormat, double, const CurrentLabelPage*,
                                             const std::string&, const std::string&) {
    return std::string("this build has no picture output (built without the Qt program)");
}

}  // namespace quillamet::cli

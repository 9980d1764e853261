/*
 * Gives each state a line can be in the words the cook is shown for it.
 */
#include "recipe/planned_line.h"

namespace quillamet {

std::string_view LineStateText(LineState state) {
    switch (state) {
        case LineState::Ready: return "ready";
        case LineState::ChooseIngredient: return "choose an ingredient";
        case LineState::MeasureNotPossible: return "measure not possible";
        case LineState::QuantityNeeded: return "quantity needed";
        case LineState::QuantityTooLarge: return "quantity too large";
        case LineState::NotReady: return "not ready";
        case LineState::Skipped: return "skipped";
        case LineState::CheckFood: return "check the food";
    }
    // Reached only for a value outside the listed states, such as one cast from a number; it reads
    // as "not ready".
    return "not ready";
}

}  // namespace quillamet

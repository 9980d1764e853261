#pragma once
// How GoogleTest shows a label's texts when a comparison of them fails: every text
// by its name, rather than the bytes of the structure.

#include <ostream>

#include "nutrition/facts.h"

namespace quillamet {

inline void PrintTo(const AdditionalInfo& info, std::ostream* out) {
    *out << "{\"" << info.fat << "\", \"" << info.carbohydrate << "\", \"" << info.protein << "\", \""
         << info.calories << "\"}";
}

inline void PrintTo(const PanelTexts& panel, std::ostream* out) {
    *out << "{lblName=\"" << panel.lblName << "\" lbl1M=\"" << panel.lbl1M << "\" lbl2M=\"" << panel.lbl2M << "\"";
    for (const auto& [name, member] : FactsTexts::Fields()) *out << ' ' << name << "=\"" << panel.values.*member << '"';
    *out << " additional=";
    PrintTo(panel.additional, out);
    *out << '}';
}

}  // namespace quillamet

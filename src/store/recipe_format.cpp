/*
 * Writes and checks the stored recipe lines built from the mark bytes, and reads quantity text
 * into floats. IngredientLine and SubHeadingLine assemble lines, and IsStoredLine checks that a
 * line has one of those two shapes with no mark inside its texts. ExtractBetween cuts text out
 * between two marks. ReadQuantity takes a decimal, a single-digit "d/d" fraction, or a whole
 * number followed by such a fraction.
 */
#include "store/recipe_format.h"

#include <cmath>
#include <limits>

#include <cmath>
#include <cstdlib>

#include "store/text.h"

namespace quillamet {

bool IsRecipeMark(unsigned char byte) {
    for (char m : kRecipeMarks) {
        if (static_cast<unsigned char>(m) == byte) return true;
    }
    return false;
}

bool ContainsRecipeMark(std::string_view text) {
    for (char c : text) {
        if (IsRecipeMark(static_cast<unsigned char>(c))) return true;
    }
    return false;
}

std::string IngredientLine(std::string_view name, bool fractions, std::string_view quantity,
                           std::string_view measure) {
    std::string line;
    // Five mark bytes are added to the three texts: line start, name end, form, quantity end and
    // line end.
    line.reserve(name.size() + quantity.size() + measure.size() + 5);
    line += mark::LineStart;
    line += name;
    line += mark::IngredientEnd;
    line += fractions ? mark::FractionForm : mark::DecimalForm;
    line += quantity;
    line += mark::QuantityEnd;
    line += measure;
    line += mark::LineEnd;
    return line;
}

std::string SubHeadingLine(std::string_view heading) {
    std::string line;
    line += mark::LineStart;
    line += mark::Heading;
    line += heading;
    line += mark::LineEnd;
    return line;
}

// A sub-heading holding a single blank.
std::string SpacerLine() { return SubHeadingLine(" "); }

bool IsStoredLine(std::string_view line) {
    // Needing at least three bytes leaves the inner part non-empty, so reading its first byte is
    // in range. A heading line only needs its text after the heading mark to be free of marks.
    if (line.size() < 3 || line.front() != mark::LineStart || line.back() != mark::LineEnd) return false;
    const std::string_view inner = line.substr(1, line.size() - 2);
    if (inner.front() == mark::Heading) return !ContainsRecipeMark(inner.substr(1));
    // Name, end of name, form, quantity, end of quantity, measure.
    const auto nameEnd = inner.find(mark::IngredientEnd);
    // An end of name with nothing after it leaves no room for the form byte.
    if (nameEnd == std::string_view::npos || nameEnd + 1 >= inner.size()) return false;
    const char form = inner[nameEnd + 1];
    if (form != mark::FractionForm && form != mark::DecimalForm) return false;
    // The quantity end is looked for only after the form byte, so a quantity-end byte inside the
    // name cannot be taken for it.
    const auto quantityEnd = inner.find(mark::QuantityEnd, nameEnd + 2);
    if (quantityEnd == std::string_view::npos) return false;
    // The form byte is itself a mark, so it is left out of the checks; the measure may be empty.
    return !ContainsRecipeMark(inner.substr(0, nameEnd)) &&
           !ContainsRecipeMark(inner.substr(nameEnd + 2, quantityEnd - nameEnd - 2)) &&
           !ContainsRecipeMark(inner.substr(quantityEnd + 1));
}

std::string ExtractBetween(std::string_view text, std::string_view firstMark, std::string_view secondMark) {
    text = TrimBlanks(text);
    firstMark = TrimBlanks(firstMark);
    secondMark = TrimBlanks(secondMark);
    if (text.empty()) return {};
    const auto p = text.find(firstMark);
    if (p == std::string_view::npos) return {};
    const auto q = text.find(secondMark);
    // The second mark is searched from the start of the text, so a second mark that comes before
    // the first gives an empty result even if another follows later.
    if (q == std::string_view::npos || q <= p) return {};
    // Characters after the first mark up to the start of the second.
    const auto start = p + (firstMark.empty() ? 1 : firstMark.size());
    // Marks that touch give nothing; for example, "x(abc)" with "(" and ")" gives p 1, q 5, start
    // 2 and the result "abc".
    if (q <= start) return {};
    return std::string(text.substr(start, q - start));
}

std::string ExtractBetween(std::string_view text, char firstMark, char secondMark) {
    return ExtractBetween(text, std::string_view(&firstMark, 1), std::string_view(&secondMark, 1));
}

namespace {

// The leading decimal number of a text, as a lenient reader takes it: blanks first,
// an optional sign, digits with at most one point. No number gives 0.
double LeadingNumber(std::string_view text) {
    // Only the accepted prefix reaches strtod, so "1.5.2" reads as 1.5 and "-" alone reads as 0
    // because no digit was seen.
    std::string digits;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) digits += text[i++];
    bool point = false;
    bool any = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            any = true;
        } else if (c == '.' && !point) {
            digits += c;
            point = true;
        } else {
            break;
        }
    }
    if (!any) return 0.0;
    return std::strtod(digits.c_str(), nullptr);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "d/d" in single precision; 0 when it is not that form or divides by zero.
float ReadFraction(std::string_view three) {
    // Both sides must be single digits, so "10/3" is not read as a fraction here.
    if (three.size() != 3 || three[1] != '/' || !IsDigit(three[0]) || !IsDigit(three[2])) return 0.0f;
    const float denominator = static_cast<float>(three[2] - '0');
    if (denominator == 0.0f) return 0.0f;
    return static_cast<float>(three[0] - '0') / denominator;
}

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// A double as a float, checked before the conversion: a value beyond the float
// range (which the conversion may not be given) reads as 0.
float ToFloat(double v) {
    // For example, 1e40 is beyond the float range and reads as 0, as does NaN.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return 0.0f;
    return static_cast<float>(v);
}

}  // namespace

float ReadQuantity(std::string_view text) {
    if (text.find('/') == std::string_view::npos) {
        return Finite(ToFloat(LeadingNumber(text)));
    }
    // A text of exactly three bytes holding a slash is a plain fraction: "3/4" gives 0.75.
    if (text.size() == 3) return ReadFraction(text);
    if (text.size() < 3) return 0.0f;
    // The last three bytes are read as the fraction and the rest as the whole number: "1 1/2"
    // gives 1 plus 0.5, which is 1.5. Finite guards against the sum overflowing.
    const float whole = ToFloat(LeadingNumber(text.substr(0, text.size() - 3)));
    return Finite(whole + ReadFraction(text.substr(text.size() - 3)));
}

}  // namespace quillamet

#pragma once
// The marks of the recipe file and the small readers and writers of its lines,
// shared by the analyser (which writes lines) and the viewer (which reads them).

#include <string>
#include <string_view>

namespace quillamet::mark {
inline constexpr char Recipe = '\xAE';         // first character of every recipe
inline constexpr char NameEnd = '\xA7';        // end of the name, start of the servings
inline constexpr char ServingsEnd = '\xC8';    // end of the servings, start of the lines
inline constexpr char LinesEnd = '\xC6';       // follows the last line
inline constexpr char Directions = '\xBF';     // start of the directions
inline constexpr char RecipeEnd = '\xDF';      // last character of every recipe
inline constexpr char LineStart = '\xCE';      // first character of every line
inline constexpr char IngredientEnd = '\xCF';  // end of the ingredient name
inline constexpr char FractionForm = '\xBC';   // quantity entered as a fraction
inline constexpr char DecimalForm = '\xD0';    // quantity entered as a decimal
inline constexpr char QuantityEnd = '\xCA';    // end of the quantity, start of the measure
inline constexpr char LineEnd = '\x90';        // last character of every line
inline constexpr char Heading = '\xA5';        // second character of a sub-heading line
}  // namespace quillamet::mark

namespace quillamet {

inline constexpr char kRecipeMarks[] = {
    mark::Recipe,    mark::NameEnd,       mark::ServingsEnd,  mark::LinesEnd,    mark::Directions,
    mark::RecipeEnd, mark::LineStart,     mark::IngredientEnd, mark::FractionForm, mark::DecimalForm,
    mark::QuantityEnd, mark::LineEnd,     mark::Heading,
};

bool IsRecipeMark(unsigned char byte);
bool ContainsRecipeMark(std::string_view text);

// A stored ingredient line: line start, name, end of name, form, quantity, end of
// quantity, measure, line end.
std::string IngredientLine(std::string_view name, bool fractions, std::string_view quantity,
                           std::string_view measure);
// A stored sub-heading line.
std::string SubHeadingLine(std::string_view heading);
// The blank line stored before a sub-heading that is not the first line.
std::string SpacerLine();
// Whether a text is one stored line of either form, with its marks in place and none
// inside its texts.
bool IsStoredLine(std::string_view line);

// The text strictly between the first occurrence of each mark (after trimming all
// three); empty when either is missing or misplaced.
std::string ExtractBetween(std::string_view text, std::string_view firstMark, std::string_view secondMark);
std::string ExtractBetween(std::string_view text, char firstMark, char secondMark);

// A quantity or servings text as written by the quantity entry ("2", "1 1/2", "3/4",
// "1.5"), in single precision. Text it cannot read gives 0, never infinity or NaN.
float ReadQuantity(std::string_view text);

}  // namespace quillamet

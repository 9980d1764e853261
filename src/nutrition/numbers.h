#pragma once
// The few functions that round numbers and turn them into text. Every figure on a
// label, a printout or the command-line companion goes through these, so the
// windows and the companion agree to the last digit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillamet {

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). NaN gives 0; infinities stay infinite (see the Saturated helpers).
double Nearest(double x);

// Nearest(x) as a 32-bit integer, clamped to the type's range; NaN gives 0.
std::int32_t NearestInt32(double x);
// Nearest(x) as a 64-bit integer, clamped to the type's range; NaN gives 0.
std::int64_t NearestInt64(double x);

// Adds two 32-bit totals without wrapping around.
std::int32_t SaturatedAdd(std::int32_t a, std::int64_t b);

// A double narrowed to a 32-bit float that is never infinite or NaN: values past
// the float's range become its largest finite value of that sign, NaN becomes 0.
float ToFiniteFloat(double x);

// Nearest tenth: Nearest(x * 10) / 10, held as a 32-bit float. The count of tenths
// is kept in a double, so totals above 3276.7 keep their value.
float Tenths(double x);

// A value read from a stored record, usable in arithmetic: finite and not larger
// than a 32-bit integer can hold. Anything else (NaN, infinities, 1e30) counts as 0.
float UsableValue(float stored);
bool IsUsableValue(float stored);

// Number to text: the shortest form with at most 7 significant digits, no leading
// blank, a point as decimal separator and a 0 before it below 1 (2.5, 3, 0.3).
std::string NumberText(float value);
std::string NumberText(std::int32_t value);
std::string NumberText(std::int64_t value);

// The pattern "#####.0": one decimal, no leading zero below 1 (4.4, .5, 12.0).
std::string OneDecimalText(double value);

// Reads a number written in the form NumberText writes (blanks around it ignored).
// Nothing when the text holds no such number.
std::optional<double> ReadNumber(std::string_view text);

}  // namespace quillamet

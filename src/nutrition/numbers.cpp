#include "nutrition/numbers.h"

#include <charconv>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <system_error>

#include "store/text.h"

namespace quillamet {

double Nearest(double x) {
    if (std::isnan(x)) return 0.0;
    // The default floating-point rounding mode rounds halves to even.
    return std::nearbyint(x);
}

namespace {

template <typename Int>
Int NearestClamped(double x) {
    const double r = Nearest(x);
    // The bounds are compared as doubles; the upper one is exactly 2^31 or 2^63.
    constexpr double upper = -static_cast<double>(std::numeric_limits<Int>::min());
    if (r >= upper) return std::numeric_limits<Int>::max();
    if (r < static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    return static_cast<Int>(r);
}

}  // namespace

std::int32_t NearestInt32(double x) { return NearestClamped<std::int32_t>(x); }
std::int64_t NearestInt64(double x) { return NearestClamped<std::int64_t>(x); }

std::int32_t SaturatedAdd(std::int32_t a, std::int64_t b) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // b comes from a clamped 32-bit or 64-bit value; keep the sum from overflowing.
    if (b > hi - lo) return static_cast<std::int32_t>(hi);
    if (b < lo - hi) return static_cast<std::int32_t>(lo);
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > hi) return static_cast<std::int32_t>(hi);
    if (sum < lo) return static_cast<std::int32_t>(lo);
    return static_cast<std::int32_t>(sum);
}

float ToFiniteFloat(double x) {
    if (std::isnan(x)) return 0.0f;
    constexpr double most = std::numeric_limits<float>::max();
    if (x > most) return std::numeric_limits<float>::max();
    if (x < -most) return -std::numeric_limits<float>::max();
    return static_cast<float>(x);
}

float Tenths(double x) { return ToFiniteFloat(Nearest(x * 10.0) / 10.0); }

bool IsUsableValue(float stored) {
    constexpr float limit = 2147483647.0f;  // what a 32-bit integer total can take
    return std::isfinite(stored) && std::fabs(stored) <= limit;
}

float UsableValue(float stored) { return IsUsableValue(stored) ? stored : 0.0f; }

std::string NumberText(float value) {
    if (value == 0.0f || !std::isfinite(value)) return "0";
    // Seven significant digits, trailing zeros dropped, which for a float is its
    // shortest form: 0.3f -> "0.3", 2.5f -> "2.5", 3.0f -> "3".
    char buffer[32];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::general, 7);
    if (ec != std::errc()) return "0";
    std::string text(buffer, end);
    if (text.find('e') == std::string::npos) return text;
    // Never an exponent ("1.1988e+07" reads back as 1.1988): the same seven digits
    // written out ("11988000", "0.00001").
    char fixed[400];
    const auto [fixedEnd, fixedError] =
        std::to_chars(fixed, fixed + sizeof fixed, std::strtod(text.c_str(), nullptr), std::chars_format::fixed);
    if (fixedError != std::errc()) return text;
    return std::string(fixed, fixedEnd);
}

std::string NumberText(std::int32_t value) { return std::to_string(value); }
std::string NumberText(std::int64_t value) { return std::to_string(value); }

std::string OneDecimalText(double value) {
    if (!std::isfinite(value)) value = 0.0;
    // Beyond about 1e307 ten times the value leaves the double range; such a value is a
    // whole number already and needs no rounding.
    const double scaled = value * 10.0;
    const double rounded = std::isfinite(scaled) ? Nearest(scaled) / 10.0 : value;
    // The fixed form of the largest double has 309 digits.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 1);
    if (ec != std::errc()) return ".0";
    std::string text(buffer, end);
    // "#" places: no 0 before the point.
    if (text.starts_with("0.")) text.erase(0, 1);
    else if (text.starts_with("-0.")) text.erase(1, 1);
    if (text == "-.0") text = ".0";
    return text;
}

std::optional<double> ReadNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty()) return std::nullopt;
    double value = 0.0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace quillamet

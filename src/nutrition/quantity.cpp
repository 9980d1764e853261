#include "nutrition/quantity.h"

#include <cmath>

#include "nutrition/numbers.h"
#include "store/text.h"

namespace quillamet {

namespace {

constexpr float Tenth(int i) { return static_cast<float>(static_cast<double>(i) / 10.0); }

constexpr std::array<FractionStep, kFractionStepCount> kSteps = {{
    {"", 0.0f, "0", Tenth(0)},
    {"1/8", 0.125f, "1", Tenth(1)},
    {"1/4", 0.25f, "2", Tenth(2)},
    {"1/3", 0.333f, "3", Tenth(3)},
    {"3/8", 0.375f, "4", Tenth(4)},
    {"1/2", 0.5f, "5", Tenth(5)},
    {"5/8", 0.625f, "6", Tenth(6)},
    {"2/3", 0.666f, "7", Tenth(7)},
    {"3/4", 0.75f, "8", Tenth(8)},
    {"7/8", 0.875f, "9", Tenth(9)},
}};

int ValidIndex(int index) { return index >= 0 && index < kFractionStepCount ? index : 0; }

bool CountsAsEmpty(std::string_view text) {
    text = TrimBlanks(text);
    return text.empty() || text == "0";
}

}  // namespace

const std::array<FractionStep, kFractionStepCount>& FractionSteps() { return kSteps; }

std::string FractionDisplayText(int index, QuantityMode mode) {
    const FractionStep& step = kSteps[static_cast<std::size_t>(ValidIndex(index))];
    return std::string(mode == QuantityMode::Fractions ? step.fractionText : step.decimalText);
}

float FractionValue(int index, QuantityMode mode) {
    const FractionStep& step = kSteps[static_cast<std::size_t>(ValidIndex(index))];
    return mode == QuantityMode::Fractions ? step.fractionValue : step.decimalValue;
}

std::string WholeDisplayText(int whole, QuantityMode mode) {
    if (whole == 0 && mode == QuantityMode::Fractions) return {};
    return std::to_string(whole);
}

TypedPart ReadTypedWhole(std::string_view text) {
    if (text.empty()) return {TypedPart::Kind::Complete, 0};
    if (text.size() > 4) return {};
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return {};
        value = value * 10 + (c - '0');
    }
    if (value > kMaxWhole) return {};
    return {TypedPart::Kind::Complete, value};
}

TypedPart ReadTypedFraction(std::string_view text, QuantityMode mode) {
    if (text.empty() || text == "0") return {TypedPart::Kind::Complete, 0};
    bool partial = false;
    for (int index = 1; index < kFractionStepCount; ++index) {
        const FractionStep& step = kSteps[static_cast<std::size_t>(index)];
        const std::string_view stepText = mode == QuantityMode::Fractions ? step.fractionText : step.decimalText;
        if (text == stepText) return {TypedPart::Kind::Complete, index};
        if (stepText.substr(0, text.size()) == text) partial = true;
    }
    return partial ? TypedPart{TypedPart::Kind::Partial, 0} : TypedPart{};
}

float ComposedQuantity(int whole, int index, QuantityMode mode) {
    return static_cast<float>(whole) + FractionValue(index, mode);
}

std::string QuantityText(std::string_view wholeText, std::string_view fractionText, bool fractionsMode) {
    const bool noWhole = CountsAsEmpty(wholeText);
    const bool noFraction = CountsAsEmpty(fractionText);
    if (noWhole && noFraction) return std::string(kQuantityError);
    const std::string whole(wholeText);
    const std::string fraction(fractionText);
    if (noFraction) return whole;
    if (fractionsMode) return noWhole ? fraction : whole + " " + fraction;
    return noWhole ? "0." + fraction : whole + "." + fraction;
}

ShownQuantity ShowQuantity(float quantity) {
    constexpr float kLargest = 1000.9f;
    if (!std::isfinite(quantity) || quantity < 0.0f) quantity = 0.0f;
    if (quantity > kLargest) quantity = kLargest;

    const float f = quantity - std::trunc(quantity);
    int whole = static_cast<int>(quantity - f);

    ShownQuantity shown;
    // The fractional part to three decimals, compared with the kitchen fractions.
    const double thousandths = Nearest(static_cast<double>(f) * 1000.0) / 1000.0;
    for (int i = 1; i < kFractionStepCount; ++i) {
        if (static_cast<float>(thousandths) == kSteps[static_cast<std::size_t>(i)].fractionValue) {
            shown.mode = QuantityMode::Fractions;
            shown.fractionIndex = i;
            break;
        }
    }
    if (shown.mode == QuantityMode::Decimals) {
        int d = static_cast<int>(Nearest(static_cast<double>(f) * 10.0));
        if (d >= kFractionStepCount) {  // 2.96 shows as 3.0; 1000.9 is the most, so whole < 1000 here
            d = 0;
            whole += 1;
        }
        shown.fractionIndex = d;
    }
    shown.whole = whole;
    shown.wholeText = std::to_string(whole);
    shown.fractionText = FractionDisplayText(shown.fractionIndex, shown.mode);
    return shown;
}

std::optional<StoredStep> NearestStoredStep(double quantity) {
    if (!std::isfinite(quantity) || quantity <= 0 || quantity > kLargestStoredQuantity + 1e-9) return std::nullopt;
    const int whole = static_cast<int>(std::floor(quantity));
    const double part = quantity - whole;
    // The nearest kitchen fraction (or the next whole number).
    int fractionIndex = 0;
    int fractionWhole = whole;
    double fractionError = part;
    for (int i = 1; i < kFractionStepCount; ++i) {
        const double error = std::abs(part - FractionValue(i, QuantityMode::Fractions));
        if (error < fractionError) {
            fractionError = error;
            fractionIndex = i;
        }
    }
    if (1.0 - part < fractionError) {
        fractionError = 1.0 - part;
        fractionIndex = 0;
        fractionWhole = whole + 1;
    }
    // The nearest tenth.
    int tenths = static_cast<int>(std::lround(part * 10));
    int decimalWhole = whole;
    if (tenths == 10) {
        tenths = 0;
        decimalWhole = whole + 1;
    }
    const double decimalError = std::abs(decimalWhole + tenths / 10.0 - quantity);
    StoredStep step;
    // Equally near: the kitchen fraction, unless it rounds to nothing.
    const bool fractionIsNothing = fractionWhole == 0 && fractionIndex == 0;
    if (fractionError <= decimalError + 1e-9 && !(fractionIsNothing && (decimalWhole > 0 || tenths > 0))) {
        step.whole = fractionWhole;
        step.fractionIndex = fractionIndex;
        step.fractions = true;
    } else {
        step.whole = decimalWhole;
        step.fractionIndex = tenths;
        step.fractions = false;
    }
    if (step.whole > kMaxWhole) return std::nullopt;
    const QuantityMode mode = step.fractions ? QuantityMode::Fractions : QuantityMode::Decimals;
    step.value = step.whole + static_cast<double>(FractionValue(step.fractionIndex, mode));
    if (step.value <= 0) return std::nullopt;
    step.text = QuantityText(WholeDisplayText(step.whole, mode), FractionDisplayText(step.fractionIndex, mode),
                             step.fractions);
    return step;
}

}  // namespace quillamet

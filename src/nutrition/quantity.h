#pragma once
// The arithmetic and texts of the quantity entry: a whole part of 0 to 1000 and a
// fraction chosen in ten steps, shown as a kitchen fraction or as one decimal digit.
// The spinner control itself calls these, so it holds no figures of its own.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quillamet {

enum class QuantityMode { Fractions, Decimals };

inline constexpr int kMaxWhole = 1000;
inline constexpr int kFractionStepCount = 10;

struct FractionStep {
    std::string_view fractionText;  // "" for index 0
    float fractionValue;            // 0.333 and 0.666, not thirds
    std::string_view decimalText;   // "0" .. "9"
    float decimalValue;             // index / 10, worked out in double and held as float
};

// The ten steps by index (0 .. 9).
const std::array<FractionStep, kFractionStepCount>& FractionSteps();

// The fraction display and value of a step index in a mode; an index outside 0 .. 9
// is taken as 0.
std::string FractionDisplayText(int index, QuantityMode mode);
float FractionValue(int index, QuantityMode mode);

// The whole display: the digits, or blank for 0 in Fractions mode.
std::string WholeDisplayText(int whole, QuantityMode mode);

// The analyser's composed quantity: whole + fraction value, as a 32-bit float.
float ComposedQuantity(int whole, int index, QuantityMode mode);

// The quantity as text for a recipe line ("2 1/2", "1/2", "2.5", "0.5", "2"), or
// "Error" when no quantity was entered. A display text that is "0" or blank counts
// as empty.
inline constexpr std::string_view kQuantityError = "Error";
std::string QuantityText(std::string_view wholeText, std::string_view fractionText, bool fractionsMode);

// A quantity typed as a cook writes it, into either display of the entry: "2",
// "1 1/2", "1½", "1.5", ".5", "3/4", "½". A typed fraction chooses the Fractions mode
// and a typed decimal the Decimals mode; a whole number alone keeps the mode and the
// fraction. In the fraction display a lone digit is a tenth in Decimals mode, and the
// start of a fraction in Fractions mode. A text on its way to a quantity ("1 1/",
// "2.") is Partial; a refused one says why, for the cook.
enum class EntryDisplay { Whole, Fraction };
struct TypedQuantity {
    enum class Kind { Refused, Partial, Complete };
    Kind kind = Kind::Refused;
    std::optional<int> whole;          // the whole part, when the text gives one
    std::optional<int> fractionIndex;  // the fraction's step, when the text gives one
    std::optional<QuantityMode> mode;  // the mode the text chooses
    std::string why;                   // a refusal's reason
};
TypedQuantity ReadTypedQuantity(std::string_view utf8, EntryDisplay display, QuantityMode mode);

// What the quantity entry shows for a stored quantity.
struct ShownQuantity {
    int whole = 0;
    int fractionIndex = 0;
    QuantityMode mode = QuantityMode::Decimals;
    std::string wholeText;
    std::string fractionText;
};

// A stored quantity as the wizard's entry shows it: a fractional part equal (to
// three decimals) to one of the nine kitchen fractions selects Fractions mode,
// anything else Decimals with the nearest tenth. Quantities outside the entry's
// range are brought into it: below 0 (or not finite) as 0, above 1000 as 1000.9, and
// a fractional part that rounds up to ten tenths as the next whole number.
ShownQuantity ShowQuantity(float quantity);

// A quantity the recipe file can hold: the quantity entry's whole part (0 to 1000)
// and a step of the Fractions or Decimals form, the form chosen that comes nearest.
struct StoredStep {
    int whole = 0;
    int fractionIndex = 0;
    bool fractions = true;
    double value = 0;   // what the step is worth
    std::string text;   // as the recipe line holds it ("2 1/2", "0.3", "2")
};
// None when the quantity is above 1000.875 or not above 0 once rounded.
std::optional<StoredStep> NearestStoredStep(double quantity);
inline constexpr double kLargestStoredQuantity = 1000.875;

}  // namespace quillamet

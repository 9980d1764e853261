/*
 * Turns the quantity entry's ten fraction steps into values and display texts, reads what a cook
 * types into either display, and maps stored quantities back onto the entry. kSteps is the single
 * table of steps. FractionDisplayText and FractionValue index it, and ShowQuantity,
 * ReadTypedQuantity and NearestStoredStep each resolve a fraction to an index into it.
 * ReadTypedQuantity parses left to right with one shared position `at`, which its lambdas advance.
 * Text that can still grow into a quantity is returned as Partial. NearestStoredStep picks the
 * Fractions or Decimals form by its error and builds the recipe-line text through QuantityText.
 */
#include "nutrition/quantity.h"

#include <cmath>

#include "nutrition/numbers.h"
#include "store/text.h"

namespace quillamet {

namespace {

constexpr float Tenth(int i) { return static_cast<float>(static_cast<double>(i) / 10.0); }

// The index is the step number shared by both modes, so index 3 is 1/3 (0.333) in Fractions mode
// and 0.3 in Decimals mode.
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

// Any index outside 0 .. 9 falls back to step 0, the empty fraction, so callers may pass unchecked
// indices.
int ValidIndex(int index) { return index >= 0 && index < kFractionStepCount ? index : 0; }

// QuantityText uses this, so a whole display of "0" and the blank whole of Fractions mode are
// treated alike.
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
    // Fractions mode leaves the whole display blank for 0 so a half reads "1/2", not "0 1/2";
    // Decimals mode always shows the digits.
    if (whole == 0 && mode == QuantityMode::Fractions) return {};
    return std::to_string(whole);
}

namespace {

// The kitchen fractions as recipes print them, each with its step; the other vulgar
// fractions are no step of the entry.
struct PrintedFraction {
    std::string_view utf8;
    int index;  // 0: no step
    std::string_view plain;
};
// Each entry is the UTF-8 form of one vulgar fraction. Only the nine with a nonzero index are
// accepted; the rest are matched just to give a refusal that names them.
constexpr PrintedFraction kPrinted[] = {
    {"\u215B", 1, "1/8"}, {"\u00BC", 2, "1/4"}, {"\u2153", 3, "1/3"}, {"\u215C", 4, "3/8"},
    {"\u00BD", 5, "1/2"}, {"\u215D", 6, "5/8"}, {"\u2154", 7, "2/3"}, {"\u00BE", 8, "3/4"},
    {"\u215E", 9, "7/8"}, {"\u2155", 0, "1/5"}, {"\u2156", 0, "2/5"}, {"\u2157", 0, "3/5"},
    {"\u2158", 0, "4/5"}, {"\u2159", 0, "1/6"}, {"\u215A", 0, "5/6"}, {"\u2150", 0, "1/7"},
    {"\u2151", 0, "1/9"}, {"\u2152", 0, "1/10"},
};
constexpr std::string_view kStepsSaid = "1/8, 1/4, 1/3, 3/8, 1/2, 5/8, 2/3, 3/4 or 7/8";
constexpr std::string_view kNotAQuantity = "not a quantity: type it as 2, 1 1/2, 1.5 or \u00BD";

TypedQuantity Refused(std::string why) {
    TypedQuantity typed;
    typed.why = std::move(why);
    return typed;
}

TypedQuantity Partial() {
    TypedQuantity typed;
    typed.kind = TypedQuantity::Kind::Partial;
    return typed;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from `at` on, at most nine of them read (more is refused anyway).
std::string_view Digits(std::string_view text, std::size_t& at) {
    // Advances `at` past every digit and returns them; the view is empty when `at` is not on a
    // digit.
    const std::size_t from = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    return text.substr(from, at - from);
}

// At most nine digits are summed, which always fits in int. A longer run gives 1000000000, which
// is above kMaxWhole and so is refused as a whole part.
int Value(std::string_view digits) {
    int value = 0;
    for (const char c : digits.substr(0, 9)) value = value * 10 + (c - '0');
    return digits.size() > 9 ? 1000000000 : value;
}

// The step of a typed fraction a/b: equal in value to one of the nine ("2/4" is 1/2);
// 0/b is no fraction.
std::optional<int> StepOf(int numerator, int denominator) {
    // Compares a/b with each step by cross-multiplying in long long, so no reduction is needed and
    // nine-digit terms cannot overflow. For example, 2/4 gives 2*2 == 1*4 and returns 5, the index
    // of 1/2. A zero denominator is checked first, so 0/0 is no fraction, while 0/b is step 0.
    if (denominator == 0) return std::nullopt;
    if (numerator == 0) return 0;
    static constexpr std::pair<int, int> kExact[] = {{1, 8}, {1, 4}, {1, 3}, {3, 8}, {1, 2},
                                                     {5, 8}, {2, 3}, {3, 4}, {7, 8}};
    for (int i = 0; i < 9; ++i) {
        const auto [a, b] = kExact[i];
        if (static_cast<long long>(numerator) * b == static_cast<long long>(a) * denominator) return i + 1;
    }
    return std::nullopt;
}

}  // namespace

TypedQuantity ReadTypedQuantity(std::string_view utf8, EntryDisplay display, QuantityMode mode) {
    // The fraction slash and the division slash read as "/".
    std::string text;
    for (std::size_t i = 0; i < utf8.size();) {
        // U+2044 and U+2215 are three bytes each in UTF-8; every other byte is copied unchanged,
        // so printed fractions such as ½ stay intact for the later match.
        if (utf8.substr(i, 3) == "\u2044" || utf8.substr(i, 3) == "\u2215") {
            text += '/';
            i += 3;
        } else {
            text += utf8[i++];
        }
    }
    const std::size_t first = text.find_first_not_of(' ');
    // Blank input is a complete entry that clears the display typed into: whole 0 in the whole
    // display, step 0 in the fraction display.
    if (first == std::string::npos) {
        TypedQuantity blank;
        blank.kind = TypedQuantity::Kind::Complete;
        if (display == EntryDisplay::Whole) {
            blank.whole = 0;
        } else {
            blank.fractionIndex = 0;
        }
        return blank;
    }
    std::string_view s = std::string_view(text).substr(first);
    // The trailing blank is noted before trimming because "1 " is Partial while "1" is complete.
    const bool trailingBlank = s.back() == ' ';
    s = s.substr(0, s.find_last_not_of(' ') + 1);

    // The fraction display's own short forms: a tenth, or the start of a fraction.
    if (display == EntryDisplay::Fraction && s.size() == 1 && IsDigit(s[0])) {
        if (trailingBlank) return Partial();  // on the way to "2 1/4"
        TypedQuantity typed;
        if (s == "0" || mode == QuantityMode::Decimals) {
            typed.kind = TypedQuantity::Kind::Complete;
            typed.fractionIndex = s[0] - '0';
            return typed;
        }
        for (const FractionStep& step : kSteps) {
            if (!step.fractionText.empty() && step.fractionText.substr(0, 1) == s) return Partial();
        }
        return Refused(std::string(s) + " is no fraction: " + std::string(kStepsSaid));
    }

    TypedQuantity typed;
    std::size_t at = 0;
    std::string_view whole = Digits(s, at);
    // The whole part the text sets: its own, or none for a fraction alone typed in the
    // fraction display ("1/2" there leaves the whole part as it is).
    const auto wholeGiven = [&whole, display]() -> std::optional<int> {
        // In the whole display an absent whole part reads as 0, because Value of an empty view is
        // 0.
        if (whole.empty() && display == EntryDisplay::Fraction) return std::nullopt;
        return Value(whole);
    };
    const auto wholeTooLarge = [&whole] {
        // The refusal quotes at most twelve of the typed digits, then an ellipsis.
        return Refused(std::string(whole.substr(0, 12)) + (whole.size() > 12 ? "\u2026" : "") +
                       " is more than the entry holds (at most 1000)");
    };
    // A printed fraction at `at`: its step, or a refusal.
    const auto printed = [&](std::size_t& pos) -> std::optional<TypedQuantity> {
        // On a match `pos` moves past the printed fraction, even when it is refused; with no match
        // it stays put. A found step keeps the default Refused kind with an empty reason, which
        // printedLast tells apart from a real refusal.
        for (const PrintedFraction& p : kPrinted) {
            if (s.substr(pos, p.utf8.size()) != p.utf8) continue;
            pos += p.utf8.size();
            if (p.index == 0) return Refused(std::string(p.plain) + " is not a step: " + std::string(kStepsSaid));
            TypedQuantity step;
            step.fractionIndex = p.index;
            return step;
        }
        return std::nullopt;
    };
    // a/b from `pos` on.
    const auto slashed = [&](std::string_view numerator, std::size_t& pos) -> TypedQuantity {
        // Expects `pos` on the '/', and the denominator must end the text: "3/" is Partial, "3/4x"
        // is refused, and "3/5" is refused as no step.
        ++pos;  // the '/'
        const std::string_view denominator = Digits(s, pos);
        if (pos < s.size()) return Refused(std::string(kNotAQuantity));
        if (denominator.empty()) return Partial();
        const std::optional<int> step = StepOf(Value(numerator), Value(denominator));
        const std::string said = std::string(numerator) + "/" + std::string(denominator);
        if (!step) return Refused(said + " is not a step: " + std::string(kStepsSaid));
        TypedQuantity fraction;
        fraction.kind = TypedQuantity::Kind::Complete;
        fraction.fractionIndex = *step;
        return fraction;
    };

    // A slash straight after the first digits makes them the numerator of a lone fraction. In the
    // whole display the whole part becomes 0; in the fraction display it stays unset, so the whole
    // already shown is kept.
    if (at < s.size() && s[at] == '/') {
        // "3/4": no whole part.
        if (whole.empty()) return Refused(std::string(kNotAQuantity));
        typed = slashed(whole, at);
        if (typed.kind != TypedQuantity::Kind::Complete) return typed;
        if (display == EntryDisplay::Whole) typed.whole = 0;
        typed.mode = QuantityMode::Fractions;
        return typed;
    }
    // This is checked only after the lone-fraction branch, because there the digits are a
    // numerator, not a whole part.
    if (!whole.empty() && Value(whole) > kMaxWhole) return wholeTooLarge();
    if (at < s.size() && s[at] == '.') {
        // "1.5", ".5", "2.": one decimal digit; trailing zeros say nothing more.
        ++at;
        std::string_view decimals = Digits(s, at);
        if (at < s.size()) return Refused(std::string(kNotAQuantity));
        if (decimals.empty()) return Partial();
        const std::string said(s);
        while (decimals.size() > 1 && decimals.back() == '0') decimals.remove_suffix(1);
        if (decimals.size() > 1) {
            const int tenths = Value(whole) * 10 + (decimals[0] - '0');
            const auto shown = [](int t) { return std::to_string(t / 10) + "." + std::to_string(t % 10); };
            std::string why = said + ": the entry holds one decimal (" + shown(tenths);
            if (tenths + 1 <= kMaxWhole * 10 + 9) why += " or " + shown(tenths + 1);
            return Refused(why + ")");
        }
        typed.kind = TypedQuantity::Kind::Complete;
        // ".5" sets no whole part in the fraction display, so the shown whole is kept, but it sets
        // 0 in the whole display.
        typed.whole = wholeGiven();
        typed.fractionIndex = decimals[0] - '0';
        typed.mode = QuantityMode::Decimals;
        return typed;
    }
    // A printed fraction at `at` that ends the text, with the whole part given: the
    // quantity, or why not.
    const auto printedLast = [&](std::optional<int> wholePart) -> std::optional<TypedQuantity> {
        std::optional<TypedQuantity> step = printed(at);
        if (!step) return std::nullopt;
        if (step->kind == TypedQuantity::Kind::Refused && !step->why.empty()) return step;
        // Any character after the printed fraction refuses the text, as in "½x", because trailing
        // blanks were already trimmed.
        if (s.find_first_not_of(' ', at) != std::string_view::npos) return Refused(std::string(kNotAQuantity));
        step->kind = TypedQuantity::Kind::Complete;
        step->whole = wholePart;
        step->mode = QuantityMode::Fractions;
        return step;
    };
    // "1½" or "½".
    if (auto step = printedLast(wholeGiven())) return *step;
    // With no digits and no printed fraction, nothing here can start a quantity.
    if (whole.empty()) return Refused(std::string(kNotAQuantity));
    if (at == s.size()) {
        // A whole number alone, or on the way to "1 1/2".
        if (trailingBlank) return Partial();
        typed.kind = TypedQuantity::Kind::Complete;
        // Only the whole display takes a whole number alone. The fraction display's single digits
        // were handled above, so a longer run there is refused.
        if (display == EntryDisplay::Whole) {
            typed.whole = Value(whole);
            return typed;
        }
        return Refused(std::string(whole) + " is no fraction: " + std::string(kStepsSaid));
    }
    // After the whole part only a blank may lead on to a fraction, so "12a" is refused.
    if (s[at] != ' ') return Refused(std::string(kNotAQuantity));
    // "1 1/2", "1 ½", or on the way to them.
    while (at < s.size() && s[at] == ' ') ++at;
    if (at == s.size()) return Partial();
    // After the blank the whole part is always given, even in the fraction display, so "1 ½" sets
    // whole 1.
    if (auto step = printedLast(Value(whole))) return *step;
    const std::string_view numerator = Digits(s, at);
    if (numerator.empty()) return Refused(std::string(kNotAQuantity));
    // "1 1" may still become "1 1/2".
    if (at == s.size()) return Partial();
    if (s[at] != '/') return Refused(std::string(kNotAQuantity));
    typed = slashed(numerator, at);
    if (typed.kind != TypedQuantity::Kind::Complete) return typed;
    // A zero numerator such as "1 0/4" is refused in a mixed number, although "0/4" alone is
    // accepted as step 0.
    if (typed.fractionIndex == 0) return Refused(std::string(kNotAQuantity));
    typed.whole = Value(whole);
    typed.mode = QuantityMode::Fractions;
    return typed;
}

float ComposedQuantity(int whole, int index, QuantityMode mode) {
    // Thirds come from the table's 0.333 and 0.666. Whole 2 at step 3 gives 2.333f in Fractions
    // mode and 2.3f in Decimals mode.
    return static_cast<float>(whole) + FractionValue(index, mode);
}

std::string QuantityText(std::string_view wholeText, std::string_view fractionText, bool fractionsMode) {
    const bool noWhole = CountsAsEmpty(wholeText);
    const bool noFraction = CountsAsEmpty(fractionText);
    // If neither display holds anything, the result is kQuantityError. Otherwise whole "2" with
    // fraction "1/2" gives "2 1/2", and in Decimals mode a whole of "0" with fraction "5" gives
    // "0.5".
    if (noWhole && noFraction) return std::string(kQuantityError);
    const std::string whole(wholeText);
    const std::string fraction(fractionText);
    if (noFraction) return whole;
    if (fractionsMode) return noWhole ? fraction : whole + " " + fraction;
    return noWhole ? "0." + fraction : whole + "." + fraction;
}

ShownQuantity ShowQuantity(float quantity) {
    constexpr float kLargest = 1000.9f;
    // NaN, infinities and negatives become 0, and anything above 1000.9 becomes 1000.9, so the
    // whole part stays at most 1000.
    if (!std::isfinite(quantity) || quantity < 0.0f) quantity = 0.0f;
    if (quantity > kLargest) quantity = kLargest;

    // The quantity is non-negative here, so truncation gives the floor and f lies in [0, 1).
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
        // With no match, the nearest tenth is shown in Decimals mode; for example, 1.2 shows at
        // index 2.
        int d = static_cast<int>(Nearest(static_cast<double>(f) * 10.0));
        if (d >= kFractionStepCount) {  // 2.96 shows as 3.0; 1000.9 is the most, so whole < 1000 here
            d = 0;
            whole += 1;
        }
        shown.fractionIndex = d;
    }
    shown.whole = whole;
    // wholeText always holds the digits, even 0 in Fractions mode, unlike WholeDisplayText.
    shown.wholeText = std::to_string(whole);
    shown.fractionText = FractionDisplayText(shown.fractionIndex, shown.mode);
    return shown;
}

std::optional<StoredStep> NearestStoredStep(double quantity) {
    // Rejects non-finite and non-positive quantities, and anything past 1000.875 beyond a 1e-9
    // tolerance.
    if (!std::isfinite(quantity) || quantity <= 0 || quantity > kLargestStoredQuantity + 1e-9) return std::nullopt;
    const int whole = static_cast<int>(std::floor(quantity));
    const double part = quantity - whole;
    // The nearest kitchen fraction (or the next whole number).
    int fractionIndex = 0;
    int fractionWhole = whole;
    // Step 0 starts with an error equal to the part itself. A later step replaces it only when
    // strictly nearer, and rounding up to the next whole number wins only when strictly nearer
    // than every step.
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
    // The value is what the chosen step is worth as the entry composes it, with 1/3 counting
    // 0.333. A quantity that rounds to nothing, such as 0.04, has value 0 and gives no step.
    step.value = step.whole + static_cast<double>(FractionValue(step.fractionIndex, mode));
    if (step.value <= 0) return std::nullopt;
    // Built from the entry's own display texts, so whole 0 gives "1/2" in Fractions mode and "0.3"
    // in Decimals mode.
    step.text = QuantityText(WholeDisplayText(step.whole, mode), FractionDisplayText(step.fractionIndex, mode),
                             step.fractions);
    return step;
}

}  // namespace quillamet

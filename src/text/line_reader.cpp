#include "text/line_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "nutrition/quantity.h"
#include "store/text.h"

namespace quillamet {

namespace {

constexpr double kMillilitresPerFluidOunce = 29.5735;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }



// The Unicode vulgar fractions and how a cook types them.
struct VulgarFraction {
    std::string_view character;
    std::string_view typed;
};
constexpr std::array<VulgarFraction, 18> kVulgarFractions{{
    {"\xC2\xBD", "1/2"},     {"\xC2\xBC", "1/4"},     {"\xC2\xBE", "3/4"},     {"\xE2\x85\x93", "1/3"},
    {"\xE2\x85\x94", "2/3"}, {"\xE2\x85\x9B", "1/8"}, {"\xE2\x85\x9C", "3/8"}, {"\xE2\x85\x9D", "5/8"},
    {"\xE2\x85\x9E", "7/8"}, {"\xE2\x85\x95", "1/5"}, {"\xE2\x85\x96", "2/5"}, {"\xE2\x85\x97", "3/5"},
    {"\xE2\x85\x98", "4/5"}, {"\xE2\x85\x99", "1/6"}, {"\xE2\x85\x9A", "5/6"}, {"\xE2\x85\x90", "1/7"},
    {"\xE2\x85\x91", "1/9"}, {"\xE2\x85\x92", "1/10"},
}};

// The vulgar fraction that starts at `at`, if one does.
const VulgarFraction* VulgarFractionAt(std::string_view utf8, std::size_t at) {
    if (at >= utf8.size() || static_cast<unsigned char>(utf8[at]) < 0x80) return nullptr;  // each is two or three bytes over 0x7F
    for (const VulgarFraction& fraction : kVulgarFractions) {
        if (utf8.substr(at, fraction.character.size()) == fraction.character) return &fraction;
    }
    return nullptr;
}

// The characters recipes print that the reader takes as plain ones: vulgar
// fractions become " 1/2 " (so "1½" reads as "1 1/2"), fraction slashes "/", dashes
// "-", hard blanks, tabs and bullets blanks.
std::string Normalised(std::string_view utf8) {
    struct Swap {
        std::string_view from;
        std::string_view to;
    };
    static constexpr std::array<Swap, 8> kSwaps{{
        {"\xE2\x81\x84", "/"}, {"\xE2\x88\x95", "/"}, {"\xE2\x80\x93", "-"}, {"\xE2\x80\x94", "-"},
        {"\xE2\x88\x92", "-"}, {"\xC2\xA0", " "},     {"\t", " "},             {"\xE2\x80\xA2", " "},
    }};
    std::string out;
    out.reserve(utf8.size() + 8);
    for (std::size_t i = 0; i < utf8.size();) {
        // Every character swapped but the tab is written in more than one byte.
        if (static_cast<unsigned char>(utf8[i]) < 0x80 && utf8[i] != '\t') {
            out += utf8[i++];
            continue;
        }
        if (const VulgarFraction* fraction = VulgarFractionAt(utf8, i)) {
            out += ' ';
            out += fraction->typed;
            out += ' ';
            i += fraction->character.size();
            continue;
        }
        bool swapped = false;
        for (const Swap& swap : kSwaps) {
            if (utf8.substr(i, swap.from.size()) == swap.from) {
                out += swap.to;
                i += swap.from.size();
                swapped = true;
                break;
            }
        }
        if (!swapped) out += utf8[i++];
    }
    // The blanks around a fraction may make two in a row; runs of blanks read as one.
    return out;
}

}  // namespace

std::string PlainFractions(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const VulgarFraction* fraction = VulgarFractionAt(utf8, i);
        if (fraction == nullptr) {
            out += utf8[i++];
            continue;
        }
        if (!out.empty() && IsDigit(out.back())) out += ' ';
        out += fraction->typed;
        i += fraction->character.size();
    }
    return out;
}

namespace {

struct Cursor {
    std::string_view s;
    std::size_t pos = 0;

    void skipBlanks() {
        while (pos < s.size() && s[pos] == ' ') ++pos;
    }
    bool atEnd() const { return pos >= s.size(); }
    // The next word: letters, digits and the marks a unit may carry ("c.", "fl.").
    std::string_view peekWord() const {
        std::size_t end = pos;
        while (end < s.size() && (IsLetter(s[end]) || s[end] == '.' || s[end] == '-' ||
                                  static_cast<unsigned char>(s[end]) >= 0x80)) {
            ++end;
        }
        return s.substr(pos, end - pos);
    }
};

// Digits as a number; a number too large for a double is infinite, never an exception.
double Number(const std::string& digits) { return std::strtod(digits.c_str(), nullptr); }

// A whole number, a decimal, a fraction, or a whole number and a fraction.
std::optional<double> ReadNumber(Cursor& c) {
    const std::size_t start = c.pos;
    auto readDigits = [&](std::string& into) {
        while (!c.atEnd() && IsDigit(c.s[c.pos])) into += c.s[c.pos++];
        return !into.empty();
    };
    std::string first;
    if (!readDigits(first)) {
        // ".5"
        if (!c.atEnd() && c.s[c.pos] == '.' && c.pos + 1 < c.s.size() && IsDigit(c.s[c.pos + 1])) {
            first = "0";
        } else {
            return std::nullopt;
        }
    }
    if (!c.atEnd() && c.s[c.pos] == '.' && c.pos + 1 < c.s.size() && IsDigit(c.s[c.pos + 1])) {
        ++c.pos;
        std::string decimals;
        readDigits(decimals);
        return Number(first + "." + decimals);
    }
    if (!c.atEnd() && c.s[c.pos] == '/') {
        ++c.pos;
        std::string denominator;
        if (!readDigits(denominator) || Number(denominator) == 0) {
            c.pos = start;
            return std::nullopt;
        }
        return Number(first) / Number(denominator);
    }
    const double whole = Number(first);
    // A fraction after the whole number: "1 1/2".
    const std::size_t afterWhole = c.pos;
    c.skipBlanks();
    std::string numerator;
    if (c.pos > afterWhole && readDigits(numerator) && !c.atEnd() && c.s[c.pos] == '/') {
        ++c.pos;
        std::string denominator;
        if (readDigits(denominator) && Number(denominator) != 0) {
            return whole + Number(numerator) / Number(denominator);
        }
    }
    c.pos = afterWhole;
    return whole;
}

bool IsWord(std::string_view word, std::initializer_list<std::string_view> words) {
    const std::string lower = Lower(word);
    return std::find(words.begin(), words.end(), lower) != words.end();
}

// Words that stand in the measure's place without being a measure of the vocabulary.
bool IsOwnUnit(std::string_view word) {
    std::string lower = Lower(word);
    while (!lower.empty() && lower.back() == '.') lower.pop_back();
    static constexpr std::string_view kUnits[] = {
        "clove",   "cloves",   "large",    "medium",     "small",   "extra-large", "jumbo",   "can",
        "cans",    "pinch",    "pinches",  "dash",       "dashes",  "slice",       "slices",  "stick",
        "sticks",  "bunch",    "bunches",  "head",       "heads",   "sprig",       "sprigs",  "stalk",
        "stalks",  "rib",      "ribs",     "piece",      "pieces",  "package",     "packages", "pkg",
        "pkgs",    "packet",   "packets",  "envelope",   "envelopes", "jar",       "jars",    "bag",
        "bags",    "box",      "boxes",    "bottle",     "bottles", "carton",      "cartons", "container",
        "containers", "handful", "handfuls", "drop",     "drops",   "sheet",       "sheets",  "ear",
        "ears",    "fillet",   "fillets",  "strip",      "strips",  "cube",        "cubes",   "scoop",
        "scoops",  "knob",     "knobs",    "splash",     "squeeze", "bulb",        "bulbs",   "loaf",
        "loaves",  "leaf",     "leaves",   "whole",      "tin",     "tins",        "lg",      "md",
        "sm",      "cn",       "pk",       "ea",         "pn",      "ds",          "x",       "ct",
        "bn",      "sl",       "dr",       "ga",         "gallon",  "gallons",     "pod",     "pods",
        "wedge",   "wedges",   "pat",      "pats",       "square",  "squares",     "links",   "link",
    };
    return std::find(std::begin(kUnits), std::end(kUnits), lower) != std::end(kUnits);
}

bool IsPackageWord(std::string_view word) {
    return IsWord(word, {"can", "cans", "package", "packages", "pkg", "pkg.", "pkgs", "jar", "jars", "box", "boxes",
                         "bag", "bags", "carton", "cartons", "container", "containers", "bottle", "bottles", "tin",
                         "tins", "envelope", "envelopes", "packet", "packets", "pouch", "pouches", "cn", "pk"});
}

// The measure at the cursor (one or two words: "fl oz", "fluid ounces"), moving past it.
std::optional<MeasureWord> ReadMeasure(Cursor& c) {
    const std::size_t start = c.pos;
    const std::string_view word = c.peekWord();
    if (word.empty()) return std::nullopt;
    const std::string lower = Lower(word);
    if (lower == "fl" || lower == "fl." || lower == "fluid") {
        c.pos += word.size();
        const std::size_t afterFirst = c.pos;
        c.skipBlanks();
        const std::string second = Lower(c.peekWord());
        if (second == "oz" || second == "oz." || second == "ounce" || second == "ounces") {
            c.pos += second.size();
            return MeasureWord{"ml", kMillilitresPerFluidOunce};
        }
        // MealMaster's "fl" alone is a fluid ounce.
        if (lower == "fl") {
            c.pos = afterFirst;
            return MeasureWord{"ml", kMillilitresPerFluidOunce};
        }
        c.pos = start;
        return std::nullopt;
    }
    if (auto measure = MeasureOfWord(word)) {
        c.pos += word.size();
        return measure;
    }
    return std::nullopt;
}

// "Pinch of salt": a unit word without a quantity counts only before "of".
bool FollowedByOf(const Cursor& c) {
    Cursor probe = c;
    probe.pos += probe.peekWord().size();
    probe.skipBlanks();
    return IsWord(probe.peekWord(), {"of"});
}

// "(14 ounce)", "(15-oz.)", "(8 oz)": a package size.
std::optional<MeasureWord> ReadPackageSize(std::string_view inner, double& size) {
    std::string text(inner);
    std::replace(text.begin(), text.end(), '-', ' ');
    Cursor c{text};
    c.skipBlanks();
    const auto number = ReadNumber(c);
    if (!number) return std::nullopt;
    c.skipBlanks();
    auto measure = ReadMeasure(c);
    c.skipBlanks();
    if (!measure || !c.atEnd()) return std::nullopt;
    size = *number;
    return measure;
}

// Moves text that is no part of the ingredient's name into the comment: parentheses,
// what follows a comma, a semicolon or "--", and the usual closing phrases.
void SplitComment(std::string rest, std::string& name, std::string& comment) {
    // The comment: the closing phrases and what follows a comma first, then the
    // brackets in their order. The brackets are joined as they are found: a line of
    // many brackets must not become as many strings.
    std::vector<std::string> first;
    std::string brackets;
    // One pass: what stands outside the brackets is kept, each bracket goes to the
    // comment (erasing them one by one would move the rest of the line each time).
    std::string kept;
    std::size_t from = 0;
    for (std::size_t open = rest.find('('); open != std::string::npos; open = rest.find('(', from)) {
        const std::size_t close = rest.find(')', open);
        const std::size_t end = close == std::string::npos ? rest.size() : close + 1;
        kept.append(rest, from, open - from);
        const std::string_view bracket = TrimBlanks(std::string_view(rest).substr(open, end - open));
        if (!bracket.empty()) {
            if (!brackets.empty()) brackets += ' ';
            brackets += bracket;
        }
        from = end;
    }
    kept.append(rest, from, std::string::npos);
    rest = std::move(kept);
    std::size_t cut = std::string::npos;
    for (const std::string_view mark : {",", ";", " -- ", "--", " - "}) {
        const std::size_t at = rest.find(mark);
        if (at != std::string::npos && at < cut) cut = at;
    }
    if (cut != std::string::npos) {
        std::string tail = Trimmed(std::string_view(rest).substr(cut));
        tail.erase(0, tail.find_first_not_of(",;-"));
        first.insert(first.begin(), Trimmed(tail));
        rest.erase(cut);
    }
    // Closing phrases, found ignoring case.
    static constexpr std::string_view kPhrases[] = {" or to taste", " to taste", " optional", " divided",
                                                    " for garnish", " for serving", " plus more", " or more"};
    std::string lower = Lower(rest);
    for (const std::string_view phrase : kPhrases) {
        const std::size_t at = lower.find(phrase);
        if (at == std::string::npos) continue;
        first.insert(first.begin(), Trimmed(std::string_view(rest).substr(at)));
        rest.erase(at);
        lower.erase(at);
    }
    lower.clear();
    lower.shrink_to_fit();
    name = Squeezed(Trimmed(rest));
    while (!name.empty() && (name.back() == '.' || name.back() == ':' || name.back() == '*')) name.pop_back();
    name = Trimmed(name);
    // Marks alone ("-", "*") name nothing.
    if (std::none_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0 || static_cast<unsigned char>(c) >= 0x80;
        })) {
        name.clear();
    }
    std::string joined;
    for (const std::string& part : first) {
        if (part.empty()) continue;
        if (!joined.empty()) joined += ' ';
        joined += part;
    }
    if (!brackets.empty() && !joined.empty()) joined += ' ';
    joined += brackets;
    comment = std::move(joined);
}

}  // namespace

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Squeezed(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}


ReadIngredientLine ReadLine(std::string_view utf8) {
    ReadIngredientLine line;
    std::string_view given = utf8;
    while (!given.empty() && (given.back() == '\r' || given.back() == '\n')) given.remove_suffix(1);
    line.text = Trimmed(given);
    // One copy of a long line at a time: each step's text is let go before the next.
    std::string normal = Normalised(line.text);
    normal = Trimmed(normal);
    normal = Squeezed(normal);
    Cursor c{normal};
    // A list mark before the line: "-", "*".
    while (!c.atEnd() && (c.s[c.pos] == '-' || c.s[c.pos] == '*') && c.pos + 1 < c.s.size() && c.s[c.pos + 1] == ' ') {
        c.pos += 2;
    }

    // "Juice of 2 limes", "zest of 1 lemon": two limes' juice, said as the comment.
    std::string partOf;
    {
        Cursor probe = c;
        if (IsWord(probe.peekWord(), {"the"})) {
            probe.pos += 3;
            probe.skipBlanks();
        }
        const std::string part = Lower(probe.peekWord());
        if (IsWord(part, {"juice", "zest"})) {
            probe.pos += part.size();
            probe.skipBlanks();
            if (IsWord(probe.peekWord(), {"of"})) {
                probe.pos += 2;
                probe.skipBlanks();
                partOf = part;
                c = probe;
            }
        }
    }

    // "about 2 tbsp", "approx. 1 cup": the amount as given.
    if (IsWord(c.peekWord(), {"about", "approx", "approx.", "approximately", "around", "roughly", "ca."})) {
        Cursor probe = c;
        probe.pos += probe.peekWord().size();
        probe.skipBlanks();
        if (!probe.atEnd() && (IsDigit(probe.s[probe.pos]) || probe.s[probe.pos] == '.')) c = probe;
    }
    std::optional<double> quantity = ReadNumber(c);
    if (!quantity) {
        const std::string_view word = c.peekWord();
        if (IsWord(word, {"a", "an"}) && c.pos + word.size() < c.s.size() && c.s[c.pos + word.size()] == ' ') {
            c.pos += word.size();
            quantity = 1;
        }
    }
    if (quantity) {
        // A range gives its first number: "1-2", "1 to 2", "1 or 2".
        Cursor probe = c;
        probe.skipBlanks();
        bool ranged = false;
        if (!probe.atEnd() && probe.s[probe.pos] == '-') {
            ++probe.pos;
            ranged = true;
        } else if (IsWord(probe.peekWord(), {"to", "or"})) {
            probe.pos += probe.peekWord().size();
            ranged = true;
        }
        if (ranged) {
            probe.skipBlanks();
            if (ReadNumber(probe)) c = probe;
        }
    }

    c.skipBlanks();
    double factor = 1.0;
    // A package size: "1 (14 ounce) can", "2 15-ounce cans".
    if (quantity && !c.atEnd() && c.s[c.pos] == '(') {
        const std::size_t close = c.s.find(')', c.pos);
        double size = 0;
        if (close != std::string_view::npos) {
            if (auto measure = ReadPackageSize(c.s.substr(c.pos + 1, close - c.pos - 1), size)) {
                c.pos = close + 1;
                c.skipBlanks();
                if (IsPackageWord(c.peekWord())) {
                    line.package = Lower(c.peekWord());
                    c.pos += c.peekWord().size();
                }
                quantity = *quantity * size;
                factor = measure->factor;
                line.measure = measure->measure;
            }
        }
    } else if (quantity && !c.atEnd() && IsDigit(c.s[c.pos])) {
        Cursor probe = c;
        std::string sized(probe.s.substr(probe.pos));
        // "15-ounce" reads as "15 ounce".
        const std::size_t dash = sized.find('-');
        if (dash != std::string::npos && dash < sized.find(' ')) sized[dash] = ' ';
        Cursor inner{sized};
        const auto size = ReadNumber(inner);
        inner.skipBlanks();
        const auto measure = size ? ReadMeasure(inner) : std::nullopt;
        inner.skipBlanks();
        if (measure && IsPackageWord(inner.peekWord())) {
            line.package = Lower(inner.peekWord());
            inner.pos += inner.peekWord().size();
            c.pos += inner.pos;
            quantity = *quantity * *size;
            factor = measure->factor;
            line.measure = measure->measure;
        }
    }

    if (line.measure.empty()) {
        c.skipBlanks();
        if (auto measure = ReadMeasure(c)) {
            line.measure = measure->measure;
            factor = measure->factor;
        } else if (IsOwnUnit(c.peekWord()) && (quantity || FollowedByOf(c))) {
            std::string unit = Lower(c.peekWord());
            c.pos += c.peekWord().size();
            while (!unit.empty() && unit.back() == '.') unit.pop_back();
            line.ownUnit = unit;
        }
    }
    if (quantity) quantity = *quantity * factor;

    c.skipBlanks();
    // "1 cup plus 2 tablespoons flour": the first amount is read, the second said.
    if (IsWord(c.peekWord(), {"plus"})) {
        Cursor probe = c;
        probe.pos += probe.peekWord().size();
        probe.skipBlanks();
        if (ReadNumber(probe)) {
            probe.skipBlanks();
            const std::size_t before = probe.pos;
            if (ReadMeasure(probe) || probe.pos != before) {
                line.doubts.push_back("the second amount (" + Trimmed(c.s.substr(c.pos, probe.pos - c.pos)) +
                                      ") was left out");
                c = probe;
                c.skipBlanks();
            }
        }
    }
    if (IsWord(c.peekWord(), {"of"}) && (!line.measure.empty() || !line.ownUnit.empty())) {
        c.pos += 2;
    }

    std::string rest(c.s.substr(std::min(c.pos, c.s.size())));
    normal.clear();
    normal.shrink_to_fit();
    SplitComment(std::move(rest), line.name, line.comment);
    if (!partOf.empty()) line.comment = line.comment.empty() ? partOf : partOf + ", " + line.comment;
    line.quantity = quantity;
    if (!quantity) line.doubts.emplace_back("no quantity");
    if (quantity && *quantity <= 0) line.doubts.emplace_back("the quantity is 0");
    if (line.name.empty()) line.doubts.emplace_back("no ingredient name");
    return line;
}


std::optional<double> ReadQuantityText(std::string_view utf8) {
    const std::string text = Normalised(utf8);
    Cursor c{text};
    c.skipBlanks();
    const std::optional<double> number = ReadNumber(c);
    c.skipBlanks();
    if (!number || !c.atEnd()) return std::nullopt;
    return number;
}

}  // namespace quillamet

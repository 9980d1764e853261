#include "foods/usda_foods.h"

#include <cstring>

#include "foods/starter_foods.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "nutrition/ingredient_wizard.h"
#include "nutrition/measures.h"
#include "nutrition/numbers.h"
#include "store/datafile.h"
#include "store/recipe_format.h"
#include "store/text.h"

namespace quillamet::usda {

std::size_t FigureSet::size() const {
    std::size_t n = 0;
    for (const Figure f : kFigures) n += contains(f) ? 1 : 0;
    return n;
}

std::string_view FigureKey(Figure figure) {
    switch (figure) {
        case Figure::Calories: return "calories";
        case Figure::Fat: return "fat_g";
        case Figure::SatFat: return "sat_fat_g";
        case Figure::Cholesterol: return "cholesterol_mg";
        case Figure::Sodium: return "sodium_mg";
        case Figure::Carbohydrate: return "carbohydrate_g";
        case Figure::Fiber: return "fiber_g";
        case Figure::Protein: return "protein_g";
    }
    return {};
}

std::string_view FigureWords(Figure figure) {
    switch (figure) {
        case Figure::Calories: return "calories";
        case Figure::Fat: return "fat";
        case Figure::SatFat: return "saturated fat";
        case Figure::Cholesterol: return "cholesterol";
        case Figure::Sodium: return "sodium";
        case Figure::Carbohydrate: return "carbohydrate";
        case Figure::Fiber: return "fiber";
        case Figure::Protein: return "protein";
    }
    return {};
}

std::string FigureList(FigureSet figures) {
    std::string text;
    for (const Figure f : kFigures) {
        if (!figures.contains(f)) continue;
        if (!text.empty()) text += ", ";
        text += FigureWords(f);
    }
    return text;
}

namespace {

// One field of a line: its text without the enclosing '~', and whether it had them.
struct Field {
    std::string_view text;
    bool quoted = false;
};

// Splits a line at the '^' that stand outside '~' text fields. A text field ends at
// a '~' followed by '^' or the end of the line, so a '^' or '~' inside it is text.
void SplitFields(std::string_view line, std::vector<Field>& fields) {
    fields.clear();
    std::size_t i = 0;
    while (true) {
        if (i < line.size() && line[i] == '~') {
            std::size_t close = i + 1;
            while (true) {
                close = line.find('~', close);
                if (close == std::string_view::npos) {
                    // Unclosed: the rest of the line is the text.
                    fields.push_back({line.substr(i + 1), true});
                    return;
                }
                if (close + 1 == line.size() || line[close + 1] == '^') break;
                ++close;
            }
            fields.push_back({line.substr(i + 1, close - i - 1), true});
            i = close + 1;
        } else {
            const std::size_t end = std::min(line.find('^', i), line.size());
            fields.push_back({line.substr(i, end - i), false});
            i = end;
        }
        if (i >= line.size()) return;
        ++i;  // past the '^'
        if (i == line.size()) {
            fields.push_back({std::string_view(), false});
            return;
        }
    }
}

// --- Encodings -------------------------------------------------------------------

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}


// Plain letters for the Latin Extended-A block (U+0100 to U+017F); '?' where a
// letter takes two (handled apart) or Windows-1252 holds the letter itself.
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "Ii??JjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo"
    "Oo??RrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";
static_assert(kLatinExtendedA.size() == 0x80);

// Appends the Windows-1252 form of a code point: the character itself, else its
// plain letters or a plain sign; nothing for combining marks and invisible ones (the
// letter they sit on stays). False, with '?' appended, when it has no such form.
bool AppendCp1252(std::string& out, char32_t cp) {
    if (const auto byte = UnicodeToCp1252(cp)) {
        out += static_cast<char>(*byte);
        return true;
    }
    if (cp >= 0x300 && cp <= 0x36F) return true;  // combining marks (decomposed text)
    if (cp == 0x200B || cp == 0x200C || cp == 0x200D || cp == 0xFEFF) return true;
    if (cp == 0x132 || cp == 0x133) {
        out += cp == 0x132 ? "IJ" : "ij";
        return true;
    }
    if (cp >= 0x100 && cp <= 0x17F && kLatinExtendedA[cp - 0x100] != '?') {
        out += kLatinExtendedA[cp - 0x100];
        return true;
    }
    switch (cp) {
        case 0x2010: case 0x2011: case 0x2012: case 0x2015: case 0x2212: out += '-'; return true;
        case 0x2032: out += '\''; return true;
        case 0x2033: out += '"'; return true;
        case 0x2044: out += '/'; return true;
        default: break;
    }
    out += '?';
    return false;
}

// --- Lines -----------------------------------------------------------------------

std::string Where(std::string_view fileName, std::size_t line) {
    return std::string(fileName) + ", line " + std::to_string(line);
}

StoreResult Refuse(std::string_view fileName, std::size_t line, const std::string& what) {
    return StoreResult::Failure(ErrorKind::Damaged, "The food table cannot be read: " + Where(fileName, line) + ": " +
                                                        what + ".");
}

// One line of a table as Windows-1252 text, its number from 1, and the characters a
// UTF-8 line held that Windows-1252 cannot.
struct TextLine {
    std::string_view text;
    std::size_t number = 0;
    const std::u32string* unheld = nullptr;
};

// Calls `visit` with each line that is not blank; it answers a reason to refuse the
// file, or nothing. Lines end with CR LF, LF or CR; an end-of-file mark (0x1A) of old
// copies ends a line unseen. A last line without its line end was cut: refused.
template <typename Visit>
StoreResult ForEachLine(std::string_view raw, std::string_view fileName, Visit&& visit) {
    const bool marked = raw.substr(0, kByteOrderMark.size()) == kByteOrderMark;
    if (marked) raw.remove_prefix(kByteOrderMark.size());
    const bool utf8 = marked || (!IsAscii(raw) && IsUtf8(raw));
    std::string converted;
    std::u32string unheld;
    std::size_t start = 0;
    std::size_t number = 0;
    while (start < raw.size()) {
        const std::size_t end = raw.find_first_of("\r\n", start);
        const bool ended = end != std::string_view::npos;
        std::string_view line = raw.substr(start, (ended ? end : raw.size()) - start);
        ++number;
        start = !ended ? raw.size() : (raw[end] == '\r' && end + 1 < raw.size() && raw[end + 1] == '\n') ? end + 2
                                                                                                      : end + 1;
        while (!line.empty() && line.back() == '\x1a') line.remove_suffix(1);
        if (TrimBlanks(line).empty()) continue;
        if (!ended) return Refuse(fileName, number, "the line has no line end, so the file was cut short");
        unheld.clear();
        if (utf8) {
            converted.clear();
            for (std::size_t i = 0; i < line.size();) {
                const auto cp = NextUtf8(line, i);
                if (!cp) return Refuse(fileName, number, "the text is not UTF-8, which the file says it is");
                if (!AppendCp1252(converted, *cp)) unheld += *cp;
            }
            line = converted;
        }
        if (auto problem = visit(TextLine{line, number, &unheld})) return Refuse(fileName, number, *problem);
    }
    return {};
}

using LineProblem = std::optional<std::string>;

// A number field: empty (a value the table does not give), a finite number, or
// neither.
struct NumberValue {
    enum class Kind { Empty, Number, Bad };
    Kind kind = Kind::Empty;
    double value = 0;
    bool usable() const { return kind != Kind::Bad; }
};

NumberValue NumberField(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty()) return {};
    double value = 0;
    const auto* first = text.data();
    const auto* last = text.data() + text.size();
    if (*first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || !std::isfinite(value)) return {NumberValue::Kind::Bad, 0};
    return {NumberValue::Kind::Number, value};
}

struct Columns {
    std::size_t count, kcal, protein, fat, carbs, fiber, sodium, satFat, cholesterol, weight1, weight1Desc, weight2,
        weight2Desc;
    // The further figures of today's labels; release 21 has no vitamin D column.
    std::size_t sugars, calcium, iron, potassium, vitaminD;
};
constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);
constexpr Columns kSr22To28{53, 3, 4, 5, 7, 8, 15, 44, 47, 48, 49, 50, 51, 9, 10, 11, 14, 41};
constexpr Columns kSr21{51, 3, 4, 5, 7, 8, 15, 42, 45, 46, 47, 48, 49, 9, 10, 11, 14, kNoColumn};

// "1 cup, chopped" to amount 1 and "cup, chopped"; no leading number: amount 1.
HouseholdWeight WeightFromAbbrev(std::string_view description, double grams) {
    HouseholdWeight weight;
    weight.grams = grams;
    std::string_view rest = TrimBlanks(description);
    double amount = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), amount);
    if (ec == std::errc() && end != rest.data() && std::isfinite(amount)) {
        weight.amount = amount;
        rest = TrimBlanks(rest.substr(static_cast<std::size_t>(end - rest.data())));
    }
    weight.description = std::string(rest);
    return weight;
}

std::unordered_map<std::string, std::size_t> IndexById(const FoodTable& table) {
    std::unordered_map<std::string, std::size_t> index;
    index.reserve(table.foods.size());
    for (std::size_t i = 0; i < table.foods.size(); ++i) index.emplace(table.foods[i].id, i);
    return index;
}

// The food is refused for them: a few name the trouble well enough, and a line of
// thousands of them is not looked through once for each.
constexpr std::size_t kMostUnheldTold = 16;

void AddUnheld(Food& food, const std::u32string& unheld) {
    for (const char32_t c : unheld) {
        if (food.unheldCharacters.size() >= kMostUnheldTold) return;
        if (food.unheldCharacters.find(c) == std::u32string::npos) food.unheldCharacters += c;
    }
}

}  // namespace

StoreResult ReadAbbrev(std::string_view raw, FoodTable& table, std::string_view fileName) {
    FoodTable next;
    const Columns* columns = nullptr;
    std::vector<Field> fields;
    const StoreResult read = ForEachLine(raw, fileName, [&](const TextLine& line) -> LineProblem {
        SplitFields(line.text, fields);
        if (!columns) {
            if (fields.size() == kSr22To28.count) {
                columns = &kSr22To28;
                next.layout = AbbrevLayout::Sr22To28;
            } else if (fields.size() == kSr21.count) {
                columns = &kSr21;
                next.layout = AbbrevLayout::Sr21;
            } else {
                return std::to_string(fields.size()) +
                       " fields, where an abbreviated table has 53 (releases 22 to 28) or 51 (release 21)";
            }
        }
        if (fields.size() != columns->count) {
            return std::to_string(fields.size()) + " fields, where the lines before have " +
                   std::to_string(columns->count);
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const bool text = i == 0 || i == 1 || i == columns->weight1Desc || i == columns->weight2Desc;
            if (text || NumberField(fields[i].text).usable()) continue;
            return "field " + std::to_string(i + 1) + " (\"" + Cp1252ToUtf8(fields[i].text.substr(0, 20)) +
                   "\") is not a number";
        }
        Food food;
        food.id = Trimmed(fields[0].text);
        if (food.id.empty()) return "the food has no number";
        food.description = Trimmed(fields[1].text);
        food.shortDescription = food.description;
        const auto figure = [&](std::size_t column, Figure which, double& into) {
            const NumberValue value = NumberField(fields[column].text);
            into = value.value;
            if (value.kind == NumberValue::Kind::Empty) food.missing.insert(which);
        };
        figure(columns->kcal, Figure::Calories, food.kcal);
        figure(columns->protein, Figure::Protein, food.protein);
        figure(columns->fat, Figure::Fat, food.fat);
        figure(columns->carbs, Figure::Carbohydrate, food.carbs);
        figure(columns->fiber, Figure::Fiber, food.fiber);
        figure(columns->sodium, Figure::Sodium, food.sodiumMg);
        figure(columns->satFat, Figure::SatFat, food.satFat);
        figure(columns->cholesterol, Figure::Cholesterol, food.cholesterolMg);
        // An empty figure stays unknown, never 0.
        const auto further = [&](std::size_t column, std::optional<double>& into) {
            if (column == kNoColumn) return;
            const NumberValue value = NumberField(fields[column].text);
            if (value.kind == NumberValue::Kind::Number) into = value.value;
        };
        further(columns->sugars, food.sugars);
        further(columns->calcium, food.calciumMg);
        further(columns->iron, food.ironMg);
        further(columns->potassium, food.potassiumMg);
        further(columns->vitaminD, food.vitaminDMcg);
        for (const auto& [grams, desc] : {std::pair{columns->weight1, columns->weight1Desc},
                                         std::pair{columns->weight2, columns->weight2Desc}}) {
            const double weight = NumberField(fields[grams].text).value;
            if (weight > 0 && !TrimBlanks(fields[desc].text).empty()) {
                food.weights.push_back(WeightFromAbbrev(fields[desc].text, weight));
            }
        }
        AddUnheld(food, *line.unheld);
        next.foods.push_back(std::move(food));
        return std::nullopt;
    });
    if (!read) return read;
    if (!columns) return StoreResult::Failure(ErrorKind::Damaged, "The food table " + std::string(fileName) + " is empty.");
    table = std::move(next);
    return {};
}

StoreResult ReadFoodDescriptions(std::string_view raw, FoodTable& table, std::string_view fileName) {
    const auto index = IndexById(table);
    struct Found {
        std::size_t food;
        std::string description;
        std::u32string unheld;
    };
    std::vector<Found> found;
    std::vector<Field> fields;
    const StoreResult read = ForEachLine(raw, fileName, [&](const TextLine& line) -> LineProblem {
        SplitFields(line.text, fields);
        // NDB_No, FdGrp_Cd, Long_Desc, Shrt_Desc, ... (14 fields from release 21 on).
        if (fields.size() < 4) return std::to_string(fields.size()) + " fields, where a food description has 14";
        const std::string id = Trimmed(fields[0].text);
        if (id.empty()) return "the food has no number";
        const auto it = index.find(id);
        std::string description = Trimmed(fields[2].text);
        if (it != index.end() && !description.empty()) {
            found.push_back({it->second, std::move(description), *line.unheld});
        }
        return std::nullopt;
    });
    if (!read) return read;
    for (auto& [i, description, unheld] : found) {
        table.foods[i].description = std::move(description);
        AddUnheld(table.foods[i], unheld);
    }
    table.hasFullDescriptions = true;
    return {};
}

StoreResult ReadWeights(std::string_view raw, FoodTable& table, std::string_view fileName) {
    const auto index = IndexById(table);
    // Food -> sequence number -> weight.
    std::map<std::size_t, std::map<double, HouseholdWeight>> found;
    std::map<std::size_t, std::u32string> unheld;
    std::vector<Field> fields;
    const StoreResult read = ForEachLine(raw, fileName, [&](const TextLine& line) -> LineProblem {
        SplitFields(line.text, fields);
        // NDB_No, Seq, Amount, Msre_Desc, Gm_Wgt, Num_Data_Pts, Std_Dev.
        if (fields.size() < 5) return std::to_string(fields.size()) + " fields, where a weight has 7";
        const NumberValue seq = NumberField(fields[1].text);
        const NumberValue amount = NumberField(fields[2].text);
        const NumberValue grams = NumberField(fields[4].text);
        if (!seq.usable() || !amount.usable() || !grams.usable()) {
            return std::string("the sequence, amount or weight is not a number");
        }
        const std::string id = Trimmed(fields[0].text);
        if (id.empty()) return "the weight names no food";
        const auto it = index.find(id);
        // A weight without an amount or grams measures nothing.
        if (it == index.end() || amount.value <= 0 || grams.value <= 0) return std::nullopt;
        found[it->second].emplace(seq.value, HouseholdWeight{amount.value, Trimmed(fields[3].text), grams.value});
        unheld[it->second] += *line.unheld;
        return std::nullopt;
    });
    if (!read) return read;
    for (auto& [i, weights] : found) {
        auto& target = table.foods[i].weights;
        target.clear();
        for (auto& [seq, weight] : weights) target.push_back(std::move(weight));
        AddUnheld(table.foods[i], unheld[i]);
    }
    table.hasWeightFile = true;
    return {};
}

namespace {

StoreResult ReadOptional(const std::filesystem::path& folder, std::string_view name, FoodTable& table,
                         StoreResult (*reader)(std::string_view, FoodTable&, std::string_view)) {
    const auto file = FindDataFile(folder, name);
    const FileContent content = ReadWholeFile(file);
    if (!content.ok) return StoreResult::Failure(ErrorKind::ReadFailed, content.error);
    if (!content.existed) return {};
    return reader(content.bytes, table, file.filename().string());
}

}  // namespace

StoreResult ReadFoodFolder(const std::filesystem::path& folder, FoodTable& table) {
    const auto abbrev = FindDataFile(folder, "ABBREV.txt");
    const FileContent content = ReadWholeFile(abbrev);
    if (!content.ok) return StoreResult::Failure(ErrorKind::ReadFailed, content.error);
    if (!content.existed) {
        return StoreResult::Failure(ErrorKind::ReadFailed,
                                    "The folder \"" + folder.string() + "\" holds no food table (ABBREV.txt).");
    }
    FoodTable next;
    if (StoreResult r = ReadAbbrev(content.bytes, next, abbrev.filename().string()); !r) return r;
    if (StoreResult r = ReadOptional(folder, "FOOD_DES.txt", next, &ReadFoodDescriptions); !r) return r;
    if (StoreResult r = ReadOptional(folder, "WEIGHT.txt", next, &ReadWeights); !r) return r;
    // The starter list beside the table that comes with the program names its foods.
    if (const FileContent starter = ReadWholeFile(FindDataFile(folder, kStarterListName)); starter.ok && starter.existed) {
        next.ownNames = ReadStarterNames(starter.bytes);
    }
    // And its list of added sugars (the same one-number-a-line form).
    if (const FileContent sugars = ReadWholeFile(FindDataFile(folder, "added-sugars.txt")); sugars.ok && sugars.existed) {
        for (std::string& number : ReadStarterList(sugars.bytes)) next.addedSugars.insert(std::move(number));
    }
    table = std::move(next);
    return {};
}

bool HasFoodTables(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(FindDataFile(folder, "ABBREV.txt"), ec);
}

// --- Names -----------------------------------------------------------------------

namespace {

// The plain letters of the recipe file's marks that stand for letters or a fraction
// (ß after a capital letter is "SS").
std::string_view PlainFormOfMark(unsigned char byte) {
    switch (byte) {
        case 0xC8: case 0xCA: return "E";  // È Ê
        case 0xCE: case 0xCF: return "I";  // Î Ï
        case 0xC6: return "AE";             // Æ
        case 0xD0: return "D";              // Ð
        case 0xDF: return "ss";             // ß
        case 0xBC: return "1/4";            // ¼
        default: return {};
    }
}

// Whether a name may hold the byte: not a control character (the five bytes
// Windows-1252 leaves undefined read as controls), and one the recipe file can hold.
bool Storable(unsigned char byte) {
    static const std::array<bool, 256> kStorable = [] {
        std::array<bool, 256> storable{};
        for (unsigned b = 0; b < 256; ++b) {
            const char one[1] = {static_cast<char>(b)};
            const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
            storable[b] = b >= 0x20 && b != 0x7F && !undefined &&
                          !CheckStorableBytes(std::string_view(one, 1), TextUse::RecipeFile).has_value();
        }
        return storable;
    }();
    return kStorable[byte];
}

// Whether a name may end with this character.
bool EndsBadly(char c) { return c == ' ' || c == ',' || c == '('; }

void DropBadEnd(std::string& text) {
    while (!text.empty() && EndsBadly(text.back())) text.pop_back();
}

}  // namespace

std::string CleanDescription(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto blank = [&out] {
        if (!out.empty() && out.back() != ' ') out.push_back(' ');
    };
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (Storable(byte) && c != ' ') {
            out.push_back(c);
        } else if (const std::string_view plain = PlainFormOfMark(byte); !plain.empty()) {
            const char before = out.empty() ? ' ' : out.back();
            // "1¼" reads "1 1/4", not "11/4"; "STRAßE" reads "STRASSE".
            if (byte == 0xBC && before >= '0' && before <= '9') out.push_back(' ');
            out += byte == 0xDF && before >= 'A' && before <= 'Z' ? std::string_view("SS") : plain;
        } else {
            blank();
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string ShortenAtWord(std::string_view cleaned, std::size_t width) {
    std::string text(cleaned);
    if (text.size() > width) {
        // The last word boundary that fits: a blank or comma right after the width's
        // bytes or before.
        std::size_t cut = width;
        while (cut > 0 && text[cut] != ' ' && text[cut] != ',') --cut;
        std::string shortened = text.substr(0, cut);
        DropBadEnd(shortened);
        // A first word longer than the width can only be cut inside.
        text = shortened.empty() ? text.substr(0, width) : std::move(shortened);
    }
    DropBadEnd(text);
    return text;
}

std::string ImportName(std::string_view description) {
    return ShortenAtWord(CleanDescription(description), kNameWidth);
}

MappedMeasure MapMeasure(const HouseholdWeight& weight) {
    const std::string lower = FoldCase(TrimBlanks(weight.description));
    // The leading word: letters up to a blank, comma, parenthesis or point.
    const auto wordEnd = lower.find_first_of(" ,(.");
    const std::string word = lower.substr(0, wordEnd);
    const bool fluidOunce = lower.rfind("fl oz", 0) == 0 || lower.rfind("fl. oz", 0) == 0 ||
                            lower.rfind("fluid ounce", 0) == 0;
    if (fluidOunce) return {"cup", weight.amount / 8.0, false};
    // A household measure by the readers' one table of measure words; a metric row
    // ("60 milliliter", "56 grams 1 serving") stays the food's own unit as the table
    // words it, since the second measure holds the grams already.
    if (const auto measure = MeasureOfWord(word); measure && measure->measure != "g" && measure->measure != "ml") {
        return {measure->measure, weight.amount * measure->factor, false};
    }
    const std::string_view own = std::string_view(weight.description).substr(0, weight.description.find_first_of(",("));
    return {ShortenAtWord(CleanDescription(own), kUniqueUnitWidth), weight.amount, true};
}

bool IsPlainVolumeRow(const HouseholdWeight& weight, std::string_view unit) {
    std::string text = FoldCase(TrimBlanks(weight.description));
    // A parenthesis that only restates a cup ("cup (8 fl oz)", "cup (1 NLEA serving)")
    // leaves the row plain; any other words qualify it ("cup, packed", "cup (4.86
    // large eggs)").
    for (const std::string_view restated : {" (8 fl oz)", " (1 nlea serving)"}) {
        if (text.size() > restated.size() && text.compare(text.size() - restated.size(), restated.size(), restated) == 0) {
            text.resize(text.size() - restated.size());
        }
    }
    if (text == unit) return true;
    if (unit == "tbsp") return text == "tablespoon" || text == "tbs";
    if (unit == "tsp") return text == "teaspoon";
    if (unit == "cup") return text == "cups";
    return false;
}

std::size_t FirstMeasureRow(const Food& food) {
    const auto usable = [](const HouseholdWeight& w) { return w.grams > 0 && w.amount > 0; };
    for (const std::string_view unit : {"cup", "tbsp", "tsp", "fl oz"}) {
        for (std::size_t i = 0; i < food.weights.size(); ++i) {
            if (usable(food.weights[i]) && IsPlainVolumeRow(food.weights[i], unit)) return i;
        }
    }
    for (std::size_t i = 0; i < food.weights.size(); ++i) {
        if (usable(food.weights[i]) && MapMeasure(food.weights[i]).own) return i;
    }
    return 0;
}

namespace {

// The measures of a food's record before they are narrowed to 32-bit floats, and the
// grams the figures are scaled to.
struct RecordMeasures {
    double quantity1 = 100;
    std::string measure1 = "g";
    double quantity2 = 0;
    std::string measure2;
    bool own = false;
    double grams = 100;
};

RecordMeasures ChooseMeasures(const Food& food) {
    RecordMeasures m;
    if (food.weights.empty()) return m;
    const HouseholdWeight& first = food.weights[FirstMeasureRow(food)];
    const MappedMeasure measure = MapMeasure(first);
    if (!(first.grams > 0) || !(measure.amount > 0) || measure.unit.empty()) return m;
    m.grams = first.grams;
    if (IsWeightUnit(measure.unit)) {
        // Two measures of an ingredient are never of the same kind: a weight already
        // is one, so it has no second measure in grams. A stated weight that the gram
        // weight contradicts ("3 lb" of 85 g) would carry the figures of the grams
        // under another weight: the record keeps the grams.
        const double stated = measure.amount * static_cast<double>(ConvertMeasure(measure.unit, "g"));
        if (std::fabs(stated - first.grams) > kWeightTolerance * first.grams) {
            m.quantity1 = first.grams;
            m.measure1 = "g";
            return m;
        }
        m.quantity1 = measure.amount;
        m.measure1 = measure.unit;
        return m;
    }
    m.quantity1 = measure.amount;
    m.measure1 = measure.unit;
    m.own = measure.own;
    m.quantity2 = first.grams;
    m.measure2 = "g";
    return m;
}

// The per-100 g values, each with its figure.
std::array<std::pair<Figure, double>, 8> Per100g(const Food& food) {
    return {{{Figure::Calories, food.kcal},
             {Figure::Fat, food.fat},
             {Figure::SatFat, food.satFat},
             {Figure::Cholesterol, food.cholesterolMg},
             {Figure::Sodium, food.sodiumMg},
             {Figure::Carbohydrate, food.carbs},
             {Figure::Fiber, food.fiber},
             {Figure::Protein, food.protein}}};
}

std::string CodePointText(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// Why the record of a food would be one the ingredient wizard refuses; empty when
// it would not. The name is judged apart, by NameFoods.
std::string RecordRefusal(const Food& food) {
    if (!food.unheldCharacters.empty()) {
        return "its text holds a character the files cannot hold (" + CodePointText(food.unheldCharacters.front()) +
               ")";
    }
    for (const auto& [figure, value] : Per100g(food)) {
        if (value < 0) return "its figure for " + std::string(FigureWords(figure)) + " is negative";
    }
    const RecordMeasures m = ChooseMeasures(food);
    // Quantities a record holds as 32-bit floats: a positive one must stay above 0,
    // and none may pass what a figure may be.
    constexpr double kLargest = std::numeric_limits<std::int32_t>::max();
    const auto quantityProblem = [&](double quantity, const std::string& measure) -> std::string {
        const std::string what = "its household measure (" + measure + ") is too ";
        if (static_cast<float>(quantity) == 0.0f) return what + "small to store";
        if (quantity > kLargest) return what + "large to store";
        return {};
    };
    if (std::string why = quantityProblem(m.quantity1, m.measure1); !why.empty()) return why;
    if (!m.measure2.empty()) {
        if (std::string why = quantityProblem(m.quantity2, m.measure2); !why.empty()) return why;
    }
    const double f = m.grams / 100.0;
    for (const auto& [figure, value] : Per100g(food)) {
        if (!(Nearest(value * f) <= kLargest)) {
            return "its figure for " + std::string(FigureWords(figure)) + " is too large to store";
        }
    }
    return {};
}

}  // namespace

IngredientRecord ToIngredientRecord(const Food& food, std::string_view name) {
    IngredientRecord record;
    record.Name = std::string(name);
    const RecordMeasures m = ChooseMeasures(food);
    record.Quantity1 = ToFiniteFloat(m.quantity1);
    record.Measure1 = m.measure1;
    record.IsUnique = m.own ? -1 : 0;
    if (!m.measure2.empty()) {
        record.Quantity2 = ToFiniteFloat(m.quantity2);
        record.Measure2 = m.measure2;
    }
    const double f = m.grams / 100.0;
    record.Calories = ToFiniteFloat(Nearest(food.kcal * f));
    record.FatGrams = ToFiniteFloat(food.fat * f);
    record.SatFatGrams = ToFiniteFloat(food.satFat * f);
    record.CholesterolMg = NearestInt32(food.cholesterolMg * f);
    record.SodiumMg = ToFiniteFloat(Nearest(food.sodiumMg * f));
    record.CarbGrams = ToFiniteFloat(food.carbs * f);
    record.FiberGrams = ToFiniteFloat(food.fiber * f);
    record.ProteinGrams = ToFiniteFloat(food.protein * f);
    record.MeasureKinds = ClassifyMeasures(record.Measure1, record.Measure2);
    return record;
}

namespace {

// Words of a description's part that tell the food's form or state.
bool SaysForm(std::string_view part) {
    static const char* const kForms[] = {
        "canned",  "raw",     "cooked",   "dried",    "dry",      "frozen",   "fresh",   "boiled",
        "baked",   "roasted", "fried",    "drained",  "smoked",   "prepared", "unprepared", "uncooked",
        "stewed",  "steamed", "braised",  "broiled",  "grilled",  "toasted",  "dehydrated", "concentrate",
        "condensed", "evaporated", "sweetened", "unsweetened", "salted", "unsalted", "reconstituted", "jarred",
        "bottled", "powder",  "pickled",  "cured",    "juice",    "whole",    "skim",    "nonfat",   "lowfat"};
    const std::string folded = FoldCase(part);
    for (const char* form : kForms) {
        const std::size_t at = folded.find(form);
        if (at == std::string::npos) continue;
        const std::size_t end = at + std::strlen(form);
        const bool startsWord = at == 0 || std::isalpha(static_cast<unsigned char>(folded[at - 1])) == 0;
        const bool endsWord = end == folded.size() || std::isalpha(static_cast<unsigned char>(folded[end])) == 0;
        if (startsWord && endsWord) return true;
    }
    return false;
}

}  // namespace

std::string WithoutBrackets(std::string_view part) {
    std::string out;
    int depth = 0;
    for (const char c : part) {
        if (c == '(') ++depth;
        if (depth == 0) out += c;
        // A bracket leaves a blank in its place: the words on either side of it never
        // join into one ("a(b)c" is "a c").
        if (c == ')' && depth > 0 && --depth == 0) out += ' ';
    }
    if (depth > 0) out += ' ';
    std::string trimmed(TrimBlanks(out));
    // Runs of blanks left where a bracket was.
    std::string single;
    for (const char c : trimmed) {
        if (!(c == ' ' && !single.empty() && single.back() == ' ')) single += c;
    }
    return single;
}


std::vector<std::string> DescriptionParts(std::string_view cleaned) {
    std::vector<std::string> parts(1);
    int depth = 0;
    for (const char c : cleaned) {
        depth += c == '(' ? 1 : c == ')' && depth > 0 ? -1 : 0;
        if (c == ',' && depth == 0) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    for (std::string& part : parts) part = std::string(TrimBlanks(part));
    std::erase_if(parts, [](const std::string& p) { return p.empty(); });
    return parts;
}

std::string ShortenKeepingForm(std::string_view cleaned, std::size_t width) {
    if (cleaned.size() <= width) return ShortenAtWord(cleaned, width);  // its bad end dropped
    std::vector<std::string> parts = DescriptionParts(cleaned);
    if (parts.size() < 2) return ShortenAtWord(cleaned, width);
    // A name is at most a few dozen characters: parts past that many can never be
    // kept, and a description of thousands of them is not joined again for each.
    if (parts.size() > width) parts.resize(width);
    const auto join = [&](const std::vector<bool>& keep) {
        std::string name;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (keep[i]) name += (name.empty() ? "" : ", ") + parts[i];
        }
        return name;
    };
    std::vector<bool> keep(parts.size(), false);
    keep[0] = true;
    for (std::size_t i = 1; i < parts.size(); ++i) keep[i] = SaysForm(parts[i]);
    if (join(keep).size() > width) {
        // The first part's brackets go first ("Chickpeas (garbanzo beans, …)"); a part
        // that was brackets alone goes with them, leaving no empty part to join.
        for (std::string& part : parts) part = WithoutBrackets(part);
        for (std::size_t i = parts.size(); i-- > 0;) {
            if (!parts[i].empty()) continue;
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
            keep.erase(keep.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (parts.empty()) return ShortenAtWord(cleaned, width);
        keep[0] = true;
        if (join(keep).size() > width) return ShortenAtWord(join(keep), width);
    }
    // Then the other parts, in their order, while they fit.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (keep[i]) continue;
        keep[i] = true;
        if (join(keep).size() > width) keep[i] = false;
    }
    // A part may end in a bracket never closed ("1/3\" high("): no name ends so.
    std::string name = join(keep);
    DropBadEnd(name);
    return name;
}

namespace {

// The names of a table's foods by one rule of shortening; `own`: the table's own
// names taken first.
std::vector<FoodName> NameFoodsBy(const FoodTable& table, std::string (*shorten)(std::string_view, std::size_t),
                                  bool own) {
    const std::size_t count = table.foods.size();
    std::vector<FoodName> names(count);
    // The text each name is shortened from: the description, or the food number.
    std::vector<std::string> source(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Food& food = table.foods[i];
        FoodName& out = names[i];
        out.refusal = RecordRefusal(food);
        source[i] = CleanDescription(food.description);
        out.name = shorten(source[i], kNameWidth);
        if (own) {
            if (const auto given = table.ownNames.find(food.id); given != table.ownNames.end()) {
                // The table's own name, its bad end ("… high(") dropped as a
                // description's is.
                std::string cleaned = CleanDescription(given->second);
                DropBadEnd(cleaned);
                if (!cleaned.empty() && cleaned.size() <= kNameWidth) out.name = cleaned;
            }
        }
        if (out.name.empty()) {
            source[i] = CleanDescription(food.id);
            out.name = shorten(source[i], kNameWidth);
        }
        if (out.name.empty() && out.refusal.empty()) {
            out.refusal = "it has no name: its description and food number hold nothing a name can hold";
        }
    }

    // Folded names of the foods imported, to the foods that have them.
    const auto group = [&] {
        std::unordered_map<std::string, std::vector<std::size_t>> byName;
        for (std::size_t i = 0; i < count; ++i) {
            if (names[i].refusal.empty()) byName[FoldCase(names[i].name)].push_back(i);
        }
        return byName;
    };
    const auto ownNamed = [&](std::size_t i) { return own && table.ownNames.count(table.foods[i].id) > 0; };
    for (const auto& [folded, foods] : group()) {
        if (foods.size() < 2) continue;
        // A name the table gives one food of its own stays that food's: the others
        // are told apart by their numbers.
        const auto owners = std::count_if(foods.begin(), foods.end(), ownNamed);
        for (const std::size_t i : foods) {
            if (owners == 1 && ownNamed(i)) continue;
            std::string number = CleanDescription(table.foods[i].id);
            DropBadEnd(number);
            const std::string suffix = " #" + number;
            const std::string words =
                suffix.size() < kNameWidth ? shorten(source[i], kNameWidth - suffix.size()) : std::string();
            if (number.empty() || words.empty()) {
                names[i].refusal = "another food of the table has the same name, and its food number cannot tell "
                                   "them apart";
                continue;
            }
            names[i].name = words + suffix;
            names[i].numbered = true;
        }
    }
    // Numbers that fail to tell foods apart (the same number twice, or a description
    // that reads like another food's numbered name): none of them is imported.
    for (const auto& [folded, foods] : group()) {
        if (foods.size() < 2) continue;
        for (const std::size_t i : foods) names[i].refusal = "another food of the table has the same name and number";
    }
    // A refused food still needs a name to be listed by.
    for (std::size_t i = 0; i < count; ++i) {
        if (!names[i].name.empty()) continue;
        const std::string number = CleanDescription(table.foods[i].id);
        names[i].name = number.empty() ? "(a food without name or number)" : "Food " + number;
    }
    return names;
}

}  // namespace

std::vector<FoodName> NameFoods(const FoodTable& table) {
    std::vector<FoodName> names = NameFoodsBy(table, &ShortenKeepingForm, /*own=*/true);
    const std::vector<FoodName> former = NameFoodsBy(table, &ShortenAtWord, /*own=*/false);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (former[i].refusal.empty() && !EqualIgnoringCase(former[i].name, names[i].name)) {
            names[i].formerName = former[i].name;
        }
    }
    return names;
}

SideEntry SideEntryOf(const FoodTable& table, const Food& food) {
    SideEntry entry{{table.layout == AbbrevLayout::Sr21 ? "USDA SR21" : "USDA SR22-28", food.id}, food.weights};
    const double share = ChooseMeasures(food).grams / 100.0;
    const auto figure = [&](std::string_view name, const std::optional<double>& per100g) {
        if (per100g && std::isfinite(*per100g * share)) entry.figures.emplace(name, *per100g * share);
    };
    figure("sugars_g", food.sugars);
    figure("calcium_mg", food.calciumMg);
    figure("iron_mg", food.ironMg);
    figure("potassium_mg", food.potassiumMg);
    figure("vitamin_d_mcg", food.vitaminDMcg);
    if (table.addedSugars.count(food.id) > 0) {
        entry.addedSugar = true;
        figure("added_sugars_g", food.sugars);
    } else if (!table.addedSugars.empty()) {
        entry.figures.emplace("added_sugars_g", 0.0);  // listed tables: not on the list, none added
    }
    return entry;
}

ImportPlan PlanImport(const IngredientTable& stored, const FoodTable& foods, const std::vector<std::size_t>& chosen,
                      ClashRule rule) {
    return PlanImport(stored, foods, NameFoods(foods), chosen, rule);
}

ImportPlan PlanImport(const IngredientTable& stored, const FoodTable& foods, const std::vector<FoodName>& names,
                      const std::vector<std::size_t>& chosen, ClashRule rule) {
    if (names.size() != foods.foods.size()) return PlanImport(stored, foods, chosen, rule);
    // Stored names, folded, to the index of the record a replacement takes the place
    // of (the last of that name, as lookups find it).
    std::unordered_map<std::string, std::size_t> storedIndex;
    for (std::size_t i = 0; i < stored.records.size(); ++i) storedIndex[FoldCase(stored.records[i].TrimmedName())] = i;

    ImportPlan plan;
    std::set<std::size_t> seen;
    for (const std::size_t i : chosen) {
        if (i >= foods.foods.size() || !seen.insert(i).second) continue;
        const Food& food = foods.foods[i];
        const FoodName& name = names[i];
        if (!name.refusal.empty()) {
            plan.refused.emplace_back(name.name, name.refusal);
            continue;
        }
        IngredientRecord record = ToIngredientRecord(food, name.name);
        // Names are unique within the table, so a stored record of the same name is
        // this food as imported before (or one the user named so); so is one under the
        // name earlier versions gave it, which it keeps.
        auto clash = storedIndex.find(FoldCase(name.name));
        if (clash == storedIndex.end() && !name.formerName.empty()) {
            clash = storedIndex.find(FoldCase(name.formerName));
            if (clash != storedIndex.end()) record.Name = stored.records[clash->second].TrimmedName();
        }
        if (clash != storedIndex.end() && rule == ClashRule::Skip) {
            plan.skipped.push_back(name.name);
            continue;
        }
        if (name.numbered) plan.renamed.push_back(name.name);
        if (!food.missing.empty()) plan.missingFigures.emplace_back(name.name, food.missing);
        if (!CheckFigures(record).empty()) plan.failingCheck.push_back(name.name);
        if (clash != storedIndex.end()) {
            plan.replaced.emplace_back(clash->second, std::move(record));
            plan.replacedFoods.push_back(i);
        } else {
            plan.added.push_back(std::move(record));
            plan.addedFoods.push_back(i);
        }
    }
    return plan;
}

FoodSearch::FoodSearch(const FoodTable& table) : m_foods(NameFoods(table)) {
    m_names.reserve(m_foods.size());
    for (const FoodName& food : m_foods) {
        m_names.push_back(food.name);
        auto& foods = m_foodsByName[food.name];
        if (foods.empty()) m_sorted.push_back(food.name);
        foods.push_back(m_names.size() - 1);
    }
    std::sort(m_sorted.begin(), m_sorted.end(),
              [](const std::string& a, const std::string& b) { return ListOrderLess(a, b); });
    m_order.reserve(m_names.size());
    for (const std::string& name : m_sorted) {
        const auto& foods = m_foodsByName[name];
        m_order.insert(m_order.end(), foods.begin(), foods.end());
    }
    m_texts.reserve(table.foods.size());
    for (std::size_t i = 0; i < table.foods.size(); ++i) {
        const Food& food = table.foods[i];
        m_texts.push_back(FoldCase(m_names[i] + '\n' + food.description + '\n' + food.shortDescription));
    }
}

std::vector<std::size_t> FoodSearch::Find(std::string_view text, MatchRule rule) const {
    const std::vector<std::string> words = SplitSearchWords(text);
    if (words.empty()) return m_order;
    std::vector<std::string> folded;
    for (const std::string& word : words) folded.push_back(FoldCase(word));
    const auto holds = [this](std::size_t food, const std::string& word) {
        return m_texts[food].find(word) != std::string::npos;
    };
    std::vector<std::size_t> foods;
    if (rule == MatchRule::All) {
        for (const std::size_t food : m_order) {
            if (std::all_of(folded.begin(), folded.end(), [&](const std::string& w) { return holds(food, w); })) {
                foods.push_back(food);
            }
        }
        return foods;
    }
    std::vector<bool> listed(m_texts.size(), false);
    for (const std::string& word : folded) {
        for (const std::size_t food : m_order) {
            if (!listed[food] && holds(food, word)) {
                listed[food] = true;
                foods.push_back(food);
            }
        }
    }
    return foods;
}

std::vector<std::filesystem::path> BundledFoodsFolders(const std::filesystem::path& programFolder) {
    return {programFolder, programFolder.parent_path(), programFolder.parent_path() / "share" / "quillamet"};
}

std::filesystem::path FindBundledFoods(const std::vector<std::filesystem::path>& folders) {
    for (const std::filesystem::path& folder : folders) {
        if (HasFoodTables(folder / "usda")) return folder / "usda";
    }
    return {};
}

}  // namespace quillamet::usda

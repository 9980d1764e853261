/*
 * Reads the USDA abbreviated food table and its optional description and weight files into a
 * FoodTable, turns chosen foods into ingredient records, plans how they join the stored
 * ingredients, and searches foods by name. ReadFoodFolder reads ABBREV.txt into a fresh table
 * first, because the description and weight readers find foods by the numbers it gives. It hands
 * the table over only when every file has been read. Each reader converts UTF-8 copies to
 * Windows-1252, splits lines into '^'-separated, '~'-quoted fields, and refuses a malformed line
 * with its line number. Imported names and units are cleaned and cut to widths the recipe file
 * takes.
 */
#include "nutrition/usda_foods.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "nutrition/ingredient_wizard.h"
#include "nutrition/numbers.h"
#include "store/datafile.h"
#include "store/recipe_format.h"
#include "store/text.h"

namespace quillamet::usda {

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
    // Example: ~a^b~^5^ gives three fields: "a^b" (quoted), "5", and an empty last field for the
    // trailing '^'.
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
                // A '~' followed by anything else is part of the text, so the search goes on past
                // it.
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
        // A line ending in '^' has one more, empty field; without this the field count would be
        // one short.
        if (i == line.size()) {
            fields.push_back({std::string_view(), false});
            return;
        }
    }
}

// The lines of the content, each with its number from 1; CR LF, LF and a trailing
// end-of-file mark (0x1A) of old copies are taken in their stride.
template <typename Visit>
bool ForEachLine(std::string_view bytes, Visit&& visit) {
    std::size_t start = 0;
    std::size_t number = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        // Counted before blank lines are skipped, so reported numbers match the file's own lines.
        ++number;
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\x1a')) line.remove_suffix(1);
        if (TrimBlanks(line).empty()) continue;
        if (!visit(line, number)) return false;
    }
    return true;
}

std::string Where(std::string_view fileName, std::size_t line) {
    return std::string(fileName) + ", line " + std::to_string(line);
}

StoreResult Refuse(std::string_view fileName, std::size_t line, const std::string& what) {
    return StoreResult::Failure(ErrorKind::Damaged, "The food table cannot be read: " + Where(fileName, line) + ": " +
                                                        what + ".");
}

// An empty field is a missing value: 0. Nothing when the field is not a number.
std::optional<double> NumberField(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty()) return 0.0;
    double value = 0;
    const auto* first = text.data();
    const auto* last = text.data() + text.size();
    // std::from_chars does not take a leading '+', so it is stepped over here; "+" alone then
    // fails as not a number, as does a value out of double's range.
    if (*first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The content as Windows-1252 bytes: a UTF-8 copy (it holds a multi-byte sequence
// and is valid UTF-8 throughout) is converted; anything else is taken as it is.
std::string AsCp1252(std::string_view bytes) {
    // Pure ASCII is the same in both encodings, so the conversion is not tried.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return std::string(bytes);
    if (auto converted = Utf8ToCp1252(bytes)) return *std::move(converted);
    return std::string(bytes);
}

// Zero-based field indexes of each value, plus the field count that tells the two layouts apart.
struct Columns {
    std::size_t count, kcal, protein, fat, carbs, fiber, sodium, satFat, cholesterol, weight1, weight1Desc, weight2,
        weight2Desc;
};
constexpr Columns kSr22To28{53, 3, 4, 5, 7, 8, 15, 44, 47, 48, 49, 50, 51};
constexpr Columns kSr21{51, 3, 4, 5, 7, 8, 15, 42, 45, 46, 47, 48, 49};

// "1 cup, chopped" to amount 1 and "cup, chopped"; no leading number: amount 1.
HouseholdWeight WeightFromAbbrev(std::string_view description, double grams) {
    HouseholdWeight weight;
    weight.grams = grams;
    std::string_view rest = TrimBlanks(description);
    double amount = 0;
    // std::from_chars stops at the first character that is not part of a number, so only a leading
    // number is taken and the rest becomes the description.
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
    // emplace keeps the first index when a food number repeats, so later duplicates are never
    // found.
    for (std::size_t i = 0; i < table.foods.size(); ++i) index.emplace(table.foods[i].id, i);
    return index;
}

std::string Lower(std::string_view text) { return FoldCase(text); }

// Replaces what a name or unit may not hold by blanks and gathers runs of blanks.
std::string CleanText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const char one[1] = {c};
        // Each byte is judged on its own; a byte the recipe file cannot store becomes a blank.
        const bool bad = byte < 0x20 || byte == 0x7F || IsRecipeMark(byte) ||
                         CheckStorableBytes(std::string_view(one, 1), TextUse::RecipeFile).has_value();
        const char kept = bad ? ' ' : c;
        // Skips leading blanks and runs of blanks. Example: "  Beef,\tground " becomes "Beef,
        // ground".
        if (kept == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(kept);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Cuts a cleaned text to the width at its last blank that fits, dropping trailing
// blanks and commas; a text without such a blank is cut at the width.
std::string CutAtWord(std::string text, std::size_t width) {
    if (text.size() <= width) return text;
    // Example: "Cheese, cheddar, sharp" at width 16 has a blank at 16, cuts to "Cheese, cheddar,"
    // and drops the comma. A blank at 0 would leave nothing, so the cut falls back to the width.
    std::size_t cut = text.rfind(' ', width);
    if (cut == std::string::npos || cut == 0) cut = width;
    text.resize(cut);
    while (!text.empty() && (text.back() == ' ' || text.back() == ',')) text.pop_back();
    return text;
}

}  // namespace

// Builds the table in a local and assigns it only when every line has been read, so a refusal
// leaves the caller's table untouched.
StoreResult ReadAbbrev(std::string_view raw, FoodTable& table, std::string_view fileName) {
    const std::string bytes = AsCp1252(raw);
    FoodTable next;
    const Columns* columns = nullptr;
    StoreResult failure;
    std::vector<Field> fields;
    const bool read = ForEachLine(bytes, [&](std::string_view line, std::size_t number) {
        SplitFields(line, fields);
        // The first non-blank line fixes the layout by its field count; every later line must have
        // the same count.
        if (!columns) {
            if (fields.size() == kSr22To28.count) {
                columns = &kSr22To28;
                next.layout = AbbrevLayout::Sr22To28;
            } else if (fields.size() == kSr21.count) {
                columns = &kSr21;
                next.layout = AbbrevLayout::Sr21;
            } else {
                failure = Refuse(fileName, number,
                                 std::to_string(fields.size()) +
                                     " fields, where an abbreviated table has 53 (releases 22 to 28) or 51 "
                                     "(release 21)");
                return false;
            }
        }
        if (fields.size() != columns->count) {
            failure = Refuse(fileName, number,
                             std::to_string(fields.size()) + " fields, where the lines before have " +
                                 std::to_string(columns->count));
            return false;
        }
        // The number and description fields and both weight descriptions are text; every other
        // field must be a number or empty (read as 0).
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const bool text = i == 0 || i == 1 || i == columns->weight1Desc || i == columns->weight2Desc;
            if (text || NumberField(fields[i].text)) continue;
            failure = Refuse(fileName, number,
                             "field " + std::to_string(i + 1) + " (\"" + Cp1252ToUtf8(fields[i].text.substr(0, 20)) +
                                 "\") is not a number");
            return false;
        }
        // Dereferencing is sound here because the loop above refused any non-text field that is
        // not a number.
        const auto value = [&](std::size_t i) { return *NumberField(fields[i].text); };
        Food food;
        food.id = Trimmed(fields[0].text);
        if (food.id.empty()) {
            failure = Refuse(fileName, number, "the food has no number");
            return false;
        }
        food.description = Trimmed(fields[1].text);
        food.kcal = value(columns->kcal);
        food.protein = value(columns->protein);
        food.fat = value(columns->fat);
        food.carbs = value(columns->carbs);
        food.fiber = value(columns->fiber);
        food.sodiumMg = value(columns->sodium);
        food.satFat = value(columns->satFat);
        food.cholesterolMg = value(columns->cholesterol);
        for (const auto& [grams, desc] : {std::pair{columns->weight1, columns->weight1Desc},
                                         std::pair{columns->weight2, columns->weight2Desc}}) {
            // A household weight is kept only when its grams are above 0 and it has a description.
            if (value(grams) > 0 && !TrimBlanks(fields[desc].text).empty()) {
                food.weights.push_back(WeightFromAbbrev(fields[desc].text, value(grams)));
            }
        }
        next.foods.push_back(std::move(food));
        return true;
    });
    if (!read) return failure;
    // Reached when the content has no non-blank line, so no layout was chosen.
    if (!columns) return StoreResult::Failure(ErrorKind::Damaged, "The food table " + std::string(fileName) + " is empty.");
    table = std::move(next);
    return {};
}

// Gives foods their long descriptions. Only the first four fields are read, so a line needs at
// least that many.
StoreResult ReadFoodDescriptions(std::string_view raw, FoodTable& table, std::string_view fileName) {
    const std::string bytes = AsCp1252(raw);
    const auto index = IndexById(table);
    std::vector<std::pair<std::size_t, std::string>> found;
    StoreResult failure;
    std::vector<Field> fields;
    const bool read = ForEachLine(bytes, [&](std::string_view line, std::size_t number) {
        SplitFields(line, fields);
        // NDB_No, FdGrp_Cd, Long_Desc, Shrt_Desc, ... (14 fields from release 21 on).
        if (fields.size() < 4) {
            failure = Refuse(fileName, number, std::to_string(fields.size()) + " fields, where a food description has 14");
            return false;
        }
        const auto it = index.find(Trimmed(fields[0].text));
        const std::string description = Trimmed(fields[2].text);
        // Unknown food numbers and empty descriptions are passed over without refusal.
        if (it != index.end() && !description.empty()) found.emplace_back(it->second, description);
        return true;
    });
    if (!read) return failure;
    // Changes are applied only after the whole file is read, so a refusal changes nothing.
    for (auto& [i, description] : found) table.foods[i].description = std::move(description);
    table.hasFullDescriptions = true;
    return {};
}

// Replaces foods' household weights with those of the weight file, ordered by sequence number.
StoreResult ReadWeights(std::string_view raw, FoodTable& table, std::string_view fileName) {
    const std::string bytes = AsCp1252(raw);
    const auto index = IndexById(table);
    // Food -> sequence number -> weight.
    std::map<std::size_t, std::map<double, HouseholdWeight>> found;
    StoreResult failure;
    std::vector<Field> fields;
    const bool read = ForEachLine(bytes, [&](std::string_view line, std::size_t number) {
        SplitFields(line, fields);
        // NDB_No, Seq, Amount, Msre_Desc, Gm_Wgt, Num_Data_Pts, Std_Dev.
        if (fields.size() < 5) {
            failure = Refuse(fileName, number, std::to_string(fields.size()) + " fields, where a weight has 7");
            return false;
        }
        const auto seq = NumberField(fields[1].text);
        const auto amount = NumberField(fields[2].text);
        const auto grams = NumberField(fields[4].text);
        if (!seq || !amount || !grams) {
            failure = Refuse(fileName, number, "the sequence, amount or weight is not a number");
            return false;
        }
        const auto it = index.find(Trimmed(fields[0].text));
        // A row with an unknown food, or an amount or weight not above 0, is dropped; its numbers
        // were still checked above.
        if (it == index.end() || *amount <= 0 || *grams <= 0) return true;
        // The map orders rows by numeric sequence (2 before 10); emplace keeps the first row when
        // a sequence number repeats for one food.
        found[it->second].emplace(*seq, HouseholdWeight{*amount, Trimmed(fields[3].text), *grams});
        return true;
    });
    if (!read) return failure;
    // Only foods with at least one kept row lose their weights from the abbreviated table; the
    // others keep them.
    for (auto& [i, weights] : found) {
        auto& target = table.foods[i].weights;
        target.clear();
        for (auto& [seq, weight] : weights) target.push_back(std::move(weight));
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
    // A missing optional file is not an error; a file that exists but cannot be read is.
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
    // The abbreviated table must come first: the optional readers look foods up by the numbers it
    // gives.
    if (StoreResult r = ReadAbbrev(content.bytes, next, abbrev.filename().string()); !r) return r;
    if (StoreResult r = ReadOptional(folder, "FOOD_DES.txt", next, &ReadFoodDescriptions); !r) return r;
    if (StoreResult r = ReadOptional(folder, "WEIGHT.txt", next, &ReadWeights); !r) return r;
    table = std::move(next);
    return {};
}

bool HasFoodTables(const std::filesystem::path& folder) {
    // The error_code form reports failure as false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(FindDataFile(folder, "ABBREV.txt"), ec);
}

std::string ImportName(std::string_view description) { return CutAtWord(CleanText(description), kNameWidth); }

// Maps a household weight to a unit: a common unit word to its short name, otherwise the weight's
// own description as a unit of its own (own = true).
MappedMeasure MapMeasure(const HouseholdWeight& weight) {
    const std::string lower = Lower(TrimBlanks(weight.description));
    // The leading word: letters up to a blank, comma, parenthesis or point.
    const auto wordEnd = lower.find_first_of(" ,(.");
    const std::string word = lower.substr(0, wordEnd);
    static const std::map<std::string, std::string, std::less<>> kUnits = {
        {"cup", "cup"},     {"cups", "cup"},         {"tbsp", "tbs"},         {"tbs", "tbs"},
        {"tablespoon", "tbs"}, {"tablespoons", "tbs"}, {"tsp", "tsp"},        {"teaspoon", "tsp"},
        {"teaspoons", "tsp"}, {"oz", "oz"},           {"ounce", "oz"},         {"ounces", "oz"},
        {"lb", "lb"},       {"lbs", "lb"},           {"pound", "lb"},         {"pounds", "lb"},
        {"pint", "pint"},   {"pints", "pint"},       {"pt", "pint"},          {"quart", "quart"},
        {"quarts", "quart"}, {"qt", "quart"},
    };
    // Checked before the word table, whose leading word would be "fl". Fluid ounces become cups at
    // 8 to the cup: amount 4 gives 0.5 cup.
    const bool fluidOunce = lower.rfind("fl oz", 0) == 0 || lower.rfind("fl. oz", 0) == 0 ||
                            lower.rfind("fluid ounce", 0) == 0;
    if (fluidOunce) return {"cup", weight.amount / 8.0, false};
    if (const auto it = kUnits.find(word); it != kUnits.end()) return {it->second, weight.amount, false};
    // The text before the first comma or parenthesis names the unit: "slice (1 oz)" gives "slice".
    // Empty text gives an empty unit, which ToIngredientRecord refuses.
    const std::string_view own = std::string_view(weight.description).substr(0, weight.description.find_first_of(",("));
    return {CutAtWord(CleanText(own), kUniqueUnitWidth), weight.amount, true};
}

// Figures are per 100 g, scaled to the grams of the first household weight when it maps to a
// usable unit; otherwise the record is per 100 g.
IngredientRecord ToIngredientRecord(const Food& food, std::string_view name) {
    IngredientRecord record;
    record.Name = std::string(name);
    double grams = 100;
    record.Quantity1 = 100;
    record.Measure1 = "g";
    if (!food.weights.empty()) {
        const HouseholdWeight& first = food.weights.front();
        const MappedMeasure measure = MapMeasure(first);
        if (first.grams > 0 && measure.amount > 0 && !measure.unit.empty()) {
            grams = first.grams;
            record.Quantity1 = ToFiniteFloat(measure.amount);
            record.Measure1 = measure.unit;
            // -1 marks the food's own unit, 0 a common one.
            record.IsUnique = measure.own ? -1 : 0;
            // Two measures of an ingredient are never of the same kind: a weight
            // already is one, so it has no second measure in grams.
            if (!IsWeightUnit(measure.unit)) {
                record.Quantity2 = ToFiniteFloat(first.grams);
                record.Measure2 = "g";
            }
        }
    }
    // Example: a first weight of 1 cup at 240 g and 50 kcal per 100 g give f = 2.4 and 120
    // calories. Calories, sodium and cholesterol are rounded to whole numbers; grams keep their
    // fractions.
    const double f = grams / 100.0;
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

ImportPlan PlanImport(const IngredientTable& stored, const FoodTable& foods, const std::vector<std::size_t>& chosen,
                      ClashRule rule) {
    // Stored names, folded, to the index of the record a replacement takes the place
    // of (the last of that name, as lookups find it).
    std::unordered_map<std::string, std::size_t> storedIndex;
    // A later record of the same folded name overwrites an earlier one, so the last is the one
    // replaced.
    for (std::size_t i = 0; i < stored.records.size(); ++i) storedIndex[FoldCase(stored.records[i].TrimmedName())] = i;

    ImportPlan plan;
    std::set<std::string> taken;     // folded names this import gives
    std::set<std::size_t> replacing;  // stored indexes already replaced
    std::set<std::size_t> seen;
    for (const std::size_t i : chosen) {
        // Out-of-range and repeated choices are passed over.
        if (i >= foods.foods.size() || !seen.insert(i).second) continue;
        const Food& food = foods.foods[i];
        std::string name = ImportName(food.description);
        // A food whose description cleans to nothing is named by its number.
        if (name.empty()) name = CutAtWord(CleanText(food.id), kNameWidth);
        // A name already given by this import gets a blank and the food's number, with the name
        // cut to make room. If that name is also taken, the food is skipped; otherwise it is
        // listed as renamed.
        if (taken.count(FoldCase(name))) {
            const std::string suffix = " " + CleanText(food.id);
            name = CutAtWord(name, kNameWidth - std::min(suffix.size(), kNameWidth)) + suffix;
            name = name.substr(0, kNameWidth);
            if (taken.count(FoldCase(name))) {
                plan.skipped.push_back(name);
                continue;
            }
            plan.renamed.push_back(name);
        }
        const std::string folded = FoldCase(name);
        IngredientRecord record = ToIngredientRecord(food, name);
        const auto clash = storedIndex.find(folded);
        if (clash != storedIndex.end()) {
            // A stored record is replaced at most once: a second food with its name is skipped
            // even under the replacing rule.
            if (rule == ClashRule::Skip || replacing.count(clash->second)) {
                plan.skipped.push_back(name);
                continue;
            }
            replacing.insert(clash->second);
            taken.insert(folded);
            // A record failing the figure check is still added or replaced, and also listed so the
            // cook can see it.
            if (!CheckFigures(record).empty()) plan.failingCheck.push_back(name);
            plan.replaced.emplace_back(clash->second, std::move(record));
            continue;
        }
        taken.insert(folded);
        if (!CheckFigures(record).empty()) plan.failingCheck.push_back(name);
        plan.added.push_back(std::move(record));
    }
    return plan;
}

// Keeps each food's import name; m_foodsByName maps a name to its foods in table order, and
// m_sorted holds each distinct name once, in list order.
FoodSearch::FoodSearch(const FoodTable& table) {
    m_names.reserve(table.foods.size());
    for (const Food& food : table.foods) {
        m_names.push_back(ImportName(food.description));
        auto& foods = m_foodsByName[m_names.back()];
        if (foods.empty()) m_sorted.push_back(m_names.back());
        foods.push_back(m_names.size() - 1);
    }
    std::sort(m_sorted.begin(), m_sorted.end(),
              [](const std::string& a, const std::string& b) { return ListOrderLess(a, b); });
}

std::vector<std::size_t> FoodSearch::Find(std::string_view text, MatchRule rule) const {
    const std::vector<std::string> words = SplitSearchWords(text);
    // No search words lists every food; foods sharing a name come together, in table order, at
    // that name's place.
    const std::vector<std::string> found = words.empty() ? m_sorted : FindMatches(m_sorted, words, rule);
    std::vector<std::size_t> foods;
    foods.reserve(found.size());
    for (const auto& name : found) {
        const auto it = m_foodsByName.find(name);
        if (it != m_foodsByName.end()) foods.insert(foods.end(), it->second.begin(), it->second.end());
    }
    return foods;
}

}  // namespace quillamet::usda

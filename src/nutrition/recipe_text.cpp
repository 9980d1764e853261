/*
 * Reads a recipe from UTF-8 text into a TextRecipe and plans each ingredient line against the
 * stored ingredient table. ReadRecipeText first tries a web page's JSON-LD recipe, then a
 * MealMaster block, and otherwise falls back to plain text. IngredientMatcher suggests the stored
 * name that shares the most words with a line's name. PlanLine checks storable characters,
 * quantity, ingredient and measure in that order, and records the first problem as a LineState.
 * PlanLines runs both for each non-heading line, and TakenLines keeps headings and Ready lines in
 * order. The Stored* helpers convert to CP1252 and reject text that CheckStorableBytes flags.
 */
#include "nutrition/recipe_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <variant>

#include "nutrition/measures.h"
#include "nutrition/recipe_lines.h"
#include "store/recipe_format.h"
#include "store/text.h"

namespace quillamet {

namespace {

std::string Trim(std::string_view text) { return std::string(TrimSpace(text)); }

// word must already be lowercase; only the line's prefix is lowered. The next character must not
// be a letter, so "Servings: 4" matches "servings" but does not match "serving".
bool StartsWithWord(std::string_view line, std::string_view word) {
    const std::string lower = Lower(line.substr(0, word.size()));
    if (lower != word) return false;
    return line.size() == word.size() || !std::isalpha(static_cast<unsigned char>(line[word.size()]));
}

// Unlike Parts, a final empty line is dropped while blank lines in between are kept. "a\n\nb\n"
// gives "a", "" and "b"; empty text gives no lines.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// "Serves 4", "Serves 4-6", "Makes 24", "Yield: 8 servings", "Servings: 4".
bool ReadServings(std::string_view line, TextRecipe& recipe) {
    // The number runs from the first digit after the word across digits and dots, so "Serves 4-6"
    // gives 4. A servings word with no digit returns false, and the line is then read as other
    // text.
    const std::string trimmed = Trim(line);
    for (const std::string_view word : {"serves", "servings", "serving", "makes", "yield", "yields"}) {
        if (!StartsWithWord(trimmed, word)) continue;
        const std::size_t digit = trimmed.find_first_of("0123456789", word.size());
        if (digit == std::string::npos) return false;
        // "Yield: 8 servings" gives "8 servings"; "Serves 4" stays as it is.
        const std::size_t colon = trimmed.find(':');
        // Example "Yield: 8 servings": the colon lies before the digit, so servingsText is "8
        // servings" and servings is 8. "Makes 24" has no colon and keeps the whole line.
        recipe.servingsText = colon != std::string::npos && colon < digit ? Trim(trimmed.substr(colon + 1)) : trimmed;
        std::size_t end = digit;
        while (end < trimmed.size() && (std::isdigit(static_cast<unsigned char>(trimmed[end])) || trimmed[end] == '.')) {
            ++end;
        }
        recipe.servings = std::strtod(trimmed.substr(digit, end - digit).c_str(), nullptr);
        return true;
    }
    return false;
}

// The whole trimmed text becomes servingsText even when it holds no digit, and servings is then
// left unchanged. Only digits are read, so "4-6 servings" gives 4 and "1.5" gives 1.
void SetServingsFromText(std::string_view text, TextRecipe& recipe) {
    const std::string trimmed = Trim(text);
    const std::size_t digit = trimmed.find_first_of("0123456789");
    recipe.servingsText = trimmed;
    if (digit == std::string::npos) return;
    std::size_t end = digit;
    while (end < trimmed.size() && std::isdigit(static_cast<unsigned char>(trimmed[end]))) ++end;
    recipe.servings = std::strtod(trimmed.substr(digit, end - digit).c_str(), nullptr);
}

void AddIngredient(TextRecipe& recipe, std::string_view text) {
    TextRecipeLine line;
    line.text = Trim(text);
    line.read = ReadLine(line.text);
    recipe.lines.push_back(std::move(line));
}

void AddHeading(TextRecipe& recipe, std::string_view text) {
    TextRecipeLine line;
    line.heading = true;
    line.text = Trim(text);
    recipe.lines.push_back(std::move(line));
}

// Fractions are made plain before trimming. Empty pieces add nothing, and pieces are joined with
// single '\n'.
void AppendDirections(TextRecipe& recipe, std::string_view text) {
    const std::string trimmed = Trim(PlainFractions(text));
    if (trimmed.empty()) return;
    if (!recipe.directions.empty()) recipe.directions += '\n';
    recipe.directions += trimmed;
}

// ---- MealMaster ----

bool IsMealMasterStart(std::string_view line) {
    // The start line begins with five M or five dashes and names "Meal-Master" anywhere in it.
    return (line.rfind("MMMMM", 0) == 0 || line.rfind("-----", 0) == 0) && line.find("Meal-Master") != std::string_view::npos;
}

// "MMMMM-----TOPPING-----" or "-----TOPPING-----": a sub-heading; "MMMMM" alone ends.
std::optional<std::string> MealMasterHeading(std::string_view line) {
    // Returns nullopt for a line that is no marker, and an empty string for a bare marker. "MMMMM"
    // gives "", and "MMMMM-----TOPPING-----" gives "TOPPING".
    const std::string trimmed = Trim(line);
    if (trimmed.rfind("MMMMM", 0) != 0 && trimmed.rfind("-----", 0) != 0) return std::nullopt;
    // The words between the leading "MMMMM" and dashes and the closing dashes (a
    // heading may itself begin with M: "MARINADE").
    const std::size_t first = trimmed.find_first_not_of('-', trimmed.rfind("MMMMM", 0) == 0 ? 5 : 0);
    const std::size_t last = trimmed.find_last_not_of('-');
    if (first == std::string::npos || last == std::string::npos || last < first) return std::string();
    return Trim(trimmed.substr(first, last - first + 1));
}

// Columns 1-7 hold the quantity, 9-10 the unit, 12 on the ingredient; a second
// ingredient column starts at column 41.
constexpr std::size_t kSecondColumn = 40;
// Checks the fixed layout by 0-based offset: 0 to 6 hold blanks, digits, '/', '.' or '-'; 7 and 10
// are blank; 8 and 9 are letters or blanks; 11 starts the text. "  1 1/2 c  flour" passes, and any
// part under 12 characters fails.
bool IsMealMasterColumns(std::string_view part) {
    if (part.size() < 12) return false;
    for (std::size_t i = 0; i < 7; ++i) {
        const char c = part[i];
        if (!(c == ' ' || std::isdigit(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '-')) return false;
    }
    if (part[7] != ' ' || part[10] != ' ') return false;
    for (std::size_t i = 8; i < 10; ++i) {
        if (!(part[i] == ' ' || std::isalpha(static_cast<unsigned char>(part[i])))) return false;
    }
    return part[11] != ' ';
}

// Relies on IsMealMasterColumns having checked the part is at least 12 long. "  1 1/2 c  flour"
// becomes "1 1/2 c flour".
void AddMealMasterPart(TextRecipe& recipe, std::string_view part) {
    const std::string trimmedQuantity = Trim(part.substr(0, 7));
    const std::string unit = Trim(part.substr(8, 2));
    const std::string rest = Trim(part.substr(11));
    // A continuation of the line before: no quantity, no unit, a leading "-".
    if (trimmedQuantity.empty() && unit.empty() && !rest.empty() && rest[0] == '-' && !recipe.lines.empty() &&
        !recipe.lines.back().heading) {
        TextRecipeLine& previous = recipe.lines.back();
        // The previous line is re-read after joining. With no previous line, or a heading before
        // it, a "-" line is added as an ingredient of its own.
        previous.text += ' ' + Trim(rest.substr(1));
        previous.read = ReadLine(previous.text);
        return;
    }
    std::string text = trimmedQuantity;
    if (!unit.empty()) text += (text.empty() ? "" : " ") + unit;
    text += (text.empty() ? "" : " ") + rest;
    AddIngredient(recipe, text);
}

// Reading starts after the header line and stops at a bare end marker or the last line.
// inIngredients lets column lines count as ingredients. ingredientsSeen makes a blank line close
// the list, so later column-shaped text goes to directions.
TextRecipe ReadMealMaster(const std::vector<std::string>& lines, std::size_t start) {
    TextRecipe recipe;
    recipe.format = "MealMaster";
    std::size_t i = start + 1;
    bool inIngredients = false;
    bool ingredientsSeen = false;
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string trimmed = Trim(line);
        // Checked before MealMasterHeading, which would otherwise read a bare marker as an empty
        // heading.
        if (trimmed == "MMMMM" || trimmed == "-----") break;
        if (StartsWithWord(trimmed, "title")) {
            // A Title line with no colon keeps the whole line, since npos + 1 wraps to 0.
            recipe.title = PlainFractions(Trim(trimmed.substr(trimmed.find(':') + 1)));
            continue;
        }
        if (StartsWithWord(trimmed, "categories")) continue;
        // A servings line is looked for only before any ingredient. After it, the column lines
        // that follow are read as ingredients.
        if (!ingredientsSeen && ReadServings(trimmed, recipe)) {
            inIngredients = true;
            continue;
        }
        if (const auto heading = MealMasterHeading(line)) {
            if (!heading->empty()) AddHeading(recipe, *heading);
            inIngredients = true;
            ingredientsSeen = true;
            continue;
        }
        if (trimmed.empty()) {
            if (ingredientsSeen) inIngredients = false;
            continue;
        }
        // Lines that do not fit the columns, even inside the list, fall through to directions.
        if (inIngredients && IsMealMasterColumns(line)) {
            ingredientsSeen = true;
            // Two columns: the second half starts at column 41.
            if (line.size() > kSecondColumn && IsMealMasterColumns(std::string_view(line).substr(kSecondColumn))) {
                AddMealMasterPart(recipe, std::string_view(line).substr(0, kSecondColumn));
                AddMealMasterPart(recipe, std::string_view(line).substr(kSecondColumn));
            } else {
                AddMealMasterPart(recipe, line);
            }
            continue;
        }
        AppendDirections(recipe, trimmed);
    }
    return recipe;
}

// ---- a small JSON reader for the web page's recipe ----

struct Json;
using JsonArray = std::vector<Json>;
using JsonObject = std::vector<std::pair<std::string, Json>>;
// Arrays and objects sit behind shared_ptr so Json can hold its own type and stays cheap to copy.
// An object keeps key order and duplicates, and at() returns the first value for a key.
struct Json {
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<JsonArray>, std::shared_ptr<JsonObject>>
        value;

    const std::string* string() const { return std::get_if<std::string>(&value); }
    const JsonArray* array() const {
        const auto* p = std::get_if<std::shared_ptr<JsonArray>>(&value);
        return p != nullptr ? p->get() : nullptr;
    }
    const JsonObject* object() const {
        const auto* p = std::get_if<std::shared_ptr<JsonObject>>(&value);
        return p != nullptr ? p->get() : nullptr;
    }
    const Json* at(std::string_view key) const {
        if (const JsonObject* o = object()) {
            for (const auto& [k, v] : *o) {
                if (k == key) return &v;
            }
        }
        return nullptr;
    }
};

// A recursive-descent reader over a string_view with m_pos as its cursor; any malformed value
// makes read() return nullopt. Text after the first value is not checked.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : m_text(text) {}
    std::optional<Json> read() {
        auto value = readValue(0);
        skip();
        return value;
    }

private:
    void skip() {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
    }
    // Reads exactly four hex digits and advances past them. "00e9" gives 0xE9; fewer than four
    // characters left, or any non-hex one, gives nullopt.
    std::optional<unsigned> hex4() {
        if (m_pos + 4 > m_text.size()) return std::nullopt;
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_pos++];
            value <<= 4;
            if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
            else return std::nullopt;
        }
        return value;
    }
    std::optional<std::string> readString() {
        ++m_pos;  // the opening quote
        std::string out;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size()) return std::nullopt;
            const char e = m_text[m_pos++];
            switch (e) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'b': case 'f': break;
                case 'u': {
                    auto code = hex4();
                    if (!code) return std::nullopt;
                    char32_t c32 = *code;
                    if (c32 >= 0xD800 && c32 < 0xDC00 && m_text.substr(m_pos, 2) == "\\u") {
                        m_pos += 2;
                        const auto low = hex4();
                        if (!low) return std::nullopt;
                        c32 = 0x10000 + ((c32 - 0xD800) << 10) + (*low - 0xDC00);
                    }
                    AppendUtf8(out, c32);
                    break;
                }
                default: out += e; break;
            }
        }
        return std::nullopt;
    }
    // Depth is capped at 64 so deeply nested input fails instead of recursing without bound. A
    // trailing comma such as "[1,]" fails, because the value after the comma cannot start with
    // ']'.
    std::optional<Json> readValue(int depth) {
        if (depth > 64) return std::nullopt;
        skip();
        if (m_pos >= m_text.size()) return std::nullopt;
        const char c = m_text[m_pos];
        if (c == '"') {
            auto s = readString();
            if (!s) return std::nullopt;
            return Json{std::move(*s)};
        }
        if (c == '[') {
            ++m_pos;
            auto array = std::make_shared<JsonArray>();
            skip();
            if (m_pos < m_text.size() && m_text[m_pos] == ']') {
                ++m_pos;
                return Json{array};
            }
            while (true) {
                auto item = readValue(depth + 1);
                if (!item) return std::nullopt;
                array->push_back(std::move(*item));
                skip();
                if (m_pos >= m_text.size()) return std::nullopt;
                if (m_text[m_pos] == ',') { ++m_pos; continue; }
                if (m_text[m_pos] == ']') { ++m_pos; return Json{array}; }
                return std::nullopt;
            }
        }
        if (c == '{') {
            ++m_pos;
            auto object = std::make_shared<JsonObject>();
            skip();
            if (m_pos < m_text.size() && m_text[m_pos] == '}') {
                ++m_pos;
                return Json{object};
            }
            while (true) {
                skip();
                if (m_pos >= m_text.size() || m_text[m_pos] != '"') return std::nullopt;
                auto key = readString();
                if (!key) return std::nullopt;
                skip();
                if (m_pos >= m_text.size() || m_text[m_pos] != ':') return std::nullopt;
                ++m_pos;
                auto item = readValue(depth + 1);
                if (!item) return std::nullopt;
                object->emplace_back(std::move(*key), std::move(*item));
                skip();
                if (m_pos >= m_text.size()) return std::nullopt;
                if (m_text[m_pos] == ',') { ++m_pos; continue; }
                if (m_text[m_pos] == '}') { ++m_pos; return Json{object}; }
                return std::nullopt;
            }
        }
        // Matches a prefix only: "trueX" reads true and leaves "X" for the caller.
        for (const auto& [word, value] : {std::pair<std::string_view, Json>{"true", Json{true}},
                                          {"false", Json{false}}, {"null", Json{nullptr}}}) {
            if (m_text.substr(m_pos, word.size()) == word) {
                m_pos += word.size();
                return value;
            }
        }
        // Takes the longest run of number characters, and m_pos moves past all of it even when
        // stod reads only its start. "1-2" gives 1.
        std::size_t end = m_pos;
        while (end < m_text.size() && std::strchr("+-0123456789.eE", m_text[end]) != nullptr) ++end;
        if (end == m_pos) return std::nullopt;
        try {
            const double number = std::stod(std::string(m_text.substr(m_pos, end - m_pos)));
            m_pos = end;
            return Json{number};
        } catch (...) {
            return std::nullopt;
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// HTML's character references in the page's texts: "&amp;", "&#189;", "&frac12;".
std::string Unescaped(std::string_view text) {
    // A reference counts only when a ';' lies within 10 characters of the '&'. Numeric ones take
    // decimal or "x"/"X" hex; a failed parse such as "&#;" and an unknown name are both kept as
    // written.
    static const std::map<std::string, std::string, std::less<>> kNamed = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "},
        {"frac12", "\xC2\xBD"}, {"frac14", "\xC2\xBC"}, {"frac34", "\xC2\xBE"}, {"deg", "\xC2\xB0"},
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            const std::size_t semi = text.find(';', i);
            if (semi != std::string_view::npos && semi - i <= 10) {
                const std::string_view name = text.substr(i + 1, semi - i - 1);
                if (!name.empty() && name[0] == '#') {
                    try {
                        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
                        const unsigned long code = std::stoul(std::string(name.substr(hex ? 2 : 1)), nullptr, hex ? 16 : 10);
                        AppendUtf8(out, static_cast<char32_t>(code));
                        i = semi;
                        continue;
                    } catch (...) {
                    }
                } else if (const auto found = kNamed.find(name); found != kNamed.end()) {
                    out += found->second;
                    i = semi;
                    continue;
                }
            }
        }
        out += text[i];
    }
    // Tags left inside a text ("<b>") are no part of it.
    std::string plain;
    bool inTag = false;
    for (const char c : out) {
        if (c == '<') inTag = true;
        if (!inTag) plain += c;
        if (c == '>') inTag = false;
    }
    return Trim(plain);
}

// "@type" must equal "Recipe" exactly, either as a string or as one element of an array.
bool IsRecipeType(const Json& node) {
    const Json* type = node.at("@type");
    if (type == nullptr) return false;
    if (const std::string* s = type->string()) return *s == "Recipe";
    if (const JsonArray* a = type->array()) {
        return std::any_of(a->begin(), a->end(), [](const Json& t) { return t.string() && *t.string() == "Recipe"; });
    }
    return false;
}

// Depth-first with the first match returned, so a recipe object wins over any recipe inside it.
// Recipes nested in arrays or object members are reached down to depth 8.
const Json* FindRecipeNode(const Json& node, int depth = 0) {
    if (depth > 8) return nullptr;
    if (node.object() != nullptr && IsRecipeType(node)) return &node;
    if (const JsonArray* a = node.array()) {
        for (const Json& item : *a) {
            if (const Json* found = FindRecipeNode(item, depth + 1)) return found;
        }
    }
    if (const JsonObject* o = node.object()) {
        for (const auto& [key, value] : *o) {
            if (const Json* found = FindRecipeNode(value, depth + 1)) return found;
        }
    }
    return nullptr;
}

// A string is unescaped and split into lines, each appended as a paragraph. An object with
// itemListElement adds its name as a paragraph before its items. Other objects use their "text",
// and values of any other kind add nothing.
void AddInstructions(const Json& node, TextRecipe& recipe) {
    if (const std::string* s = node.string()) {
        for (const std::string& line : SplitLines(Unescaped(*s))) AppendDirections(recipe, line);
        return;
    }
    if (const JsonArray* a = node.array()) {
        for (const Json& item : *a) AddInstructions(item, recipe);
        return;
    }
    if (node.object() != nullptr) {
        if (const Json* items = node.at("itemListElement")) {
            if (const Json* name = node.at("name"); name && name->string()) AppendDirections(recipe, Unescaped(*name->string()));
            AddInstructions(*items, recipe);
        } else if (const Json* text = node.at("text")) {
            AddInstructions(*text, recipe);
        }
    }
}

// Tries each occurrence of the script type in turn. The JSON is the text between the next '>' and
// the next "</script". Blocks that fail to parse or hold no recipe are skipped, and the first
// recipe found is returned.
std::optional<TextRecipe> ReadWebPage(std::string_view text) {
    static constexpr std::string_view kScript = "application/ld+json";
    for (std::size_t at = text.find(kScript); at != std::string_view::npos; at = text.find(kScript, at + 1)) {
        const std::size_t open = text.find('>', at);
        const std::size_t close = text.find("</script", at);
        if (open == std::string_view::npos || close == std::string_view::npos || close < open) continue;
        const auto json = JsonReader(text.substr(open + 1, close - open - 1)).read();
        if (!json) continue;
        const Json* node = FindRecipeNode(*json);
        if (node == nullptr) continue;
        TextRecipe recipe;
        recipe.format = "web page";
        if (const Json* name = node->at("name"); name && name->string()) recipe.title = PlainFractions(Unescaped(*name->string()));
        if (const Json* yield = node->at("recipeYield")) {
            const Json* first = yield;
            // For an array yield only the first element is read. A string goes through
            // SetServingsFromText; a number is stored as it is, and 4 is shown as "4".
            if (const JsonArray* a = yield->array(); a && !a->empty()) first = &a->front();
            if (const std::string* s = first->string()) SetServingsFromText(Unescaped(*s), recipe);
            if (const double* n = std::get_if<double>(&first->value)) {
                recipe.servings = *n;
                std::ostringstream shown;
                shown << *n;
                recipe.servingsText = shown.str();
            }
        }
        // "ingredients" is used only when "recipeIngredient" is absent; non-string items are
        // skipped.
        const Json* ingredients = node->at("recipeIngredient");
        if (ingredients == nullptr) ingredients = node->at("ingredients");
        if (ingredients != nullptr && ingredients->array() != nullptr) {
            for (const Json& item : *ingredients->array()) {
                if (const std::string* s = item.string()) AddIngredient(recipe, Unescaped(*s));
            }
        }
        if (const Json* instructions = node->at("recipeInstructions")) AddInstructions(*instructions, recipe);
        return recipe;
    }
    return std::nullopt;
}

// ---- plain text ----

bool IsSection(std::string_view trimmed, std::initializer_list<std::string_view> words) {
    // Compares case-insensitively after trailing colons and spaces are dropped, and the whole line
    // must equal one of the words. "Ingredients:" matches but "Ingredients for 4" does not.
    std::string lower = Lower(trimmed);
    while (!lower.empty() && (lower.back() == ':' || lower.back() == ' ')) lower.pop_back();
    return std::find(words.begin(), words.end(), lower) != words.end();
}

// Moves from Top to Ingredients to Directions. A section line can switch the part at any time,
// including back to Ingredients from Directions.
TextRecipe ReadPlainText(const std::vector<std::string>& lines) {
    TextRecipe recipe;
    recipe.format = "text";
    enum class Part { Top, Ingredients, Directions } part = Part::Top;
    bool blankAfterIngredients = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string trimmed = Trim(lines[i]);
        if (trimmed.empty()) {
            if (part == Part::Ingredients && !recipe.lines.empty()) blankAfterIngredients = true;
            continue;
        }
        if (IsSection(trimmed, {"ingredients", "ingredient list", "you will need"})) {
            part = Part::Ingredients;
            blankAfterIngredients = false;
            continue;
        }
        if (IsSection(trimmed, {"directions", "method", "instructions", "preparation", "steps", "how to make it"})) {
            part = Part::Directions;
            continue;
        }
        if (part != Part::Directions && ReadServings(trimmed, recipe)) continue;
        const ReadIngredientLine read = ReadLine(trimmed);
        // A line longer than 120 characters never counts as an ingredient, whatever ReadLine finds
        // in it.
        const bool looksLikeIngredient = read.quantity.has_value() && !read.name.empty() && trimmed.size() <= 120;
        if (part == Part::Top) {
            // The first line stands apart (a blank line or "Ingredients" follows) and
            // names no measure: the title, even when it begins with a number
            // ("5-Minute Fudge", "3 Bean Salad").
            const bool standsApart = i + 1 >= lines.size() || Trim(lines[i + 1]).empty() ||
                                     IsSection(Trim(lines[i + 1]), {"ingredients", "ingredient list"});
            if (recipe.title.empty() && looksLikeIngredient && standsApart && read.measure.empty() &&
                read.ownUnit.empty()) {
                recipe.title = PlainFractions(trimmed);
                continue;
            }
            // The first ingredient-like line switches to Ingredients and falls through to be added
            // below.
            if (looksLikeIngredient) {
                part = Part::Ingredients;
            } else {
                // Non-ingredient lines in Top are dropped; only the first one becomes the title,
                // when no title is set yet.
                if (recipe.title.empty()) recipe.title = PlainFractions(trimmed);
                continue;
            }
        }
        if (part == Part::Ingredients) {
            // A heading inside the list: "For the topping:".
            if (trimmed.back() == ':' && !read.quantity) {
                std::string heading = trimmed.substr(0, trimmed.size() - 1);
                AddHeading(recipe, heading);
                blankAfterIngredients = false;
                continue;
            }
            // After a blank line, a line that reads as no ingredient begins the directions.
            if (blankAfterIngredients && !looksLikeIngredient) {
                part = Part::Directions;
            } else if (!looksLikeIngredient && trimmed.size() > 80) {
                part = Part::Directions;
            } else {
                AddIngredient(recipe, trimmed);
                blankAfterIngredients = false;
                continue;
            }
        }
        // Reached only in Directions, including a line that has just switched the part there.
        AppendDirections(recipe, trimmed);
    }
    return recipe;
}

// ---- matching ----

const std::string_view kStopWords[] = {"of", "and", "or", "the", "a", "an", "to", "for", "with", "in", "fresh"};

// A word as written and, for a plural, its singular ("eggs": "egg"; "berries":
// "berry"; "tomatoes": "tomato").
std::vector<std::string> WordForms(const std::string& word) {
    // Only words longer than 3 letters get a singular, and "ies" and "oes" need more than 4.
    // "pies" takes the plain rule and gives "pie".
    std::vector<std::string> forms{word};
    if (word.size() > 3 && word.back() == 's') {
        if (word.size() > 4 && word.compare(word.size() - 3, 3, "ies") == 0) {
            forms.push_back(word.substr(0, word.size() - 3) + "y");
        } else if (word.size() > 4 && word.compare(word.size() - 3, 3, "oes") == 0) {
            forms.push_back(word.substr(0, word.size() - 2));
        } else {
            forms.push_back(word.substr(0, word.size() - 1));
        }
    }
    return forms;
}

std::vector<std::string> MatchWords(std::string_view utf8) {
    std::vector<std::string> words;
    // Text that cannot be converted to CP1252 is split as raw UTF-8 bytes.
    const std::string cp = Utf8ToCp1252(utf8).value_or(std::string(utf8));
    std::string word;
    // Strips the listed punctuation from both ends, folds case and drops stop words. "Eggs, large
    // (beaten)" yields the folded forms of "Eggs", "large" and "beaten".
    auto flush = [&] {
        while (!word.empty() && std::strchr(".,;:()*!?\"'", word.back()) != nullptr) word.pop_back();
        while (!word.empty() && std::strchr(".,;:()*!?\"'", word.front()) != nullptr) word.erase(0, 1);
        if (!word.empty()) {
            std::string folded = FoldCase(word);
            if (std::find(std::begin(kStopWords), std::end(kStopWords), folded) == std::end(kStopWords)) {
                words.push_back(std::move(folded));
            }
        }
        word.clear();
    };
    for (const char c : cp) {
        if (c == ' ' || c == ',' || c == '/') {
            flush();
        } else {
            word += c;
        }
    }
    flush();
    return words;
}

}  // namespace

// The web page reader runs only when the script type appears and a recipe is found in it.
// Otherwise the first MealMaster start line wins, and plain text always yields a recipe.
TextRecipe ReadRecipeText(std::string_view utf8) {
    // A byte-order mark is no part of the text.
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    if (utf8.find("application/ld+json") != std::string_view::npos) {
        if (auto recipe = ReadWebPage(utf8)) return *recipe;
    }
    const std::vector<std::string> lines = SplitLines(utf8);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsMealMasterStart(lines[i])) return ReadMealMaster(lines, i);
    }
    return ReadPlainText(lines);
}

// Gives nullopt when the text cannot be converted or CheckStorableBytes reports a problem. The cut
// to kRecipeNameLetters bytes is trimmed again, so a cut right after a space leaves no trailing
// blank.
std::optional<std::string> StoredTitle(std::string_view utf8) {
    auto bytes = Utf8ToCp1252(Trim(utf8));
    if (!bytes || CheckStorableBytes(*bytes, TextUse::RecipeFile)) return std::nullopt;
    if (bytes->size() > kRecipeNameLetters) bytes->resize(kRecipeNameLetters);
    return Trim(*bytes);
}

// Unlike StoredTitle there is no trimming or length limit.
std::optional<std::string> StoredHeading(std::string_view utf8) {
    auto bytes = Utf8ToCp1252(utf8);
    if (!bytes || CheckStorableBytes(*bytes, TextUse::RecipeFile)) return std::nullopt;
    return bytes;
}

// Breaks become CR LF. "a\n\nb\n" gives "a\r\n\r\nb"; the final break goes, and leading blank
// lines add no separator, so they vanish.
std::optional<std::string> StoredDirectionsText(std::string_view utf8) {
    std::string crlf;
    for (const std::string& line : SplitLines(utf8)) {
        if (!crlf.empty()) crlf += "\r\n";
        crlf += line;
    }
    auto bytes = Utf8ToCp1252(crlf);
    if (!bytes || CheckStorableBytes(*bytes, TextUse::RecipeFile)) return std::nullopt;
    return bytes;
}

std::optional<int> ServingsPositionFor(const TextRecipe& recipe) {
    // Also rejects NaN, since !(x > 0) holds for it. std::to_string gives "4.000000" for 4.
    if (!recipe.servings || !(*recipe.servings > 0)) return std::nullopt;
    const double servings = *recipe.servings;
    if (servings > ServingsPositions(kMaxServingsPosition).servings) return std::nullopt;
    return PositionForServingsText(std::to_string(servings), static_cast<float>(servings));
}

// Folded names are joined, each followed by '\n', and m_starts[i] is where name i begins. Folded
// names of 3 and 5 bytes give starts 0 and 4.
IngredientMatcher::IngredientMatcher(std::vector<std::string> storedNames) : m_names(std::move(storedNames)) {
    m_starts.reserve(m_names.size());
    for (const std::string& name : m_names) {
        m_starts.push_back(m_folded.size());
        m_folded += FoldCase(name);
        m_folded += '\n';
    }
}

// Counts for each stored name how many wanted words appear in it as a substring in any form. Only
// the names with the highest count are ranked. A substring hit such as "egg" inside "eggplant"
// counts here; the ranking then prefers whole words.
std::optional<std::string> IngredientMatcher::Best(std::string_view words) const {
    const std::vector<std::string> wanted = MatchWords(words);
    if (wanted.empty() || m_names.empty()) return std::nullopt;
    std::vector<int> held(m_names.size(), 0);
    // The word each name was last counted for, so a name counts a word once.
    std::vector<int> countedFor(m_names.size(), -1);
    const std::string_view all(m_folded);
    // Each word as written, and its singular.
    std::vector<std::vector<std::string>> formsOf;
    for (const std::string& word : wanted) formsOf.push_back(WordForms(word));
    for (std::size_t w = 0; w < wanted.size(); ++w) {
        const std::vector<std::string>& forms = formsOf[w];
        for (const std::string& form : forms) {
            // Occurrences come in order: the name holding each is found by walking on.
            std::size_t name = 0;
            // find returns occurrences in rising order, so name only moves forward; it restarts at
            // 0 for each form.
            for (std::size_t at = all.find(form); at != std::string_view::npos; at = all.find(form, at + 1)) {
                while (name + 1 < m_starts.size() && m_starts[name + 1] <= at) ++name;
                // A form never spans two names: the '\n' between them is in no word.
                if (countedFor[name] != static_cast<int>(w)) {
                    countedFor[name] = static_cast<int>(w);
                    ++held[name];
                }
            }
        }
    }
    int most = 0;
    for (const int h : held) most = std::max(most, h);
    if (most == 0) return std::nullopt;
    // Among the names holding the most words: those holding them as whole words
    // ("egg" in "Egg, whole", not in "Eggplant"), then those that begin with one
    // ("Milk, whole" before "Cheese, ricotta, whole milk"), then the shorter name,
    // then the list's order.
    struct Rank {
        int whole = 0;
        bool first = false;
        std::size_t length = 0;
    };
    // The name view leaves out its trailing '\n'. whole counts the wanted words found as whole
    // words; first is set when such a word begins the name.
    auto rankOf = [&](std::size_t i) {
        Rank rank;
        const std::string_view name(m_folded.data() + m_starts[i],
                                    (i + 1 < m_starts.size() ? m_starts[i + 1] : m_folded.size()) - m_starts[i] - 1);
        for (const std::vector<std::string>& forms : formsOf) {
            bool whole = false;
            bool inFirst = false;
            for (const std::string& form : forms) {
                for (std::size_t at = name.find(form); at != std::string_view::npos; at = name.find(form, at + 1)) {
                    const auto letter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
                    std::size_t end = at + form.size();
                    // The name's plural of the word counts as the word.
                    if (end < name.size() && name[end] == 's') ++end;
                    else if (end + 1 < name.size() && name[end] == 'e' && name[end + 1] == 's') end += 2;
                    const bool startsWord = at == 0 || !letter(name[at - 1]);
                    const bool endsWord = end >= name.size() || !letter(name[end]);
                    if (startsWord && endsWord) {
                        whole = true;
                        inFirst = inFirst || at == 0;
                    }
                }
            }
            rank.whole += whole;
            rank.first = rank.first || inFirst;
        }
        // Length comes from the trimmed original name, not the folded text.
        rank.length = Trimmed(m_names[i]).size();
        return rank;
    };
    std::size_t best = m_names.size();
    Rank bestRank;
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        if (held[i] != most) continue;
        const Rank rank = rankOf(i);
        // Compared in turn: more whole words, then first, then the shorter name. Because a name
        // must be strictly better to replace the best, ties keep the earlier name.
        const bool better = best == m_names.size() || rank.whole > bestRank.whole ||
                            (rank.whole == bestRank.whole &&
                             (rank.first > bestRank.first ||
                              (rank.first == bestRank.first && rank.length < bestRank.length)));
        if (better) {
            best = i;
            bestRank = rank;
        }
    }
    // best is always set here, since at least one name holds most words.
    return m_names[best];
}

std::string_view LineStateText(LineState state) {
    switch (state) {
        case LineState::Ready: return "ready";
        case LineState::ChooseIngredient: return "choose an ingredient";
        case LineState::MeasureNotPossible: return "measure not possible";
        case LineState::QuantityNeeded: return "quantity needed";
        case LineState::QuantityTooLarge: return "quantity too large";
        case LineState::NotReady: return "not ready";
        case LineState::Skipped: return "skipped";
    }
    // Reached only for a value that matches none of the enumerators above.
    return "not ready";
}

// Checks run in order, and later checks set a state only while no problem is recorded. A quantity
// problem still lets the ingredient and measure be filled in, but a storability problem returns at
// once.
LinePlan PlanLine(const ReadIngredientLine& line, const std::optional<std::string>& ingredient,
                  const IngredientTable& table) {
    LinePlan plan;
    // Text the recipe file cannot hold is shown for the cook to change, never changed.
    for (const std::string& part : {line.text, line.name}) {
        const auto bytes = Utf8ToCp1252(part);
        if (!bytes) {
            plan.state = LineState::NotReady;
            plan.problem = "holds a character the recipe file cannot hold";
            return plan;
        }
        if (CheckStorableBytes(*bytes, TextUse::RecipeFile)) {
            plan.state = LineState::NotReady;
            plan.problem = "holds a character the recipe file uses as a mark";
            return plan;
        }
    }
    if (!line.quantity) {
        plan.state = LineState::QuantityNeeded;
        plan.problem = "no quantity";
    } else if (*line.quantity > kLargestStoredQuantity) {
        plan.state = LineState::QuantityTooLarge;
        plan.problem = "more than 1000 7/8";
    } else {
        // NearestStoredStep gives no step here, which is reported as a quantity of 0.
        plan.step = NearestStoredStep(*line.quantity);
        if (!plan.step) {
            plan.state = LineState::QuantityNeeded;
            plan.problem = "the quantity is 0";
        }
    }
    std::optional<IngredientRecord> record;
    if (ingredient) record = FindIngredient(table, *ingredient, /*ignoreCase=*/true);
    if (record) plan.ingredient = Trimmed(record->Name);
    if (plan.problem.empty() && !record) {
        plan.state = LineState::ChooseIngredient;
        plan.problem = "no stored ingredient chosen";
        return plan;
    }
    if (!record) return plan;
    // This check runs even when a quantity problem is already recorded, and it replaces that
    // problem.
    if (const auto problem = CheckLineParts(plan.ingredient, {})) {
        plan.state = LineState::NotReady;
        plan.problem = "the ingredient's " + std::string(problem->part) + " holds a character the recipe file uses as a mark";
        return plan;
    }
    // The measure: one the ingredient offers, never converted by guess.
    const std::vector<std::string> offered = FillMeasureList(*record);
    auto offers = [&](std::string_view measure) -> std::optional<std::string> {
        for (const std::string& m : offered) {
            if (EqualIgnoringCase(m, measure)) return m;
        }
        return std::nullopt;
    };
    std::optional<std::string> measure;
    // A stated measure must match an offered one ignoring case, and the offered spelling is kept.
    if (!line.measure.empty()) {
        measure = offers(line.measure);
    } else if (record->IsUnique == -1) {
        // Its own unit ("egg", "clove"): the line's own word, singular or plural, or none.
        const std::string own = Trimmed(record->Measure1);
        const std::string unit = Utf8ToCp1252(line.ownUnit).value_or(std::string());
        // With own "clove", the units "", "clove", "Cloves", "clovees" and any word that is
        // "clove" plus one final character all match.
        const bool same = unit.empty() || EqualIgnoringCase(unit, own) || EqualIgnoringCase(unit, own + "s") ||
                          EqualIgnoringCase(unit, own + "es") ||
                          (unit.size() > 1 && EqualIgnoringCase(unit.substr(0, unit.size() - 1), own));
        if (same) measure = own;
    }
    if (!measure) {
        if (plan.problem.empty()) {
            plan.state = LineState::MeasureNotPossible;
            const std::string wanted = line.measure.empty() ? line.ownUnit : line.measure;
            plan.problem = wanted.empty() ? "no measure" : "\"" + wanted + "\" is not a measure of this ingredient";
        }
        return plan;
    }
    // The measure is checked for marks only when no earlier problem is recorded.
    if (plan.problem.empty() && CheckLineParts({}, *measure)) {
        plan.state = LineState::NotReady;
        plan.problem = "the ingredient's unit holds a character the recipe file uses as a mark";
        return plan;
    }
    plan.measure = *measure;
    if (plan.problem.empty()) plan.state = LineState::Ready;
    return plan;
}

PlannedLineTexts LineTexts(const LinePlan& plan) {
    // Gives empty texts unless the line is Ready and has a step. Otherwise it gives the shown line
    // and then the stored line.
    if (plan.state != LineState::Ready || !plan.step) return {};
    return {AnalyserShownLine(plan.ingredient, plan.step->text, plan.measure),
            IngredientLine(plan.ingredient, plan.step->fractions, plan.step->text, plan.measure)};
}

std::vector<LinePlan> PlanLines(const TextRecipe& recipe, const IngredientMatcher& matcher,
                                const IngredientTable& table) {
    // Plans run parallel to the recipe lines; heading slots keep a default LinePlan.
    std::vector<LinePlan> plans(recipe.lines.size());
    for (std::size_t i = 0; i < recipe.lines.size(); ++i) {
        const TextRecipeLine& line = recipe.lines[i];
        if (!line.heading) plans[i] = PlanLine(line.read, matcher.Best(line.read.name), table);
    }
    return plans;
}

// Headings that cannot be stored are dropped, and so are lines that are not Ready; order is kept.
// The loop stops at the shorter of the two lists.
std::vector<TakenRecipe::Line> TakenLines(const TextRecipe& recipe, const std::vector<LinePlan>& plans) {
    std::vector<TakenRecipe::Line> taken;
    for (std::size_t i = 0; i < recipe.lines.size() && i < plans.size(); ++i) {
        const TextRecipeLine& line = recipe.lines[i];
        if (line.heading) {
            if (auto heading = StoredHeading(line.text)) taken.push_back({true, std::move(*heading), {}});
        } else if (plans[i].state == LineState::Ready) {
            taken.push_back({false, {}, plans[i]});
        }
    }
    return taken;
}

std::string RecipeFileText(std::string_view bytes) {
    // Valid UTF-8 passes through unchanged; anything else is read as CP1252.
    if (IsUtf8(bytes)) return std::string(bytes);
    return Cp1252ToUtf8(bytes);
}

}  // namespace quillamet

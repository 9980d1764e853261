/*
 * Reads a recipe out of a saved web page's schema.org data. Each "application/ld+json" script is
 * parsed as JSON and searched for a node whose "@type" is "Recipe", and that node's name,
 * recipeYield, recipeIngredient (or ingredients) and recipeInstructions fill a TextRecipe. Every
 * text taken from the page passes through Unescaped, which turns character references into UTF-8
 * and drops tags. The first script that both parses and holds a recipe is the one read; a page
 * with none gives nothing.
 */
#include "text/recipe_parts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <variant>

#include "recipe/recipe_lines.h"
#include "store/text.h"
#include "text/json.h"

namespace quillamet::text_parts {

// HTML's character references in the page's texts: "&amp;", "&#189;", "&frac12;".
std::string Unescaped(std::string_view text) {
    // Only these names are known; any other reference, such as "&eacute;", is copied as written.
    static const std::map<std::string, std::string, std::less<>> kNamed = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "},
        {"frac12", "\xC2\xBD"}, {"frac14", "\xC2\xBC"}, {"frac34", "\xC2\xBE"}, {"deg", "\xC2\xB0"},
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            // Only a ';' within ten characters ends a reference: look no further.
            const std::size_t near = text.substr(i, 11).find(';');
            const std::size_t semi = near == std::string_view::npos ? near : i + near;
            if (semi != std::string_view::npos && semi - i <= 10) {
                const std::string_view name = text.substr(i + 1, semi - i - 1);
                if (!name.empty() && name[0] == '#') {
                    try {
                        // "&#x" reads hexadecimal and "&#" decimal: "&#189;" gives 189, which is
                        // "½". When stoul throws ("&#;", "&#xZZ;"), the '&' is copied as a plain
                        // character and the scan goes on from the next one.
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
        // Not a reference: the byte is copied as it is, which keeps multi-byte UTF-8 intact.
        out += text[i];
    }
    // Tags left inside a text ("<b>") are no part of it.
    std::string plain;
    // Everything from a '<' up to and including the next '>' is left out, and so is a '<' that no
    // '>' closes, along with the rest of the text after it.
    bool inTag = false;
    for (const char c : out) {
        if (c == '<') inTag = true;
        if (!inTag) plain += c;
        if (c == '>') inTag = false;
    }
    return Trim(plain);
}

// True for "@type": "Recipe" and for a list such as ["Recipe", "NewsArticle"]; a missing or other
// type gives false.
bool IsRecipeType(const Json& node) {
    const Json* type = node.at("@type");
    if (type == nullptr) return false;
    if (const std::string* s = type->string()) return *s == "Recipe";
    if (const JsonArray* a = type->array()) {
        return std::any_of(a->begin(), a->end(), [](const Json& t) { return t.string() && *t.string() == "Recipe"; });
    }
    return false;
}

// Depth-first and in the members' order, and the node itself is checked before its members; the
// first match wins. The depth limit of 8 keeps deeply nested JSON from recursing without end. A
// typical "@graph" page finds the recipe at depth 2: the top object, then its "@graph" array, then
// the array's item.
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

// Strings give one directions line per text line, and arrays are walked in order. An object with
// "itemListElement" gives its "name" as a line and then its items; otherwise the object's "text"
// is used. Numbers, and objects with neither member, add nothing.
void AddInstructions(const Json& node, TextRecipe& recipe) {
    if (const std::string* s = node.string()) {
        const std::string unescaped = Unescaped(*s);
        for (const std::string_view line : SplitLines(unescaped)) AppendDirections(recipe, line);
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

std::optional<TextRecipe> ReadWebPage(std::string_view text) {
    static constexpr std::string_view kScript = "application/ld+json";
    // Each search goes on from where the last one ended, so no part of the page is
    // looked through again: a page that repeats the type thousands of times, or names
    // it many times before one script, is read in one pass.
    std::size_t open = 0;
    std::size_t close = 0;
    // open and close are found again only once the current match has passed them. A second match
    // inside the same script therefore reuses them, and the next search starts at the last close.
    for (std::size_t at = text.find(kScript); at != std::string_view::npos; at = text.find(kScript, close)) {
        if (open <= at) open = text.find('>', at);
        if (close <= at) close = text.find("</script", at);
        if (open == std::string_view::npos || close == std::string_view::npos) break;
        // A "</script" comes before any '>': the match was not in a script tag.
        if (close < open) continue;  // the next type is looked for past this "</script"
        const auto json = JsonReader(text.substr(open + 1, close - open - 1)).read();
        // A script that does not parse, or holds no recipe, is skipped in favour of a later one.
        if (!json) continue;
        const Json* node = FindRecipeNode(*json);
        if (node == nullptr) continue;
        TextRecipe recipe;
        recipe.format = "web page";
        if (const Json* name = node->at("name"); name && name->string()) recipe.title = PlainFractions(Unescaped(*name->string()));
        // The yield as a number, a text, a list of them, or a QuantitativeValue.
        if (const Json* yield = node->at("recipeYield")) {
            // The yield is the first item of a non-empty array, then its "value" member when it
            // has one. A string sets servings through SetServingsFromText. A number is kept as it
            // is and shown as the stream prints it: 4 gives "4", 1.5 gives "1.5". Anything else
            // leaves servings unset.
            const Json* first = yield;
            if (const JsonArray* a = yield->array(); a && !a->empty()) first = &a->front();
            if (const Json* value = first->at("value")) first = value;
            if (const std::string* s = first->string()) SetServingsFromText(Unescaped(*s), recipe);
            if (const double* n = std::get_if<double>(&first->value)) {
                recipe.servings = *n;
                std::ostringstream shown;
                shown << *n;
                recipe.servingsText = shown.str();
            }
        }
        // "ingredients" is used only when "recipeIngredient" is absent altogether. Items that are
        // not strings are skipped.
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

}  // namespace quillamet::text_parts

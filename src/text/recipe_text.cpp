/*
 * Chooses the reader for a recipe text and turns what is read into what the store holds:
 * Windows-1252 text that passes the storable check, titles cut to the stored length, CRLF
 * directions, and a position on the servings spinner. It also judges raw bytes before reading:
 * whether they look like text, whether their size, line lengths and line count are within the
 * limits (with a message for the cook when not), and which encoding to read them in.
 */
#include "text/recipe_text.h"

#include <cmath>
#include <cstdio>

#include "recipe/recipe_lines.h"
#include "store/recipe_format.h"
#include "store/text.h"
#include "text/recipe_parts.h"

namespace quillamet {

using text_parts::IsMealMasterStart;
using text_parts::ReadMealMaster;
using text_parts::ReadPlainText;
using text_parts::ReadWebPage;
using text_parts::SplitLines;
using text_parts::Trim;

TextRecipe ReadRecipeText(std::string_view utf8) {
    // A byte-order mark is no part of the text.
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    // The JSON-LD marker alone does not settle it: a page with no Recipe in it falls through to
    // the line readers.
    if (utf8.find("application/ld+json") != std::string_view::npos) {
        if (auto recipe = ReadWebPage(utf8)) return *recipe;
    }
    const std::vector<std::string_view> lines = SplitLines(utf8);
    // The first start line anywhere wins; lines before it are left out of the recipe.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsMealMasterStart(lines[i])) return ReadMealMaster(lines, i);
    }
    return ReadPlainText(lines);
}

std::optional<std::string> StoredTitle(std::string_view utf8) {
    // Cut after conversion, when each character is one byte, so the cut counts letters; trimmed
    // again as the cut can end on a blank.
    auto bytes = Utf8ToCp1252(PlainLetters(Trim(utf8)));
    // Text that does not convert, or bytes the storable check returns anything for, give none.
    if (!bytes || CheckStorableBytes(*bytes, TextUse::RecipeFile)) return std::nullopt;
    if (bytes->size() > kRecipeNameLetters) bytes->resize(kRecipeNameLetters);
    return Trim(*bytes);
}

std::optional<std::string> StoredHeading(std::string_view utf8) {
    auto bytes = Utf8ToCp1252(utf8);
    if (!bytes || CheckStorableBytes(*bytes, TextUse::RecipeFile)) return std::nullopt;
    return bytes;
}

std::optional<std::string> StoredDirectionsText(std::string_view utf8) {
    std::string crlf;
    // Any mix of "\r\n", "\r" and "\n" becomes "\r\n"; blank lines stay and a final line ending is
    // dropped.
    for (const std::string_view line : SplitLines(utf8)) {
        if (!crlf.empty()) crlf += "\r\n";
        crlf += line;
    }
    auto bytes = Utf8ToCp1252(crlf);
    if (!bytes || CheckStorableBytes(*bytes, TextUse::RecipeFile)) return std::nullopt;
    return bytes;
}

std::optional<int> ServingsPositionFor(const TextRecipe& recipe) {
    // Written as !(x > 0) so a NaN count is turned down along with zero and negatives.
    if (!recipe.servings || !(*recipe.servings > 0)) return std::nullopt;
    const double servings = *recipe.servings;
    if (servings > ServingsPositions(kMaxServingsPosition).servings) return std::nullopt;
    if (servings < 1) {
        // Less than one serving: the nearest of the fractions the spinner holds (1/8 …
        // 7/8, then 1); nothing below half an eighth.
        if (servings < ServingsPositions(kMinServingsPosition).servings / 2) return std::nullopt;
        int nearest = kOneServingPosition;
        // Moves only on a strictly nearer position: with steps of an eighth, 0.3 goes to 2/8 (0.05
        // away) rather than 3/8 (0.075 away).
        for (int position = kMinServingsPosition; position <= kOneServingPosition; ++position) {
            if (std::abs(ServingsPositions(position).servings - servings) <
                std::abs(ServingsPositions(nearest).servings - servings)) {
                nearest = position;
            }
        }
        return nearest;
    }
    // std::to_string writes six decimals, so 4 servings are passed as "4.000000" with 4.0f.
    return PositionForServingsText(std::to_string(servings), static_cast<float>(servings));
}

bool HoldsServingsExactly(const TextRecipe& recipe, int position) {
    // A recipe with no servings compares as 0.
    return std::abs(static_cast<double>(ServingsPositions(position).servings) - recipe.servings.value_or(0)) <= 0.001;
}

namespace {

// "48 MB", "3.5 MB", "900 KB".
std::string SizeText(std::size_t bytes) {
    char text[32];
    // Megabytes of 1,048,576 bytes: 3,670,016 bytes print "3.5 MB", while whole numbers and
    // anything from 10 up print no decimal ("10 MB" for 10.4).
    if (bytes >= (1u << 20)) {
        const double mb = static_cast<double>(bytes) / (1u << 20);
        std::snprintf(text, sizeof text, mb >= 10 || mb == std::floor(mb) ? "%.0f MB" : "%.1f MB", mb);
    } else {
        // Rounds up, so 1 byte shows "1 KB" and 1,048,575 bytes "1024 KB".
        std::snprintf(text, sizeof text, "%zu KB", (bytes + 1023) / 1024);
    }
    return text;
}

// 32767 as "32,767".
std::string CountText(std::size_t n) {
    std::string digits = std::to_string(n);
    // Commas go in from the right so the places still to fill stay put: 1234567 becomes
    // "1234,567", then "1,234,567".
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

bool LooksLikeWebPage(std::string_view bytes) {
    // Only the first 4096 bytes are case-folded for the tags; the JSON-LD marker is searched in
    // the whole text as written.
    const std::string_view head = bytes.substr(0, 4096);
    const std::string lower = FoldCase(head);
    return lower.find("<html") != std::string::npos || lower.find("<!doctype") != std::string::npos ||
           bytes.find("application/ld+json") != std::string_view::npos;
}

}  // namespace

std::optional<std::string> PastRecipeTextSize(std::size_t bytes) {
    if (bytes <= kMostRecipeTextBytes) return std::nullopt;
    return "This text is " + SizeText(bytes) + "; Quillamet reads recipe texts of up to " +
           SizeText(kMostRecipeTextBytes) + ".";
}

std::optional<std::string> PastRecipeTextLimits(std::string_view bytes) {
    if (auto size = PastRecipeTextSize(bytes.size())) return size;
    // Web pages skip the line limits, as their markup often sits on very long lines.
    if (LooksLikeWebPage(bytes)) return std::nullopt;
    std::size_t lines = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        // A final '\n' starts no further line, and a '\r' before it counts as a character of its
        // line.
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        ++lines;
        // Characters, not bytes: a UTF-8 letter of two bytes is one.
        std::size_t characters = 0;
        // Bytes of the form 10xxxxxx continue a character, so counting the others counts
        // characters: "é", two bytes, counts once.
        for (std::size_t i = start; i < end; ++i) characters += (static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80;
        if (characters > kMostRecipeLineCharacters) {
            // The first line over the limit is reported, numbered from 1.
            return "Line " + CountText(lines) + " of this text is " + CountText(characters) +
                   " characters long; Quillamet reads recipe lines of up to " + CountText(kMostRecipeLineCharacters) +
                   " characters.";
        }
        start = end + 1;
    }
    if (lines > kMostRecipeTextLines) {
        return "This text has " + CountText(lines) + " lines; Quillamet reads recipe texts of up to " +
               CountText(kMostRecipeTextLines) + " lines.";
    }
    return std::nullopt;
}

std::string RecipeFileText(std::string_view bytes) {
    // Bytes that are not valid UTF-8 are read as Windows-1252.
    if (IsUtf8(bytes)) return std::string(bytes);
    return Cp1252ToUtf8(bytes);
}

std::optional<std::string> NotText(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) return "it holds NUL bytes, as pictures and programs do";
    std::size_t control = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f') ++control;
    }
    // A few stray control characters happen in pasted text; a tenth of them is no text.
    if (control * 10 > bytes.size()) return "most of its bytes are not letters, digits or punctuation";
    return std::nullopt;
}

}  // namespace quillamet

#include "text/recipe_text.h"

#include <cmath>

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
    if (utf8.find("application/ld+json") != std::string_view::npos) {
        if (auto recipe = ReadWebPage(utf8)) return *recipe;
    }
    const std::vector<std::string> lines = SplitLines(utf8);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsMealMasterStart(lines[i])) return ReadMealMaster(lines, i);
    }
    return ReadPlainText(lines);
}

std::optional<std::string> StoredTitle(std::string_view utf8) {
    auto bytes = Utf8ToCp1252(PlainLetters(Trim(utf8)));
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
    for (const std::string& line : SplitLines(utf8)) {
        if (!crlf.empty()) crlf += "\r\n";
        crlf += line;
    }
    auto bytes = Utf8ToCp1252(crlf);
    if (!bytes || CheckStorableBytes(*bytes, TextUse::RecipeFile)) return std::nullopt;
    return bytes;
}

std::optional<int> ServingsPositionFor(const TextRecipe& recipe) {
    if (!recipe.servings || !(*recipe.servings > 0)) return std::nullopt;
    const double servings = *recipe.servings;
    if (servings > ServingsPositions(kMaxServingsPosition).servings) return std::nullopt;
    if (servings < 1) {
        // Less than one serving: the nearest of the fractions the spinner holds (1/8 …
        // 7/8, then 1); nothing below half an eighth.
        if (servings < ServingsPositions(kMinServingsPosition).servings / 2) return std::nullopt;
        int nearest = kOneServingPosition;
        for (int position = kMinServingsPosition; position <= kOneServingPosition; ++position) {
            if (std::abs(ServingsPositions(position).servings - servings) <
                std::abs(ServingsPositions(nearest).servings - servings)) {
                nearest = position;
            }
        }
        return nearest;
    }
    return PositionForServingsText(std::to_string(servings), static_cast<float>(servings));
}

bool HoldsServingsExactly(const TextRecipe& recipe, int position) {
    return std::abs(static_cast<double>(ServingsPositions(position).servings) - recipe.servings.value_or(0)) <= 0.001;
}

std::string RecipeFileText(std::string_view bytes) {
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

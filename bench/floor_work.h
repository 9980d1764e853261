#pragma once
// The floor of start-up: what no program showing the stores can skip. Both files read
// whole, every name picked out and both name lists sorted in the lists' order.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "store/ingredients.h"
#include "store/recipe_format.h"
#include "store/text.h"

namespace quillamet::bench {

inline std::string ReadAll(const std::filesystem::path& file) {
    std::string bytes;
    FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) return bytes;
    std::fseek(in, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(std::ftell(in)));
    std::fseek(in, 0, SEEK_SET);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
    std::fclose(in);
    return bytes;
}

// Returns how many names were sorted, so that the work cannot be left out.
inline std::size_t FloorWork(const std::filesystem::path& folder) {
    const std::string ingredients = ReadAll(folder / "Ing.dat");
    const std::string recipes = ReadAll(folder / "Recipe.Dat");
    const auto less = [](std::string_view a, std::string_view b) { return ListOrderLess(a, b); };

    std::vector<std::string_view> ingredientNames;
    ingredientNames.reserve(ingredients.size() / kIngredientRecordSize);
    for (std::size_t at = 0; at + kIngredientRecordSize <= ingredients.size(); at += kIngredientRecordSize) {
        ingredientNames.push_back(TrimBlanks(std::string_view(ingredients).substr(at, kNameWidth)));
    }
    std::sort(ingredientNames.begin(), ingredientNames.end(), less);

    std::vector<std::string_view> recipeNames;
    const std::string_view text(recipes);
    for (std::size_t at = text.find(mark::Recipe); at != std::string_view::npos; at = text.find(mark::Recipe, at)) {
        const std::size_t end = text.find(mark::NameEnd, at);
        if (end == std::string_view::npos) break;
        recipeNames.push_back(TrimBlanks(text.substr(at + 1, end - at - 1)));
        at = text.find(mark::RecipeEnd, end);
        if (at == std::string_view::npos) break;
    }
    std::sort(recipeNames.begin(), recipeNames.end(), less);
    return ingredientNames.size() + recipeNames.size();
}

}  // namespace quillamet::bench

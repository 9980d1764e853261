#pragma once
// Builds the largest data files the formats allow, shared by every benchmark:
// 32,767 ingredients and 32,767 recipes.

#include <filesystem>
#include <string>

#include "store/ingredients.h"

namespace quillamet::bench {

inline constexpr int kLargestCount = 32767;

std::string IngredientName(int i);
std::string RecipeName(int i);

// 32,767 records with distinct names, a mix of measures and plausible values.
IngredientTable LargestIngredientTable(int count = kLargestCount);

// Writes "Ing.dat" (32,767 records, 5,373,788 bytes) and "Recipe.Dat" (32,767
// recipes of linesPerRecipe lines each, every ingredient stored) into the folder.
// A smaller count writes that many of each kind, for measuring growth.
void WriteLargestFiles(const std::filesystem::path& folder, int linesPerRecipe = 20, int count = kLargestCount);

// Writes beside the folder's "Ing.dat" the side store of household weights: every
// record with that many weights ("1 medium" … grams), as the import keeps them.
void WriteSideStore(const std::filesystem::path& folder, int weightsEach = 20);

// Adds to a folder written by WriteLargestFiles (with fewer than 32,767 recipes) a
// recipe named kLongRecipeName of that many lines over its ingredients, each in the
// ingredient's first measure; with a text file, the same recipe as text (a title,
// "Serves 4", a line each, the directions). False when the folder cannot take it.
inline constexpr const char* kLongRecipeName = "Hundred Lines";
bool AddLongRecipe(const std::filesystem::path& folder, int lines, const std::filesystem::path& textFile = {});

// A stored recipe Text (from its end-of-name mark) of that many lines over the table.
std::string RecipeTextOfLines(int lines, int seed, int ingredients = kLargestCount);

// The size of the USDA Standard Reference release 28 abbreviated table.
inline constexpr int kSr28FoodCount = 8790;
// An ABBREV.txt of that many foods in the 53-column layout: upper-case abbreviated
// descriptions of several words, every value filled, two household weights each
// (some empty), CR LF line ends; every value with three decimals, so somewhat
// larger than the real file.
std::string FullSizeAbbrev(int foods = kSr28FoodCount);

}  // namespace quillamet::bench

// Adds to a folder written by make_largest_files a stored recipe of LINES lines
// ("Hundred Lines") and the same recipe as text (hundred.txt), for timing the
// companion's `analyse` of the text against its `recipe` of the stored recipe.
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "largest_files.h"
#include "store/ingredients.h"
#include "store/recipe_format.h"
#include "store/recipes.h"
#include "store/text.h"

int main(int argc, char** argv) {
    using namespace quillamet;
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: make_text_recipe FOLDER [LINES]\n";
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    const int count = argc == 3 ? std::atoi(argv[2]) : 100;
    IngredientTable table;
    RecipeStore recipes;
    if (!LoadIngredients(table, folder, OpenMode::ReadOnly) || !LoadRecipes(recipes, folder) ||
        !BuildRecipeIndex(recipes)) {
        std::cerr << "cannot read " << folder << "\n";
        return 1;
    }
    std::vector<std::string> lines;
    std::ofstream text(folder / "hundred.txt", std::ios::binary);
    text << "Hundred Lines\nServes 4\n\n";
    for (int i = 0; i < count && i < static_cast<int>(table.records.size()); ++i) {
        const IngredientRecord& record = table.records[static_cast<std::size_t>(i) * 97 % table.records.size()];
        const std::string name = Trimmed(record.Name);
        const std::string measure = Trimmed(record.Measure1);
        const int quantity = 1 + i % 5;
        lines.push_back(IngredientLine(name, true, std::to_string(quantity), measure));
        text << quantity << ' ' << measure << ' ' << Cp1252ToUtf8(name) << '\n';
    }
    text << "\nMix everything.\n";
    if (!AppendRecipe(recipes, "Hundred Lines", "4", lines, "Mix everything.", folder)) {
        std::cerr << "cannot store the recipe\n";
        return 1;
    }
    std::cout << "stored \"Hundred Lines\" of " << lines.size() << " lines and wrote hundred.txt\n";
    return 0;
}

// Adds to a folder written by make_largest_files (fewer than 32,767 recipes) a stored
// recipe of LINES lines ("Hundred Lines") and the same recipe as text (hundred.txt),
// for timing the companion's `analyse` of the text against its `recipe` of the
// stored recipe, and `recipe` of a long recipe against `recipes`.
#include <cstdlib>
#include <iostream>

#include "largest_files.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: make_text_recipe FOLDER [LINES]\n";
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    const int lines = argc == 3 ? std::atoi(argv[2]) : 100;
    if (lines < 1 || !quillamet::bench::AddLongRecipe(folder, lines, folder / "hundred.txt")) {
        std::cerr << "cannot add the recipe to " << folder << "\n";
        return 1;
    }
    std::cout << "stored \"" << quillamet::bench::kLongRecipeName << "\" of " << lines << " lines and wrote hundred.txt\n";
    return 0;
}

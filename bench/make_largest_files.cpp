// Writes the largest "Ing.dat" and "Recipe.Dat" the formats allow into a folder, or,
// given a count, that many ingredients and recipes.
#include <cstdlib>
#include <iostream>

#include "largest_files.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: make_largest_files FOLDER [COUNT]\n";
        return 1;
    }
    const int count = argc == 3 ? std::atoi(argv[2]) : quillamet::bench::kLargestCount;
    if (count < 1 || count > quillamet::bench::kLargestCount) {
        std::cerr << "COUNT is 1 to " << quillamet::bench::kLargestCount << "\n";
        return 1;
    }
    quillamet::bench::WriteLargestFiles(argv[1], 20, count);
    std::cout << "wrote " << count << " ingredients and recipes into " << argv[1] << "\n";
    return 0;
}

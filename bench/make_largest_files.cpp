// Writes the largest "Ing.dat" and "Recipe.Dat" the formats allow into a folder.
#include <iostream>

#include "largest_files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_largest_files FOLDER\n";
        return 1;
    }
    quillamet::bench::WriteLargestFiles(argv[1]);
    std::cout << "wrote the largest files into " << argv[1] << "\n";
    return 0;
}

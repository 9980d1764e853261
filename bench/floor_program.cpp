// The floor program: reads both files of a folder and sorts both name lists, nothing
// more. The yardstick of start-up and of the command-line companion.
//
//   floor_program DIR

#include <cstdio>

#include "floor_work.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: floor_program DIR\n");
        return 1;
    }
    std::printf("%zu names\n", quillamet::bench::FloorWork(argv[1]));
    return 0;
}

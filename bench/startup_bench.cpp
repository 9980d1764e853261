// Start-up of the program on the largest files the formats allow (32,767 ingredients,
// 32,767 recipes, and the side store holding 20 household weights for each
// ingredient): the time from launch to the analyser shown, splash time excluded, and
// the peak memory of the process.
//
//   startup_bench [RUNS]      writes the files into a temporary folder, then starts
//                             the program RUNS times (default 5), each in a fresh process
//   startup_bench --once DIR  one start-up in DIR (what each run does), ending the
//                             process once painted: the form farm-bench times against
//                             empty_window DIR
//   startup_bench --write DIR writes the files and the side store into DIR

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analyser/AnalyserWindow.h"
#include "largest_files.h"
#include "shell/Program.h"

namespace {

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int RunOnce(int argc, char** argv, const std::filesystem::path& folder) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    quillamet::shell::StartupOptions options;
    options.dataFolder = folder;
    options.splashMilliseconds = 0;
    quillamet::shell::Program program(std::move(options));
    // What the splash timer does when its time is up.
    program.loadMainWindow();
    const double shown = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    QCoreApplication::processEvents();  // the first paint of the shown windows
    const double painted = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (!program.analyser()->isWindowShown()) {
        std::fprintf(stderr, "the analyser is not shown\n");
        return 1;
    }
    std::printf("%.1f %.1f %ld\n", shown, painted, PeakKilobytes());
    std::fflush(stdout);
    // Start-up ends here: tearing the windows down is not part of it.
    ::_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--once") {
        return RunOnce(1, argv, argv[2]);
    }
    if (argc == 3 && std::string(argv[1]) == "--write") {
        std::filesystem::create_directories(argv[2]);
        quillamet::bench::WriteLargestFiles(argv[2]);
        quillamet::bench::WriteSideStore(argv[2]);
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quillamet-startup-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    quillamet::bench::WriteLargestFiles(folder);
    quillamet::bench::WriteSideStore(folder);
    std::printf("Ing.dat %ju bytes, Recipe.Dat %ju bytes, Quillamet.db %ju bytes\n",
                static_cast<std::uintmax_t>(std::filesystem::file_size(folder / "Ing.dat")),
                static_cast<std::uintmax_t>(std::filesystem::file_size(folder / "Recipe.Dat")),
                static_cast<std::uintmax_t>(std::filesystem::file_size(folder / "Quillamet.db")));

    std::vector<double> shown;
    std::vector<double> painted;
    long peak = 0;
    const std::string command = std::string("\"") + argv[0] + "\" --once \"" + folder.string() + "\"";
    for (int i = 0; i < runs; ++i) {
        FILE* pipe = popen(command.c_str(), "r");
        double s = 0;
        double p = 0;
        long kb = 0;
        if (pipe == nullptr || std::fscanf(pipe, "%lf %lf %ld", &s, &p, &kb) != 3) {
            std::fprintf(stderr, "run %d failed\n", i + 1);
            if (pipe != nullptr) pclose(pipe);
            return 1;
        }
        pclose(pipe);
        std::printf("run %d: analyser shown after %.1f ms, first paint done after %.1f ms, peak %.1f MB\n", i + 1, s,
                    p, kb / 1024.0);
        shown.push_back(s);
        painted.push_back(p);
        peak = std::max(peak, kb);
    }
    std::sort(shown.begin(), shown.end());
    std::sort(painted.begin(), painted.end());
    std::printf("median of %d runs: analyser shown %.1f ms (first paint %.1f ms); peak memory %.1f MB\n", runs,
                shown[shown.size() / 2], painted[painted.size() / 2], peak / 1024.0);
    std::filesystem::remove_all(folder);
    return 0;
}

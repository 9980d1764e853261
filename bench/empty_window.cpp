// The empty-window baseline of start-up: a Qt Widgets main window with an MDI area,
// shown and painted once, then the process ends. Given a folder, it also does the
// floor's work (both files read, both name lists sorted) in the same process first.
//
//   empty_window [DIR]

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <cstdio>
#include <unistd.h>

#include "floor_work.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    std::size_t names = 0;
    if (argc > 1) names = quillamet::bench::FloorWork(argv[1]);
    QMainWindow window;
    window.setCentralWidget(new QMdiArea(&window));
    window.resize(800, 600);
    window.show();
    QCoreApplication::processEvents();  // the first paint
    std::printf("%zu names\n", names);
    std::fflush(stdout);
    // Ends where the program's start-up timer ends: once painted.
    ::_exit(0);
}

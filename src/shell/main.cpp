// The quillamet program: the data files are those of the folder it is started in.

#include <QApplication>
#include <csignal>
#include <filesystem>

#include "platform/Pictures.h"
#include "platform/UserSettings.h"
#include "shell/Program.h"

int main(int argc, char* argv[]) {
    // A write past a file-size limit or quota then fails with an error the save
    // reports, instead of ending the program with the change lost.
    std::signal(SIGXFSZ, SIG_IGN);
    // The window size chosen in the settings is a scale factor, which Qt takes only
    // before the application object exists.
    const quillamet::platform::UserSettings settings(quillamet::platform::UserSettings::DefaultFile());
    quillamet::platform::ApplyWindowSize(settings);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillamet"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    QApplication::setDesktopFileName(QStringLiteral("quillamet"));
    QApplication::setWindowIcon(quillamet::platform::ProgramIcon());
    // The program ends when its main window closes, not when the splash window does.
    QApplication::setQuitOnLastWindowClosed(false);

    quillamet::shell::StartupOptions options;
    options.dataFolder = std::filesystem::current_path();
    options.settingsFile = settings.file();
    quillamet::shell::Program program(std::move(options));
    QObject::connect(&program, &quillamet::shell::Program::finished, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    program.start();
    return QApplication::exec();
}

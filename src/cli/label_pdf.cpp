#include "cli/label_pdf.h"

#include <QApplication>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/Fonts.h"
#include "printing/RecipePrint.h"

namespace quillamet::cli {

std::optional<std::string> WriteLabelPdf(const RecipePage& page, const std::string& file, Paper paper) {
    // No display is needed or wanted: the page is drawn offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own notices (a runtime folder not set, and so on) are no concern of the
    // tool's user: its failures are told by the tool.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    });
    std::unique_ptr<QApplication> app;
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "quillamet-facts";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
    platform::InstallFontSubstitutes();

    // The printer reports a file it cannot open only as a failed document; try the
    // file first so the message can say why.
    errno = 0;
    if (std::FILE* probe = std::fopen(file.c_str(), "ab")) {
        std::fclose(probe);
    } else {
        return "cannot write \"" + file + "\": " + std::strerror(errno);
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(file.c_str()));
    printer.setPageSize(QPageSize(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4));
    if (!printing::PrintRecipe(page, printer)) return "the label could not be written to \"" + file + "\"";
    if (QFileInfo(QString::fromLocal8Bit(file.c_str())).size() == 0) {
        return "the label could not be written to \"" + file + "\" (the file is empty)";
    }
    return std::nullopt;
}

}  // namespace quillamet::cli

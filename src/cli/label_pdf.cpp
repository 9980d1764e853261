#include "cli/label_pdf.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QWidget>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <memory>

#include "controls/CurrentLabelPanel.h"
#include "controls/FactsPanel.h"
#include "platform/Fonts.h"
#include "platform/TextEdge.h"
#include "platform/Twips.h"
#include "printing/LabelPicture.h"
#include "printing/RecipePrint.h"
#include "printing/WholeFile.h"

namespace quillamet::cli {

namespace {

// The application the drawing needs, on the offscreen platform: no display is needed
// or wanted. Qt's own notices (a runtime folder not set, and so on) are no concern of
// the tool's user: its failures are told by the tool.
std::unique_ptr<QApplication> OffscreenApplication() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
    return app;
}

// A device reports a file it cannot write only as a failed drawing; check the place
// first so the message can say why. Nothing is created here: the file appears only
// once it is written whole.
std::optional<std::string> CannotWrite(const std::string& file) {
    std::error_code ec;
    const std::filesystem::path path(file);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const bool exists = std::filesystem::exists(path, ec);
    if (exists && std::filesystem::is_directory(path, ec)) return "cannot write \"" + file + "\": " + std::strerror(EISDIR);
    if (::access(exists ? file.c_str() : folder.c_str(), W_OK) == 0) return std::nullopt;
    return "cannot write \"" + file + "\": " + std::strerror(errno);
}

}  // namespace

std::optional<std::string> WriteLabelPdf(const RecipePage& page, const std::string& file, Paper paper) {
    const auto app = OffscreenApplication();
    if (auto failure = CannotWrite(file)) return failure;

    const auto failed = printing::WriteWholeFile(
        QString::fromLocal8Bit(file.c_str()), printing::kPdfEnding, [&](const QString& temporary) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(temporary);
            printer.setPageSize(QPageSize(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4));
            return printing::PrintRecipe(page, printer);
        });
    if (failed) return "the label could not be written to \"" + file + "\": " + failed->toStdString();
    return std::nullopt;
}

std::optional<std::string> WriteLabelPicture(const PanelTexts& recipePanel, const IngredientRecord* record,
                                             CaloriesMode calories, const std::string& file, PictureFormat format,
                                             double scale, const CurrentLabelPage* current, const std::string& title,
                                             const std::string& subtitle) {
    const auto app = OffscreenApplication();
    if (auto failure = CannotWrite(file)) return failure;
    printing::LabelPictureOf of;
    if (record != nullptr) {
        of.record = *record;
    } else {
        of.recipePanel = recipePanel;
    }
    of.calories = calories;
    if (current != nullptr) of.current = *current;
    of.title = platform::FromCp1252(title);
    of.subtitle = platform::FromCp1252(subtitle);
    const QString name = QString::fromLocal8Bit(file.c_str());
    const std::optional<QString> failed =
        format == PictureFormat::Svg ? printing::WriteLabelSvg(of, name) : printing::WriteLabelPng(of, name, scale);
    if (failed) return "the label could not be written to \"" + file + "\": " + failed->toStdString();
    return std::nullopt;
}

}  // namespace quillamet::cli

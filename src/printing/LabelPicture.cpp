/*
 * Builds the label as a throwaway widget tree and renders it to a raster image or an SVG painter.
 * The tree is a white sheet with an optional title and subtitle above one label panel. LabelSheet
 * is the single layout every output uses: LabelImage scales it, and CopyLabel puts a 2x image on
 * the clipboard. WriteLabelPng and WriteLabelSvg draw into the temporary file that WriteWholeFile
 * names, and it keeps the file only when it ends as expected. AddLabelActions wires the copy and
 * save commands to a window and its label widgets, asking a callback for the label at the moment
 * each is triggered.
 */
#include "printing/LabelPicture.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QStandardPaths>
#include <QPainter>
#include <QSvgGenerator>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <tuple>

#include "controls/CurrentLabelPanel.h"
#include "controls/FactsPanel.h"
#include "platform/FileDialogs.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/Twips.h"
#include "printing/WholeFile.h"

namespace quillamet::printing {

namespace {

// The label laid out as the windows place it, on a white sheet of its own size.
std::unique_ptr<QWidget> LabelSheet(const LabelPictureOf& of) {
    // The label's faces mapped to the installed ones, whoever draws it.
    platform::InstallFontSubstitutes();
    // The sheet owns every child widget made below, so all of them go when the unique_ptr is
    // destroyed; it is rendered here, never shown.
    auto sheet = std::make_unique<QWidget>();
    sheet->setAutoFillBackground(true);
    QPalette white = sheet->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    sheet->setPalette(white);
    // The title above: the name in bold, the servings under it.
    int top = 0;
    int width = 0;
    // 60 twips of margin, which is 4 pixels at 96 dots per inch.
    const int margin = platform::TwipsToPixels(60);
    // Title, then subtitle; an empty one takes no room. Only the first line placed gets the top
    // margin, since top is still 0 then, and the next sits right under it.
    for (const auto& [text, bold, points] : {std::tuple{of.title, true, 12}, std::tuple{of.subtitle, false, 9}}) {
        if (text.isEmpty()) continue;
        auto* line = new QLabel(text, sheet.get());
        line->setFont(platform::LayoutFont(QStringLiteral("Arial"), points, bold));
        line->adjustSize();
        line->move(margin, top + (top == 0 ? margin : 0));
        top = line->geometry().bottom() + 1;
        // Tracks the widest line plus a right margin, so a title wider than the panel widens the
        // sheet.
        width = std::max(width, line->geometry().right() + 1 + margin);
    }
    // The margin under the title block is added only when a line was placed; without one, the
    // panel starts at y 0.
    if (top > 0) top += margin;
    QSize size;
    // Today's label comes first: when current is set, recipePanel and record are not drawn.
    if (of.current) {
        auto* panel = new controls::CurrentLabelPanel(sheet.get());
        panel->showLabel(*of.current);
        panel->move(0, top);
        size = QSize(panel->width(), top + panel->height());
    } else {
        auto* panel = new controls::FactsPanel(
            of.record ? controls::FactsPanel::Variant::Browser : controls::FactsPanel::Variant::Viewer,
            sheet.get());
        panel->move(0, top);
        // With neither record nor recipePanel set, the panel is left as it was made.
        if (of.record) {
            panel->IngredientFacts(*of.record, of.calories);
        } else if (of.recipePanel) {
            panel->showTexts(*of.recipePanel);
        }
        int bottom = top + panel->height();
        // The additional block is moved onto the sheet so it renders with it. It is placed by its
        // twips distance from the label's top, and the sheet's height then ends at the block's
        // bottom.
        if (auto* block = panel->additionalBlock()) {
            block->setParent(sheet.get());
            block->move(0, top + platform::TwipsToPixels(kAdditionalTopTwips - kLabelTopTwips));
            block->show();
            bottom = block->geometry().bottom() + 1;
        }
        size = QSize(panel->width(), bottom);
    }
    // The width is the wider of the panel and the title lines; the height comes from the title
    // block and the panel.
    sheet->resize(std::max(size.width(), width), size.height());
    return sheet;
}

}  // namespace

QImage LabelImage(const LabelPictureOf& of, double scale) {
    const std::unique_ptr<QWidget> sheet = LabelSheet(of);
    // A 300x500 sheet at scale 2.0 gives a 600x1000 image; the painter's scale makes the widget
    // fill it.
    QImage image(sheet->size() * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    sheet->render(&painter);
    painter.end();
    return image;
}

std::optional<QString> WriteLabelPng(const LabelPictureOf& of, const QString& file, double scale) {
    const QImage image = LabelImage(of, scale);
    // WriteWholeFile checks that the saved temporary file ends with kPngEnding before renaming it
    // over the target.
    return WriteWholeFile(file, kPngEnding, [&](const QString& temporary) { return image.save(temporary, "PNG"); });
}

std::optional<QString> WriteLabelSvg(const LabelPictureOf& of, const QString& file) {
    const std::unique_ptr<QWidget> sheet = LabelSheet(of);
    // The sheet is laid out once, outside the lambda; its size sets both the SVG size and its
    // viewBox, so one SVG unit is one sheet pixel.
    const QSize size = sheet->size();
    return WriteWholeFile(file, kSvgEnding, [&](const QString& temporary) {
        QSvgGenerator svg;
        svg.setFileName(temporary);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(96);  // the panel's pixels at the screen's 96 a inch
        svg.setTitle(of.title.isEmpty() ? QStringLiteral("Nutrition Facts") : of.title);
        QPainter painter(&svg);
        sheet->render(&painter);
        // painter.end() reports whether the SVG was finished; WriteWholeFile treats false as a
        // failed draw.
        return painter.end();
    });
}

void CopyLabel(const LabelPictureOf& of) { QGuiApplication::clipboard()->setImage(LabelImage(of, 2.0)); }

bool SaveLabelAs(QWidget* parent, const LabelPictureOf& of, const QString& name) {
    const QString folder = StartingFolder(QStandardPaths::PicturesLocation);
    const QString png = QStringLiteral("PNG pictures (*.png)");
    const QString svg = QStringLiteral("SVG pictures (*.svg)");
    QString file = platform::AskSaveFileName(
        parent, {QStringLiteral("Save Label As"), QDir(folder).filePath(SafeFileName(name, QStringLiteral("Label"), QStringLiteral(".png"))),
                 png + QStringLiteral(";;") + svg});
    if (file.isEmpty()) return false;
    // A name without an ending gets .png; only an svg ending, in any letter case, picks SVG, and
    // every other name is written as PNG.
    if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".png");
    const bool asSvg = QFileInfo(file).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    const std::optional<QString> failed = asSvg ? WriteLabelSvg(of, file) : WriteLabelPng(of, file, 2.0);
    if (failed) {
        platform::ShowMessage(parent,
                              QStringLiteral("The label could not be saved as ") + QDir::toNativeSeparators(file) +
                                  QStringLiteral(" (") + *failed + QStringLiteral(")."),
                              QStringLiteral("Save Label As"), platform::MsgIcon::Exclamation);
        return false;
    }
    return true;
}

void AddLabelActions(QWidget* window, std::initializer_list<QWidget*> labels,
                     std::function<std::optional<LabelPictureOf>()> shown, std::function<QString()> name) {
    // shown is called anew on each trigger, so an action acts on the label shown at that moment;
    // with none, the cook is told and nothing is copied or saved.
    const auto withLabel = [window, shown](const std::function<void(const LabelPictureOf&)>& act) {
        const std::optional<LabelPictureOf> of = shown();
        if (!of) {
            platform::ShowMessage(window, QStringLiteral("There is no label to copy or save: choose one first."),
                                  QStringLiteral("No Label"), platform::MsgIcon::Exclamation);
            return;
        }
        act(*of);
    };
    auto* copy = new QAction(QStringLiteral("Copy Label"), window);
    copy->setObjectName(QStringLiteral("actCopyLabel"));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    // The keys work only while focus is in the window or its children, so several windows carrying
    // these actions do not compete for them.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(copy, &QAction::triggered, window, [withLabel] { withLabel(CopyLabel); });
    auto* save = new QAction(QStringLiteral("Save Label As\u2026"), window);
    save->setObjectName(QStringLiteral("actSaveLabel"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    save->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // name is called only when Save is chosen and a label exists, so the offered file name is the
    // current one.
    QObject::connect(save, &QAction::triggered, window, [window, withLabel, name] {
        withLabel([window, name](const LabelPictureOf& of) { SaveLabelAs(window, of, name()); });
    });
    window->addAction(copy);
    window->addAction(save);
    // The same two action objects go onto each label widget, so the right-click menu and the keys
    // run one handler.
    for (QWidget* label : labels) {
        label->setContextMenuPolicy(Qt::ActionsContextMenu);
        label->addAction(copy);
        label->addAction(save);
    }
}

}  // namespace quillamet::printing

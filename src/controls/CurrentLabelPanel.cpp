/*
 * Shows a current label in a widget. showLabel keeps the page and has DrawCurrentLabel lay it out,
 * measuring widths in the screen's fonts and converting them to twips. It then fixes the widget's
 * size to the layout's size in pixels and schedules a repaint, and paintEvent hands the stored
 * layout to the static Paint. Paint converts each twip coordinate to pixels, fills a white
 * background, then draws black bars and texts. The constructor starts from an empty US label, so
 * drawing() and texts() hold a layout before any page is shown.
 */
#include "controls/CurrentLabelPanel.h"

#include <QFontMetricsF>

#include <algorithm>
#include <QPainter>

#include "platform/Fonts.h"
#include "platform/TextEdge.h"
#include "platform/Twips.h"

namespace quillamet::controls {

namespace {

// Turns the core's font description into a screen font, converting the face name from the core's
// byte encoding first.
QFont ScreenFont(const PageFont& font) {
    return platform::LayoutFont(platform::FromCp1252(font.face), font.points, font.bold, font.underline);
}

// Twips to fractional pixels: with 15 twips per pixel, 300 twips gives 20.0 pixels.
double Pixels(double twips) { return twips / platform::TwipsPerPixel(); }

}  // namespace

CurrentLabelPanel::CurrentLabelPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CurrentLabel"));
    // Paint fills the whole layout area white, and the panel's fixed size equals that area, so Qt
    // need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    clearLabel(LabelKind::Us);
}

FontTextWidth CurrentLabelPanel::ScreenMeasure() {
    return [](const PageFont& font, std::string_view text) {
        // The width is measured in pixels and multiplied back into twips, the unit the layout
        // works in.
        return QFontMetricsF(ScreenFont(font)).horizontalAdvance(platform::FromCp1252(text)) *
               platform::TwipsPerPixel();
    };
}

void CurrentLabelPanel::showLabel(const CurrentLabelPage& page) {
    m_page = page;
    m_drawing = DrawCurrentLabel(page, ScreenMeasure());
    // The panel takes the layout's size, so a taller label makes the panel, and the window around
    // it, taller.
    setFixedSize(platform::TwipsToPixels(m_drawing.width), platform::TwipsToPixels(m_drawing.height));
    update();
}

void CurrentLabelPanel::clearLabel(LabelKind kind) {
    CurrentLabelPage empty;
    empty.kind = kind;
    showLabel(empty);
}

QStringList CurrentLabelPanel::texts() const {
    QStringList out;
    for (const PlacedText& text : m_drawing.texts) out << platform::FromCp1252(text.text);
    return out;
}

void CurrentLabelPanel::Paint(QPainter& painter, const LabelDrawing& drawing) {
    painter.fillRect(QRectF(0, 0, Pixels(drawing.width), Pixels(drawing.height)), Qt::white);
    for (const PlacedBar& bar : drawing.bars) {
        // At least a pixel, so the thinnest rule shows on the screen.
        painter.fillRect(QRectF(Pixels(bar.left), Pixels(bar.top), std::max(1.0, Pixels(bar.width)),
                                std::max(1.0, Pixels(bar.height))),
                         Qt::black);
    }
    painter.setPen(Qt::black);
    for (const PlacedText& text : drawing.texts) {
        const QFont font = ScreenFont(text.font);
        painter.setFont(font);
        const double ascent = QFontMetricsF(font).ascent();
        // drawText at a point places the baseline there, so adding the ascent puts the text's top
        // at the layout's y.
        painter.drawText(QPointF(Pixels(text.x), Pixels(text.y) + ascent), platform::FromCp1252(text.text));
    }
}

void CurrentLabelPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Paint(painter, m_drawing);
}

}  // namespace quillamet::controls

/*
 * Turns twips measured from a movable origin into printer dots through the painter's world
 * transform, and keeps a current position, a font and a pen that the drawing calls use and move.
 * When the painter cannot begin, every drawing call skips it but still moves the position, so the
 * layout code can run to its end. endDocument, or the destructor when it was not called, ends the
 * painter once.
 */
#include "platform/PrinterDevice.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace quillamet::platform {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;
// The finest dot a pen width counts in.
constexpr double kCoarsestDotsPerInch = 300.0;

QStringList Parts(const QString& text) {
    // Built once; "\r\n" comes first so a CR LF pair counts as one break rather than two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineBreak);
}

// Empty unless a ScopedPrinterAvailability is alive; each one saves the value it replaces and puts
// it back, so nested ones unwind in order.
std::optional<bool> g_printerAvailable;

}  // namespace

bool PrinterAvailable() {
    if (g_printerAvailable) return *g_printerAvailable;
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

ScopedPrinterAvailability::ScopedPrinterAvailability(bool available) : m_previous(g_printerAvailable) {
    g_printerAvailable = available;
}

ScopedPrinterAvailability::~ScopedPrinterAvailability() { g_printerAvailable = m_previous; }

PrinterDevice::PrinterDevice(QPrinter& printer) : m_printer(printer) {
    // Places are measured from the paper's edge, not from the printable area's.
    m_printer.setFullPage(true);
    const QRectF paper = m_printer.pageLayout().fullRect(QPageLayout::Point);
    // Points to twips at 20 each: Letter paper, 612 × 792 points, gives 12240 × 15840 twips.
    m_pageWidth = paper.width() * kTwipsPerPoint;
    m_pageHeight = paper.height() * kTwipsPerPoint;
    m_dotsPerInch = m_printer.resolution();
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setPixelSize(180);
    m_open = m_painter.begin(&m_printer);
    if (m_open) {
        m_painter.setRenderHint(QPainter::Antialiasing);
        applyTransform();
        setPenWidth(1);
    }
}

PrinterDevice::~PrinterDevice() {
    if (m_open && !m_ended) endDocument();
}

void PrinterDevice::applyTransform() {
    const double scale = m_dotsPerInch / kTwipsPerInch;
    QTransform transform;
    transform.scale(scale, scale);
    // The translation applies before the scale, so a point p reaches dots as (p − origin) × dpi /
    // 1440; at 600 dpi with origin (−300, −2000), (0, 0) lands 125 dots right and about 833 down.
    transform.translate(-m_originLeft, -m_originTop);
    m_painter.setWorldTransform(transform);
}

void PrinterDevice::setOrigin(double left, double top) {
    m_originLeft = left;
    m_originTop = top;
    if (m_open) applyTransform();
}

void PrinterDevice::setFont(const QString& face, double points, bool bold, bool underline) {
    setFontFace(face);
    setFontSize(points);
    setBold(bold);
    setUnderline(underline);
}

void PrinterDevice::setFontFace(const QString& face) { m_font.setFamily(face); }

// A pixel size in twips: the painter works in twips, and the printer's metrics then
// measure in twips as well.
void PrinterDevice::setFontSize(double points) {
    m_font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * kTwipsPerPoint))));
}

void PrinterDevice::setBold(bool bold) { m_font.setBold(bold); }

void PrinterDevice::setUnderline(bool underline) { m_font.setUnderline(underline); }

void PrinterDevice::setPenWidth(int dots) {
    m_penDots = std::max(1, dots);
    if (!m_open) return;
    // A dot is never finer than 1/300 inch: at 600 dpi one dot is 1440 / 300 = 4.8 twips, at 200
    // dpi it is 7.2.
    const double dotTwips = kTwipsPerInch / std::min(m_dotsPerInch, kCoarsestDotsPerInch);
    QPen pen(Qt::black);
    pen.setWidthF(m_penDots * dotTwips);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter.setPen(pen);
}

void PrinterDevice::line(double x1, double y1, double x2, double y2) {
    if (m_open) m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    m_x = x2;
    m_y = y2;
}

void PrinterDevice::rectangle(double x1, double y1, double x2, double y2) {
    if (m_open) {
        m_painter.setBrush(Qt::NoBrush);
        // Normalised, so the two corners can be given in either order.
        m_painter.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
    }
    m_x = x2;
    m_y = y2;
}

void PrinterDevice::fillRectangle(double x1, double y1, double x2, double y2) {
    if (m_open) m_painter.fillRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(), Qt::black);
}

void PrinterDevice::printText(const QString& text) {
    const QFontMetricsF metrics(m_font, &m_printer);
    const double height = metrics.lineSpacing();
    if (m_open) m_painter.setFont(m_font);
    for (const QString& part : Parts(text)) {
        // The text is placed by its top: the baseline goes one ascent below the current y. Empty
        // parts are not drawn yet still take a line, so "A\n\nB" uses three lines.
        if (m_open && !part.isEmpty()) m_painter.drawText(QPointF(m_x, m_y + metrics.ascent()), part);
        m_x = 0;
        m_y += height;
    }
}

double PrinterDevice::textWidth(const QString& text) const {
    const QFontMetricsF metrics(m_font, &m_printer);
    double widest = 0;
    for (const QString& part : Parts(text)) widest = std::max(widest, metrics.horizontalAdvance(part));
    return widest;
}

double PrinterDevice::lineHeight() const { return QFontMetricsF(m_font, &m_printer).lineSpacing(); }

void PrinterDevice::newPage() {
    if (m_open) m_printer.newPage();
}

bool PrinterDevice::endDocument() {
    if (!m_open || m_ended) return false;
    // Marked ended before the painter is ended, so a second call, or the destructor, never ends it
    // twice.
    m_ended = true;
    const bool ended = m_painter.end();
    return ended && m_printer.printerState() != QPrinter::Error;
}

}  // namespace quillamet::platform

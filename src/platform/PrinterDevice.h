#pragma once
// The printer as the printing code draws on it: one document on a QPrinter, measured
// in twips from a movable origin, with a current position, a font, a pen, lines,
// rectangles and text that ends the line. This is the one place that knows QPrinter
// and QPainter; everything above it speaks twips.
//
// The origin is the coordinate of the paper's top-left corner: with the origin at
// (-300, -2000) a point at (0, 0) stands 300 twips right of the paper's left edge and
// 2000 below its top. Text is placed by its top-left corner; printing a text moves
// the current position to x = 0 of the next line, and a line break inside the text
// starts its next part there too.

#include <QFont>
#include <QPainter>
#include <QString>

#include <optional>

class QPrinter;

namespace quillamet::platform {

// Whether a system printer is set up. Tests can settle the answer (see
// ScopedPrinterAvailability).
bool PrinterAvailable();

class ScopedPrinterAvailability {
public:
    explicit ScopedPrinterAvailability(bool available);
    ~ScopedPrinterAvailability();
    ScopedPrinterAvailability(const ScopedPrinterAvailability&) = delete;
    ScopedPrinterAvailability& operator=(const ScopedPrinterAvailability&) = delete;

private:
    std::optional<bool> m_previous;
};

class PrinterDevice final {
public:
    // Starts the document; isOpen() tells whether the printer took it (a PDF file
    // that cannot be created, a printer that refuses the job).
    explicit PrinterDevice(QPrinter& printer);
    // Ends the document when endDocument() was not called.
    ~PrinterDevice();
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;

    bool isOpen() const { return m_open; }

    // The paper's size in twips.
    double pageWidth() const { return m_pageWidth; }
    double pageHeight() const { return m_pageHeight; }

    void setOrigin(double left, double top);
    double originLeft() const { return m_originLeft; }
    double originTop() const { return m_originTop; }

    double currentX() const { return m_x; }
    double currentY() const { return m_y; }
    void setCurrentX(double x) { m_x = x; }
    void setCurrentY(double y) { m_y = y; }

    // Face, size in points, bold and underline; each can change on its own.
    void setFont(const QString& face, double points, bool bold, bool underline);
    void setFontFace(const QString& face);
    void setFontSize(double points);
    void setBold(bool bold);
    void setUnderline(bool underline);
    const QFont& font() const { return m_font; }

    // Pen width in printer dots (never finer than 1/300 inch, so a one-dot rule
    // shows on a PDF and on fine printers alike).
    void setPenWidth(int dots);

    void line(double x1, double y1, double x2, double y2);
    // The outline of the rectangle with these corners.
    void rectangle(double x1, double y1, double x2, double y2);
    // The rectangle filled in black (a label's bars); the position is not moved.
    void fillRectangle(double x1, double y1, double x2, double y2);

    // Prints the text at the current position and ends the line.
    void printText(const QString& text);
    // The width of the text in the current font; of its widest part when it holds
    // line breaks.
    double textWidth(const QString& text) const;
    // How far printing a line moves down in the current font.
    double lineHeight() const;

    // Ends the page; the next drawing goes on a new one with the same origin, at the
    // same current position.
    void newPage();
    // Ends the document, which sends it to the printer. False when it failed.
    bool endDocument();

private:
    void applyTransform();

    QPrinter& m_printer;
    QPainter m_painter;
    bool m_open = false;
    bool m_ended = false;
    double m_pageWidth = 0;
    double m_pageHeight = 0;
    double m_dotsPerInch = 0;
    double m_originLeft = 0;
    double m_originTop = 0;
    double m_x = 0;
    double m_y = 0;
    QFont m_font;
    int m_penDots = 1;
};

}  // namespace quillamet::platform

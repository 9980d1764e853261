/*
 * Draws the analyser's icons with QPainter onto pixmaps, so they need no image files. Each sized
 * picture starts from platform::BlankPicture and scales a fixed design grid to the size asked for:
 * 32 units for the magnifier, 16 for the saved marks. FlashPicture instead paints in real pixels
 * on a transparent pixmap of the given size. CalcBarPicture paints a fixed 16-pixel icon chosen by
 * tool name.
 */
#include "analyser/AnalyserPictures.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/Pictures.h"

namespace quillamet::analyser {

namespace {

QPixmap Blank(int size) { return platform::BlankPicture(size); }

}  // namespace

QPixmap SearchPicture(int size) {
    QPixmap p = Blank(size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Example: size 31, as the analyser asks, gives a factor of 0.96875, so the lens square from 4
    // to 20 units spans about 3.9 to 19.4 pixels.
    g.scale(size / 32.0, size / 32.0);
    g.setPen(QPen(QColor(0, 0, 160), 3));
    g.setBrush(QColor(220, 235, 255));
    g.drawEllipse(QRectF(4, 4, 16, 16));
    g.setPen(QPen(QColor(120, 70, 20), 5, Qt::SolidLine, Qt::RoundCap));
    // The lens is centred at 12,12 with radius 8. The handle starts at 18.5,18.5, about 9.2 units
    // from that centre, so it begins just past the rim.
    g.drawLine(QPointF(18.5, 18.5), QPointF(27, 27));
    return p;
}

QPixmap SavedPicture(int size) {
    QPixmap p = Blank(size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.scale(size / 16.0, size / 16.0);
    g.setPen(QPen(QColor(0, 140, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(2.5, 8.5);
    tick.lineTo(6.5, 12.5);
    tick.lineTo(13.5, 3.5);
    g.drawPath(tick);
    return p;
}

QPixmap NotSavedPicture(int size) {
    QPixmap p = Blank(size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.scale(size / 16.0, size / 16.0);
    g.setPen(QPen(QColor(200, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    g.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    return p;
}

QPixmap FlashPicture(QSize size) {
    QPixmap p(size);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(255, 200, 0), 4));
    g.setBrush(Qt::NoBrush);
    // Inset by 2 pixels on each side because a 4-pixel pen is centred on the path, so the outer
    // half of the stroke ends at the pixmap's edge.
    g.drawRoundedRect(QRectF(2, 2, size.width() - 4, size.height() - 4), 6, 6);
    return p;
}

QIcon CalcBarPicture(const QString& toolName) {
    QPixmap p = Blank(16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // A tool name that matches none of the branches gives a blank 16-pixel icon.
    if (toolName == QLatin1String("Start")) {
        g.setPen(QColor(60, 60, 60));
        g.setBrush(Qt::white);
        g.drawRect(3, 1, 10, 14);
    } else if (toolName == QLatin1String("Save")) {
        g.setPen(QColor(0, 0, 100));
        g.setBrush(QColor(40, 70, 170));
        g.drawRect(2, 2, 12, 12);
        g.setBrush(Qt::white);
        g.drawRect(4, 3, 8, 5);
    } else if (toolName == QLatin1String("Heading")) {
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPixelSize(14);
        g.setFont(font);
        g.setPen(QColor(0, 0, 160));
        g.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("H"));
    } else if (toolName == QLatin1String("Help")) {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0, 100, 200));
        g.drawEllipse(1, 1, 14, 14);
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPixelSize(12);
        g.setFont(font);
        g.setPen(Qt::white);
        g.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    } else if (toolName == QLatin1String("Paste")) {
        // A clipboard with a page of lines.
        g.setPen(QColor(90, 60, 20));
        g.setBrush(QColor(190, 140, 70));
        g.drawRect(2, 2, 12, 13);
        g.setBrush(Qt::white);
        g.drawRect(4, 4, 8, 10);
        g.setPen(QColor(80, 80, 80));
        // Four ruled lines, at y = 6, 8, 10 and 12.
        for (int y = 6; y <= 12; y += 2) g.drawLine(5, y, 10, y);
    }
    return QIcon(p);
}

}  // namespace quillamet::analyser

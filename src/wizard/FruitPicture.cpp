/*
 * Paints a still life of a carrot, an apple, grapes, a tomato, a banana, a pea pod and a second
 * apple into a pixmap, so no image file is needed. Each helper draws one item around a point on
 * the fixed canvas, with its own pens and brushes. FruitPicture fills the background, scales the
 * painter so the canvas fills the whole pixmap, and then calls the helpers one after another.
 * Items drawn later paint over earlier ones where they overlap.
 */
#include "wizard/FruitPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace quillamet::wizard {

namespace {

// Everything is drawn on a 160 × 380 canvas and scaled to the size asked for.
constexpr QSizeF kCanvas{160, 380};

// The body is three cubic curves from the notch at c.y() - 18 round to the same point. The stem,
// the leaf and the translucent highlight come after it, so they sit on top of the body.
void Apple(QPainter& p, QPointF c) {
    p.setPen(QPen(QColor(120, 20, 20), 1.5));
    p.setBrush(QColor(205, 35, 35));
    QPainterPath apple;
    apple.moveTo(c.x(), c.y() - 18);
    apple.cubicTo(c.x() + 30, c.y() - 34, c.x() + 38, c.y() + 10, c.x() + 10, c.y() + 26);
    apple.cubicTo(c.x() + 4, c.y() + 29, c.x() - 4, c.y() + 29, c.x() - 10, c.y() + 26);
    apple.cubicTo(c.x() - 38, c.y() + 10, c.x() - 30, c.y() - 34, c.x(), c.y() - 18);
    p.drawPath(apple);
    p.setPen(QPen(QColor(90, 60, 20), 3));
    p.drawLine(QPointF(c.x(), c.y() - 18), QPointF(c.x() + 4, c.y() - 32));
    p.setPen(QPen(QColor(30, 100, 30), 1));
    p.setBrush(QColor(60, 160, 60));
    p.drawEllipse(QRectF(c.x() + 5, c.y() - 36, 16, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QRectF(c.x() - 20, c.y() - 10, 8, 14));
}

void Carrot(QPainter& p, QPointF top) {
    p.setPen(QPen(QColor(30, 110, 30), 2.5));
    // Three leaf strokes fan up 22 units from the top centre, leaning by -8, 0 and +8 units.
    for (int dx : {-8, 0, 8}) p.drawLine(top, QPointF(top.x() + dx, top.y() - 22));
    QPainterPath body;
    body.moveTo(top.x() - 12, top.y());
    body.lineTo(top.x() + 12, top.y());
    body.lineTo(top.x() + 2, top.y() + 90);
    body.lineTo(top.x() - 1, top.y() + 90);
    body.closeSubpath();
    p.setPen(QPen(QColor(170, 80, 10), 1.5));
    p.setBrush(QColor(240, 130, 30));
    p.drawPath(body);
    p.setPen(QPen(QColor(170, 80, 10), 1));
    // Ridge marks at 20, 38, 56 and 74 units down. The loop stops before 80, so the last mark
    // stays above the tip at 90.
    for (int y = 20; y < 80; y += 18) p.drawLine(QPointF(top.x() - 8, top.y() + y), QPointF(top.x() - 2, top.y() + y + 2));
}

void Grapes(QPainter& p, QPointF top) {
    p.setPen(QPen(QColor(60, 20, 70), 1));
    p.setBrush(QColor(120, 50, 140));
    const int rows[] = {4, 3, 3, 2, 1};
    for (int r = 0; r < 5; ++r) {
        for (int i = 0; i < rows[r]; ++i) {
            // Each row is centred on top.x(). For a row of 4, i - 1.5 gives offsets of -19.5,
            // -6.5, 6.5 and 19.5 units.
            const double x = top.x() + (i - (rows[r] - 1) / 2.0) * 13;
            p.drawEllipse(QPointF(x, top.y() + r * 12), 7, 7);
        }
    }
    p.setPen(QPen(QColor(90, 60, 20), 2.5));
    p.drawLine(QPointF(top.x(), top.y() - 7), QPointF(top.x() + 3, top.y() - 20));
}

void Banana(QPainter& p, QPointF c) {
    QPainterPath banana;
    banana.moveTo(c.x() - 40, c.y() - 10);
    banana.quadTo(c.x(), c.y() + 40, c.x() + 42, c.y() - 14);
    banana.quadTo(c.x(), c.y() + 20, c.x() - 40, c.y() - 10);
    p.setPen(QPen(QColor(150, 120, 20), 1.5));
    p.setBrush(QColor(250, 215, 60));
    p.drawPath(banana);
}

void Pea(QPainter& p, QPointF c) {
    p.setPen(QPen(QColor(30, 100, 30), 1.5));
    p.setBrush(QColor(110, 180, 70));
    p.drawEllipse(QRectF(c.x() - 40, c.y() - 10, 80, 20));
    p.setBrush(QColor(150, 210, 100));
    for (int i = -2; i <= 2; ++i) p.drawEllipse(QPointF(c.x() + i * 14, c.y()), 6, 6);
}

void Tomato(QPainter& p, QPointF c) {
    p.setPen(QPen(QColor(140, 20, 10), 1.5));
    p.setBrush(QColor(230, 60, 40));
    p.drawEllipse(c, 26, 21);
    p.setPen(QPen(QColor(30, 110, 30), 2));
    // The stalk strokes rise less the farther out they lean. A dx of ±3 ends at c.y() - 25.55 and
    // a dx of ±9 at c.y() - 21.95, so the outer strokes droop.
    for (int dx : {-9, -3, 3, 9}) p.drawLine(QPointF(c.x(), c.y() - 19), QPointF(c.x() + dx, c.y() - 26 + (dx * dx) / 20.0));
}

}  // namespace

QPixmap FruitPicture(QSize size) {
    // An empty size (a width or height of zero or less) falls back to the canvas size, so the
    // scale below is then 1.
    QPixmap picture(size.isEmpty() ? QSize(160, 380) : size);
    picture.fill(QColor(255, 255, 235));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The scale is not uniform. A 240 × 380 pixmap stretches the drawing 1.5 times across and not
    // at all down.
    p.scale(picture.width() / kCanvas.width(), picture.height() / kCanvas.height());
    Carrot(p, QPointF(40, 40));
    Apple(p, QPointF(110, 70));
    Grapes(p, QPointF(100, 150));
    Tomato(p, QPointF(45, 190));
    Banana(p, QPointF(85, 250));
    Pea(p, QPointF(75, 320));
    Apple(p, QPointF(125, 340));
    return picture;
}

}  // namespace quillamet::wizard
